#pragma once

#include "util/change_notifier.h"

#include <QString>
#include <QVariantMap>

#include <functional>

// The page numbers of a paged article, as the page reports them, and the page slider.
class ReaderPageController : public ChangeNotifier
{
    Q_OBJECT
public:
    using ScriptRunner = std::function<void(const QString &script)>;

    using ChangeNotifier::ChangeNotifier;

    double total() const { return m_total; }
    double current() const { return m_current; }
    bool showPageSlider() const { return m_showPageSlider; }
    bool paged() const { return m_paged; }

    // Until the page is ready there is none: the slider then only stores the number.
    void setScriptRunner(ScriptRunner runner) { m_runner = std::move(runner); }
    // Both kept only when current > 0 and total >= current.
    void resetByWebview(const QVariantMap &report);
    // Sends the page there.
    void setCurrent(double page);
    void setShowPageSlider(bool show);
    void setPaged(bool paged);

    // An integer, a real rounded up, anything else 0.
    static double pageNumberOf(const QVariant &value);

private:
    double m_total = 1;
    double m_current = 1;
    bool m_showPageSlider = false;
    bool m_paged = false;
    ScriptRunner m_runner;
};
