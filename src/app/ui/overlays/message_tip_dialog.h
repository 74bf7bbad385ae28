#pragma once

#include "ui/overlays/dialogs.h"

struct MessageTipOptions
{
    QString content;
    BodyBuilder child;
    QMargins contentPadding = kDefaultContentPadding;
};

// A usage hint shown until the user picks "不再提示": false when the hint is not to be shown,
// else true once it has closed.
Task<bool> showMessageTipDialog(QWidget *context, QString name, QString title, MessageTipOptions options = {});
