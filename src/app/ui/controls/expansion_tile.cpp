/*
 * Builds a collapsible group from a header row and a body widget stacked in one column. A tap on
 * the header calls setExpanded, which shows or hides the body and then has applyTheme recolour the
 * title and swap the arrow. The same applyTheme runs on a theme change, so the look follows both
 * the theme and m_expanded.
 */
#include "ui/controls/expansion_tile.h"

#include "ui/controls/list_tile.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kArrowSize = 24;
}

ExpansionTile::ExpansionTile(Options options, const QList<QWidget *> &children, QWidget *parent)
    : QWidget(parent), m_arrow(new QLabel(IconFont::glyph(Icons::kExpandMore))), m_body(new QWidget)
{
    m_arrow->setFont(IconFont::font(kArrowSize));
    m_arrow->setFixedSize(kArrowSize, kArrowSize);
    m_arrow->setAlignment(Qt::AlignCenter);
    ListTile::Options header;
    header.leadingIcon = options.leadingIcon;
    header.title = options.title;
    header.titleSize = options.titleSize;
    header.titleWeight = QFont::Normal;
    header.trailing = m_arrow;
    header.onTap = [this] { setExpanded(!m_expanded); };
    m_header = new ListTile(header);

    auto *rows = new QVBoxLayout(m_body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (QWidget *child : children)
        rows->addWidget(child);
    // Matches m_expanded, which starts false. setExpanded returns early on an equal value, so a
    // body left visible here would not be hidden by setExpanded(false).
    m_body->setVisible(false);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addWidget(m_body);
    // Comes after the header is built, because it colours the header's title label as well as the
    // arrow.
    applyTheme();
    connect(&AppThemeHub::instance(), &AppThemeHub::changed, this, &ExpansionTile::applyTheme);
}

void ExpansionTile::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    m_body->setVisible(expanded);
    applyTheme();
}

void ExpansionTile::applyTheme()
{
    const AppTheme &theme = currentTheme();
    // An open group marks its title and arrow in the primary colour.
    setTextColor(m_header->titleLabel(), m_expanded ? theme.scheme.primary : theme.listText);
    setTextColor(m_arrow, m_expanded ? theme.scheme.primary : theme.icon);
    m_arrow->setText(IconFont::glyph(m_expanded ? Icons::kExpandLess : Icons::kExpandMore));
}
