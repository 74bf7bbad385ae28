#include <QTest>
class TestWebEngine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placeholder() {}
};
QTEST_MAIN(TestWebEngine)
#include "test_web_engine.moc"
