/*
 * Turns the exception that stopped start-up into advice for the user and lays it out as a page.
 * describeStartupFailure picks the wording by the exception's type, and for database errors
 * databaseFailure refines it by SQLite result code. The resulting StartupFailure is plain text,
 * which the page copies and shows from top to bottom: icon, headline, cause, location, advice and,
 * where there is one, the log path.
 */
#include "shell/startup_failure_page.h"

#include "ui/theme/app_theme.h"
#include "ui/controls/help_message_container.h"
#include "ui/theme/icon_font.h"
#include "sql/db_error.h"
#include "prefs/preference_file.h"
#include "util/app_paths.h"
#include "util/logger.h"
#include "util/user_error_text.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <sqlite3.h>

namespace {

constexpr int kMaxColumnWidth = 560;
constexpr int kPagePadding = 32;
constexpr int kIconSize = 48;
constexpr qreal kHeadlineSize = 22;
constexpr qreal kBodySize = 16;
constexpr qreal kPathSize = 14;
constexpr qreal kNoteSize = 13;
constexpr QMargins kPathPadding{12, 8, 12, 8};

const QString kAskAgain = QStringLiteral("可以重新启动岚栖再试一次；如果仍然出错，请联系开发者，并附上下面的日志文件。");

StartupFailure databaseFailure(const DbError &error)
{
    StartupFailure failure;
    failure.keptLabel = QStringLiteral("数据文件原样保留着，岚栖没有改动它：");
    failure.path = error.path();
    // SQLite keeps the primary result code in the low byte of an extended one, so masking lets one
    // case cover all its variants: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff gives 5,
    // SQLITE_BUSY.
    switch (error.code() & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        failure.what = QStringLiteral("数据文件已损坏，岚栖读不出里面的内容。");
        failure.hint = QStringLiteral("可以先把这个文件复制到别处留作备份，再把它移出所在的文件夹，然后重新启动岚栖："
                                      "岚栖会新建一个空的数据文件。");
        break;
    case SQLITE_FULL:
        failure.what = QStringLiteral("磁盘空间不足，岚栖打不开数据文件。");
        failure.hint = QStringLiteral("请清理出一些磁盘空间，然后重新启动岚栖。");
        break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN:
        failure.what = QStringLiteral("岚栖没有权限读写数据文件。");
        failure.hint = QStringLiteral("请确认这个文件和它所在的文件夹可以读写，然后重新启动岚栖。");
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        failure.what = QStringLiteral("数据文件正被其他程序占用。");
        failure.hint = QStringLiteral("请关闭正在使用它的程序，然后重新启动岚栖。");
        break;
    default:
        failure.what = QStringLiteral("打开数据文件时出错：") + error.userText() + QStringLiteral("。");
        failure.hint = kAskAgain;
        break;
    }
    // An error that names no file falls back to the data folder. The label has to change along
    // with the path, since it introduces a single file in one case and a folder in the other.
    if (failure.path.isEmpty()) {
        failure.keptLabel = QStringLiteral("你的数据都在这个文件夹里，岚栖没有改动它们：");
        failure.path = getWindowsAppDataPath();
    }
    return failure;
}

QLabel *text(const QString &content, qreal size, const QColor &color, int weight = QFont::Normal)
{
    auto *label = new QLabel(content);
    label->setWordWrap(true);
    label->setFont(currentTheme().font(size, weight));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(color)));
    return label;
}

// Returns the label it was given, so the call can be wrapped around text() while the layout is
// being filled.
QLabel *selectable(QLabel *label)
{
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setCursor(Qt::IBeamCursor);
    return label;
}

} // namespace

StartupFailure describeStartupFailure(const std::exception &error)
{
    // The pointer form of dynamic_cast gives null on a mismatch instead of throwing, so an
    // exception of neither known type falls through to the general text at the end.
    if (const auto *database = dynamic_cast<const DbError *>(&error))
        return databaseFailure(*database);
    if (const auto *preferences = dynamic_cast<const PreferenceFileError *>(&error)) {
        // Designated initialisers must follow the order in which StartupFailure declares its
        // fields; reordering the struct means reordering these too.
        return StartupFailure{
            .what = QStringLiteral("无法读取设置文件：") + preferences->userText() + QStringLiteral("。"),
            .keptLabel = QStringLiteral("设置文件原样保留着，岚栖没有改动它："),
            .path = preferences->path(),
            .hint = QStringLiteral("请确认它是一个可以读取的普通文件，然后重新启动岚栖。"),
        };
    }
    return StartupFailure{
        .what = QStringLiteral("准备数据时出错：") + failureText(error) + QStringLiteral("。"),
        .keptLabel = QStringLiteral("你的数据都在这个文件夹里，岚栖没有改动它们："),
        .path = getWindowsAppDataPath(),
        .hint = kAskAgain,
    };
}

// The object names set on the cause, path and advice labels let them be found with findChild; the
// texts are set once here and do not follow later changes to the failure.
StartupFailurePage::StartupFailurePage(const StartupFailure &failure, QWidget *parent) : QWidget(parent), m_failure(failure)
{
    setObjectName(QStringLiteral("startupFailurePage"));
    const AppTheme &theme = currentTheme();
    const QColor body = theme.scheme.onSurface;
    const QColor quiet = theme.scheme.onSurfaceVariant;

    auto *column = new QWidget(this);
    column->setMaximumWidth(kMaxColumnWidth);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *items = new QVBoxLayout(column);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(0);

    QLabel *icon = text(IconFont::glyph(Icons::kWarningAmber), kIconSize, theme.scheme.error);
    // Replaces the text font that text() has just set: the glyph is a character of the icon font
    // and would not show as the icon in another one.
    icon->setFont(IconFont::font(kIconSize));
    items->addWidget(icon);
    items->addSpacing(12);
    items->addWidget(text(QStringLiteral("岚栖启动失败"), kHeadlineSize, body, QFont::Bold));
    items->addSpacing(16);
    QLabel *what = text(failure.what, kBodySize, body);
    what->setObjectName(QStringLiteral("failureWhat"));
    items->addWidget(what);
    items->addSpacing(20);
    items->addWidget(text(failure.keptLabel, kPathSize, quiet));
    items->addSpacing(6);
    QLabel *path = selectable(text(failure.path, kPathSize, body));
    path->setObjectName(QStringLiteral("failurePath"));
    items->addWidget(new HelpMessageContainer(path, {}, kPathPadding));
    items->addSpacing(20);
    QLabel *hint = text(failure.hint, kBodySize, body);
    hint->setObjectName(QStringLiteral("failureHint"));
    items->addWidget(hint);
    // An empty path means there is no log file to point to, so the gap and the line are both left
    // out.
    if (const QString log = Logger::logFilePath(); !log.isEmpty()) {
        items->addSpacing(24);
        items->addWidget(selectable(text(QStringLiteral("详细的错误信息已写入日志：") + log, kNoteSize, quiet)));
    }

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(kPagePadding, kPagePadding, kPagePadding, kPagePadding);
    // The spare height is split 1 to 2, which puts the column a little above the middle: with 300
    // pixels left over, 100 go above it and 200 below.
    page->addStretch(1);
    page->addWidget(column, 0, Qt::AlignHCenter);
    page->addStretch(2);
}

void StartupFailurePage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The page fills its own background, because a plain QWidget subclass would otherwise show
    // whatever its parent paints.
    painter.fillRect(rect(), currentTheme().scheme.surface);
}
