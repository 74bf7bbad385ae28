#pragma once

#include <QWidget>

#include <functional>

class IconButton;
class QLabel;
class QSlider;

// A row of the typography sheet: icon, title and value above a minus button, a slider and a
// plus button. The row reads its value from `value` whenever it is refreshed and hands every
// change to `onChanged`.
class BottomDialogSliderMenu : public QWidget
{
    Q_OBJECT
public:
    struct Options {
        char16_t icon = 0;
        QString title;
        double min = 0;
        double max = 1;
        int divisions = 1;
        double step = 1;
        bool hasDecimal = false;
        std::function<double()> value;
        std::function<void(double)> onChanged;
    };
    explicit BottomDialogSliderMenu(Options options, QWidget *parent = nullptr);

    void refresh();
    void minus();
    void plus();
    QString valueText() const;
    IconButton *minusButton() const { return m_minus; }
    IconButton *plusButton() const { return m_plus; }
    QSlider *slider() const { return m_slider; }

private:
    void press(int direction);
    void slide(int position);

    Options m_options;
    QLabel *m_value;
    IconButton *m_minus;
    IconButton *m_plus;
    QSlider *m_slider;
    bool m_refreshing = false;
};
