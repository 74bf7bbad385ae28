/*
 * Puts the consent question to the user and returns the answer. askPrivacyConsent fills in the
 * dialog options, with consentBody as the content, and awaits showConfirmDialog for the result.
 * The links in the body carry short keys instead of web addresses; the label's click handler turns
 * a key into a policy page and opens it.
 */
#include "shell/privacy_dialog.h"

#include "ui/theme/app_theme.h"
#include "ui/overlays/dialogs.h"
#include "html/html_utils.h"
#include "prefs/service_hosts.h"

#include <QLabel>

namespace {
const QString kUserPolicy = QStringLiteral("user_policy");
const QString kPrivacyPolicy = QStringLiteral("privacy_policy");

// Both arguments go into the markup unescaped, so they must already be valid HTML.
QString link(const QString &target, const QString &text)
{
    return QStringLiteral("<a href=\"%1\" style=\"color:#2196f3;text-decoration:none\">%2</a>").arg(target, text);
}

QWidget *consentBody()
{
    const QString html = QStringLiteral("在您使用岚栖之前，请您务必认真阅读并充分理解") + link(kUserPolicy, QStringLiteral("用户协议"))
        + QStringLiteral("和") + link(kPrivacyPolicy, QStringLiteral("隐私政策"))
        + QStringLiteral("条款内容，如您同意并接受服务协议和隐私政策条款内容，请点击“同意”开始使用。");
    auto *label = new QLabel(html);
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    TextStyle style = currentTheme().text.bodyMedium;
    style.size = 16;
    label->setFont(currentTheme().font(style));
    setTextColor(label, style.color);
    QObject::connect(label, &QLabel::linkActivated, label, [](const QString &which) {
        // Whatever is not the user-agreement key opens the privacy policy, so a third link would
        // need its own case here.
        const ServiceHosts::PolicyPage page = which == kUserPolicy ? ServiceHosts::PolicyPage::User : ServiceHosts::PolicyPage::Privacy;
        launchURL(ServiceHosts::policyPage(page).toString());
    });
    return label;
}
} // namespace

Task<bool> askPrivacyConsent(QWidget *context)
{
    ConfirmDialogOptions options;
    options.child = consentBody;
    options.confirmBtnTxt = QStringLiteral("同意");
    options.cancelBtnTxt = QStringLiteral("暂不使用");
    options.enableDrag = false;
    options.isDismissible = false;
    const QString title = QStringLiteral("服务协议与隐私政策");
    co_return co_await showConfirmDialog(context, title, options);
}
