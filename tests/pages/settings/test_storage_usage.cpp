/*
 * Checks the functions behind the storage page's texts without a page or a database: bytes to
 * usage text, the sum over upload states, the limit text and the list of offered limits. Each test
 * passes plain values in and compares the result, so no state is shared and the order is free.
 */
#include "pages/settings/storage_usage.h"

#include <QTest>

// Lets addColumn() and QFETCH carry an optional byte count, whose empty state stands for "no
// count".
Q_DECLARE_METATYPE(std::optional<qint64>)

class TestStorageUsage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The unit changes at 1024 MB: 1023 MB stays "1023.0 MB", 1024 MB becomes "1.0 GB". Exactly
    // zero has no decimal, while a single byte already reads "0.0 MB".
    void testUsageText_data()
    {
        QTest::addColumn<std::optional<qint64>>("bytes");
        QTest::addColumn<QString>("text");
        constexpr qint64 MB = 1'048'576;
        QTest::newRow("empty cache") << std::optional<qint64>(0) << QStringLiteral("已占用 0 MB 图片存储");
        QTest::newRow("one byte") << std::optional<qint64>(1) << QStringLiteral("已占用 0.0 MB 图片存储");
        QTest::newRow("100.56 MB rounds") << std::optional<qint64>(qint64(100.56 * MB)) << QStringLiteral("已占用 100.6 MB 图片存储");
        QTest::newRow("just under a GB") << std::optional<qint64>(1023 * MB) << QStringLiteral("已占用 1023.0 MB 图片存储");
        QTest::newRow("exactly a GB") << std::optional<qint64>(1024 * MB) << QStringLiteral("已占用 1.0 GB 图片存储");
        QTest::newRow("1536 MB") << std::optional<qint64>(1536 * MB) << QStringLiteral("已占用 1.5 GB 图片存储");
        QTest::newRow("no count") << std::optional<qint64>() << QString();
    }
    void testUsageText()
    {
        QFETCH(std::optional<qint64>, bytes);
        QFETCH(QString, text);
        QCOMPARE(StorageUsage::usageText(bytes), text);
    }

    // Each state fills its own decimal place, so a state left out or added twice shows in the
    // digits of 4321.
    void testUsageAddsEveryUploadState()
    {
        CacheFileStats stats;
        stats.totals = {1, 20, 300, 4000};
        QCOMPARE(StorageUsage::usedBytes(stats), qint64(4321));
    }

    void testLimitText_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("text");
        QTest::newRow("no limit") << qint64(-1) << QStringLiteral("当前图片存储限制为：无限制");
        QTest::newRow("1 GB") << qint64(1024) << QStringLiteral("当前图片存储限制为：1 GB");
        QTest::newRow("1500 MB rounds down") << qint64(1500) << QStringLiteral("当前图片存储限制为：1 GB");
        QTest::newRow("30 GB") << qint64(30720) << QStringLiteral("当前图片存储限制为：30 GB");
    }
    void testLimitText()
    {
        QFETCH(qint64, limit);
        QFETCH(QString, text);
        QCOMPARE(StorageUsage::limitText(limit), text);
    }

    void testLimitChoices()
    {
        QStringList labels;
        QList<qint64> values;
        for (const StorageUsage::LimitChoice &choice : StorageUsage::limitChoices()) {
            labels.append(choice.label);
            values.append(choice.megabytes);
        }
        // The order counts too, since both lists are compared position by position; the values are
        // in megabytes.
        QCOMPARE(labels, (QStringList{QStringLiteral("1 GB"), QStringLiteral("3 GB"), QStringLiteral("10 GB"), QStringLiteral("30 GB"),
                                      QStringLiteral("无限制")}));
        QCOMPARE(values, (QList<qint64>{1024, 3072, 10240, 30720, -1024}));
    }
};

QTEST_GUILESS_MAIN(TestStorageUsage)
#include "test_storage_usage.moc"
