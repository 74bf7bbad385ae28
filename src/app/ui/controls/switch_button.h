#pragma once

#include <QAbstractButton>

// An on/off switch. `userToggled` tells of the user's clicks only; setChecked from code is
// silent there, so code can follow a rule without re-running the user's handler.
class SwitchButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SwitchButton(QWidget *parent = nullptr);
    QSize sizeHint() const override;

Q_SIGNALS:
    void userToggled(bool checked);

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override;
};
