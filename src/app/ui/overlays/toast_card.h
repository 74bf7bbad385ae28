#pragma once

#include "notices/toast.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QVariantAnimation;
class SurfaceEffect;
class TextButton;

// One toast on screen: a card at the top centre of its navigator that slides down into place,
// stays for its duration (counted from when it shows) and goes by itself or when clicked.
// Clicks beside it reach the screen below. Narrow windows get icon and message only.
class ToastCard : public QWidget
{
    Q_OBJECT
public:
    ToastCard(const ToastRequest &request, QWidget *navigator);

    ToastKind kind() const { return m_request.kind; }
    QString message() const { return m_request.message; }
    int durationMs() const { return m_request.durationMs; }
    int remainingMs() const { return m_lifetime.remainingTime(); }
    bool isWideForm() const { return m_wide; }
    QWidget *actionButton() const;
    QWidget *closeButton() const;
    void dismiss();

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildContent();
    void relayout();
    void animateTo(qreal target);

    ToastRequest m_request;
    QPointer<QWidget> m_navigator;
    QLabel *m_message = nullptr;
    QLabel *m_secondLine = nullptr;
    TextButton *m_action = nullptr;
    TextButton *m_close = nullptr;
    SurfaceEffect *m_effect = nullptr;
    QVariantAnimation *m_motion = nullptr;
    QTimer m_lifetime;
    int m_motionMs = 0;
    qreal m_shown = 0;
    bool m_wide = true;
    bool m_dismissed = false;
};

QColor toastIconColor(ToastKind kind);
char16_t toastIcon(ToastKind kind);
