/*
 * Checks the rules behind an article row and the article list as plain functions, with no
 * database, view or event loop. Inputs are built by hand, passed to ArticleRow or
 * ArticleListRules, and the results compared with tables that sit on both sides of each limit. The
 * tests share no state and can run in any order. Dates use Qt's data rows, which report one by
 * one; the other tables are loops that stop at the first mismatch.
 */
#include "main/article_list_rules.h"
#include "ui/controls/article_row.h"
#include "ui/theme/icon_font.h"

#include <QTest>

namespace {

// Goes through the machine's own time zone, as the formatted text does, so the expected hours hold
// wherever the test runs.
qint64 local(int y, int m, int d, int h, int min)
{
    return QDateTime(QDate(y, m, d), QTime(h, min)).toMSecsSinceEpoch();
}

} // namespace

class TestArticleRow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testDateFormat_data()
    {
        QTest::addColumn<qint64>("time");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("text");
        // The current time is an argument of dateFormat(), so these results do not depend on the
        // day the test runs.
        const QDateTime midYear(QDate(2026, 6, 1), QTime(12, 0));
        // The year is dropped when it equals that of now: 2026 against 2026 gives no year, while
        // 2023 in the next row keeps it. Month, day and hour are padded to two digits.
        QTest::newRow("this year") << local(2026, 3, 7, 9, 5) << midYear << QStringLiteral("03 月 07 日 09:05");
        QTest::newRow("other year") << local(2023, 12, 31, 23, 59) << midYear << QStringLiteral("2023 年 12 月 31 日 23:59");
        // Across New Year: the last minute of the old year gains its year, the first of the new does not.
        const QDateTime newYear(QDate(2027, 1, 1), QTime(0, 0, 30));
        // The calendar year decides and not the age: this time is only 90 seconds before now.
        QTest::newRow("old year at new year") << local(2026, 12, 31, 23, 59) << newYear << QStringLiteral("2026 年 12 月 31 日 23:59");
        QTest::newRow("new year at new year") << local(2027, 1, 1, 0, 0) << newYear << QStringLiteral("01 月 01 日 00:00");
    }
    void testDateFormat()
    {
        QFETCH(qint64, time);
        QFETCH(QDateTime, now);
        QFETCH(QString, text);
        QCOMPARE(ArticleRow::dateFormat(time, now), text);
    }

    // An extraction error wins over the summary, the summary over the plain text, and with none of
    // them there is no line at all.
    void testSummaryLine()
    {
        struct Case {
            const char *name;
            std::optional<QString> error;
            QString summary;
            // Unset stands for a text column that was not loaded, an empty string for one without
            // text; both end in no line.
            std::optional<QString> plain;
            std::optional<QString> line;
        };
        const QList<Case> cases{
            {"summary first", std::nullopt, QStringLiteral("摘要"), QStringLiteral("正文"), QStringLiteral("摘要")},
            {"plain text without summary", std::nullopt, QString(), QStringLiteral("正文"), QStringLiteral("正文")},
            {"nothing", std::nullopt, QString(), QString(), std::nullopt},
            {"no plain text column", std::nullopt, QString(), std::nullopt, std::nullopt},
            {"error replaces summary", QStringLiteral("超时"), QStringLiteral("摘要"), QStringLiteral("正文"),
             QStringLiteral("😢😢😢 正文提取失败，超时")},
        };
        for (const Case &c : cases) {
            Article a;
            a.extractError = c.error;
            a.summary = c.summary;
            a.contextText = c.plain;
            // The case name is the message, since a failure inside a loop would not tell which
            // entry it was.
            QVERIFY2(ArticleRow::summaryLine(a) == c.line, c.name);
        }
    }

    void testRingAndFavouriteIcon()
    {
        struct Case {
            ArticleKind kind;
            int favouriteType;
            double read;
            int recycle;
            bool ring;
            std::optional<char16_t> glyph;
        };
        // The ring needs an unread article read to less than 0.98: 0.979 shows it, 0.98 does not.
        // Favourite type 1 suppresses it even at 0.2, type 0 does not. A recycle state of 1
        // removes the favourite icon that the same article has at 0.
        const QList<Case> cases{
            {ArticleKind::Unread, -1, 0.0, 0, true, std::nullopt},
            {ArticleKind::Unread, -1, 0.979, 0, true, std::nullopt},
            {ArticleKind::Unread, -1, 0.98, 0, false, std::nullopt},
            {ArticleKind::Unread, 1, 0.2, 0, false, Icons::kLanguage},
            {ArticleKind::Unread, 0, 0.2, 0, true, Icons::kChromeReaderMode},
            {ArticleKind::Read, 0, 0.2, 0, false, Icons::kChromeReaderMode},
            {ArticleKind::Read, 0, 0.2, 1, false, std::nullopt},
        };
        for (const Case &c : cases) {
            Article a;
            a.kind = c.kind;
            a.favouriteType = c.favouriteType;
            a.read = c.read;
            a.recycleState = c.recycle;
            QCOMPARE(ArticleRow::showsProgressRing(a), c.ring);
            QVERIFY(ArticleRow::favouriteGlyph(a) == c.glyph);
        }
    }

    void testUnknownNamesSkipped()
    {
        const ArticleRow::NameLookup lookup = [](const QString &uuid) -> std::optional<QString> {
            if (uuid == QStringLiteral("c1"))
                return QStringLiteral("历史");
            if (uuid == QStringLiteral("c3"))
                return QStringLiteral("地理");
            return std::nullopt;
        };
        // Names follow the order of the ids passed in, c3 before c1, and the unknown id leaves
        // neither a gap nor an extra separator.
        QCOMPARE(ArticleRow::knownNames({QStringLiteral("c3"), QStringLiteral("gone"), QStringLiteral("c1")}, lookup).join(u'/'),
                 QStringLiteral("地理/历史"));
        QVERIFY(ArticleRow::knownNames({QStringLiteral("gone")}, lookup).isEmpty());
    }

    void testBackToTopAndPaging()
    {
        QVERIFY(ArticleListRules::offersBackToTop(1400));
        QVERIFY(!ArticleListRules::offersBackToTop(1399.9));
        struct Case {
            double remaining;
            bool loading;
            bool noMore;
            bool wants;
        };
        // The position is 1000 minus the remainder, so 19.9 left asks for a page and exactly 20
        // does not. At 0 left, a load under way or a list without further pages still holds the
        // request back.
        const QList<Case> cases{{19.9, false, false, true}, {20, false, false, false}, {0, true, false, false}, {0, false, true, false}};
        for (const Case &c : cases)
            QCOMPARE(ArticleListRules::wantsNextPage(1000, 1000 - c.remaining, c.loading, c.noMore), c.wants);
    }

    void testTapRouting()
    {
        using ArticleListRules::TapAction;
        struct Case {
            ArticleListRules::TapFacts facts;
            TapAction action;
        };
        // By position: when the first fact is true, the second chooses between Nothing and
        // FocusReader. When it is false, a true third or fourth fact leads to the web page; with
        // both false, the fifth chooses the reader or extraction.
        const QList<Case> cases{
            {{true, true, false, false, true}, TapAction::Nothing},
            {{true, false, false, false, true}, TapAction::FocusReader},
            {{false, true, true, false, true}, TapAction::OpenAsWebPage},
            {{false, true, false, true, true}, TapAction::OpenAsWebPage},
            {{false, true, false, false, true}, TapAction::OpenInReader},
            {{false, true, false, false, false}, TapAction::ExtractFromLink},
        };
        // Compared as numbers, so a failure prints both values.
        for (const Case &c : cases)
            QCOMPARE(int(ArticleListRules::tapAction(c.facts)), int(c.action));
    }
};

QTEST_MAIN(TestArticleRow)
#include "test_article_row.moc"
