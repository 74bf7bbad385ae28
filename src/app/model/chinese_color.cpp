/*
 * Holds a fixed table of named colours and offers it as a shared list that is built on first use.
 * Both lookups work on that list: one finds the entry for a stored ARGB value, the other picks an
 * entry from the time. Positions matter as well as values, because the time-based choice and the
 * display order both depend on them.
 */
#include "model/chinese_color.h"

#include <iterator>

namespace {
// Plain numbers and literal pointers, so that the table can be constexpr; the QColor and QString
// objects are made later, in chineseColorPalette().
struct Entry {
    quint32 argb;
    const char16_t *name;
};

// Adding or removing an entry changes the length and with it the entry that defaultAt() gives for
// a time. Changing a value leaves categories stored with the old one without a colour name, since
// the lookup compares whole values.
constexpr Entry kEntries[] = {
    {0xFFBACAC6, u"老银"}, {0xFFA78E44, u"乌金"}, {0xFF549688, u"铜绿"}, {0xFFEACD76, u"金色"}, {0xFFF2BE45, u"赤金"},
    {0xFF41555D, u"黯"}, {0xFF665757, u"黝黑"}, {0xFF6B6882, u"黝"}, {0xFF75664D, u"黎"}, {0xFF5D513C, u"黧"},
    {0xFF312520, u"煤黑"}, {0xFF493131, u"缁色"}, {0xFF758A99, u"墨灰"}, {0xFF50616D, u"墨色"}, {0xFF392F41, u"乌黑"},
    {0xFF725E82, u"乌色"}, {0xFF3D3B4F, u"玄青"}, {0xFF622A1D, u"玄色"}, {0xFF808080, u"灰色"}, {0xFF88ADA6, u"水色"},
    {0xFF7397AB, u"苍黑"}, {0xFFA29B7C, u"苍青"}, {0xFF519A73, u"苍黄"}, {0xFF75878A, u"苍色"}, {0xFF4C8DAE, u"群青"},
    {0xFF801DAE, u"青莲"}, {0xFF56004F, u"紫棠"}, {0xFF003371, u"绀青"}, {0xFF4C221B, u"紫檀"}, {0xFF815476, u"酱紫"},
    {0xFF815463, u"紫酱"}, {0xFF8D4BBB, u"紫色"}, {0xFF574266, u"黛紫"}, {0xFF425066, u"黛蓝"}, {0xFF426666, u"黛绿"},
    {0xFF4A4266, u"黛"}, {0xFF3B2E7E, u"藏蓝"}, {0xFF2E4E7E, u"藏青"}, {0xFFA1AFC9, u"蓝灰色"}, {0xFF4B5CC4, u"宝蓝"},
    {0xFF065279, u"靛蓝"}, {0xFF177CB0, u"靛青"}, {0xFF44CEF6, u"蓝"}, {0xFFBCE672, u"松花色"}, {0xFF057748, u"松花绿"},
    {0xFF21A675, u"松柏绿"}, {0xFFA4E2C6, u"艾绿"}, {0xFF7FECAD, u"缥"}, {0xFF7BCFA6, u"石青"}, {0xFF96CE54, u"豆青"},
    {0xFF424C50, u"鸦青"}, {0xFF00E079, u"青翠"}, {0xFF00E09E, u"青色"}, {0xFF48C0A3, u"青碧"}, {0xFF0C8918, u"绿沉"},
    {0xFF0AA344, u"青葱"}, {0xFF0EB83A, u"葱青"}, {0xFF9ED900, u"葱绿"}, {0xFF789262, u"竹青"}, {0xFFD9B611, u"秋香色"},
    {0xFF896C39, u"秋色"}, {0xFFE29C45, u"黄栌"}, {0xFFD3B17D, u"枯黄"}, {0xFF6E511E, u"褐色"}, {0xFFCA6924, u"琥珀"},
    {0xFF955539, u"赭色"}, {0xFFAE7000, u"棕黄"}, {0xFF9B4400, u"棕红"}, {0xFF7C4B00, u"棕黑"}, {0xFF827100, u"棕绿"},
    {0xFFB25D25, u"棕色"}, {0xFF60281E, u"栗色"}, {0xFFC89B40, u"昏黄"}, {0xFFA88462, u"驼色"}, {0xFFB35C44, u"茶色"},
    {0xFFFA8C35, u"橙色"}, {0xFFFFC773, u"姜黄"}, {0xFFFF7500, u"橘红"}, {0xFFFFA400, u"橙黄"}, {0xFFFF8936, u"橘黄"},
    {0xFFFF8C31, u"杏红"}, {0xFFFFA631, u"杏黄"}, {0xFFF9906F, u"酡颜"}, {0xFFDC3023, u"酡红"}, {0xFFBE002F, u"殷红"},
    {0xFFB36D61, u"檀"}, {0xFFC32136, u"枣红"}, {0xFFA98175, u"绾"}, {0xFFC3272B, u"赤"}, {0xFFFF3300, u"炎"},
    {0xFFFF0097, u"洋红"}, {0xFFEF7A82, u"嫣红"}, {0xFFC91F37, u"赫赤"}, {0xFFFF2D51, u"火红"}, {0xFFCB3A56, u"茜色"},
    {0xFFF35336, u"彤"}, {0xFFFF4E20, u"丹"}, {0xFFFF4C00, u"朱红"}, {0xFF9D2933, u"胭脂"}, {0xFFC83C23, u"绯红"},
    {0xFF8C4356, u"绛紫"}, {0xFFFF2121, u"大红"}, {0xFFF05654, u"银红"}, {0xFFC93756, u"樱桃色"}, {0xFFF20C00, u"石榴红"},
    {0xFFDB5A6B, u"海棠红"}, {0xFFF47983, u"桃红"}, {0xFFF00056, u"品红"}, {0xFFED5736, u"妃色"}, {0xFFFFB3A7, u"粉红"},
};
} // namespace

const QList<ChineseColor> &chineseColorPalette()
{
    // The lambda runs once, on the first call, and C++ guards that initialisation against
    // concurrent callers. Later calls return the same list.
    static const QList<ChineseColor> palette = [] {
        QList<ChineseColor> list;
        list.reserve(std::size(kEntries));
        // fromRgba() keeps the alpha byte, which the QColor constructor taking a QRgb would
        // ignore. fromUtf16() gets no length and so reads up to the literal's closing zero.
        for (const Entry &entry : kEntries)
            list.append({QColor::fromRgba(entry.argb), QString::fromUtf16(entry.name)});
        return list;
    }();
    return palette;
}

ChineseColor ChineseColor::fromExistValue(quint32 argb)
{
    // The alpha byte takes part in the comparison: 0xFFBACAC6 finds the first entry, while
    // 0x80BACAC6 finds none and comes back as an unnamed, half-transparent colour.
    for (const ChineseColor &entry : chineseColorPalette()) {
        if (entry.color.rgba() == argb)
            return entry;
    }
    return {QColor::fromRgba(argb), QString()};
}

ChineseColor ChineseColor::defaultAt(qint64 nowMs)
{
    const QList<ChineseColor> &palette = chineseColorPalette();
    // With 110 entries, a time of 225 gives 5, then 115, then index 5. A time of -1 gives a
    // remainder of -1 in C++, then 109, then index 109, the last entry. The cast to int comes
    // after the reduction because a present-day time in milliseconds does not fit an int.
    const qint64 size = palette.size();
    // A clock set before the epoch must still land inside the palette.
    return palette.at(int(((nowMs % size) + size) % size));
}
