#include "journey.h"

#include "db/session_database.h"
#include "main/article_list_view.h"
#include "reader/native_reader.h"
#include "reader/reader_column.h"
#include "reader/reader_content_controller.h"
#include "reader/text_search_bar.h"
#include "shell/root_window.h"
#include "support/await_task.h"
#include "support/test_env.h"
#include "webview/cef_web_view_controller.h"

#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

const QString kFirst = QStringLiteral("待读第 1 篇：山间小记");
const QString kSecond = QStringLiteral("待读第 2 篇");

// The fixture library, with a long article for the two rows the journey opens.
void fillDatabase(const QString &file)
{
    SessionDb::initDatabase(file);
    QFile script(fixturePath(QStringLiteral("lists/articles.sql")));
    QVERIFY(script.open(QIODevice::ReadOnly));
    SessionDb::handle().executeScript(QString::fromUtf8(script.readAll()));
    QString body;
    for (int i = 1; i <= 60; ++i)
        body += QStringLiteral("<p>第 %1 段：山路弯弯，溪水在石头间流过，松树的影子落在小径上。<script>window.ran = true;</script></p>").arg(i);
    body += QStringLiteral("<p><a href=\"javascript:alert(1)\" onclick=\"window.ran=true\">链接</a></p>");
    SessionDb::handle().executeScript(QStringLiteral("UPDATE article SET parsedContent = '%1' WHERE uuid IN ('unread-1', 'unread-2');").arg(body));
    SessionDb::close();
}

ArticleListView *listOf(RootWindow *window)
{
    return window->findChild<ArticleListView *>();
}

void tapRow(ArticleListView *view, const QString &titleStart)
{
    const ArticleListModel *model = view->listModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->rowAt(row).article && model->rowAt(row).article->effectiveTitle().startsWith(titleStart)) {
            const QRect rect = view->visualRect(model->index(row, 0));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no row ") + titleStart));
}

QVariant evaluate(NativeReader *reader, const QString &script)
{
    return awaitTask(reader->controller()->headlessWebViewController()->evaluateJavascript(script));
}

bool shows(NativeReader *reader, const QString &text)
{
    return evaluate(reader, QStringLiteral("document.getElementById('pelto-title').textContent")).toString().startsWith(text)
           && evaluate(reader, QStringLiteral("document.getElementById('pelto-content').textContent.length")).toInt() > 100;
}

} // namespace

// A stored article opened from the list, read further, left for another, opened again at the
// same place, and searched.
class JourneyReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppLaunch::nameApplication(); }

    void testReadLeaveReturnAndFind()
    {
        Journey journey(QStringLiteral("reader"));
        journey.startReturning(&fillDatabase);
        RootWindow *window = journey.window();
        window->resize(1280, 800);
        ArticleListView *view = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((view = listOf(window)) && view->listModel()->rowCount() > 3, 20000);
        auto *column = window->findChild<ReaderColumn *>();
        QVERIFY(column);
        QVERIFY(!column->reader()); // nothing opened yet

        tapRow(view, kFirst);
        QTRY_VERIFY_WITH_TIMEOUT(column->reader(), 30000);
        NativeReader *reader = column->reader();
        QTRY_VERIFY_WITH_TIMEOUT(shows(reader, kFirst), 30000);
        // The article's own script and handler never ran; its link lost its javascript:.
        QCOMPARE(evaluate(reader, QStringLiteral("window.ran === true")), QVariant(false));
        QCOMPARE(evaluate(reader, QStringLiteral("document.querySelectorAll('#pelto-content script, [onclick]').length")).toInt(), 0);
        journey.snapshot(QStringLiteral("opened"));

        reader->controller()->nextPage();
        QTRY_VERIFY(evaluate(reader, QStringLiteral("pelto.getScrollPercentage()")).toDouble() > 0.05);
        const double read = evaluate(reader, QStringLiteral("pelto.getScrollPercentage()")).toDouble();
        journey.snapshot(QStringLiteral("paged-forward"));

        tapRow(view, kSecond);
        QTRY_VERIFY_WITH_TIMEOUT(shows(reader, kSecond), 20000);
        tapRow(view, kFirst);
        QTRY_VERIFY_WITH_TIMEOUT(shows(reader, kFirst), 20000);
        QTRY_VERIFY(std::abs(evaluate(reader, QStringLiteral("pelto.getScrollPercentage()")).toDouble() - read) < 0.01);
        journey.snapshot(QStringLiteral("reopened"));

        QVERIFY(press(shownWith(QStringLiteral("搜索"))));
        QTRY_VERIFY(reader->searchBar());
        QLineEdit *field = reader->searchBar()->field();
        // Chinese arrives through the input method, as a committed string.
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("溪水"));
        QApplication::sendEvent(field, &typed);
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(reader->searchBar()->counterText(), QStringLiteral("1/60"), 10000);
        QCOMPARE(evaluate(reader, QStringLiteral("document.querySelectorAll('.pelto-hit').length")).toInt(), 60);
        journey.snapshot(QStringLiteral("found"));
        journey.quit();
    }
};

QTEST_MAIN(JourneyReader)
#include "journey_reader.moc"
