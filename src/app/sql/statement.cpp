/*
 * Wraps a prepared SQLite statement from preparing through binding and stepping to reading
 * columns, and turns SQLite's error codes into DbError. A Statement made from a StatementCache
 * borrows an idle statement with the same text or prepares a new one, and its destructor puts it
 * back, so the cache must outlive it. Bind before the first step(), and read columns only after a
 * step() that returned true.
 */
#include "sql/statement.h"

#include "sql/db_error.h"

#include <sqlite3.h>

namespace {
// A null tail counts as empty. "SELECT 1; " passes, while "SELECT 1; SELECT 2" does not, nor does
// "SELECT 1; -- x".
bool onlyWhitespaceOrSemicolons(const char *tail)
{
    for (; tail && *tail; ++tail) {
        const char c = *tail;
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != ';')
            return false;
    }
    return true;
}
} // namespace

Statement::Statement(sqlite3 *db, const QString &sql) : m_db(db)
{
    prepare(sql, 0);
}

Statement::Statement(StatementCache &cache, const QString &sql) : m_db(cache.db()), m_cache(&cache), m_sql(sql)
{
    // Taking removes the statement from the cache, so two live Statements with the same text never
    // share one.
    m_stmt = cache.take(sql);
    if (!m_stmt)
        prepare(sql, SQLITE_PREPARE_PERSISTENT);
}

void Statement::prepare(const QString &sql, unsigned flags)
{
    if (!m_db)
        throw DbError(SQLITE_MISUSE, QStringLiteral("database is closed"));
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), flags, &m_stmt, &tail);
    if (rc != SQLITE_OK)
        fail(rc);
    // SQLite reports success without a statement when the text is empty or only a comment.
    if (!m_stmt)
        throw DbError(SQLITE_MISUSE, QStringLiteral("empty statement"));
    if (!onlyWhitespaceOrSemicolons(tail)) {
        // An object whose constructor throws gets no destructor call, so the statement must be
        // finalised here.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw DbError(SQLITE_MISUSE, QStringLiteral("more than one statement: ") + sql);
    }
}

Statement::~Statement()
{
    if (m_cache && m_stmt)
        m_cache->put(m_sql, m_stmt);
    else
        sqlite3_finalize(m_stmt);
}

StatementCache::~StatementCache()
{
    for (const Idle &idle : std::as_const(m_idle))
        sqlite3_finalize(idle.statement);
}

sqlite3_stmt *StatementCache::take(const QString &sql)
{
    const auto it = m_idle.find(sql);
    if (it == m_idle.end())
        return nullptr;
    sqlite3_stmt *statement = it->statement;
    m_idle.erase(it);
    return statement;
}

void StatementCache::put(const QString &sql, sqlite3_stmt *statement)
{
    // Ends a half-read query, which would otherwise keep its read transaction open while idle;
    // clearing the bindings then frees the copied texts and blobs.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    // Another use of the same text ran meanwhile and is kept already.
    if (m_idle.contains(sql)) {
        sqlite3_finalize(statement);
        return;
    }
    // When full, the statement returned longest ago goes: with lastUse 4, 9 and 7, the one with 4.
    if (m_idle.size() >= kCapacity) {
        auto oldest = m_idle.begin();
        for (auto it = m_idle.begin(); it != m_idle.end(); ++it) {
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        }
        sqlite3_finalize(oldest->statement);
        m_idle.erase(oldest);
    }
    m_idle.insert(sql, {statement, ++m_uses});
}

void Statement::fail(int code) const
{
    // The message belongs to the connection's latest call, so no other call may run on it before
    // this.
    throw DbError(code, QString::fromUtf8(sqlite3_errmsg(m_db)));
}

void Statement::bind(int index, const QVariant &value)
{
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QString: {
            const QByteArray text = value.toString().toUtf8();
            // SQLITE_TRANSIENT has SQLite copy the bytes during the call, as text is gone when
            // this case ends.
            rc = sqlite3_bind_text(m_stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray blob = value.toByteArray();
            rc = sqlite3_bind_blob(m_stmt, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            throw DbError(SQLITE_MISMATCH,
                          QStringLiteral("unsupported parameter type ") + QString::fromLatin1(value.typeName()));
        }
    }
    if (rc != SQLITE_OK)
        fail(rc);
}

void Statement::bindAll(const QVariantList &values)
{
    // SQLite would quietly read an unbound parameter as NULL, so the counts must match exactly.
    if (values.size() != sqlite3_bind_parameter_count(m_stmt))
        throw DbError(SQLITE_RANGE, QStringLiteral("expected %1 parameters, got %2")
                                        .arg(sqlite3_bind_parameter_count(m_stmt)).arg(values.size()));
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(rc);
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    // sqlite3_reset alone keeps the old values; once cleared, a parameter not bound again is NULL.
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const { return sqlite3_column_count(m_stmt); }

QString Statement::columnName(int index) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, index));
}

bool Statement::isNull(int index) const { return sqlite3_column_type(m_stmt, index) == SQLITE_NULL; }
qint64 Statement::columnInt(int index) const { return sqlite3_column_int64(m_stmt, index); }
double Statement::columnDouble(int index) const { return sqlite3_column_double(m_stmt, index); }

QString Statement::columnText(int index) const
{
    // Must come before sqlite3_column_bytes: asking for text may convert the value, and the length
    // is then that of the converted text.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
    return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, index));
}

QByteArray Statement::columnBlob(int index) const
{
    const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, index));
    return QByteArray(data, sqlite3_column_bytes(m_stmt, index));
}

QVariant Statement::columnValue(int index) const
{
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER: return QVariant(columnInt(index));
    case SQLITE_FLOAT: return QVariant(columnDouble(index));
    case SQLITE_TEXT: return QVariant(columnText(index));
    case SQLITE_BLOB: return QVariant(columnBlob(index));
    // NULL becomes a valid variant holding nullptr, which differs from the invalid one Row gives
    // for an absent column.
    default: return QVariant::fromValue(nullptr);
    }
}

// Points into SQLite's own memory without a copy, so the view must be used before the next step(),
// reset() or the end of this Statement.
QByteArrayView Statement::columnUtf8(int index) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
    return QByteArrayView(text, sqlite3_column_bytes(m_stmt, index));
}

Row Statement::row() const
{
    const int n = columnCount();
    // The names are read for the first row and reused for the later ones.
    if (!m_columnNames) {
        QStringList names;
        names.reserve(n);
        for (int i = 0; i < n; ++i)
            names.append(columnName(i));
        m_columnNames = std::move(names);
    }
    QVariantList values;
    values.reserve(n);
    for (int i = 0; i < n; ++i)
        values.append(columnValue(i));
    return Row(*m_columnNames, std::move(values));
}

// Puts a backslash before each LIKE wildcard and each backslash: 50%_a becomes 50\%\_a. SQLite has
// no default escape character, so the query must add ESCAPE '\'.
QString Statement::escapeLike(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            out.append(u'\\');
        out.append(c);
    }
    return out;
}
