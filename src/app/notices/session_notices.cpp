/*
 * Keeps messages in posting order until takePending returns them and leaves the list empty. The
 * append comes before the signal, so a slot that calls takePending at once already gets the new
 * message.
 */
#include "notices/session_notices.h"

SessionNotices *SessionNotices::instance()
{
    static SessionNotices notices;
    return &notices;
}

void SessionNotices::post(const QString &message)
{
    m_pending.append(message);
    Q_EMIT posted(message);
}

QStringList SessionNotices::takePending()
{
    return std::exchange(m_pending, {});
}

QString SessionNotices::newerDatabaseMessage(int foundVersion, int supportedVersion)
{
    return QStringLiteral("数据库由更新版本的岚栖写入（数据库版本 %1，本版本支持到 %2）。数据已原样保留，"
                          "部分功能可能无法正常使用，请升级岚栖到最新版本。")
        .arg(foundVersion)
        .arg(supportedVersion);
}
