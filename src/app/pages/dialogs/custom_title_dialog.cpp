/*
 * Shows the sheet for one article's title and writes the result when it is confirmed. The switch
 * and the editor act on each other: toggling swaps the editor's text, and typing a different title
 * turns the switch on. m_title stays the extracted title throughout, while m_remembered holds the
 * user's own text for as long as the switch is off. confirm() checks the text and starts save(),
 * which closes the sheet on success and opens the button again on failure.
 */
#include "pages/dialogs/custom_title_dialog.h"
#include "ui/theme/app_theme.h"
#include "ui/overlays/bottom_sheet_dialog.h"
#include "ui/navigation/route.h"
#include "ui/controls/switch_button.h"
#include "ui/controls/text_button.h"
#include "store/ops/article_operator.h"
#include "pages/dialogs/custom_title_dialog.h"
#include "ui/theme/app_theme.h"
#include "ui/overlays/bottom_sheet_dialog.h"
#include "ui/navigation/route.h"
#include "ui/controls/switch_button.h"
#include "ui/controls/text_button.h"
#include "store/ops/article_operator.h"
#include "util/detached_task.h"
#include "util/logger.h"
#include "util/user_error_text.h"
#include "notices/toast.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>

namespace {

constexpr int kEditorPixelSize = 16;
constexpr int kEditorLines = 3;
constexpr int kEditorPadding = 8;
constexpr int kEditorRadius = 4;
constexpr int kSwitchGap = 4;
constexpr int kButtonGap = 24;
constexpr int kCancelOutlineAlpha = 20;
constexpr QMargins kBodyPadding{16, 8, 16, 16};

} // namespace

// When the custom title is not in use, the remembered text starts as the extracted title, so
// turning the switch on brings up that title and not a stored custom one.
CustomTitleEditor::CustomTitleEditor(qint64 articleId, const Article &article, QWidget *parent)
    : QWidget(parent), m_articleId(articleId), m_title(article.title),
      m_remembered(article.useCustomTitle ? article.customTitle : article.title)
{
    const AppTheme &theme = currentTheme();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kBodyPadding);
    column->setSpacing(0);

    auto *switchLine = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("使用自定义标题"), this);
    label->setFont(theme.font(theme.text.bodyLarge));
    followTheme(label, [label](const AppTheme &now) { setTextColor(label, now.listText); });
    m_switch = new SwitchButton(this);
    m_switch->setChecked(article.useCustomTitle);
    switchLine->addWidget(label, 1);
    switchLine->addWidget(m_switch);
    column->addLayout(switchLine);
    column->addSpacing(kSwitchGap);

    m_editor = new QPlainTextEdit(this);
    m_editor->setObjectName(QStringLiteral("customTitleEditor"));
    m_editor->setFont(theme.font(kEditorPixelSize));
    m_editor->setPlainText(m_remembered);
    const QFontMetrics fm(m_editor->font());
    // Three lines, the margin above and below, and 1 pixel of border at the top and bottom: with a
    // line spacing of 20 that is 60 + 16 + 2 = 78.
    m_editor->setFixedHeight(fm.lineSpacing() * kEditorLines + 2 * kEditorPadding + 2);
    // The inner space comes from the document's margin, as the style sheet sets the padding to 0.
    m_editor->document()->setDocumentMargin(kEditorPadding);
    // A title has no tabs: Tab moves on to the buttons.
    m_editor->setTabChangesFocus(true);
    followTheme(m_editor, [editor = m_editor](const AppTheme &now) {
        editor->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid %1; border-radius: %2px; padding: 0; }"
                                             " QPlainTextEdit:focus { border: 2px solid %3; }")
                                  .arg(cssColor(now.scheme.outline))
                                  .arg(kEditorRadius)
                                  .arg(cssColor(now.scheme.primary)));
    });
    column->addWidget(m_editor);
    column->addSpacing(kButtonGap / 2);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(kButtonGap);
    m_cancel = new TextButton(QStringLiteral("取消"), this, TextButton::Kind::Outlined);
    followTheme(m_cancel, [cancel = m_cancel](const AppTheme &now) { cancel->setOutlineColor(withAlpha(now.scheme.primary, kCancelOutlineAlpha)); });
    m_confirm = new TextButton(QStringLiteral("确定"), this, TextButton::Kind::Outlined);
    for (TextButton *button : {m_cancel, m_confirm}) {
        // Ignoring the width hints and stretching both alike makes the two buttons equally wide,
        // whatever their texts.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        buttons->addWidget(button, 1);
    }
    column->addLayout(buttons);

    // onTextChanged() also sets the switch, from code. If that led to onSwitchToggled(), the text
    // being typed would be replaced by the remembered one, hence the connection to userToggled.
    connect(m_switch, &SwitchButton::userToggled, this, &CustomTitleEditor::onSwitchToggled);
    connect(m_editor, &QPlainTextEdit::textChanged, this, &CustomTitleEditor::onTextChanged);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { popRoute(this); });
    connect(m_confirm, &QAbstractButton::clicked, this, [this] { confirm(); });
}

