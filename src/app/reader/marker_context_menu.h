#pragma once

#include "ui/theme/app_theme.h"
#include "util/task.h"

#include <QWidget>

#include <functional>

// The dark look of the marker menu and the note editor over the article, derived from the
// application theme.
struct MarkerMenuTheme {
    QColor surface;
    QColor primary;
    QColor hint;
    QColor cursor;
    QColor selection;

    static MarkerMenuTheme of(const AppTheme &theme);
};

// The floating row over a selection or a highlight: one button per marker colour, and for an
// existing mark a delete and a copy button. A stale highlight (its row is gone) shows only
// delete and copy.
class MarkerContextMenu : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        // The menu belongs to an existing mark: delete and copy are shown.
        bool showMarkActions = false;
        // The mark's row no longer exists: no colours.
        bool hideColors = false;
        std::function<void(const QString &styleName)> onColor = nullptr;
        std::function<void()> onDelete = nullptr;
        // The text the copy button puts on the clipboard.
        std::function<Task<QString>()> copyText = nullptr;
    };

    explicit MarkerContextMenu(Options options, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Task<> copy();

    Options m_options;
};
