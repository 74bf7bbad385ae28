/*
 * Stacks a tappable header over a body widget and folds the section by hiding the body. The body's
 * own hidden flag is the only record of the open state: a tap flips it, swaps the chevron and then
 * stores the result in the preference. Calling setExpanded from code changes the view but leaves
 * the preference alone.
 */
#include "main/list_menu_section.h"

#include "main/menu_tap_target.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel *glyphLabel(char16_t glyph, QWidget *parent)
{
    auto *label = new QLabel(IconFont::glyph(glyph), parent);
    label->setFont(IconFont::font(24));
    return label;
}

} // namespace

// The preference is kept by reference and must outlive the section; the body is reparented and
// from then on deleted with it.
ListMenuSection::ListMenuSection(char16_t icon, const QString &title, const PrefSetting<bool> &expanded, QWidget *body,
                                 QWidget *parent)
    : QWidget(parent), m_title(title), m_pref(expanded), m_header(new MenuTapTarget(this)), m_chevron(glyphLabel(Icons::kExpandLess, m_header)),
      m_body(body)
{
    const AppTheme &theme = currentTheme();
    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(16);
    QLabel *lead = glyphLabel(icon, m_header);
    auto *caption = new QLabel(title, m_header);
    caption->setObjectName(QStringLiteral("listMenuSectionTitle"));
    caption->setFont(theme.font(16, QFont::Bold));
    followTheme(this, [labels = QList<QLabel *>{lead, caption, m_chevron}](const AppTheme &now) {
        for (QLabel *label : labels)
            setTextColor(label, now.scheme.onSurface);
    });
    row->addWidget(lead);
    row->addWidget(caption, 1);
    row->addWidget(m_chevron);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    body->setParent(this);
    layout->addWidget(body);
    // m_header is declared as a plain widget but created as a MenuTapTarget above, which makes the
    // cast valid.
    connect(static_cast<MenuTapTarget *>(m_header), &MenuTapTarget::tapped, this, [this] {
        setExpanded(!isExpanded());
        m_pref.set(isExpanded());
    });
    const bool open = m_pref.get();
    m_body->setVisible(open);
    // The chevron was created with the expanded glyph, so a section that starts closed needs it
    // replaced.
    m_chevron->setText(IconFont::glyph(open ? Icons::kExpandLess : Icons::kExpandMore));
}

bool ListMenuSection::isExpanded() const
{
    // isHidden looks at the body's own flag. isVisible would also be false while a parent is off
    // screen, and an open section would then read as closed.
    return !m_body->isHidden();
}

void ListMenuSection::setExpanded(bool expanded)
{
    m_body->setVisible(expanded);
    m_chevron->setText(IconFont::glyph(expanded ? Icons::kExpandLess : Icons::kExpandMore));
}
