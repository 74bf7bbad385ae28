/*
 * Replaces a uuid that the server refused with a fresh one, in the row itself and in the places
 * that refer to it. markNeedFix stores table and uuid in a preference; mayFixDuplicates later
 * reads it, picks a fixer by table name and runs it inside one transaction. Tags and categories
 * are referenced from text lists in article, notes from attributes in the article HTML, and
 * articles from mark_note.articleUUID. An exception keeps the preference for another try, while a
 * fixer that returns counts as done.
 */
#include "db/fix_uuid_duplicates.h"

#include "db/session_database.h"
#include "sql/sql_write.h"
#include "db/sync_state.h"
#include "model/uuid_generator.h"
#include "prefs/preference.h"
#include "util/clock.h"

#include <QUuid>

namespace {

QString tableForServerKind(const QString &type)
{
    static const QHash<QString, QString> kTables{
        {QStringLiteral("articles"), QStringLiteral("article")},
        {QStringLiteral("mark-notes"), QStringLiteral("mark_note")},
        {QStringLiteral("categories"), QStringLiteral("category")},
        {QStringLiteral("tags"), QStringLiteral("tag")},
    };
    // An unknown type gives an empty string, which markNeedFix takes as nothing to do.
    return kTables.value(type);
}

bool isValidUUID(const QString &text)
{
    // fromString also reads other spellings, such as one in braces; the length of 36 leaves the
    // plain dashed form. A uuid of all zeros is null and fails too.
    return text.size() == 36 && !QUuid::fromString(text).isNull();
}

// "{name: value, …}" in the order written, after any entries given as text.
QString describe(const RowMap &fields, QStringList parts = {})
{
    for (const auto &[name, value] : fields)
        parts.append(name + QStringLiteral(": ") + value.toString());
    return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}

} // namespace

// A table whose uuid the articles list in a text column, with that column's stamp.
struct FixUUIDDuplicates::ListColumn {
    QString table;
    QString column;
    QString stamp;
    QString noun; // for the log lines: 标签 or 分类
};

const QString FixUUIDDuplicates::kPreferenceKey = QStringLiteral("duplicatedUUID");

FixUUIDDuplicates *FixUUIDDuplicates::instance()
{
    static FixUUIDDuplicates fixer;
    return &fixer;
}

void FixUUIDDuplicates::markNeedFix(const QString &type, const QString &uuid)
{
    if (uuid.isEmpty())
        return;
    const QString table = tableForServerKind(type);
    if (table.isEmpty())
        return;
    m_logger.d(QStringLiteral("添加表[") + table + QStringLiteral("] UUID[") + uuid + QStringLiteral("] 冲突待修复标记"));
    Preference::setString(kPreferenceKey, table + u',' + uuid);
}

// The name read from the preference only selects a fixer. Each fixer builds its SQL from its own
// literals, and the uuid is bound as a value.
FixUUIDDuplicates::Fixer FixUUIDDuplicates::fixerFor(const QString &table)
{
    if (table == QLatin1String("article"))
        return &FixUUIDDuplicates::_fixArticleUUID;
    if (table == QLatin1String("mark_note"))
        return &FixUUIDDuplicates::_fixMarkNoteUUID;
    if (table == QLatin1String("category"))
        return &FixUUIDDuplicates::_fixCategoryUUID;
    if (table == QLatin1String("tag"))
        return &FixUUIDDuplicates::_fixTagUUID;
    return nullptr;
}

void FixUUIDDuplicates::mayFixDuplicates()
{
    const QString mark = Preference::getString(kPreferenceKey).value_or(QString());
    if (mark.isEmpty())
        return;
    const QStringList parts = mark.split(u',');
    if (parts.size() != 2 || parts.at(1).isEmpty())
        return;
    const QString &table = parts.at(0);
    const QString &uuid = parts.at(1);
    // A malformed uuid would fail this check at every start, so its mark is dropped. The substring
    // search in fixListedUUID also relies on a full-length uuid.
    if (!isValidUUID(uuid)) {
        m_logger.d(QStringLiteral("待修复的 UUID[") + uuid + QStringLiteral("] 格式不正确，放弃修复并删除修复标记"));
        Preference::remove(kPreferenceKey);
        return;
    }
    const Fixer fixer = fixerFor(table);
    if (!fixer) {
        m_logger.d(QStringLiteral("未知的表名 ") + table);
        return;
    }
    m_logger.d(QStringLiteral("== 准备修复表[") + table + QStringLiteral("] UUID[") + uuid + QStringLiteral("] 冲突 =="));
    try {
        // An exception in the fixer passes through the transaction to the catch below, so the uuid
        // and its references change together or not at all.
        SessionDb::transaction([&](Database &txn) { (this->*fixer)(txn, uuid); }, true);
    } catch (const std::exception &e) {
        // No stack trace to append in this build.
        m_logger.d(QStringLiteral("== 修复失败，保留标记以便下次继续尝试 ==\n\t错误：") + QString::fromUtf8(e.what()));
        return;
    }
    // Removed only after the transaction has returned: done earlier, a failure or an exit in
    // between would lose the repair.
    Preference::remove(kPreferenceKey);
    m_logger.d(QStringLiteral("== 修复完成，移除待修复标记 =="));
}

