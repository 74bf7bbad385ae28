#include "journey.h"
#include "support/test_http_server.h"

#include "webview/web_assets.h"
#include "sql/database.h"
#include "db/session_database.h"
#include "session/session_participants.h"
#include "shell/root_window.h"
#include "main/category_list_menu.h"
#include "main/menu_tap_target.h"
#include "prefs/preference_file.h"
#include "util/app_paths.h"
#include "store/startup/font_downloader.h"
#include "prefs/service_hosts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTest>

namespace {
const QString kNotoFolder = QStringLiteral("/usr/share/fonts/opentype/noto/");

// The build packs the font archive from these, under the three names the program looks for.
QString notoSourceOf(const QString &fontFile)
{
    return kNotoFolder + (fontFile.endsWith(QStringLiteral("-Bold.ttf")) ? QStringLiteral("NotoSerifCJK-Bold.ttc")
                                                                       : QStringLiteral("NotoSerifCJK-Regular.ttc"));
}

PrefValue prefValueFrom(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QStringList:
        return value.toStringList();
    default:
        return value.toString();
    }
}

bool isShown(const QWidget *widget)
{
    return widget->isVisible() && widget->window()->isVisible();
}

QString shownText(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    return {};
}
} // namespace

OpenedUrls::OpenedUrls()
{
    for (const QString &scheme : {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file")})
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

OpenedUrls::~OpenedUrls()
{
    for (const QString &scheme : {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file")})
        QDesktopServices::unsetUrlHandler(scheme);
}

Journey::Journey(const QString &name)
    : m_artefacts(QDir(QStringLiteral(LQ_JOURNEY_ARTEFACTS)).filePath(name))
{
    QStandardPaths::setTestModeEnabled(true);
    QDir(m_artefacts).removeRecursively();
    QDir().mkpath(m_artefacts);
    QDir().mkpath(dataDir());
    const QString runtime = m_home.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Where the single-instance socket lies, for this process and the launches it makes.
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    AppPaths::setDataRootOverride(dataDir());
    // The pages the program runs are built beside the program, not beside this test.
    WebAssets::setRootOverride(QStringLiteral(LQ_WEB_ASSET_ROOT));
    // The program's default file host is the folder beside it; here that is the test's folder.
    ServiceHosts::setOverride(ServiceHosts::Host::FileHost, QUrl::fromLocalFile(QStringLiteral(LQ_PROGRAM_DIR)));
}

Journey::~Journey()
{
    quit();
    ServiceHosts::setOverride(ServiceHosts::Host::FileHost, {});
    AppPaths::setDataRootOverride({});
}

QString Journey::dataDir() const
{
    return m_home.filePath(QStringLiteral("data/lanternquill"));
}

QString Journey::dataFile(const QString &relative) const
{
    return QDir(dataDir()).filePath(relative);
}

void Journey::installFont() const
{
    ::installFont(dataDir());
}

void Journey::presetPreference(const QString &key, const QVariant &value) const
{
    PreferenceFile file(dataFile(QStringLiteral("preferences.json")));
    QVERIFY(file.set(key, prefValueFrom(value)));
}

void Journey::presetTermsAgreed() const
{
    presetPreference(QStringLiteral("hasShowPrivacyDialog"), true);
}

void Journey::startReturning(const std::function<void(const QString &databaseFile)> &fill)
{
    installFont();
    presetTermsAgreed();
    presetPreference(QStringLiteral("animationDisabled"), true);
    fill(databaseFile());
    QCOMPARE(start(), AppLaunch::Outcome::Started);
    window()->activateWindow();
}

AppLaunch::Outcome Journey::start(const QStringList &arguments)
{
    quit();
    m_launch = std::make_unique<AppLaunch>(arguments);
    return m_launch->start();
}

void Journey::quit()
{
    if (!m_launch)
        return;
    if (RootWindow *window = m_launch->window())
        window->close();
    m_launch.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SessionDb::close();
    SessionParticipants::clear();
}

RootWindow *Journey::window() const
{
    return m_launch ? m_launch->window() : nullptr;
}

std::unique_ptr<QProcess> Journey::launchProgram(const QStringList &arguments) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("run")));
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(QStringLiteral(LQ_PROGRAM_DIR "/lanternquill"), arguments);
    return process;
}

void Journey::snapshot(const QString &step)
{
    QTest::qWait(400); // what just arrived has slid or faded into place
    QWidget *shown = window();
    QVERIFY2(shown, "no window to take a picture of");
    const QString file = QDir(m_artefacts).filePath(QStringLiteral("%1-%2.png").arg(++m_step, 2, 10, QLatin1Char('0')).arg(step));
    QVERIFY2(shown->grab().save(file), qPrintable(file));
}

void installFont(const QString &dataDir)
{
    const QDir fonts(QDir(dataDir).filePath(QStringLiteral("app_fonts")));
    QDir().mkpath(fonts.path());
    for (const QString &name : FontDownloader::kFontFiles)
        QVERIFY(QFile::copy(notoSourceOf(name), fonts.filePath(name)));
}

QWidget *shownWith(const QString &text)
{
    for (QWidget *widget : QApplication::allWidgets()) {
        if (isShown(widget) && (shownText(widget) == text || widget->accessibleName() == text))
            return widget;
    }
    return nullptr;
}

QWidget *shownWithin(const QWidget *root, const QString &text)
{
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (isShown(widget) && (shownText(widget) == text || widget->accessibleName() == text))
            return widget;
    }
    return nullptr;
}

QWidget *shownContaining(const QString &fragment)
{
    for (QWidget *widget : QApplication::allWidgets()) {
        if (isShown(widget) && shownText(widget).contains(fragment))
            return widget;
    }
    return nullptr;
}

QWidget *menuEntry(QWidget *window, const QString &name)
{
    auto *menu = window->findChild<CategoryListMenu *>();
    if (!menu)
        return nullptr;
    for (MenuTapTarget *entry : menu->findChildren<MenuTapTarget *>()) {
        if (entry->isVisible() && entry->accessibleName() == name)
            return entry;
    }
    return nullptr;
}

bool pressInMenu(QWidget *window, QWidget *entry)
{
    if (!entry)
        return false;
    // A style switch lays the new entries out on the next turn of the loop.
    QTest::qWait(50);
    window->findChild<CategoryListMenu *>()->scrollArea()->ensureWidgetVisible(entry);
    QCoreApplication::processEvents();
    return press(entry);
}

bool press(QWidget *widget)
{
    if (!widget)
        return false;
    QWidget *window = widget->window();
    const QPoint at = widget->mapTo(window, widget->rect().center());
    QWidget *target = window->childAt(at);
    if (target != widget && !widget->isAncestorOf(target)) {
        qWarning() << "covered:" << widget << "lies under" << target;
        return false;
    }
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, at));
    return true;
}

