#pragma once

#include <QFont>
#include <QString>

// Glyphs of the packaged icon font, by the names of its codepoints table
// (fonts-material-design-icons-iconfont, scss/_variables.scss).
namespace Icons {
constexpr char16_t kAccountCircle = 0xe853;
constexpr char16_t kAdd = 0xe145;
constexpr char16_t kArrowBack = 0xe5c4;
constexpr char16_t kArrowBackIos = 0xe5e0;
constexpr char16_t kArrowDownward = 0xe5db;
constexpr char16_t kArrowForwardIos = 0xe5e1;
constexpr char16_t kArrowUpward = 0xe5d8;
constexpr char16_t kAutorenew = 0xe863;
constexpr char16_t kAutoStories = 0xe666;
constexpr char16_t kBookmarkAdd = 0xe598;
constexpr char16_t kBookmarkAdded = 0xe599;
constexpr char16_t kBookmarkRemove = 0xe59a;
constexpr char16_t kBookmarks = 0xe98b;
constexpr char16_t kBrightness6 = 0xe3ab;
constexpr char16_t kCategory = 0xe574;
constexpr char16_t kCheck = 0xe5ca;
constexpr char16_t kCheckCircleOutline = 0xe92d;
constexpr char16_t kChecklist = 0xe6b1;
constexpr char16_t kChevronLeft = 0xe5cb;
constexpr char16_t kChevronRight = 0xe5cc;
constexpr char16_t kChromeReaderMode = 0xe86d;
constexpr char16_t kClear = 0xe14c;
constexpr char16_t kClearAll = 0xe0b8;
constexpr char16_t kClose = 0xe5cd;
constexpr char16_t kContentCopy = 0xe14d;
constexpr char16_t kContentPaste = 0xe14f;
constexpr char16_t kDarkMode = 0xe51c;
constexpr char16_t kDashboard = 0xe871;
constexpr char16_t kDelete = 0xe872;
constexpr char16_t kDeleteOutline = 0xe92e;
constexpr char16_t kDeleteSweep = 0xe16c;
constexpr char16_t kDescription = 0xe873;
constexpr char16_t kDoneAll = 0xe877;
constexpr char16_t kDragIndicator = 0xe945;
constexpr char16_t kEdit = 0xe3c9;
constexpr char16_t kExpandLess = 0xe5ce;
constexpr char16_t kExpandMore = 0xe5cf;
constexpr char16_t kExposureNeg1 = 0xe3cb;
constexpr char16_t kExposurePlus1 = 0xe3cd;
constexpr char16_t kFileDownload = 0xe2c4;
constexpr char16_t kFileUpload = 0xe2c6;
constexpr char16_t kFilterList = 0xe152;
constexpr char16_t kFolder = 0xe2c7;
constexpr char16_t kFontDownload = 0xe167;
constexpr char16_t kFormatAlignLeft = 0xe236;
constexpr char16_t kFormatIndentDecrease = 0xe23d;
constexpr char16_t kFormatIndentIncrease = 0xe23e;
constexpr char16_t kFormatLineSpacing = 0xe240;
constexpr char16_t kFormatSize = 0xe245;
constexpr char16_t kHeadphones = 0xf01f;
constexpr char16_t kHelp = 0xe887;
constexpr char16_t kHelpOutline = 0xe8fd;
constexpr char16_t kImageNotSupported = 0xf116;
constexpr char16_t kInbox = 0xe156;
constexpr char16_t kInfo = 0xe88e;
constexpr char16_t kInfoOutline = 0xe88f;
constexpr char16_t kLabel = 0xe892;
constexpr char16_t kLanguage = 0xe894;
constexpr char16_t kLightMode = 0xe518;
constexpr char16_t kLink = 0xe157;
constexpr char16_t kLocalOffer = 0xe54e;
constexpr char16_t kLowPriority = 0xe16d;
constexpr char16_t kManageSearch = 0xf02f;
constexpr char16_t kMenuOpen = 0xe9bd;
constexpr char16_t kMoreHoriz = 0xe5d3;
constexpr char16_t kMoreVert = 0xe5d4;
constexpr char16_t kNotes = 0xe26c;
constexpr char16_t kOpenInNew = 0xe89e;
constexpr char16_t kPalette = 0xe40a;
constexpr char16_t kPlaylistAdd = 0xe03b;
constexpr char16_t kPlaylistAddCheck = 0xe065;
constexpr char16_t kPlaylistAddCheckCircle = 0xe7e6;
constexpr char16_t kPlaylistAddCircle = 0xe7e5;
constexpr char16_t kPublic = 0xe80b;
constexpr char16_t kPushPin = 0xf10d;
constexpr char16_t kRecordVoiceOver = 0xe91f;
constexpr char16_t kRemove = 0xe15b;
constexpr char16_t kRemoveCircleOutline = 0xe15d;
constexpr char16_t kScatterPlot = 0xe268;
constexpr char16_t kSearch = 0xe8b6;
constexpr char16_t kSettings = 0xe8b8;
constexpr char16_t kSort = 0xe164;
constexpr char16_t kSpaceBar = 0xe256;
constexpr char16_t kStickyNote2 = 0xf1fc;
constexpr char16_t kStorage = 0xe1db;
constexpr char16_t kSummarize = 0xf071;
constexpr char16_t kSwapVert = 0xe8d5;
constexpr char16_t kSync = 0xe627;
constexpr char16_t kTitle = 0xe264;
constexpr char16_t kTouchApp = 0xe913;
constexpr char16_t kTune = 0xe429;
constexpr char16_t kVerticalAlignBottom = 0xe258;
constexpr char16_t kVerticalAlignTop = 0xe25a;
constexpr char16_t kVideoLabel = 0xe071;
constexpr char16_t kVisibility = 0xe8f4;
constexpr char16_t kVisibilityOff = 0xe8f5;
constexpr char16_t kWarningAmber = 0xf083;
constexpr char16_t kWeb = 0xe051;
constexpr char16_t kWrapText = 0xe25b;
} // namespace Icons

