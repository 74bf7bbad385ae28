#pragma once

#include "ui/navigation/navigator.h"
#include "prefs/preference.h"
#include "support/test_env.h"
#include "ui/theme/ui_version.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QTest>

#include <memory>

// A shown window of a given size holding one Navigator over a plain base page, with
// animations off so that every push and pop completes at once.
class UiFixture
{
public:
    explicit UiFixture(QSize size = QSize(1000, 800))
    {
        Preference::init();
        Preference::setBool(QStringLiteral("animationDisabled"), true);
        resolveUIVersion();
        nav = std::make_unique<Navigator>();
        nav->resize(size);
        nav->setBasePage(new QWidget);
        nav->show();
        QVERIFY(QTest::qWaitForWindowExposed(nav.get()));
    }

    Navigator *navigator() const { return nav.get(); }

    TestEnv env;
    std::unique_ptr<Navigator> nav;
};

// Whether a task has completed once the events already queued are handled (awaited signals
// resume their coroutines through the event loop).
template<typename T>
bool isDone(QCoro::Task<T> &task)
{
    // Each awaited signal takes one turn of the loop; a few turns settle any chain here.
    for (int turn = 0; turn < 8 && !task.isReady(); ++turn)
        QCoreApplication::processEvents();
    return task.isReady();
}

// The value of a task that has already completed (or completes while events are processed).
template<typename T>
T resultOf(QCoro::Task<T> &task)
{
    return QCoro::waitFor(std::move(task));
}
