#pragma once

#include "model/reader_theme.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

class Database;

// The table reader_theme. Operations run on the session database, or on txn when given.
namespace ReaderThemeDB {

// The fields a partial update may change; none leaves a field as it is.
struct ThemeChanges {
    std::optional<QString> bgImage; // "" counts as given: the image is removed
    qint64 localImageUploadStatus = 0; // always written
    std::optional<QString> name;    // written only when not empty
    std::optional<qint64> scrollMethod;
    std::optional<quint32> bgColor;
    std::optional<quint32> fontColor;
    std::optional<quint32> linkColor;
    std::optional<quint32> blockColor;
    std::optional<QString> bgImageLocal;
    std::optional<qint64> paddingLeft;
    std::optional<qint64> paddingRight;
    std::optional<qint64> paddingTop;
    std::optional<qint64> paddingBottom;
};

// Every matching row in the table's own order.
QList<ReaderTheme> list(const QString &where, const QVariantList &whereArgs = {}, Database *txn = nullptr);
std::optional<ReaderTheme> getOneBy(const QString &uuid);
// The offset-th live row whose remote image waits for download, by id.
std::optional<ReaderTheme> getOneByImageUploadStatus(qint64 offset);
// Stamps every group time, syncStateChangedAt and createdAt with one now and syncState 2,
// asks for a sync run and inserts the theme; returns the new row id.
qint64 create(ReaderTheme &theme, Database *txn = nullptr);
// Each given group with its own time, the row marked for sync; rows changed.
qint64 update(const QString &uuid, const ThemeChanges &changes);
// Soft deletion, marked for sync at the same time; the image file stays.
qint64 remove(const QString &uuid);
// The local image is this computer's alone: the row is not marked for sync.
qint64 updateLocalColumn(const QString &localPath, const QString &uuid);

// The theme "默认" that the upgrade to version 10 makes from the single reader colour setting
// of earlier releases; returns its uuid, which the caller selects as the light theme.
QString createDefaultFromPreferences(Database &txn);

} // namespace ReaderThemeDB
