/*
 * Builds a plain toolbar of two buttons and keeps its look in step with shared state. The side
 * button calls MainLayoutController directly, while the search button forwards to the callback in
 * the inputs, if there is one. Changes of the layout and of the theme both lead to refresh, which
 * reads the current state anew, so neither signal needs to carry data.
 */
#include "reader/stand_in_reader_toolbar.h"

#include "store/layout/main_layout_controller.h"
#include "ui/controls/icon_button_with_text.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"

#include <QHBoxLayout>

namespace {
IconButtonWithText::Options pressing(std::function<void()> action)
{
    IconButtonWithText::Options options;
    options.onPressed = std::move(action);
    return options;
}
} // namespace

StandInReaderToolbar::StandInReaderToolbar(ReaderToolbarInputs inputs, QWidget *parent)
    : QWidget(parent), m_inputs(std::move(inputs)),
      m_sideToggle(new IconButtonWithText(Icons::kMenuOpen, QStringLiteral("隐藏侧栏"), pressing([] { MainLayoutController::instance()->toggleArticleList(); }), this))
{
    setObjectName(QStringLiteral("readerToolbar"));
    // A QWidget subclass paints the background and border of its style sheet only with this
    // attribute.
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(0);
    layout->addWidget(m_sideToggle);
    auto *search = new IconButtonWithText(Icons::kManageSearch, QStringLiteral("搜索"), pressing([this] {
                                              if (m_inputs.onSearch)
                                                  m_inputs.onSearch();
                                          }),
                                          this);
    search->setAccessibleName(QStringLiteral("搜索"));
    layout->addWidget(search);
    layout->addStretch();
    setFixedHeight(56);
    connect(MainLayoutController::instance(), &ChangeNotifier::changed, this, &StandInReaderToolbar::refresh);
    connect(&AppThemeHub::instance(), &AppThemeHub::changed, this, &StandInReaderToolbar::refresh);
    // The signals tell only of later changes, so the first caption and colours are set here.
    refresh();
}

void StandInReaderToolbar::refresh()
{
    const bool shown = MainLayoutController::instance()->isArticleListShow();
    m_sideToggle->setCaption(shown ? QStringLiteral("隐藏侧栏") : QStringLiteral("显示侧栏"));
    const AppTheme &theme = currentTheme();
    // The selector matches the object name set in the constructor, which keeps the rule off the
    // child buttons.
    setStyleSheet(QStringLiteral("QWidget#readerToolbar { background: %1; border-bottom: 1px solid %2; }")
                      .arg(cssColor(theme.scheme.surface), cssColor(theme.scheme.outlineVariant)));
}
