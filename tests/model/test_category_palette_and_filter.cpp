/*
 * Qt Test cases for two small model helpers: the named colour palette, with its lookup by stored
 * value and its time-based default, and the label filter, with its query matching and its rules
 * for creating a label. Where a slot has a partner ending in _data, the partner fills a table
 * first and the slot then runs once for each row, reading the columns back by name with QFETCH. No
 * state is kept between the slots.
 */
#include "model/chinese_color.h"
#include "model/label_filter.h"

#include <QSet>
#include <QTest>

namespace {
// Builds the name lookup that the creation rules take as a callback. The list is captured by value
// because the lambda outlives the parameter, and contains is case-sensitive, so "work" is not
// found in a list holding "Work".
LabelFilter::HasSameName named(QStringList names)
{
    return [names](const QString &name) { return names.contains(name); };
}
} // namespace

class TestCategoryPaletteAndFilter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testPaletteHas110DistinctOpaqueEntries()
    {
        const QList<ChineseColor> &palette = chineseColorPalette();
        QCOMPARE(palette.size(), 110);
        QCOMPARE(palette.first().name, QStringLiteral("老银"));
        QCOMPARE(palette.first().color.rgba(), 0xFFBACAC6u);
        QCOMPARE(palette.last().name, QStringLiteral("粉红"));
        QCOMPARE(palette.last().color.rgba(), 0xFFFFB3A7u);
        // A set drops duplicates, so a size of 110 after 110 inserts proves that no name and no
        // colour value occurs twice. A stored value can therefore stand for one entry at most.
        QSet<QString> names;
        QSet<QRgb> values;
        for (const ChineseColor &entry : palette) {
            QVERIFY(!entry.name.isEmpty());
            QCOMPARE(entry.color.alpha(), 255);
            names.insert(entry.name);
            values.insert(entry.color.rgba());
        }
        QCOMPARE(names.size(), 110);
        QCOMPARE(values.size(), 110);
    }

    void testStoredValueFindsItsEntry_data()
    {
        QTest::addColumn<quint32>("argb");
        QTest::addColumn<QString>("name");
        QTest::newRow("grey") << 0xFF808080u << QStringLiteral("灰色");
        // All 32 bits have to agree: one step in blue or another alpha leaves the entry without a
        // name, and so does 0.
        QTest::newRow("last bit differs") << 0xFF808081u << QString();
        QTest::newRow("same colour, translucent") << 0x80808080u << QString();
        QTest::newRow("first entry") << 0xFFBACAC6u << QStringLiteral("老银");
        QTest::newRow("transparent black") << 0x00000000u << QString();
    }
    void testStoredValueFindsItsEntry()
    {
        QFETCH(quint32, argb);
        QFETCH(QString, name);
        const ChineseColor entry = ChineseColor::fromExistValue(argb);
        QCOMPARE(entry.name, name);
        // Named or not, the colour is the stored value, alpha included.
        QCOMPARE(entry.color.rgba(), argb);
    }

    void testDefaultFollowsTheClock()
    {
        const QList<ChineseColor> &palette = chineseColorPalette();
        // This value % 110 is 73 and the next one gives 74, so a step of one moves to the
        // neighbouring entry.
        const qint64 now = 1'700'000'000'123;
        QCOMPARE(ChineseColor::defaultAt(now), palette.at(int(now % 110)));
        QCOMPARE(ChineseColor::defaultAt(now), ChineseColor::defaultAt(now));
        QCOMPARE(ChineseColor::defaultAt(now + 1), palette.at(int((now + 1) % 110)));
        QVERIFY(ChineseColor::defaultAt(now + 1) != ChineseColor::defaultAt(now));
        QCOMPARE(ChineseColor::defaultAt(109), palette.last());
        QCOMPARE(ChineseColor::defaultAt(110), palette.first());
        // In C++ -1 % 110 is -1, which is no valid index, so a negative time has to wrap round to
        // 109.
        QCOMPARE(ChineseColor::defaultAt(-1), palette.last());
    }

    void testFilterIsAnOrderedSubsequenceIgnoringCase_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("passes");
        QTest::newRow("wk in Work") << "wk" << "Work" << true;
        QTest::newRow("wk in Walk") << "wk" << "Walk" << true;
        // Both letters occur in "Work", but the search goes on behind the last hit: after the k
        // nothing is left to supply the w.
        QTest::newRow("kw not in Work") << "kw" << "Work" << false;
        QTest::newRow("kw not in Walk") << "kw" << "Walk" << false;
        QTest::newRow("upper-case query") << "WK" << "walk" << true;
        QTest::newRow("query trimmed") << "  wk " << "Work" << true;
        QTest::newRow("empty passes all") << "" << "Anything" << true;
        QTest::newRow("blanks pass all") << "   " << "Anything" << true;
        QTest::newRow("a letter twice needs two") << "oo" << "Work" << false;
        QTest::newRow("repeated letters found in turn") << "oo" << "Book" << true;
        // 读 is found at index 1 and 书 then at index 4; the characters between are skipped.
        QTest::newRow("Chinese") << "读书" << "阅读与读书" << true;
        QTest::newRow("no pinyin") << "yd" << "阅读" << false;
        QTest::newRow("longer than the name") << "works" << "Work" << false;
    }
    void testFilterIsAnOrderedSubsequenceIgnoringCase()
    {
        QFETCH(QString, query);
        QFETCH(QString, name);
        QFETCH(bool, passes);
        QCOMPARE(LabelFilter::matches(query, name), passes);
    }

    // The button goes by the exact text; the creation by the trimmed one.
    void testCreateButtonAndCreation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("offers");
        QTest::addColumn<bool>("enterCreates");
        QTest::addColumn<int>("step");
        const int nothing = int(LabelFilter::CreateStep::Nothing);
        const int exists = int(LabelFilter::CreateStep::AlreadyExists);
        const int create = int(LabelFilter::CreateStep::Create);
        // With no text there is no button, yet Enter still goes to the creation, which then does
        // nothing.
        QTest::newRow("empty") << "" << false << true << nothing;
        QTest::newRow("blanks only") << "   " << true << true << nothing;
        QTest::newRow("exact name") << "Work" << false << false << exists;
        // "Work " is not a known name as typed, so the button shows and Enter submits; trimmed it
        // is one, so nothing new is created.
        QTest::newRow("name and a blank") << "Work " << true << true << exists;
        QTest::newRow("other case") << "work" << true << true << create;
        QTest::newRow("new name") << " Play " << true << true << create;
    }
    void testCreateButtonAndCreation()
    {
        QFETCH(QString, text);
        QFETCH(bool, offers);
        QFETCH(bool, enterCreates);
        QFETCH(int, step);
        const LabelFilter::HasSameName has = named({QStringLiteral("Work")});
        QCOMPARE(LabelFilter::offersCreate(text, has), offers);
        QCOMPARE(LabelFilter::submitCreates(text, has), enterCreates);
        QCOMPARE(int(LabelFilter::createStep(text, has)), step);
    }
};

QTEST_GUILESS_MAIN(TestCategoryPaletteAndFilter)
#include "test_category_palette_and_filter.moc"