// expectation is only log text; count is not compared with it.
void FixUUIDDuplicates::logRowsFixed(const QString &table, const QString &oldUUID, const QString &newUUID, qint64 count,
                                     const QString &expectation) const
{
    m_logger.d(QStringLiteral("表[") + table + QStringLiteral("]修复结果：") + oldUUID + QStringLiteral(" => ") + newUUID
               + QStringLiteral(", 修复 ") + QString::number(count) + QStringLiteral(" 条记录") + expectation);
}

void FixUUIDDuplicates::_fixTagUUID(Database &txn, const QString &oldUUID)
{
    fixListedUUID(txn, {QStringLiteral("tag"), QStringLiteral("tags"), QStringLiteral("fTagUpdatedAt"), QStringLiteral("标签")}, oldUUID);
}

void FixUUIDDuplicates::_fixCategoryUUID(Database &txn, const QString &oldUUID)
{
    fixListedUUID(txn, {QStringLiteral("category"), QStringLiteral("categories"), QStringLiteral("categoryUpdatedAt"), QStringLiteral("分类")},
                  oldUUID);
}

// The lists hold the uuid as plain text, so the repair first renames the row in list.table and
// then rewrites the text of the articles that mention it.
void FixUUIDDuplicates::fixListedUUID(Database &txn, const ListColumn &list, const QString &oldUUID)
{
    const QString newUUID = uuidGenerator();
    const qint64 fixed = txn.execute(QStringLiteral("UPDATE ") + list.table + QStringLiteral(" SET uuid = ? WHERE uuid = ?"), {newUUID, oldUUID});
    logRowsFixed(list.table, oldUUID, newUUID, fixed, QStringLiteral("（有且只有 1 条）"));

    // Column names cannot be bound, so they are joined in from ListColumn, which the two callers
    // fill with literals. instr gives NULL for a NULL list, and such articles drop out.
    const QList<Row> articles = txn.select(QStringLiteral("SELECT id, ") + list.column
                                               + QStringLiteral(", favouriteType, deletedAt FROM article WHERE instr(")
                                               + list.column + QStringLiteral(", ? ) > 0"),
                                           {oldUUID});
    for (const Row &article : articles) {
        const QString id = article.toText(QStringLiteral("id"));
        if (!article.isNull(QStringLiteral("deletedAt"))) {
            m_logger.d(QStringLiteral("文章[") + id + QStringLiteral("]已删除，不需要更新") + list.noun + QStringLiteral(" UUID"));
            continue;
        }
        const QString oldText = article.toText(list.column);
        // replace changes a string in place, so it works on a copy and oldText stays for the log.
        // Each occurrence is replaced and the rest stays: A,B,A becomes C,B,C when A gives way to
        // C.
        const QString newText = QString(oldText).replace(oldUUID, newUUID);
        // Kept apart from values so that the log can show these fields without the list text.
        RowMap others;
        // A favourited article's list is what the user filed: its change goes to the server.
        if (article.toInt(QStringLiteral("favouriteType")) != -1) {
            const qint64 now = Clock::nowMs();
            others.insert(list.stamp, now);
            others.insert(QStringLiteral("syncState"), 2);
            others.insert(QStringLiteral("syncStateChangedAt"), now);
        }
        RowMap values{{list.column, newText}};
        for (const auto &[name, value] : others)
            values.insert(name, value);
        SqlWrite::update(txn, QStringLiteral("article"), values, QStringLiteral("id = ?"), {article.value(QStringLiteral("id"))});
        m_logger.df([&]() -> QString {
            return QStringLiteral("更新文章[") + id + QStringLiteral("]的") + list.noun + QStringLiteral(" UUID，") + list.noun
                   + QStringLiteral("字符串变化：[") + oldText + QStringLiteral("] => [") + newText + QStringLiteral("]，其它字段更新：")
                   + describe(others);
        });
    }
}

