/*
 * Shows a named usage hint if the store still allows it, and records the user's refusal of further
 * ones. The name is the key for both the check and the record.
 */
#include "ui/overlays/message_tip_dialog.h"

#include "store/providers/message_tip_store.h"
#include "util/logger.h"

#include <exception>

Task<bool> showMessageTipDialog(QWidget *context, QString name, QString title, MessageTipOptions options)
{
    if (!MessageTipStore::instance()->canShowMessage(name))
        co_return false;
    ConfirmDialogOptions confirm;
    confirm.content = options.content;
    confirm.child = options.child;
    confirm.contentPadding = options.contentPadding;
    confirm.cancelBtnTxt = QStringLiteral("下次提示我");
    confirm.confirmBtnTxt = QStringLiteral("不再提示");
    // Dragging and barrier dismissal are both off here. Any outcome other than the confirm button
    // leaves the stored state unchanged, so the hint can come again.
    confirm.enableDrag = false;
    confirm.isDismissible = false;
    const QString dialogTitle = QStringLiteral("【使用帮助】") + title;
    const bool neverAgain = co_await showConfirmDialog(context, dialogTitle, confirm);
    if (neverAgain) {
        try {
            MessageTipStore::instance()->neverShow(name);
        } catch (const std::exception &error) {
            // The hint simply comes again next time; nothing the user must act on.
            Logger::d(QStringLiteral("neverShow(") + name + QStringLiteral(") failed: ") + QString::fromUtf8(error.what()));
        }
    }
    co_return true;
}
