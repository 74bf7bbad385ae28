#pragma once

#include "util/logger.h"

#include <QString>

class Database;

// Repairs a uuid the cloud service refused as taken: the clash is recorded during a sync run
// and repaired at the next start with the same account, before any store loads. The row
// gets a new uuid and every local reference to the old one follows, in one exclusive
// transaction.
class FixUUIDDuplicates
{
public:
    static FixUUIDDuplicates *instance();

    // The account's preference that holds the pending repair: "<table>,<uuid>".
    static const QString kPreferenceKey;

    // type is the server's kind of row ("articles", "mark-notes", "categories", "tags"); other
    // kinds and an empty uuid are ignored. A new clash replaces the one recorded before.
    void markNeedFix(const QString &type, const QString &uuid);
    // Never fails: a failed repair is rolled back, logged, and kept for the next start.
    void mayFixDuplicates();

private:
    FixUUIDDuplicates() = default;

    using Fixer = void (FixUUIDDuplicates::*)(Database &txn, const QString &oldUUID);
    static Fixer fixerFor(const QString &table);

    void _fixArticleUUID(Database &txn, const QString &oldUUID);
    void _fixMarkNoteUUID(Database &txn, const QString &oldUUID);
    void _fixCategoryUUID(Database &txn, const QString &oldUUID);
    void _fixTagUUID(Database &txn, const QString &oldUUID);

    struct ListColumn;
    void fixListedUUID(Database &txn, const ListColumn &list, const QString &oldUUID);
    void logRowsFixed(const QString &table, const QString &oldUUID, const QString &newUUID, qint64 count,
                      const QString &expectation) const;

    NamedLogger m_logger{QStringLiteral("FixUUIDDuplicates")};
};