void FixUUIDDuplicates::_fixMarkNoteUUID(Database &txn, const QString &oldUUID)
{
    // Read before the UPDATE: afterwards the row would no longer be found under oldUUID.
    const std::optional<Row> mark = txn.selectOne(QStringLiteral("SELECT articleUUID FROM mark_note WHERE uuid = ?"), {oldUUID});
    // Returning is not a failure: the transaction ends normally and mayFixDuplicates removes the
    // mark.
    if (!mark) {
        m_logger.d(QStringLiteral("未查询到冲突的标注 UUID"));
        return;
    }
    const QString articleUUID = mark->toText(QStringLiteral("articleUUID"));
    m_logger.d(QStringLiteral("查询到冲突的标注 UUID[") + oldUUID + QStringLiteral("] 以及关联的文章[") + articleUUID + u']');

    const QString newUUID = uuidGenerator();
    // With OR FAIL a constraint error stops the statement but leaves earlier changes for the
    // surrounding transaction to undo.
    const qint64 fixed = txn.execute(QStringLiteral("UPDATE OR FAIL mark_note SET uuid = ? WHERE uuid = ?"), {newUUID, oldUUID});
    logRowsFixed(QStringLiteral("mark_note"), oldUUID, newUUID, fixed, QStringLiteral("（有且只有 1 条）"));
    if (fixed == 0) {
        m_logger.d(QStringLiteral("标注 UUID 修复失败，没有标注被更新"));
        return;
    }

    const QList<Row> articles =
        txn.select(QStringLiteral("SELECT id, parsedContent, deletedAt FROM article WHERE uuid = ?"), {articleUUID});
    if (articles.isEmpty()) {
        m_logger.d(QStringLiteral("关联的文章[") + articleUUID + QStringLiteral("]未找到，不需要更新文章内容中的标注 UUID"));
        return;
    }
    // Matching the attribute with its quotes changes only note ids; the same uuid elsewhere in the
    // HTML stays.
    const QString oldAttribute = QStringLiteral("plm-id=\"") + oldUUID + u'"';
    const QString newAttribute = QStringLiteral("plm-id=\"") + newUUID + u'"';
    // article.uuid is not unique: each row keeps its own content, matched by its id.
    for (const Row &article : articles) {
        if (!article.isNull(QStringLiteral("deletedAt"))) {
            m_logger.d(QStringLiteral("关联的文章[") + articleUUID + QStringLiteral("]已删除，不需要更新文章内容中的标注 UUID"));
            continue;
        }
        // Kept as a QVariant so that NULL content is written back as NULL and not as an empty
        // string.
        const QVariant oldHtml = article.value(QStringLiteral("parsedContent"));
        QVariant newHtml = oldHtml;
        if (!oldHtml.isNull())
            newHtml = oldHtml.toString().replace(oldAttribute, newAttribute);
        // For the log only: the article is updated with a new editedAt even when its HTML does not
        // mention the note.
        const bool htmlChanged = newHtml != oldHtml;
        const qint64 now = Clock::nowMs();
        const RowMap values = SyncState::withModifiedState(
            {{QStringLiteral("parsedContent"), newHtml}, {QStringLiteral("editedAt"), now}}, now, true);
        SqlWrite::update(txn, QStringLiteral("article"), values, QStringLiteral("id = ?"), {article.value(QStringLiteral("id"))});
        m_logger.df([&]() -> QString {
            RowMap others;
            for (const auto &[name, value] : values) {
                if (name != QLatin1String("parsedContent"))
                    others.insert(name, value);
            }
            const QString changed = QStringLiteral("parsedContent 是否有更新：") + (htmlChanged ? QStringLiteral("true") : QStringLiteral("false"));
            return QStringLiteral("更新关联文章[") + articleUUID + QStringLiteral("]相关字段：") + describe(others, {changed});
        });
    }
}

void FixUUIDDuplicates::_fixArticleUUID(Database &txn, const QString &oldUUID)
{
    // One new uuid serves both statements, which keeps the notes attached to their article.
    const QString newUUID = uuidGenerator();
    const qint64 fixed = txn.execute(QStringLiteral("UPDATE OR FAIL article SET uuid = ? WHERE uuid = ?"), {newUUID, oldUUID});
    logRowsFixed(QStringLiteral("article"), oldUUID, newUUID, fixed, QStringLiteral("（应该只有 1 条）"));
    // An article without notes gives 0 here, and the repair still succeeds.
    const qint64 notes =
        txn.execute(QStringLiteral("UPDATE OR FAIL mark_note SET articleUUID = ? WHERE articleUUID = ?"), {newUUID, oldUUID});
    m_logger.d(QStringLiteral("关联表[mark_note]修复结果：修复 ") + QString::number(notes) + QStringLiteral(" 条记录"));
}
