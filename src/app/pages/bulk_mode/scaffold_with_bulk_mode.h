#pragma once

#include <QList>

class BulkModeProvider;
class QWidget;

// The bulk-mode bars: the frame with the selection count, and the action sets handed to bulk
// mode as its builder. A bar rebuilds itself whenever the provider's selection changes.
namespace ScaffoldWithBulkMode {

using ControlsBuilder = QList<QWidget *> (*)(QWidget *context, BulkModeProvider *provider, bool showExitButton);

// The row of the bar: "选中 N 项" and the controls, wrapping onto more lines when narrow.
QWidget *buildControlBar(BulkModeProvider *provider, QWidget *parent, bool showExitButton, ControlsBuilder controls);

QList<QWidget *> buildMenuForMarkNote(QWidget *context, BulkModeProvider *provider, bool showExitButton);

// The bar builder to hand to bulk mode for mark notes, with the exit button shown.
QWidget *markNoteBar(QWidget *parent);

} // namespace ScaffoldWithBulkMode
