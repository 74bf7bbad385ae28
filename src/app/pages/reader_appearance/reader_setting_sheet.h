#pragma once

#include "util/task.h"

#include <QList>
#include <QWidget>

#include <memory>

class BottomDialogSliderMenu;
class ListTile;
class QRadioButton;
class QStackedWidget;
class QTabBar;
class ReaderPageSwitches;
class SwitchButton;

// The sheet "排版设置": the pages "字体" and "页面" with their tab bar below them. Every row
// follows the typography store; the sheet keeps no state of its own.
class ReaderSetting : public QWidget
{
    Q_OBJECT
public:
    // switches may be null while no reader page is open.
    static Task<> show(QWidget *context, std::shared_ptr<ReaderPageSwitches> switches);
    using QWidget::show;

    ReaderSetting(QWidget *context, std::shared_ptr<ReaderPageSwitches> switches, QWidget *parent = nullptr);

    QTabBar *tabBar() const { return m_tabs; }
    const QList<BottomDialogSliderMenu *> &sliderRows() const { return m_sliders; }
    SwitchButton *imagelessSwitch() const { return m_imageless; }
    SwitchButton *touchSwitch() const { return m_touch; }
    ListTile *fontRow() const { return m_fontRow; }

private:
    QWidget *buildFontPage();
    QWidget *buildPagePage();
    void refresh();

    QWidget *m_context;
    std::shared_ptr<ReaderPageSwitches> m_switches;
    QTabBar *m_tabs;
    QStackedWidget *m_pages;
    QList<BottomDialogSliderMenu *> m_sliders;
    QList<QRadioButton *> m_alignments;
    ListTile *m_fontRow = nullptr;
    SwitchButton *m_imageless = nullptr;
    SwitchButton *m_touch = nullptr;
};
