/*
 * Drives the whole program from within a test, on a data folder of its own. A Journey first
 * redirects the folders and hosts, then takes presets, the font and database content, and start()
 * launches the program on them; quit() takes it down again and the destructor lifts the overrides.
 * The free functions act as the user: they look through the visible widgets by text or accessible
 * name and send real mouse and key events. Others read back what the program stored or build
 * article pages for a test server.
 */
#include "journey.h"

#include "html/html_utils.h"
#include "support/test_http_server.h"

#include "webview/web_assets.h"
#include "sql/database.h"
#include "db/session_database.h"
#include "session/session_participants.h"
#include "shell/root_window.h"
#include "store/link_road/article_link_road.h"
#include "main/category_list_menu.h"
#include "main/menu_tap_target.h"
#include "prefs/preference_file.h"
#include "util/app_paths.h"
#include "store/startup/font_downloader.h"
#include "prefs/service_hosts.h"
#include "support/test_env.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTest>

namespace {
// The Noto CJK fonts must be installed here, or installFont() fails its check.
const QString kNotoFolder = QStringLiteral("/usr/share/fonts/opentype/noto/");

// The build packs the font archive from these, under the three names the program looks for.
QString notoSourceOf(const QString &fontFile)
{
    return kNotoFolder + (fontFile.endsWith(QStringLiteral("-Bold.ttf")) ? QStringLiteral("NotoSerifCJK-Bold.ttc")
                                                                       : QStringLiteral("NotoSerifCJK-Regular.ttc"));
}

// Int and LongLong both end up as a 64-bit number. A type without a case of its own is stored as
// its string form.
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

// Visible in Qt's sense: a widget scrolled out of view or lying under another one still counts.
// uncovered() answers that second question.
bool isShown(const QWidget *widget)
{
    return widget->isVisible() && widget->window()->isVisible();
}

// Whether a click at the widget's centre reaches it (or a child of it).
bool uncovered(QWidget *widget)
{
    QWidget *window = widget->window();
    // childAt() gives null where no child lies, for instance when the centre is scrolled outside
    // the window; neither comparison below holds then, and the widget counts as covered.
    QWidget *target = window->childAt(widget->mapTo(window, widget->rect().center()));
    return target == widget || widget->isAncestorOf(target);
}

void scrollIntoView(QWidget *widget)
{
    // Stops at the nearest scroll area around the widget; one further out is not moved.
    for (QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(w)) {
            scroll->ensureWidgetVisible(widget);
            return;
        }
    }
}

// Widgets that are neither a label nor a button give an empty string and can be found by their
// accessible name only.
QString shownText(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    return {};
}
} // namespace

// Links go through the app's one opener; folders the app shows go to Qt's handler.
OpenedUrls::OpenedUrls()
{
    setUrlOpener([this](const QUrl &url, LaunchMode) {
        // Answering false makes the app act as if nothing could open the link, and the link is not
        // recorded.
        if (m_refusing)
            return false;
        open(url);
        return true;
    });
    // Qt calls the handler by name, so "open" must stay the name of a slot that takes a QUrl.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
}

// Both registrations refer to this object and must be withdrawn before it is gone.
OpenedUrls::~OpenedUrls()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    setUrlOpener({});
}

Journey::Journey(const QString &name)
    : m_artefacts(QDir(QStringLiteral(LQ_JOURNEY_ARTEFACTS)).filePath(name))
{
    QStandardPaths::setTestModeEnabled(true);
    // Clears the pictures of an earlier run, so the folder shows only the steps of this one.
    QDir(m_artefacts).removeRecursively();
    QDir().mkpath(m_artefacts);
    QDir().mkpath(dataDir());
    // The same folder that programEnvironment() passes on, so that this process and a launched one
    // meet at the same socket.
    const QString runtime = m_home.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    // A runtime folder is expected to be open to its owner alone.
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
    // The program goes down first, while its data folder and file host still point at the test's
    // own.
    quit();
    ServiceHosts::setOverride(ServiceHosts::Host::FileHost, {});
    AppPaths::setDataRootOverride({});
}

