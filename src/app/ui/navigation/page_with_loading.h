#pragma once

#include <QList>
#include <QWidget>

class PositionedLoadingIndicator;

// Stacks its children over each other; while loading, a layer covers them all, takes every
// click and shows the spinner, and leaving the page is refused unless told to leave back
// navigation alone.
class PageWithLoading : public QWidget
{
    Q_OBJECT
public:
    PageWithLoading(QList<QWidget *> children, bool loading, bool ignoreBackNavigation = false, QWidget *parent = nullptr);

    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }
    bool allowsBack() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QList<QWidget *> m_children;
    bool m_loading = false;
    bool m_ignoreBack;
    bool m_vetoRegistered = false;
    PositionedLoadingIndicator *m_overlay = nullptr;
};
