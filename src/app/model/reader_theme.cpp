#include "model/reader_theme.h"

#include "model/record_decode.h"

ReaderTheme ReaderTheme::light()
{
    ReaderTheme t;
    t.isDarkTheme = false;
    t.bgColor = 0xFFEFEFEF;
    t.fontColor = 0xFF000000;
    t.blockColor = 0x4C000000;
    t.linkColor = 0xFF0000EE;
    return t;
}

ReaderTheme ReaderTheme::dark()
{
    ReaderTheme t;
    t.isDarkTheme = true;
    t.bgColor = 0xFF000000;
    t.fontColor = 0xFFA0A0A8;
    t.blockColor = 0x4CA0A0A8;
    t.linkColor = 0xFF59A4D0;
    return t;
}

ReaderTheme ReaderTheme::copyWith(std::optional<quint32> bg, std::optional<quint32> block, std::optional<quint32> font,
                                  std::optional<quint32> link) const
{
    ReaderTheme t = *this;
    t.bgColor = bg.value_or(bgColor);
    t.blockColor = block.value_or(blockColor);
    t.fontColor = font.value_or(fontColor);
    t.linkColor = link.value_or(linkColor);
    return t;
}

RowMap ReaderTheme::toMap() const
{
    return {
        {QStringLiteral("id"), nullableValue(id)},
        {QStringLiteral("isDarkTheme"), isDarkTheme ? 1 : 0},
        {QStringLiteral("uuid"), uuid},
        {QStringLiteral("scrollMethod"), scrollMethod},
        {QStringLiteral("scrollMethodUpdatedAt"), scrollMethodUpdatedAt},
        {QStringLiteral("name"), name},
        {QStringLiteral("nameUpdatedAt"), nameUpdatedAt},
        {QStringLiteral("fontColor"), qint64(fontColor)},
        {QStringLiteral("bgColor"), qint64(bgColor)},
        {QStringLiteral("bgImage"), bgImage},
        {QStringLiteral("bgImageLocal"), bgImageLocal},
        {QStringLiteral("bgImageLocalUpdatedAt"), bgImageLocalUpdatedAt},
        {QStringLiteral("localImageUploadStatus"), localImageUploadStatus},
        {QStringLiteral("linkColor"), qint64(linkColor)},
        {QStringLiteral("blockColor"), qint64(blockColor)},
        {QStringLiteral("colorUpdatedAt"), colorUpdatedAt},
        {QStringLiteral("paddingLeft"), paddingLeft},
        {QStringLiteral("paddingRight"), paddingRight},
        {QStringLiteral("paddingTop"), paddingTop},
        {QStringLiteral("paddingBottom"), paddingBottom},
        {QStringLiteral("paddingUpdatedAt"), paddingUpdatedAt},
        {QStringLiteral("syncState"), syncState},
        {QStringLiteral("syncStateChangedAt"), syncStateChangedAt},
        {QStringLiteral("createdAt"), createdAt},
        {QStringLiteral("deletedAt"), nullableValue(deletedAt)},
    };
}

ReaderTheme ReaderTheme::readerThemeModelFromJson(const Row &row)
{
    using namespace RowDecode;
    ReaderTheme t = defaultsFor(isOne(row, QStringLiteral("isDarkTheme")));
    const auto colour = [&](const QString &column, quint32 fallback) {
        const std::optional<qint64> v = nullableInt(row, column);
        return v ? quint32(*v) : fallback;
    };
    t.id = requiredInt(row, QStringLiteral("id"));
    t.uuid = requiredText(row, QStringLiteral("uuid"));
    t.scrollMethod = requiredInt(row, QStringLiteral("scrollMethod"));
    t.scrollMethodUpdatedAt = requiredInt(row, QStringLiteral("scrollMethodUpdatedAt"));
    t.name = requiredText(row, QStringLiteral("name")).trimmed();
    t.nameUpdatedAt = requiredInt(row, QStringLiteral("nameUpdatedAt"));
    t.fontColor = colour(QStringLiteral("fontColor"), t.fontColor);
    t.bgColor = colour(QStringLiteral("bgColor"), t.bgColor);
    t.bgImage = requiredText(row, QStringLiteral("bgImage"));
    t.bgImageLocal = requiredText(row, QStringLiteral("bgImageLocal"));
    t.bgImageLocalUpdatedAt = requiredInt(row, QStringLiteral("bgImageLocalUpdatedAt"));
    t.localImageUploadStatus = requiredInt(row, QStringLiteral("localImageUploadStatus"));
    t.linkColor = colour(QStringLiteral("linkColor"), t.linkColor);
    t.blockColor = colour(QStringLiteral("blockColor"), t.blockColor);
    t.colorUpdatedAt = requiredInt(row, QStringLiteral("colorUpdatedAt"));
    t.paddingLeft = requiredInt(row, QStringLiteral("paddingLeft"));
    t.paddingRight = requiredInt(row, QStringLiteral("paddingRight"));
    t.paddingTop = requiredInt(row, QStringLiteral("paddingTop"));
    t.paddingBottom = requiredInt(row, QStringLiteral("paddingBottom"));
    t.paddingUpdatedAt = requiredInt(row, QStringLiteral("paddingUpdatedAt"));
    t.syncState = int(requiredInt(row, QStringLiteral("syncState")));
    t.syncStateChangedAt = requiredInt(row, QStringLiteral("syncStateChangedAt"));
    t.createdAt = requiredInt(row, QStringLiteral("createdAt"));
    t.deletedAt = nullableInt(row, QStringLiteral("deletedAt"));
    return t;
}