QString Journey::dataDir() const
{
    // Lies below the folder that programEnvironment() sets as XDG_DATA_HOME.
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

// Writes to the file directly, so it belongs before start(). A failed QVERIFY marks the test as
// failed but returns only from this function.
void Journey::presetPreference(const QString &key, const QVariant &value) const
{
    PreferenceFile file(dataFile(QStringLiteral("preferences.json")));
    QVERIFY(file.set(key, prefValueFrom(value)));
}

void Journey::presetTermsAgreed() const
{
    presetPreference(QStringLiteral("hasShowPrivacyDialog"), true);
}

// Starts the program as for someone who has used it before: the font is there, the terms are
// agreed and the database is filled. All of it is written before start(), and fill gets the path
// of the database while no program from this Journey has been started by this call.
void Journey::startReturning(const std::function<void(const QString &databaseFile)> &fill)
{
    installFont();
    presetTermsAgreed();
    presetPreference(QStringLiteral("animationDisabled"), true);
    fill(databaseFile());
    QCOMPARE(start(), AppLaunch::Outcome::Started);
    window()->activateWindow();
}

// Takes down a running launch first, so calling it again restarts the program on the same data
// folder.
AppLaunch::Outcome Journey::start(const QStringList &arguments)
{
    quit();
    m_launch = std::make_unique<AppLaunch>(arguments);
    return m_launch->start();
}

// Does nothing without a launch, so start() and the destructor can call it at any time. The window
// closes first, then the launch is destroyed, and the database is closed last, after the objects
// that might still use it.
void Journey::quit()
{
    if (!m_launch)
        return;
    if (RootWindow *window = m_launch->window())
        window->close();
    m_launch.reset();
    // Objects given to deleteLater() would otherwise wait for the next turn of an event loop; here
    // they are deleted before the database closes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SessionDb::close();
    SessionParticipants::clear();
}

RootWindow *Journey::window() const
{
    return m_launch ? m_launch->window() : nullptr;
}

// Returns without waiting for the process to come up, so the caller waits for it. The real program
// runs here, separate from the launch inside the test.
std::unique_ptr<QProcess> Journey::launchProgram(const QStringList &arguments) const
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(programEnvironment());
    // The program's output goes straight to the test's own and cannot be read from the returned
    // process.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(QStringLiteral(LQ_PROGRAM_DIR "/lanternquill"), arguments);
    return process;
}

QProcessEnvironment Journey::programEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("run")));
    return env;
}

void Journey::snapshot(const QString &step)
{
    QTest::qWait(400); // what just arrived has slid or faded into place
    QWidget *shown = window();
    QVERIFY2(shown, "no window to take a picture of");
    // The counter keeps the pictures in order: the first step, named "start", is saved as
    // 01-start.png.
    const QString file = QDir(m_artefacts).filePath(QStringLiteral("%1-%2.png").arg(++m_step, 2, 10, QLatin1Char('0')).arg(step));
    QVERIFY2(shown->grab().save(file), qPrintable(file));
}

void installFont(const QString &dataDir)
{
    const QDir fonts(QDir(dataDir).filePath(QStringLiteral("app_fonts")));
    QDir().mkpath(fonts.path());
    // QFile::copy() does not overwrite, so a second call on the same data folder fails the check.
    for (const QString &name : FontDownloader::kFontFiles)
        QVERIFY(QFile::copy(notoSourceOf(name), fonts.filePath(name)));
}

// The text has to match in full. allWidgets() promises no order, so with several matches any of
// them may be returned.
QWidget *shownWith(const QString &text)
{
    for (QWidget *widget : QApplication::allWidgets()) {
        if (isShown(widget) && (shownText(widget) == text || widget->accessibleName() == text))
            return widget;
    }
    return nullptr;
}

// Searches the descendants of root, not root itself, which helps when the same text also stands
// elsewhere on the screen.
QWidget *shownWithin(const QWidget *root, const QString &text)
{
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (isShown(widget) && (shownText(widget) == text || widget->accessibleName() == text))
            return widget;
    }
    return nullptr;
}

// Looks at shown texts only, not at accessible names.
QWidget *shownContaining(const QString &fragment)
{
    for (QWidget *widget : QApplication::allWidgets()) {
        if (isShown(widget) && shownText(widget).contains(fragment))
            return widget;
    }
    return nullptr;
}

bool answerLocalAddressQuestion(const QString &link, const QString &button)
{
    const QUrl url(link);
    const QString named = QStringLiteral("地址 ") + url.host() + (url.port() < 0 ? QString() : u':' + QString::number(url.port()));
    if (!QTest::qWaitFor([&] { return shownContaining(named) && shownWith(button); }, 20000)) {
        qWarning() << "no question naming" << named;
        return false;
    }
    // Looked up before the press, because afterwards the question may already be gone.
    QWidget *question = shownContaining(named);
    if (!press(shownWith(button)))
        return false;
    // Gone before the next question about the same address is looked for.
    const QPointer<QWidget> asked(question);
    (void)QTest::qWaitFor([&] { return !asked || !asked->isVisible(); }, 3000);
    // The answer counts as given once the button was pressed, even if the question is still on
    // screen after the wait.
    return true;
}

bool confirmLocalAddress(const QString &link)
{
    return answerLocalAddressQuestion(link, ArticleLinkRoad::kLocalAddressConfirm);
}

