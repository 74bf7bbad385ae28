/*
 * Maps failure codes from Qt's network and file classes, from SQLite and from exceptions to short
 * Chinese texts. The overloads that take a reply or a file only read its code and pass it on.
 * Codes without a case of their own fall to a general text, while the success codes of Qt and
 * SQLite give an empty string. The disk-full words come from one function, so file and database
 * failures read alike.
 */
#include "util/user_error_text.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace {

QString httpStatusText(int status)
{
    const QString code = QStringLiteral("（%1）").arg(status);
    // Taken before the switch so that every status from 500 up shares one text: 503 gives
    // "服务器出错（503）".
    if (status >= 500)
        return QStringLiteral("服务器出错") + code;
    switch (status) {
    case 404:
    case 410:
        return QStringLiteral("内容不存在") + code;
    case 401:
    case 403:
    case 407:
        return QStringLiteral("服务器拒绝访问") + code;
    case 429:
        return QStringLiteral("访问过于频繁，请稍后再试") + code;
    default:
        return QStringLiteral("服务器拒绝了请求") + code;
    }
}

// Judges from the file system as it stands after the failure. An existing file must be both
// readable and writable, because the mode it was opened in is not known here. A missing file is
// judged by its folder, since creating it needs write access there; if the folder is missing too,
// rights are not the cause.
bool lacksRights(const QString &path)
{
    const QFileInfo file(path);
    if (file.exists())
        return !file.isReadable() || !file.isWritable();
    const QFileInfo folder(file.absolutePath());
    return folder.exists() && !folder.isWritable();
}

} // namespace

QString networkErrorText(QNetworkReply::NetworkError error, int httpStatus)
{
    // The status goes first because it is more exact than Qt's error: 410 or 429 gets its own
    // text. Below 400 the transport error decides, so a 200 whose connection broke off is still
    // reported as a lost connection.
    if (httpStatus >= 400)
        return httpStatusText(httpStatus);
    switch (error) {
    case QNetworkReply::NoError:
        return {};
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("找不到服务器，请检查链接或网络");
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("服务器拒绝连接");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("服务器断开了连接");
    case QNetworkReply::TimeoutError:
    // Requests here are aborted only by their time limit, which Qt reports as a cancel.
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("连接超时");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("无法建立安全连接（TLS）");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return QStringLiteral("网络连接中断");
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("重定向次数过多");
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("重定向到了不安全的地址");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return QStringLiteral("代理服务器连接失败");
    case QNetworkReply::ProtocolUnknownError:
        return QStringLiteral("不支持的链接协议");
    case QNetworkReply::ContentNotFoundError:
        // Reached only without a status of 400 or more; the error then stands in for one, and the
        // text shows 404.
        return httpStatusText(404);
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::AuthenticationRequiredError:
        return httpStatusText(403);
    case QNetworkReply::InternalServerError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
        return QStringLiteral("服务器出错");
    default:
        return QStringLiteral("网络错误");
    }
}

QString networkErrorText(const QNetworkReply &reply)
{
    // Without a response the attribute is an invalid QVariant, which toInt() turns into 0, the
    // value for no status.
    return networkErrorText(reply.error(), reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
}

QString diskFullText()
{
    return QStringLiteral("磁盘空间不足");
}

QString fileErrorText(QFileDevice::FileError error, const QString &path)
{
    switch (error) {
    case QFileDevice::NoError:
        return {};
    // Qt reports a write that found the disk full (ENOSPC) as a resource error.
    case QFileDevice::ResourceError:
        return diskFullText();
    case QFileDevice::PermissionsError:
        return QStringLiteral("没有权限访问文件");
    case QFileDevice::OpenError:
        // An open error alone does not tell the cause, so the path is examined; an empty path
        // skips that and gets the general text.
        return !path.isEmpty() && lacksRights(path) ? QStringLiteral("没有权限访问文件") : QStringLiteral("无法打开文件");
    case QFileDevice::ReadError:
        return QStringLiteral("读取文件失败");
    case QFileDevice::WriteError:
        return QStringLiteral("写入文件失败");
    case QFileDevice::RemoveError:
        return QStringLiteral("无法删除文件");
    case QFileDevice::RenameError:
    case QFileDevice::CopyError:
        return QStringLiteral("无法保存文件");
    default:
        return QStringLiteral("文件操作失败");
    }
}

QString fileErrorText(const QFileDevice &file)
{
    return fileErrorText(file.error(), file.fileName());
}

QString sqliteErrorText(int resultCode)
{
    // The low eight bits of an extended code are its primary code: SQLITE_IOERR_READ is 266
    // (0x10A), which masks to 10, SQLITE_IOERR.
    switch (resultCode & 0xff) {
    case SQLITE_OK:
        return {};
    case SQLITE_FULL:
        return diskFullText();
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("没有权限写入数据文件");
    case SQLITE_CANTOPEN:
        return QStringLiteral("无法打开数据文件");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("数据文件已损坏");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("数据文件正被其他程序占用");
    case SQLITE_IOERR:
        return QStringLiteral("读写磁盘出错");
    default:
        return QStringLiteral("数据库出错");
    }
}

QString failureText(const std::exception &error)
{
    // UserFacingError does not derive from std::exception, so this is a cast across to a sibling
    // base: it succeeds only for a thrown type that inherits both, and gives null otherwise.
    if (const auto *described = dynamic_cast<const UserFacingError *>(&error))
        return described->userText();
    return QStringLiteral("发生了意外错误");
}
