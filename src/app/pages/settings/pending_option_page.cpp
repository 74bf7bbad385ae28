/*
 * Builds a placeholder page, an app bar over a centred notice, and pushes it on the root page
 * stack with the caller's options.
 */
#include "pages/settings/pending_option_page.h"

#include "ui/theme/app_theme.h"
#include "ui/navigation/pelto_app_bar.h"
#include "pages/settings/page_frame.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QWidget *pendingPage(const QString &title)
{
    const AppTheme &theme = currentTheme();
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new PeltoAppBar({title, nullptr, nullptr, true}));
    auto *note = new QLabel(QStringLiteral("此设置页尚未完成，敬请期待。"));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    note->setFont(theme.font(theme.text.bodyLarge));
    column->addWidget(note, 1);
    return page;
}

} // namespace

Task<> openPendingOptionPage(QWidget *context, QString title, PeltoPageRouteOptions options)
{
    // The title is captured by value, so the builder has its own copy whenever the route calls it.
    co_await pushPage(context, [title](QWidget *) { return pendingPage(title); }, options, PageStack::Root);
}