QWidget *pressableWith(const QString &text, const QWidget *within)
{
    // A group that just opened lays its rows out on the next turn of the loop.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Without a widget to search in, the whole application is searched.
    const QList<QWidget *> candidates = within ? within->findChildren<QWidget *>() : QApplication::allWidgets();
    for (QWidget *widget : candidates) {
        if (!isShown(widget) || (shownText(widget) != text && widget->accessibleName() != text))
            continue;
        // A label lets the press through to the row or button it sits in.
        for (QWidget *w = widget; w && !w->isWindow() && w != within; w = w->parentWidget()) {
            scrollIntoView(w);
            // Climbs from the widget that shows the text to the first ancestor a click would
            // reach, stopping short of the window and of the given outer widget.
            if (uncovered(w))
                return w;
        }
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

// Sends Escape to the active modal widget, else to a visible dialog, else to the active window,
// and as a last resort to a visible top-level window, which is activated first.
void pressBack()
{
    // A dialog of its own window takes the key before the window under it.
    QWidget *target = QApplication::activeModalWidget();
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!target && top->isVisible() && qobject_cast<QDialog *>(top))
            target = top;
    }
    if (!target)
        target = QApplication::activeWindow();
    // The window a closed dialog leaves behind is not given the focus back by every platform.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!target && top->isVisible()) {
            target = top;
            target->activateWindow();
        }
    }
    QVERIFY2(target, "no window to go back in");
    QTest::keyClick(target, Qt::Key_Escape);
}

// Creates the database, runs the fixture script on it and closes it again, so that the program can
// open the file itself afterwards.
void fillFixtureLibrary(const QString &databaseFile)
{
    SessionDb::initDatabase(databaseFile);
    QFile script(fixturePath(QStringLiteral("lists/articles.sql")));
    QVERIFY(script.open(QIODevice::ReadOnly));
    SessionDb::handle().executeScript(QString::fromUtf8(script.readAll()));
    SessionDb::close();
}

bool pressInMenu(QWidget *window, QWidget *entry)
{
    if (!entry)
        return false;
    // A style switch lays the new entries out on the next turn of the loop.
    QTest::qWait(50);
    // The entry may lie outside the visible part of the menu, where press() would refuse it. The
    // window must contain a category menu.
    window->findChild<CategoryListMenu *>()->scrollArea()->ensureWidgetVisible(entry);
    QCoreApplication::processEvents();
    return press(entry);
}

// Clicks the centre of the widget as a user would. It returns false for null and for a widget that
// something else covers, so a test cannot press what nobody could reach.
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
    // The event goes to the innermost child at that point, with the position converted to that
    // child's coordinates.
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, at));
    return true;
}

QFileDialog *shownFileDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

bool chooseInFileDialog(const QString &path)
{
    QPointer<QFileDialog> dialog;
    if (!QTest::qWaitFor([&dialog] { return (dialog = shownFileDialog()) != nullptr; }, 5000)) {
        qWarning() << "no file dialog opened";
        return false;
    }
    // Kept before the dialog closes, since its parent can no longer be asked for afterwards.
    const QPointer<QWidget> owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!name || !name->isVisible()) {
        qWarning() << "the file dialog has no file name field:" << dialog;
        return false;
    }
    QTest::mouseClick(name, Qt::LeftButton);
    // Selects the name already in the field, so the committed path replaces it instead of being
    // added to it.
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    // The path arrives whole, as an input method or a paste gives it: typed key by key, each
    // "/" sends the dialog's completer after the folder and the field loses what came before.
    QInputMethodEvent commit;
    commit.setCommitString(path);
    QCoreApplication::sendEvent(name, &commit);
    // The first Return may only close the field's completion list.
    for (int press = 0; press < 3 && dialog && dialog->isVisible(); ++press) {
        // Up to three presses, each followed by at most 500 ms of waiting; the loop ends as soon
        // as the dialog is hidden or deleted.
        QTest::keyClick(name, Qt::Key_Return);
        if (QTest::qWaitFor([&dialog] { return !dialog || !dialog->isVisible(); }, 500))
            break;
    }
    const bool closed = !dialog || !dialog->isVisible();
    // The offscreen platform hands the focus back to no window by itself, as a desktop does.
    if (closed && owner) {
        owner->activateWindow();
        if (!QTest::qWaitForWindowActive(owner))
            qWarning() << "the window did not come back to the front";
    }
    return closed;
}

// Can be called repeatedly while the program is still saving: a missing file, no matching row and
// a database error all give the empty result. Otherwise it holds the number of rows with this link
// and the title and text of the first one.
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

// Reads the file afresh on each call. A key that is not there gives an invalid QVariant, which
// differs from a stored false or empty value.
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
    // The filler sentence has 40 characters and goes in twice, so it reaches 80 even if the text
    // is empty. Title and text are inserted without escaping and must already be valid as HTML.
    return (QStringLiteral("<html><head><title>%1</title></head><body><article><h1>%1</h1><p>%2</p><p>%3</p><p>%3</p></article>"
                           "</body></html>")
                .arg(title, text, more))
        .toUtf8();
}

QString serveArticlePage(TestHttpServer &server, const QByteArray &path, const QString &title, const QString &text)
{
    TestHttpServer::Route page;
    // The page itself declares no encoding, so the header has to say that its bytes are UTF-8.
    page.contentType = "text/html; charset=utf-8";
    page.body = articlePage(title, text);
    server.setRoute(path, page);
    return server.url(QString::fromLatin1(path));
}
