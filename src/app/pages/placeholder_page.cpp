/*
 * Builds a scrolling page with one centred, wrapped sentence naming the missing feature, and
 * pushes it as a detached task, so the caller gets control back without waiting for the page.
 */
#include "pages/placeholder_page.h"

#include "pages/settings/page_frame.h"
#include "util/detached_task.h"

#include <QLabel>
#include <QVBoxLayout>

namespace PlaceholderPage {

void open(QWidget *context, const QString &title)
{
    // The title is captured by copy, so the builder can still run after `open` has returned.
    const PageBuilder builder = [title](QWidget *) {
        auto *page = new QWidget;
        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(24, 32, 24, 24);
        auto *line = new QLabel(QStringLiteral("「%1」尚未推出，敬请期待。").arg(title), body);
        line->setObjectName(QStringLiteral("placeholderText"));
        line->setWordWrap(true);
        line->setAlignment(Qt::AlignCenter);
        column->addWidget(line);
        column->addStretch();
        layOutScrollingPage(page, title, body);
        return page;
    };
    detachTask(pushPage(context, builder, {.responsive = true}, PageStack::Root), QStringLiteral("placeholder page"));
}

} // namespace PlaceholderPage
