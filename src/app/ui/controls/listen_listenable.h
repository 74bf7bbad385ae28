#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QVariantAnimation;

// Shows its child unchanged and keeps a listener on an animation's value for as long as it is
// in the screen; a new value or listener moves the one subscription over.
class ListenListenable : public QWidget
{
    Q_OBJECT
public:
    ListenListenable(QWidget *child, QVariantAnimation *value, std::function<void()> listener, QWidget *parent = nullptr);
    ~ListenListenable() override;

    void setValue(QVariantAnimation *value);
    void setListener(std::function<void()> listener);
    QWidget *child() const { return m_child; }

private:
    void attach();

    QWidget *m_child;
    QPointer<QVariantAnimation> m_value;
    std::function<void()> m_listener;
    QMetaObject::Connection m_connection;
};
