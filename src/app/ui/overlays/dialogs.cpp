/*
 * Builds the confirm and note dialogs, which share one layout of a body over a row of buttons. The
 * public functions assemble button descriptions and sheet options, confirmContent turns them into
 * a builder, and BottomSheetDialog::show takes that builder and is awaited. A clicked button pops
 * the route with its result as an int, and confirmResultFrom turns the awaited value back into a
 * ConfirmResult. showConfirmDialog is a narrower form of the three-way dialog, while
 * showNoteDialog ignores the value.
 */
#include "ui/overlays/dialogs.h"

#include "ui/theme/app_theme.h"
#include "ui/overlays/bottom_sheet_dialog.h"
#include "ui/navigation/route.h"
#include "ui/controls/text_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QColor kButtonBlue = QColor::fromRgba(0xFF2196F3);
constexpr int kButtonPixelSize = 17;
constexpr int kContentPixelSize = 15;
constexpr QMargins kNotePadding{24, 24, 24, 20};

struct DialogButton
{
    QString label;
    ConfirmResult result;
    int weight;
    QColor color = kButtonBlue;
};

QWidget *contentText(const QString &text)
{
    const AppTheme &theme = currentTheme();
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setFont(theme.font(kContentPixelSize));
    followTheme(label, [label](const AppTheme &now) { setTextColor(label, now.text.bodyMedium.color); });
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return label;
}

TextButton *dialogButton(const DialogButton &choice, QWidget *parent)
{
    auto *button = new TextButton(choice.label, parent);
    button->setLabelColor(choice.color);
    button->setLabelSize(kButtonPixelSize);
    button->setLabelWeight(choice.weight);
    button->setPadding(kDialogButtonPadding);
    // The buttons share the row's width equally, whatever their labels.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The result is copied because choice is a reference that need not outlive this call.
    const ConfirmResult result = choice.result;
    QObject::connect(button, &QAbstractButton::clicked, button, [button, result] { popRoute(button, int(result)); });
    return button;
}

// The body (padded) over one row of buttons; a button closes the dialog with its result.
SheetContentBuilder confirmContent(BodyBuilder child, QString content, QMargins padding, QList<DialogButton> buttons)
{
    // Captures by value, so the builder holds its own texts, buttons and body function and does
    // not depend on this call's parameters. The widgets are made when it runs, not before.
    return [=](QWidget *) {
        auto *root = new QWidget;
        auto *column = new QVBoxLayout(root);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // Null, not empty, is what fails here: a default-constructed QString without a child trips
        // the assert when asserts are enabled.
        Q_ASSERT_X(child || !content.isNull(), "confirm dialog", "needs a content text or a body view");
        QWidget *body = child ? child() : contentText(content);
        auto *bodyBox = new QWidget(root);
        auto *bodyLayout = new QVBoxLayout(bodyBox);
        bodyLayout->setContentsMargins(padding);
        bodyLayout->addWidget(body);
        column->addWidget(bodyBox);
        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        // Equal stretch with the Ignored width policy divides the row evenly: three buttons in a
        // row 390 wide get 130 each. The list order is the order in the row.
        for (const DialogButton &choice : buttons)
            row->addWidget(dialogButton(choice, root), 1);
        column->addLayout(row);
        return root;
    };
}

// Validity decides, not the number: Confirm is stored as 0, so a valid 0 means confirmed. An
// invalid value, which no button here produces, means the dialog closed some other way.
ConfirmResult confirmResultFrom(const QVariant &value)
{
    return value.isValid() ? ConfirmResult(value.toInt()) : ConfirmResult::DragClose;
}

} // namespace

QString confirmResultText(ConfirmResult result)
{
    switch (result) {
    case ConfirmResult::Confirm:
        return QStringLiteral("ConfirmResult.Confirm");
    case ConfirmResult::Cancel:
        return QStringLiteral("ConfirmResult.Cancel");
    case ConfirmResult::Middle:
        return QStringLiteral("ConfirmResult.Middle");
    case ConfirmResult::DragClose:
        return QStringLiteral("ConfirmResult.DragClose");
    }
    return {};
}

// Strings and options are taken by value because the coroutine frame keeps them across the
// co_await, where references could dangle.
Task<ConfirmResult> showTernaryConfirmDialog(QWidget *context, QString cancelText, QString confirmText, QString content,
                                             QString title, TernaryConfirmOptions options)
{
    const int labelWeight = currentTheme().textButton.labelWeight;
    QList<DialogButton> buttons{{cancelText, ConfirmResult::Cancel, QFont::Normal}};
    if (!options.midBtnText.isEmpty())
        buttons.append({options.midBtnText, ConfirmResult::Middle, labelWeight});
    buttons.append({confirmText, ConfirmResult::Confirm, labelWeight,
                    options.confirmBtnColor.isValid() ? options.confirmBtnColor : kButtonBlue});
    BottomSheetOptions sheet;
    sheet.title = title;
    sheet.enableDrag = options.enableDrag;
    sheet.isDismissible = options.isDismissible;
    const QVariant closedWith = co_await BottomSheetDialog::show(
        context, confirmContent(options.child, content, options.contentPadding, buttons), sheet);
    co_return confirmResultFrom(closedWith);
}

Task<bool> showConfirmDialog(QWidget *context, QString title, ConfirmDialogOptions options)
{
    TernaryConfirmOptions ternary;
    ternary.child = options.child;
    ternary.contentPadding = options.contentPadding;
    ternary.enableDrag = options.enableDrag;
    ternary.isDismissible = options.isDismissible;
    ternary.confirmBtnColor = options.confirmBtnColor;
    const ConfirmResult result = co_await showTernaryConfirmDialog(context, options.cancelBtnTxt, options.confirmBtnTxt,
                                                                   options.content, title, ternary);
    // Cancel and DragClose both become false, and Middle cannot occur because midBtnText is left
    // empty.
    co_return result == ConfirmResult::Confirm;
}

Task<bool> showNoteDialog(QWidget *context, QString content, QString title, QString closeBtnTxt)
{
    const QList<DialogButton> buttons{{closeBtnTxt, ConfirmResult::Confirm, currentTheme().textButton.labelWeight}};
    BottomSheetOptions sheet;
    sheet.title = title;
    // An empty function tests false in confirmContent, so the note's text becomes the body.
    const BodyBuilder noBody;
    co_await BottomSheetDialog::show(context, confirmContent(noBody, content, kNotePadding, buttons), sheet);
    co_return false;
}
