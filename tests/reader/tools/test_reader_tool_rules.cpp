/*
 * Pins down the plain rules behind the reader's tools: how many toolbar entries fit, the order of
 * the tool keys, where the marker menu, note editor and search bar are placed, and how image types
 * are told from their bytes. These are calls that take values and return values, so most tests are
 * tables whose rows name the case and give the expected result. Only the pin test touches stored
 * preferences, and it makes its own TestEnv for that.
 */
#include "prefs/preference.h"
#include "prefs/reader_settings.h"
#include "prefs/toolbar_menu_keys.h"
#include "reader/marker_placement.h"
#include "reader/reader_toolbar_layout.h"
#include "reader/toolbar_menu_item.h"
#include "support/test_env.h"
#include "util/image_type_sniff.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

using MarkerPlacement::ReaderArea;
// Lets ReaderArea be a column type in the tables below. The macro specialises a Qt template, so it
// has to stand outside the namespaces.
Q_DECLARE_METATYPE(MarkerPlacement::ReaderArea)

namespace {
// Lets Qt write the bytes, so the test uses real files of each format. If Qt cannot write the
// format, the result is empty and the row fails.
QByteArray encoded(const char *format)
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return buffer.data();
}

// TGA has no signature at its start, so the type has to be judged from plausible header fields.
// The 18 header bytes are followed by 4 x 3 pixels of 3 bytes, 54 bytes in all.
QByteArray tgaHeader()
{
    QByteArray header(18, '\0');
    header[2] = 2;   // uncompressed true colour
    header[12] = 4;  // width 4
    header[14] = 3;  // height 3
    header[16] = 24; // bits per pixel
    return header + QByteArray(4 * 3 * 3, '\x10');
}
} // namespace

class TestReaderToolRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testToolbarLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("firstCount");
        QTest::addColumn<bool>("hasMore");
        QTest::addColumn<int>("secondCount");
        QTest::addColumn<int>("secondRows");
        // The rows fit cells 56 wide: 300 holds 5. As 19 entries do not fit, one cell goes to the
        // more button, 4 entries stay in front and the other 15 fill 3 rows of 5.
        QTest::newRow("300 wide, 19 entries") << 300 << 19 << 5 << 4 << true << 15 << 3;
        QTest::newRow("1064 wide holds 19") << 1064 << 19 << 19 << 19 << false << 0 << 0;
        // 19 x 56 is 1064, so one pixel less leaves 18 columns: 17 entries and the more button,
        // with 2 entries in one further row.
        QTest::newRow("1063 wide does not") << 1063 << 19 << 18 << 17 << true << 2 << 1;
        QTest::newRow("exactly full") << 280 << 5 << 5 << 5 << false << 0 << 0;
        // Too narrow for a single cell: there is no room for the more button either, so nothing is
        // shown.
        QTest::newRow("below one cell") << 55 << 19 << 0 << 0 << false << 0 << 0;
    }
    void testToolbarLayout()
    {
        QFETCH(int, width);
        QFETCH(int, entries);
        const ReaderToolbarLayout layout = ReaderToolbarLayout::forWidth(width, entries);
        QTEST(layout.columns, "columns");
        QTEST(layout.firstCount, "firstCount");
        QTEST(layout.hasMore, "hasMore");
        QTEST(layout.secondCount, "secondCount");
        QTEST(layout.secondRows(), "secondRows");
        // The second grid starts right after the entries in front, at 4 for 5 columns, so no entry
        // is lost or shown twice.
        if (layout.hasMore)
            QCOMPARE(layout.secondStart, layout.columns - 1);
    }

    void testToolTableFollowsTheKeys()
    {
        const QList<ToolbarMenuItem> &table = ToolbarMenuItem::allMenuOrderedList();
        QStringList keys;
        for (const ToolbarMenuItem &item : table)
            keys << item.key;
        // The table and the key list are kept apart, and they must name the same tools in the same
        // order.
        QCOMPARE(keys, ToolbarMenuKeys::allMenuOrderedKeys());
        // The key really is spelled this way. The lookup needs the exact key, so the usual
        // spelling must find nothing.
        QCOMPARE(ToolbarMenuItem::find(u"Extport"_qs)->title, u"导出文章"_qs);
        QVERIFY(ToolbarMenuItem::find(u"Reextract"_qs)->desktopOnly);
        QVERIFY(!ToolbarMenuItem::find(u"Export"_qs));
    }

    void testMovedKey()
    {
        const QStringList keys{u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs};
        // The first row dropped below the third lands at position 2.
        QCOMPARE(ToolbarMenuKeys::movedKey(keys, 0, 3), (QStringList{u"b"_qs, u"c"_qs, u"a"_qs, u"d"_qs}));
        // Moving up uses the target as it is, while moving down loses one place because the row is
        // first taken out. So 1 to 4 lands at position 3, the end of the list.
        QCOMPARE(ToolbarMenuKeys::movedKey(keys, 2, 0), (QStringList{u"c"_qs, u"a"_qs, u"b"_qs, u"d"_qs}));
        QCOMPARE(ToolbarMenuKeys::movedKey(keys, 1, 4), (QStringList{u"a"_qs, u"c"_qs, u"d"_qs, u"b"_qs}));
        // A source or a target outside the list leaves the order unchanged. As a target, 4 is
        // still valid and 5 is not.
        QCOMPARE(ToolbarMenuKeys::movedKey(keys, 4, 0), keys);
        QCOMPARE(ToolbarMenuKeys::movedKey(keys, 0, 5), keys);
    }

    void testTogglePinWhenUnset()
    {
        TestEnv env;
        Preference::init();
        QVERIFY(!ReaderSettings::pinReaderToolbar.stored());
        // An unset value counts as pinned, so the first toggle stores false.
        ReaderSettings::togglePinReaderToolbar();
        QCOMPARE(ReaderSettings::pinReaderToolbar.stored(), std::optional<bool>(false));
    }

    void testMenuBlock_data()
    {
        QTest::addColumn<ReaderArea>("area");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("highlight");
        QTest::addColumn<QPointF>("topLeft");
        QTest::addColumn<qreal>("height");
        const ReaderArea pinned{800, 600, 0, true};
        const ReaderArea unpinned{800, 600, 0, false};
        // A selection menu starts 148 left of the point and 8 below it: 100 - 148 is negative, so
        // the left edge is held at 16, and the top is 208.
        QTest::newRow("selection at x 100 clamps left to 16") << unpinned << QPointF(100, 200) << false << QPointF(16, 208) << 48.0;
        QTest::newRow("highlight left is x - 202") << unpinned << QPointF(400, 200) << true << QPointF(198, 208) << 162.0;
        // The top is 100 + 8 for the gap, plus 10 for T and 56 for the toolbar, which makes 174.
        QTest::newRow("pinned adds T + 56") << ReaderArea{800, 600, 10, true} << QPointF(400, 100) << false
                                             << QPointF(252, 174) << 48.0;
        QTest::newRow("unpinned top is at least 32") << unpinned << QPointF(400, 5) << false << QPointF(252, 32) << 48.0;
        // Unlifted, the top would be 500 + 8 + 56 = 564, and with a height of 162 the menu would
        // run past 600. It is moved up to end 16 above the bottom edge.
        QTest::newRow("lifted at the bottom") << pinned << QPointF(400, 500) << true << QPointF(198, 600 - 16 - 162) << 162.0;
    }
    void testMenuBlock()
    {
        QFETCH(ReaderArea, area);
        QFETCH(QPointF, point);
        QFETCH(bool, highlight);
        const QRectF block = MarkerPlacement::menuBlock(area, point.x(), point.y(), highlight);
        QTEST(block.topLeft(), "topLeft");
        QTEST(block.height(), "height");
    }

    void testNoteEditorWidth()
    {
        const QRectF narrow = MarkerPlacement::noteEditor(ReaderArea{400, 600, 0, true}, QPointF(120, 100));
        // A width of 400 less 16 on both sides leaves 368, so the point's x has no effect here.
        // The top is 100 + 56.
        QCOMPARE(narrow, QRectF(16, 156, 368, 106));
        const QRectF wide = MarkerPlacement::noteEditor(ReaderArea{1000, 600, 0, true}, QPointF(100, 100));
        QCOMPARE(wide, QRectF(100, 156, 450, 106));
        // Moved left so that it ends at the area's right edge.
        const QRectF shifted = MarkerPlacement::noteEditor(ReaderArea{1000, 600, 0, true}, QPointF(700, 100));
        // From 700 a width of 450 would reach 1150, so the left edge moves back to 1000 - 450.
        QCOMPARE(shifted.left(), 550.0);
    }

    void testSearchBar_data()
    {
        QTest::addColumn<ReaderArea>("area");
        QTest::addColumn<QList<QRectF>>("hits");
        QTest::addColumn<QRectF>("box");
        const ReaderArea unpinned{800, 600, 0, false};
        // The box is 340 wide and ends 20 before the right edge: 800 - 20 - 340 gives 440.
        QTest::newRow("no hit") << unpinned << QList<QRectF>{} << QRectF(440, 36, 340, 48);
        QTest::newRow("hit elsewhere") << unpinned << QList<QRectF>{QRectF(10, 300, 50, 20)} << QRectF(440, 36, 340, 48);
        // The hit ends at 60 and the box moves to 18 below it, at 78.
        QTest::newRow("hit under the box") << unpinned << QList<QRectF>{QRectF(500, 40, 60, 20)} << QRectF(440, 78, 340, 48);
        // The hit meets the box only at its corner, at 440 and 84. QRectF::intersects does not
        // count shared edges, so this row guards a wider test.
        QTest::newRow("touching counts") << unpinned << QList<QRectF>{QRectF(400, 84, 40, 10)} << QRectF(440, 112, 340, 48);
        // The box at 36 ends at 84 and would miss the second hit, but once moved to 78 it covers
        // it. That hit ends at 110, so the box goes on to 128.
        QTest::newRow("second rect tested against the moved box")
            << unpinned << QList<QRectF>{QRectF(500, 40, 60, 20), QRectF(600, 90, 20, 20)} << QRectF(440, 128, 340, 48);
        QTest::newRow("pinned adds T + 56") << ReaderArea{800, 600, 24, true} << QList<QRectF>{} << QRectF(440, 116, 340, 48);
        QTest::newRow("narrow area") << ReaderArea{300, 600, 0, false} << QList<QRectF>{} << QRectF(20, 36, 260, 48);
    }
    void testSearchBar()
    {
        QFETCH(ReaderArea, area);
        QFETCH(QList<QRectF>, hits);
        QTEST(MarkerPlacement::searchBar(area, hits), "box");
    }

    void testImageTypeSniff_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("type");
        QTest::newRow("jpg") << encoded("JPG") << u"jpg"_qs;
        QTest::newRow("png") << encoded("PNG") << u"png"_qs;
        // The length is given because the bytes contain zeros, where a plain string would be cut
        // off.
        QTest::newRow("gif") << QByteArray("GIF89a\x04\x00\x03\x00", 10) << u"gif"_qs;
        QTest::newRow("webp") << QByteArray("RIFF\x10\x00\x00\x00WEBPVP8 ", 16) << u"webp"_qs;
        QTest::newRow("bmp") << encoded("BMP") << u"bmp"_qs;
        QTest::newRow("ico") << QByteArray("\x00\x00\x01\x00\x01\x00\x10\x10", 8) + QByteArray(20, '\0') << u"ico"_qs;
        QTest::newRow("tiff little endian") << QByteArray("II*\x00\x08\x00\x00\x00", 8) << u"tiff"_qs;
        QTest::newRow("tiff big endian") << QByteArray("MM\x00*\x00\x00\x00\x08", 8) << u"tiff"_qs;
        QTest::newRow("psd") << QByteArray("8BPS\x00\x01", 6) << u"psd"_qs;
        QTest::newRow("exr") << QByteArray("\x76\x2F\x31\x01\x02\x00\x00\x00", 8) << u"exr"_qs;
        QTest::newRow("tga by header") << tgaHeader() << u"tga"_qs;
        // The filler in front is no valid header, so only the 18 bytes at the end can give the
        // type away.
        QTest::newRow("tga by footer") << QByteArray(30, '\x7f') + QByteArray("TRUEVISION-XFILE.\0", 18) << u"tga"_qs;
        // Unknown or missing bytes give an empty type, not a guess.
        QTest::newRow("text") << QByteArray("hello, this is no picture at all") << QString();
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void testImageTypeSniff()
    {
        QFETCH(QByteArray, bytes);
        QTEST(sniffImageType(bytes), "type");
    }
};


QTEST_MAIN(TestReaderToolRules)
#include "test_reader_tool_rules.moc"
