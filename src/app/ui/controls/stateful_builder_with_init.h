#pragma once

#include <QWidget>

#include <functional>

// A view rebuilt by a builder; the builder gets a setState that runs a change and rebuilds.
// The start hook runs exactly once, when the view enters the screen, before its first build.
class StatefulBuilderWithInit : public QWidget
{
    Q_OBJECT
public:
    using SetState = std::function<void(const std::function<void()> &change)>;
    using Builder = std::function<QWidget *(QWidget *context, const SetState &setState)>;
    using StartHook = std::function<void(QWidget *context)>;

    StatefulBuilderWithInit(Builder builder, StartHook startHook, QWidget *parent = nullptr);

    void setState(const std::function<void()> &change);
    QWidget *built() const { return m_built; }
    bool hasStarted() const { return m_started; }

private:
    void rebuild();

    Builder m_builder;
    StartHook m_startHook;
    QWidget *m_built = nullptr;
    bool m_started = false;
};
