/*
 * Builds a page with an app bar over a centred notice, and opens it on the outermost page stack.
 */
#include "ui/navigation/placeholder_page.h"

#include "ui/navigation/page_frame.h"
#include "ui/navigation/pelto_app_bar.h"
#include "ui/theme/app_theme.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(const QString &title, QWidget *parent) : QWidget(parent)
{
    const AppTheme &theme = currentTheme();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new PeltoAppBar({title, nullptr, nullptr, true}));
    auto *note = new QLabel(kNotice);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    note->setFont(theme.font(theme.text.bodyLarge));
    // The stretch gives the note all the height below the bar, which centres its text there.
    column->addWidget(note, 1);
}

Task<> PlaceholderPage::open(QWidget *context, QString title, PeltoPageRouteOptions options)
{
    // The title is captured by value, so the builder holds its own copy whenever the route calls
    // it.
    const auto build = [title](QWidget *) { return new PlaceholderPage(title); };
    co_await pushPage(context, build, options, PageStack::Root);
}
