#pragma once

#include "model/article.h"
#include "store/lists/unmodifiable_article.h"
#include "store/lists/unmodifiable_article.h"
#include "util/task.h"

#include <QWidget>

#include <optional>

class QPlainTextEdit;
class SwitchButton;
class TextButton;

// The body of "自定义标题": a switch for the custom title, the editor, "取消" and "确定". The
// switch turns itself on when the text differs from the extracted title; turning it off keeps
// the typed text, which comes back when it is turned on again.
class CustomTitleEditor : public QWidget
{
    Q_OBJECT
public:
    CustomTitleEditor(qint64 articleId, const Article &article, QWidget *parent = nullptr);

    bool usesCustomTitle() const;
    QString text() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onSwitchToggled(bool on);
    void onTextChanged();
    void confirm();
    Task<> save(std::optional<QString> customTitle);

    qint64 m_articleId;
    QString m_title;
    QString m_remembered;
    SwitchButton *m_switch;
    QPlainTextEdit *m_editor;
    TextButton *m_cancel;
    TextButton *m_confirm;
    bool m_focusArranged = false;
};

// Edits the custom title of one article; completes when the dialog has closed. The change is
// written by the dialog.
Task<> showCustomTitleDialog(QWidget *context, qint64 articleId, UnmodifiableArticle article);
