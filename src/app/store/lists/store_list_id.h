#pragma once

#include <QString>

#include <optional>

// The identity of one list of the category menu as text: kind, ":" and id. The kind is
// "preset" (a built-in list's id), "cate" (a category uuid) or "tag" (a tag uuid); the text is
// what the start-list setting holds.
struct StoreListID {
    QString kind;
    QString id;

    static const QString kPreset;
    static const QString kCategory;
    static const QString kTag;

    static QString preset(const QString &id) { return kPreset + u':' + id; }
    static QString category(const QString &uuid) { return kCategory + u':' + uuid; }
    static QString tag(const QString &uuid) { return kTag + u':' + uuid; }

    // None without a colon; the kind is not checked here, and parts after a second colon
    // are dropped.
    static std::optional<StoreListID> tryParse(const QString &text);

    bool isPreset(const QString &presetId) const { return kind == kPreset && id == presetId; }
    bool isCategory(const QString &uuid) const { return kind == kCategory && id == uuid; }
    bool isTag(const QString &uuid) const { return kind == kTag && id == uuid; }

    QString toString() const { return kind + u':' + id; }
};