void CustomTitleEditor::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first showing arranges the focus. A later one would connect to the route again and
    // take the focus from where the user left it.
    if (m_focusArranged)
        return;
    m_focusArranged = true;
    // The page stack focuses the route as it opens; the editor takes over once it is in place.
    auto focusEditor = [editor = QPointer<QPlainTextEdit>(m_editor)] {
        if (editor)
            editor->setFocus(Qt::OtherFocusReason);
    };
    if (Route *route = Route::of(this))
        connect(route, &Route::entered, m_editor, focusEditor);
    // Also done at once, which is the only focusing when the editor sits in no route.
    focusEditor();
}

bool CustomTitleEditor::usesCustomTitle() const
{
    return m_switch->isChecked();
}

QString CustomTitleEditor::text() const
{
    return m_editor->toPlainText();
}

// With the extracted title "A" and "B" typed, turning off stores "B" and shows "A"; turning on
// again shows "B".
void CustomTitleEditor::onSwitchToggled(bool on)
{
    if (on) {
        m_editor->setPlainText(m_remembered);
    } else {
        // Must be read before the editor is overwritten. Setting m_title then runs
        // onTextChanged(), which finds the texts equal and leaves the switch off.
        m_remembered = m_editor->toPlainText();
        m_editor->setPlainText(m_title);
    }
}

// Blanks at either end do not count as a difference. Emptying the editor does if the article has a
// title, and confirm() then refuses the empty text.
void CustomTitleEditor::onTextChanged()
{
    // Typing a title of one's own turns the switch on; only the user turns it off.
    if (m_editor->toPlainText().trimmed() != m_title.trimmed())
        m_switch->setChecked(true);
}

void CustomTitleEditor::confirm()
{
    const QString trimmed = text().trimmed();
    // An empty text matters only with the switch on. With it off, save() gets no title at all and
    // the editor's text is not used.
    if (usesCustomTitle() && trimmed.isEmpty()) {
        showToastError(QStringLiteral("为了方便查看，标题不能为空"));
        return;
    }
    m_confirm->setEnabled(false); // one write per dialog
    detachTask(save(usesCustomTitle() ? std::optional<QString>(trimmed) : std::nullopt), QStringLiteral("custom title"));
}

Task<> CustomTitleEditor::save(std::optional<QString> customTitle)
{
    // The sheet can be closed while the write runs. The call works on local copies, and the editor
    // is touched afterwards only if self still points to it.
    QPointer<CustomTitleEditor> self(this);
    const qint64 id = m_articleId;
    const QString title = m_title;
    try {
        co_await ArticleOperator::instance().editing.updateCustomTitle(customTitle, id, title);
    } catch (const std::exception &error) {
        Logger::d(QStringLiteral("updateCustomTitle failed: ") + QString::fromUtf8(error.what()));
        showToastError(QStringLiteral("保存标题失败：") + failureText(error));
        // The sheet stays open with the text in place, so the user can try again.
        if (self)
            self->m_confirm->setEnabled(true);
        co_return;
    }
    if (self)
        popRoute(self);
}

namespace {

// Made outside the coroutine: GCC 12 destroyed a capturing lambda written inside the co_await
// expression twice.
SheetContentBuilder customTitleBody(qint64 articleId, const Article &article)
{
    // The article is captured by value, so the builder does not depend on the reference it was
    // given.
    return [articleId, article](QWidget *) { return new CustomTitleEditor(articleId, article); };
}

} // namespace

Task<> showCustomTitleDialog(QWidget *context, qint64 articleId, UnmodifiableArticle article)
{
    BottomSheetOptions options;
    options.title = QStringLiteral("自定义标题");
    // Cancelling and saving both end this wait alike; the caller is not told which it was.
    co_await BottomSheetDialog::show(context, customTitleBody(articleId, article.article()), options);
}
