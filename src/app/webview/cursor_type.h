/*
 * Maps the cursor number a browser sends to an enum value, and that value to its printable name.
 * Both steps rest on position: the enum and kNames must list the same members in the same order. A
 * number from outside goes through fromIndex() first, because text() indexes the array without a
 * check.
 */
#pragma once

#include <QString>

#include <array>
#include <string_view>

// The browser's cursor kinds; the index is the value on the wire.
enum class CursorType {
    pointer,
    cross,
    hand,
    ibeam,
    wait,
    help,
    eastResize,
    northResize,
    northEastResize,
    northWestResize,
    southResize,
    southEastResize,
    southWestResize,
    westResize,
    northSouthResize,
    eastWestResize,
    northEastSouthWestResize,
    northWestSouthEastResize,
    columnResize,
    rowResize,
    middlePanning,
    eastPanning,
    northPanning,
    northEastPanning,
    northWestPanning,
    southPanning,
    southEastPanning,
    southWestPanning,
    westPanning,
    move,
    verticalText,
    cell,
    contextMenu,
    alias,
    progress,
    nodrop,
    copy,
    none,
    notAllowed,
    zoomIn,
    zoomOut,
    grab,
    grabbing,
    middlePanningVertical,
    middlePanningHorizontal,
    custom,
    dndNone,
    dndMove,
    dndCopy,
    dndLink
};

namespace CursorTypes {
// The size matches the 50 enumerators. An extra name does not compile, but a missing one does: the
// last entry is then empty and the names after the gap are shifted by one.
inline constexpr std::array<std::string_view, 50> kNames = {
    "pointer",
    "cross",
    "hand",
    "ibeam",
    "wait",
    "help",
    "eastResize",
    "northResize",
    "northEastResize",
    "northWestResize",
    "southResize",
    "southEastResize",
    "southWestResize",
    "westResize",
    "northSouthResize",
    "eastWestResize",
    "northEastSouthWestResize",
    "northWestSouthEastResize",
    "columnResize",
    "rowResize",
    "middlePanning",
    "eastPanning",
    "northPanning",
    "northEastPanning",
    "northWestPanning",
    "southPanning",
    "southEastPanning",
    "southWestPanning",
    "westPanning",
    "move",
    "verticalText",
    "cell",
    "contextMenu",
    "alias",
    "progress",
    "nodrop",
    "copy",
    "none",
    "notAllowed",
    "zoomIn",
    "zoomOut",
    "grab",
    "grabbing",
    "middlePanningVertical",
    "middlePanningHorizontal",
    "custom",
    "dndNone",
    "dndMove",
    "dndCopy",
    "dndLink",

};
// The kind at a wire index; an index out of range is the plain pointer.
inline CursorType fromIndex(qint64 index)
{
    // The range is checked on the 64-bit number, before the cast narrows it. 2 gives hand, while
    // -1 and 50 give pointer.
    return index >= 0 && index < qint64(kNames.size()) ? CursorType(index) : CursorType::pointer;
}
// "CursorType." and the member name.
inline QString text(CursorType type)
{
    const std::string_view name = kNames[size_t(type)];
    // The length is passed along because a string_view does not promise a closing zero.
    return QStringLiteral("CursorType.") + QString::fromLatin1(name.data(), qsizetype(name.size()));
}
} // namespace CursorTypes