SavedArticles savedArticles(const QString &databaseFile, const QString &link)
{
    if (!QFile::exists(databaseFile))
        return {};
    try {
        auto db = Database::openRaw(databaseFile);
        const QList<Row> rows = db->select(QStringLiteral("SELECT title, contextText FROM article WHERE link = ?"), {link});
        if (rows.isEmpty())
            return {};
        return {int(rows.size()), rows.first().value(QStringLiteral("title")).toString(),
                rows.first().value(QStringLiteral("contextText")).toString()};
    } catch (const DbError &) {
        return {}; // still being created
    }
}

QVariant storedPreference(const QString &dataDir, const QString &key)
{
    const PreferenceFile file(QDir(dataDir).filePath(QStringLiteral("preferences.json")));
    const PrefValue *value = file.find(key);
    return value ? prefValueToVariant(*value) : QVariant();
}

QByteArray articlePage(const QString &title, const QString &text)
{
    // Long enough to be an article: a page under 80 characters of text is refused.
    const QString more = QStringLiteral("文章的其余部分讲述了这座城市的河流、桥梁和老港口，以及住在那里的人们每天的生活。");
    return (QStringLiteral("<html><head><title>%1</title></head><body><article><h1>%1</h1><p>%2</p><p>%3</p><p>%3</p></article>"
                           "</body></html>")
                .arg(title, text, more))
        .toUtf8();
}

QString serveArticlePage(TestHttpServer &server, const QByteArray &path, const QString &title, const QString &text)
{
    TestHttpServer::Route page;
    page.contentType = "text/html; charset=utf-8";
    page.body = articlePage(title, text);
    server.setRoute(path, page);
    return server.url(QString::fromLatin1(path));
}
