#pragma once

#include "util/task.h"

#include <QColor>
#include <QMargins>
#include <QString>

#include <functional>

class QWidget;

// How a three-way confirm dialog was closed; DragClose is every way without a button.
enum class ConfirmResult { Confirm, Cancel, Middle, DragClose };
QString confirmResultText(ConfirmResult result); // "ConfirmResult.Confirm"

using BodyBuilder = std::function<QWidget *()>;

inline constexpr QMargins kDefaultContentPadding{16, 18, 16, 18};
// Inside every dialog button: 14 above and below the label, nothing at the sides.
inline constexpr QMargins kDialogButtonPadding{0, 14, 0, 14};

struct ConfirmDialogOptions
{
    QString content;
    BodyBuilder child; // used instead of `content` when given
    QMargins contentPadding = kDefaultContentPadding;
    QString confirmBtnTxt = QStringLiteral("确定");
    QString cancelBtnTxt = QStringLiteral("取消");
    QColor confirmBtnColor; // invalid: the blue of every dialog button
    bool enableDrag = true;
    bool isDismissible = true;
};

// True only when the confirm button closed it.
Task<bool> showConfirmDialog(QWidget *context, QString title, ConfirmDialogOptions options = {});

struct TernaryConfirmOptions
{
    BodyBuilder child;
    QMargins contentPadding = kDefaultContentPadding;
    bool enableDrag = true;
    bool isDismissible = true;
    QString midBtnText; // a middle button, only when given
    QColor confirmBtnColor; // invalid: the blue of every dialog button
};

Task<ConfirmResult> showTernaryConfirmDialog(QWidget *context, QString cancelText, QString confirmText, QString content,
                                             QString title, TernaryConfirmOptions options = {});

// One button; completes with false however it was closed.
Task<bool> showNoteDialog(QWidget *context, QString content, QString title, QString closeBtnTxt = QStringLiteral("朕知道了"));
