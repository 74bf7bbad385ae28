#pragma once

// What the journeys share: a fresh home for the program, the program started the way main()
// starts it, and a user's eyes and hands — widgets found by the text they show, pressed with
// the mouse where they are on the screen — with a screenshot of every step.

#include "shell/app_launch.h"

#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <memory>

class RootWindow;
class TestHttpServer;
class QWidget;

// Stands in for the system's browser and mail program: the links the program asked them to open.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    OpenedUrls();
    ~OpenedUrls() override;
    const QList<QUrl> &urls() const { return m_urls; }
    // A desktop with no browser or mail program: links are refused, not kept.
    void setRefusing(bool refusing) { m_refusing = refusing; }

public Q_SLOTS:
    void open(const QUrl &url) { m_urls.append(url); }

private:
    QList<QUrl> m_urls;
    bool m_refusing = false;
};

class Journey
{
public:
    // `name` names the folder of this journey's screenshots under the build's journey-artefacts.
    explicit Journey(const QString &name);
    ~Journey();
    Journey(const Journey &) = delete;
    Journey &operator=(const Journey &) = delete;

    QString dataDir() const;
    QString dataFile(const QString &relative) const;
    QString databaseFile() const { return dataFile(QStringLiteral("pelto.db.db")); }

    // The data folder of a user who got past the font screen on an earlier day.
    void installFont() const;
    // Writes a preference as an earlier run left it, before the program starts.
    void presetPreference(const QString &key, const QVariant &value) const;
    void presetTermsAgreed() const;

    // One start of the program on this home, as main() makes it.
    AppLaunch::Outcome start(const QStringList &arguments = {});
    // A returning user's start, its window active: the font in place, the terms agreed,
    // animations off, and the library an earlier run left (fill writes it into the database).
    void startReturning(const std::function<void(const QString &databaseFile)> &fill);
    // The user closes the window and the process ends; the in-process parts that the end of a
    // process takes with it (the open database, the session's registrations) go too.
    void quit();
    RootWindow *window() const;

    // The built program started on this home, e.g. as a second launch.
    std::unique_ptr<QProcess> launchProgram(const QStringList &arguments) const;
    // What launchProgram starts the program with: this home's folders.
    QProcessEnvironment programEnvironment() const;

    const OpenedUrls &browser() const { return m_browser; }
    OpenedUrls &browser() { return m_browser; }

    // Saves the window as "<step number>-<step>.png" among the artefacts.
    void snapshot(const QString &step);

private:
    QTemporaryDir m_home;
    OpenedUrls m_browser;
    QString m_artefacts;
    int m_step = 0;
    std::unique_ptr<AppLaunch> m_launch;
};

// The shown widget whose text (a label's, a button's) or accessible name is `text`; null when
// none is on the screen. A widget is shown when it and its window are visible.
QWidget *shownWith(const QString &text);
// The same among the widgets inside root only.
QWidget *shownWithin(const QWidget *root, const QString &text);
// The shown label or button whose text contains `fragment`.
QWidget *shownContaining(const QString &fragment);

// A row or chip of the left column's list menu, by the name it shows; null when none shows.
QWidget *menuEntry(QWidget *window, const QString &name);
// The entry scrolled into view first, as a user would, then pressed.
bool pressInMenu(QWidget *window, QWidget *entry);

// A mouse click at the widget's centre, delivered to whatever the window has at that point:
// fails the test when something else covers it.
bool press(QWidget *widget);
// The question a link from outside to this machine or the local network asks: waits until it
// names the link's address (host and port) and presses that button.
bool answerLocalAddressQuestion(const QString &link, const QString &button);
// The same, going on to fetch the link.
bool confirmLocalAddress(const QString &link);

// The file dialog the program opened, once it shows (Qt's own dialog, as on every test run):
// the path typed into its file name field and accepted with Return, as a user would.
class QFileDialog;
QFileDialog *shownFileDialog();
bool chooseInFileDialog(const QString &path);

// What the user presses to reach the text: the shown widget with that text (or accessible
// name), or the row or button around it that takes the press for it, scrolled into view; the
// first of them that nothing covers, within root when one is given. Null when none is on the
// screen uncovered.
QWidget *pressableWith(const QString &text, const QWidget *within = nullptr);
// Esc to the active dialog or window, as a user goes back.
void pressBack();

// The fixture library of the list tests (tests/fixtures/lists/articles.sql) in the database.
void fillFixtureLibrary(const QString &databaseFile);

// Puts the built-in font where the program looks for it, as the font screen leaves it.
void installFont(const QString &dataDir);

// What the database of a run holds for a link: the number of articles and the first title.
struct SavedArticles {
    int count = 0;
    QString title;
    QString contentText;
};
SavedArticles savedArticles(const QString &databaseFile, const QString &link);

// The value of a preference in the data folder's preference file, as the program wrote it.
QVariant storedPreference(const QString &dataDir, const QString &key);

// A page of an article for the local test server to serve.
QByteArray articlePage(const QString &title, const QString &text);
// Serves articlePage(title, text) at path; answers its address.
QString serveArticlePage(TestHttpServer &server, const QByteArray &path, const QString &title, const QString &text);
