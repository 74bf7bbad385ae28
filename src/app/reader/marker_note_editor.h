#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QPlainTextEdit;

// The note box under the marker menu of an existing mark. The note is saved when the user
// leaves the mark (another mark, or the editor goes), trimmed and only when it changed, never
// while typing.
class MarkerNoteEditor : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxLength = 3000;

    struct Options
    {
        QString markUUID;
        QString note;
        std::function<void(const QString &uuid, const QString &note)> onSave = nullptr;
        std::function<void()> onFocus = nullptr;
    };

    explicit MarkerNoteEditor(Options options, QWidget *parent = nullptr);
    ~MarkerNoteEditor() override;

    // Another mark: the note of the one shown so far is saved under its own uuid first.
    void setMark(const QString &markUUID, const QString &note);
    const QString &markUUID() const { return m_options.markUUID; }
    QPlainTextEdit *field() const { return m_field; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void maySaveNote(const QString &uuid, const QString &previousNote);
    void limitLength();

    Options m_options;
    QPlainTextEdit *m_field;
};
