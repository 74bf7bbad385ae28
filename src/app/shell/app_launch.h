#pragma once

#include <QObject>
#include <QStringList>

#include "util/task.h"

#include <memory>

class LibraryLock;
class RootWindow;
class SearchWorkers;
class SingleInstance;

// One start of the program once the QApplication exists: the single-instance hand-over, the
// window and the start-up that fills it. main() runs it, and so do the journey tests.
class AppLaunch : public QObject
{
    Q_OBJECT
public:
    enum class Outcome {
        Started,    // this instance runs; the event loop takes over
        HandedOver, // a running instance took this launch's link: exit code 1
        Refused,    // an instance runs but did not take the link: exit code 2
        NoSocket,   // neither a running instance nor the single-instance socket: exit code 2
        LibraryInUse, // another running program holds this data folder's library and did not
                      // take the link: exit code 2, the library left unopened
    };

    // The names the platform knows the program by; set before the QApplication is made.
    static void nameApplication();

    explicit AppLaunch(QStringList entryArguments, QObject *parent = nullptr);
    ~AppLaunch() override;

    Outcome start();
    // Null until start() answered Started.
    RootWindow *window() const { return m_window.get(); }

    static int exitCode(Outcome outcome);

private:
    static Task<> showRootView(RootWindow *window);
    Outcome handOverToTheHolder(const QString &launchLink) const;

    QStringList m_entryArguments;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<LibraryLock> m_libraryLock;
    std::unique_ptr<SearchWorkers> m_workers;
    std::unique_ptr<RootWindow> m_window;
};

// The whole program: names it, makes the QApplication, launches and runs the event loop.
int runLanternQuill(int argc, char *argv[]);
