#pragma once

#include <QList>
#include <QWidget>

class QHBoxLayout;

// The title row of sheets and sheet-like dialogs: the title in bold, centred, cut with an
// ellipsis; with actions it is 56 high, the actions at its right end and a divider below.
class BottomSheetTitleBar : public QWidget
{
    Q_OBJECT
public:
    explicit BottomSheetTitleBar(const QString &title, int verticalPadding = 12, QList<QWidget *> actions = {},
                                 QWidget *parent = nullptr);

    QString title() const { return m_title; }
    bool hasActions() const { return m_hasActions; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont titleFont() const;

    QString m_title;
    int m_verticalPadding;
    bool m_hasActions;
    QWidget *m_actions = nullptr;
};
