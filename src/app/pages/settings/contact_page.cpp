/*
 * Lays out the contact page: an introduction, the mail address, four buttons and a closing note in
 * one scrolling column. Three buttons copy a value from ContactInfo to the clipboard and confirm
 * it with a toast, and the fourth hands over to ContactInfo::launchEmail. The page keeps no state
 * of its own; the button actions carry what they need.
 */
#include "pages/settings/contact_page.h"

#include "ui/theme/app_theme.h"
#include "ui/navigation/pelto_page_route.h"
#include "ui/controls/primary_button.h"
#include "ui/navigation/page_frame.h"
#include "prefs/contact_info.h"
#include "notices/toast.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr QMargins kPageMargins{15, 20, 15, 20};
constexpr qreal kTextSize = 15;
constexpr qreal kMailboxSize = 17;
constexpr qreal kLetterSpacing = 1;
constexpr int kMailboxGap = 20;
constexpr int kButtonGap = 8;
constexpr int kNoteGap = 10;

const QString kIntroText = QStringLiteral(
    "意见建议、问题咨询、功能请求等，请通过微信公众号（搜索 “岚栖APP” ）或邮件发送。公众号消息有时间限制，重要事务（如支付问题）请务必发送邮件，我将尽快回复。");
const QString kGroupNote = QStringLiteral(
    "QQ 机器人较多，进入交流群时请备注「岚栖」避免被误判为机器人，如果您要进行反馈优先使用其它渠道（开发者会抽时间一一查看并作记录统计），QQ 群发言可能会被错过。");

// Text the user can mark with mouse or keyboard, so the address can also be copied by hand. The
// spacing is absolute: 1 px is added between letters at both text sizes used here. Later theme
// changes update the colour, not the font.
QLabel *selectableText(const QString &text, qreal size, int weight)
{
    const AppTheme &theme = currentTheme();
    auto *label = new QLabel(text);
    QFont font = theme.font(size, weight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, kLetterSpacing);
    label->setFont(font);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    followTheme(label, [label](const AppTheme &now) { setTextColor(label, now.text.bodyMedium.color); });
    return label;
}

// The value goes on the clipboard as it is, with nothing around it.
std::function<void()> copyAction(std::function<QString()> value, QString toast)
{
    // The value is passed as a function and asked for at the click, not when the page is built.
    // Both captures are moved into the action, which therefore outlives the constructor's local
    // strings.
    return [value = std::move(value), toast = std::move(toast)] {
        QGuiApplication::clipboard()->setText(value());
        showToastInfo(toast);
    };
}

PrimaryButton *fullWidthButton(const QString &text, std::function<void()> action)
{
    PrimaryButton::Options options;
    options.onPressed = std::move(action);
    options.fullWidth = true;
    return new PrimaryButton(text, options);
}

} // namespace

Task<> ContactPage::open(QWidget *context)
{
    PeltoPageRouteOptions options;
    options.responsive = true;
    const auto build = [](QWidget *) { return new ContactPage; };
    // Opened on the nearest page stack, and the task finishes once pushPage() does.
    co_await pushPage(context, build, options, PageStack::Nearest);
}

ContactPage::ContactPage(QWidget *parent) : QWidget(parent)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(kPageMargins);
    column->setSpacing(0);
    column->addWidget(selectableText(kIntroText, kTextSize, QFont::Normal));
    column->addSpacing(kMailboxGap);
    column->addWidget(selectableText(ContactInfo::mailbox(), kMailboxSize, QFont::Bold));
    column->addSpacing(kMailboxGap);
    const QString copied = QStringLiteral("已复制到剪贴板");
    const QList<QWidget *> buttons{
        fullWidthButton(QStringLiteral("复制邮件地址"), copyAction(&ContactInfo::mailbox, copied)),
        fullWidthButton(QStringLiteral("立即撰写邮件"), &ContactInfo::launchEmail),
        fullWidthButton(QStringLiteral("复制公众号 ID"), copyAction(&ContactInfo::weChatID, copied)),
        fullWidthButton(QStringLiteral("QQ 使用交流群"), copyAction(&ContactInfo::qqGroup, QStringLiteral("已复制 QQ 群号"))),
    };
    for (QWidget *button : buttons) {
        column->addWidget(button);
        // The gap goes between buttons only: four buttons get three gaps of 8 px, and the note
        // then follows after its own 10 px.
        if (button != buttons.last())
            column->addSpacing(kButtonGap);
    }
    column->addSpacing(kNoteGap);
    column->addWidget(selectableText(kGroupNote, kTextSize, QFont::Normal));
    column->addStretch();

    layOutScrollingPage(this, QStringLiteral("联系开发者"), body);
}
