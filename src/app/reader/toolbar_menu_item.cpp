/*
 * Holds the fixed table that describes the reader's toolbar entries and looks one up by key. The
 * table is built on first use and not altered afterwards, so references to it and pointers from
 * find stay valid while the program runs.
 */
#include "reader/toolbar_menu_item.h"

#include "prefs/toolbar_menu_keys.h"
#include "ui/theme/icon_font.h"

namespace {

QList<ToolbarMenuItem> buildTable()
{
    const auto app = AppGlyphs::material;
    // The order here is the order of the list returned. find compares keys exactly, odd spellings
    // such as Extport included, so a key altered here is no longer found under its old form.
    QList<ToolbarMenuItem> table{
        {u"OriginPage"_qs, u"原网页"_qs, u"打开原文章网址"_qs, Icons::kPublic},
        {u"MarkList"_qs, u"标注列表"_qs, u"查看当前文章的所有标注"_qs, Icons::kNotes},
        {u"ArticleFav"_qs, u"收藏"_qs, u"收藏/取消收藏当前文章"_qs, Icons::kBookmarkAdd},
        {u"CateTag"_qs, u"分类标签"_qs, u"修改当前文章的分类/标签"_qs, Icons::kCategory},
        {u"MarkAsRead"_qs, u"标为已读"_qs, u"将当前文章标记为已读/待读"_qs, Icons::kPlaylistAddCircle},
        {u"EditTitle"_qs, u"修改标题"_qs, u"自定义当前文章的标题"_qs, Icons::kTitle},
        {u"EditContent"_qs, u"修改内容"_qs, u"手动精简当前文章内容"_qs, Icons::kEdit},
        {u"EditSummary"_qs, u"纂写摘要"_qs, u"为当前文章纂写摘要"_qs, Icons::kSummarize},
        {u"Listen"_qs, u"朗读文章"_qs, u"调用本地 TTS 服务朗读当前文章"_qs, Icons::kHeadphones},
        {u"Search"_qs, u"搜索"_qs, u"在当前文章下搜索"_qs, Icons::kManageSearch},
        {u"FontPage"_qs, u"字体排版"_qs, u"调整阅读器的字体和页面排版"_qs, app(AppGlyphs::kTypography)},
        {u"ReaderTheme"_qs, u"颜色主题"_qs, u"自定义阅读器字体/背景颜色/背景图片"_qs, Icons::kPalette},
        {u"Extport"_qs, u"导出文章"_qs, u"导出当前文章"_qs, app(AppGlyphs::kExport)},
        {u"ReadMode"_qs, u"阅读模式"_qs, u"设置为网页模式时，当前文章所在的网站下的所有文章均会使用浏览器打开"_qs,
         Icons::kVideoLabel},
        {u"Reextract"_qs, u"重提正文"_qs, u"重新提取当前文章的正文内容"_qs, Icons::kChromeReaderMode, true},
        {u"MenuReorder"_qs, u"调整菜单"_qs, u"您现在正在做的事情，长按调整菜单顺序"_qs, Icons::kLowPriority},
        {u"PinTools"_qs, u"固定菜单"_qs, u"固定顶部菜单栏（仅平板/桌面）"_qs, Icons::kChromeReaderMode},
        {u"MoveToTrashBin"_qs, u"回收站"_qs, u"将文章移入回收站"_qs, Icons::kDeleteOutline},
    };
    // The keys themselves live with the preferences, which clean the stored order with them.
    Q_ASSERT(table.size() == ToolbarMenuKeys::allMenuOrderedKeys().size());
    // The check above compares only the number of entries, and only in builds with assertions;
    // equal counts do not show that the keys themselves agree.
    return table;
}

} // namespace

const QList<ToolbarMenuItem> &ToolbarMenuItem::allMenuOrderedList()
{
    static const QList<ToolbarMenuItem> table = buildTable();
    return table;
}

// The comparison is case-sensitive, so "listen" does not find Listen; an unknown key gives a null
// pointer, which the caller has to handle.
const ToolbarMenuItem *ToolbarMenuItem::find(const QString &key)
{
    for (const ToolbarMenuItem &item : allMenuOrderedList()) {
        if (item.key == key)
            return &item;
    }
    return nullptr;
}