// The app's own glyphs, named by their code points in its icon font, drawn as the Material
// icon of like meaning. The packaged font has other icons at those code points, so an app
// code point is never drawn as it stands.
namespace AppGlyphs {
constexpr char32_t kTypography = 0xE801;
constexpr char32_t kSplitOff = 0xE802;
constexpr char32_t kSplitOn = 0xE805;
constexpr char32_t kNotion = 0xE807;
constexpr char32_t kListStyleList = 0xE808;
constexpr char32_t kRestore = 0xE809;
constexpr char32_t kListStyleCard = 0xE80A;
constexpr char32_t kFavouritedLink = 0xE80B;
constexpr char32_t kRandomName = 0xEA5C;
constexpr char32_t kMarkdown = 0xF306;
constexpr char32_t kExport = 0xF56E;

struct Mapping
{
    char32_t appCodePoint;
    char16_t material;
};

inline constexpr Mapping kTable[] = {
    {kTypography, 0xe165},     // text_format
    {kSplitOff, 0xe261},       // short_text
    {kSplitOn, 0xe0b6},        // call_split
    {kNotion, 0xe06f},         // note
    {kListStyleList, 0xe8ef},  // view_list
    {kRestore, 0xe938},        // restore_from_trash
    {kListStyleCard, 0xe8e9},  // view_agenda
    {kFavouritedLink, 0xe157}, // link
    {kRandomName, 0xeb40},     // casino
    {kMarkdown, 0xf1c6},       // text_snippet
    {kExport, 0xe6b8},         // ios_share
};

// The Material glyph for an app code point; 0 for a code point the app does not have.
constexpr char16_t material(char32_t appCodePoint)
{
    for (const Mapping &m : kTable) {
        if (m.appCodePoint == appCodePoint)
            return m.material;
    }
    return 0;
}
} // namespace AppGlyphs

namespace IconFont {

// Loads the font file on first use; the family the glyphs are drawn with.
QString family();
QFont font(qreal pixelSize);
inline QString glyph(char16_t codepoint)
{
    return QString(QChar(codepoint));
}
// An app glyph (AppGlyphs) as text to draw with font(); empty for an unknown code point.
inline QString appGlyph(char32_t appCodePoint)
{
    const char16_t material = AppGlyphs::material(appCodePoint);
    return material ? glyph(material) : QString();
}

} // namespace IconFont
