#pragma once

#include <QWidget>

class ExtractingIndicator;
class QAbstractButton;

namespace CategoryList {

// The header bar of the left column: the way into the drawer, the search panel, the links
// being extracted, the sync button's place and the button that adds the link on the clipboard.
class ToolBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 56;

    explicit ToolBar(QWidget *parent = nullptr);

    QAbstractButton *avatarButton() const { return m_avatar; }
    QAbstractButton *searchButton() const { return m_search; }
    ExtractingIndicator *extractingIndicator() const { return m_extracting; }
    // Empty until accounts can sync.
    QWidget *syncSlot() const { return m_syncSlot; }
    QAbstractButton *addLinkButton() const { return m_addLink; }

private:
    void addLinkFromClipboard();

    QAbstractButton *m_avatar;
    QAbstractButton *m_search;
    ExtractingIndicator *m_extracting;
    QWidget *m_syncSlot;
    QAbstractButton *m_addLink;
};

} // namespace CategoryList
