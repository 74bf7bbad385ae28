/*
 * Fills a column without margins or gaps with one set of menu rows and shows it through
 * BottomSheetDialog, passing on the value that the sheet is closed with.
 */
#include "ui/overlays/bottom_menu.h"

#include "ui/overlays/bottom_sheet_dialog.h"

#include <QVBoxLayout>

Task<QVariant> showBottomMenu(QWidget *context, QList<BottomMenuEntry> entries)
{
    BottomSheetOptions options;
    options.title = QStringLiteral("朗读倍速");
    auto builder = [entries](QWidget *) {
        auto *list = new QWidget;
        auto *column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        addMenuRows(column, entries);
        return list;
    };
    co_return co_await BottomSheetDialog::show(context, builder, options);
}