void ReaderTheme::decodeFromPullResult(const QJsonObject &r)
{
    using namespace PullDecode;
    isDarkTheme = requiredInt(r, QStringLiteral("dt")) == 1;
    name = requiredText(r, QStringLiteral("n")).trimmed();
    nameUpdatedAt = requiredInt(r, QStringLiteral("nua"));
    scrollMethod = requiredInt(r, QStringLiteral("sm"));
    scrollMethodUpdatedAt = requiredInt(r, QStringLiteral("sma"));
    bgImage = requiredText(r, QStringLiteral("bg"));
    bgColor = quint32(requiredInt(r, QStringLiteral("bgc")));
    fontColor = quint32(requiredInt(r, QStringLiteral("fc")));
    blockColor = quint32(requiredInt(r, QStringLiteral("bc")));
    linkColor = quint32(requiredInt(r, QStringLiteral("lc")));
    colorUpdatedAt = requiredInt(r, QStringLiteral("cua"));
    paddingLeft = requiredInt(r, QStringLiteral("pl"));
    paddingRight = requiredInt(r, QStringLiteral("pr"));
    paddingTop = requiredInt(r, QStringLiteral("pt"));
    paddingBottom = requiredInt(r, QStringLiteral("pb"));
    paddingUpdatedAt = requiredInt(r, QStringLiteral("pua"));
}

QJsonObject ReaderTheme::toShortKeyMap() const
{
    return {
        {QStringLiteral("dt"), isDarkTheme ? 1 : 0},
        {QStringLiteral("n"), name},
        {QStringLiteral("nua"), nameUpdatedAt},
        {QStringLiteral("sm"), scrollMethod},
        {QStringLiteral("sma"), scrollMethodUpdatedAt},
        {QStringLiteral("bg"), bgImage},
        {QStringLiteral("bgc"), qint64(bgColor)},
        {QStringLiteral("fc"), qint64(fontColor)},
        {QStringLiteral("bc"), qint64(blockColor)},
        {QStringLiteral("lc"), qint64(linkColor)},
        {QStringLiteral("cua"), colorUpdatedAt},
        {QStringLiteral("pl"), paddingLeft},
        {QStringLiteral("pr"), paddingRight},
        {QStringLiteral("pt"), paddingTop},
        {QStringLiteral("pb"), paddingBottom},
        {QStringLiteral("pua"), paddingUpdatedAt},
    };
}

RowMap ReaderTheme::getInsertValues() const
{
    ReaderTheme t = *this;
    t.bgImageLocalUpdatedAt = colorUpdatedAt;
    t.localImageUploadStatus = bgImage.isEmpty() ? 0 : 2;
    t.bgImageLocal.clear();
    return t.toMap();
}

SyncableUpdater<ReaderTheme> ReaderTheme::getUpdates(const ReaderTheme &local) const
{
    SyncableUpdater<ReaderTheme> out{{}, local};
    ReaderTheme &m = out.merged;
    RowMap &u = out.updates;
    if (local.nameUpdatedAt < nameUpdatedAt) {
        m.name = name;
        m.nameUpdatedAt = nameUpdatedAt;
        u.insert(QStringLiteral("name"), name);
        u.insert(QStringLiteral("nameUpdatedAt"), nameUpdatedAt);
    }
    if (local.scrollMethodUpdatedAt < scrollMethodUpdatedAt) {
        m.scrollMethod = scrollMethod;
        m.scrollMethodUpdatedAt = scrollMethodUpdatedAt;
        u.insert(QStringLiteral("scrollMethod"), scrollMethod);
        u.insert(QStringLiteral("scrollMethodUpdatedAt"), scrollMethodUpdatedAt);
    }
    if (local.colorUpdatedAt < colorUpdatedAt) {
        m.colorUpdatedAt = colorUpdatedAt;
        m.bgColor = bgColor;
        m.blockColor = blockColor;
        m.fontColor = fontColor;
        m.linkColor = linkColor;
        m.bgImage = bgImage;
        u.insert(QStringLiteral("colorUpdatedAt"), colorUpdatedAt);
        u.insert(QStringLiteral("bgColor"), qint64(bgColor));
        u.insert(QStringLiteral("blockColor"), qint64(blockColor));
        u.insert(QStringLiteral("fontColor"), qint64(fontColor));
        u.insert(QStringLiteral("linkColor"), qint64(linkColor));
        u.insert(QStringLiteral("bgImage"), bgImage);
    }
    // Compared with the local image as it was before the colour group was taken.
    if (local.bgImageLocalUpdatedAt < colorUpdatedAt && bgImage != local.bgImage) {
        m.localImageUploadStatus = 2;
        u.insert(QStringLiteral("localImageUploadStatus"), 2);
    }
    if (local.paddingUpdatedAt < paddingUpdatedAt) {
        m.paddingLeft = paddingLeft;
        m.paddingRight = paddingRight;
        m.paddingTop = paddingTop;
        m.paddingBottom = paddingBottom;
        m.paddingUpdatedAt = paddingUpdatedAt;
        u.insert(QStringLiteral("paddingLeft"), paddingLeft);
        u.insert(QStringLiteral("paddingRight"), paddingRight);
        u.insert(QStringLiteral("paddingTop"), paddingTop);
        u.insert(QStringLiteral("paddingBottom"), paddingBottom);
        u.insert(QStringLiteral("paddingUpdatedAt"), paddingUpdatedAt);
    }
    return out;
}
