/*
 * Maps each list icon to the glyph drawn for it and answers with the inbox glyph for a value
 * outside the enumeration.
 */
#include "main/list_icon_glyph.h"

#include "ui/theme/icon_font.h"

char16_t listIconGlyph(ListIcon icon)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point to
    // a new icon without a glyph.
    switch (icon) {
    case ListIcon::Inbox:
        return Icons::kInbox;
    case ListIcon::ReadLater:
        return Icons::kPlaylistAdd;
    case ListIcon::Read:
        return Icons::kPlaylistAddCheck;
    case ListIcon::Bookmarks:
        return Icons::kBookmarks;
    case ListIcon::ScatterPlot:
        return Icons::kScatterPlot;
    case ListIcon::FavouritedLink:
        // This value goes through AppGlyphs::material first; the others are constants used as they
        // stand.
        return AppGlyphs::material(AppGlyphs::kFavouritedLink);
    case ListIcon::BookmarkRemove:
        return Icons::kBookmarkRemove;
    case ListIcon::StickyNote:
        return Icons::kStickyNote2;
    case ListIcon::Delete:
        return Icons::kDelete;
    case ListIcon::Notes:
        return Icons::kNotes;
    case ListIcon::Category:
        return Icons::kCategory;
    case ListIcon::Tag:
        return Icons::kLocalOffer;
    case ListIcon::Search:
        return Icons::kSearch;
    }
    return Icons::kInbox;
}
