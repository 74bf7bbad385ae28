#pragma once

#include "util/task.h"

#include <QPointer>
#include <QWidget>

class IconButton;
class QLabel;
class QLineEdit;
class TextFinderController;

// The floating bar of the in-article search: the field, the counter, the keyword-splitting
// switch, previous and next, close, and the recent terms under it while the field has focus.
class TextSearchBar : public QWidget
{
    Q_OBJECT
public:
    TextSearchBar(TextFinderController *finder, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    QString counterText() const;
    bool historyOpen() const { return m_historyOpen; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Task<> search();
    Task<> toggleSplit();
    void sync();
    void setHistoryOpen(bool open);
    void rebuildHistory();

    QPointer<TextFinderController> m_finder;
    QLineEdit *m_field;
    QLabel *m_counter;
    IconButton *m_split;
    IconButton *m_previous;
    IconButton *m_next;
    QWidget *m_history;
    bool m_historyOpen = false;
};
