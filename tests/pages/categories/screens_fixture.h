#pragma once

#include "store/ops_fixture.h"
#include "notices/toast.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/route.h"
#include "ui/overlays/ui_handover.h"
#include "ui/theme/ui_version.h"

#include <QTest>

#include <memory>

// The session of OpsFixture shown in a window of its own: one navigator over a plain page,
// animations off, and every toast kept as its text.
class ScreensFixture
{
public:
    explicit ScreensFixture(QSize size = QSize(1000, 800))
    {
        Preference::setBool(QStringLiteral("animationDisabled"), true);
        resolveUIVersion();
        nav = std::make_unique<Navigator>();
        nav->resize(size);
        nav->setBasePage(new QWidget);
        nav->show();
        QVERIFY(QTest::qWaitForWindowExposed(nav.get()));
        // Toasts wait for the main layout's hand-over.
        handOverMainLayoutContext(nav.get());
        ToastCenter::instance().setPresenter([this](const ToastRequest &request) { toasts.append(request.message); });
    }
    ~ScreensFixture()
    {
        nav.reset();
        ToastCenter::instance().setPresenter({});
    }

    Navigator *navigator() const { return nav.get(); }
    QWidget *base() const { return nav->basePage(); }
    // The page of the top route, as the type the test expects.
    template<typename T>
    T *top() const
    {
        Route *route = nav->topRoute();
        return route ? route->findChild<T *>() : nullptr;
    }

    OpsFixture ops;
    QStringList toasts;
    std::unique_ptr<Navigator> nav;
};
