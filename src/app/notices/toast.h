#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// Passing messages. Anything may ask for one, core code included: the request is queued here
// and shown by the window's toast layer once the main layout is up, each for its full time.

enum class ToastKind { Info, Succeed, Error };

// The optional text button of a success toast (placed before "关闭提示").
struct ToastAction
{
    QString label;
    std::function<void()> onPressed;
};

struct ToastRequest
{
    ToastKind kind = ToastKind::Info;
    QString message;
    QString secondLine;
    std::optional<ToastAction> action;
    int durationMs = 2000;
};

constexpr int kDefaultToastDurationMs = 2000;

void showToastInfo(const QString &text, std::optional<int> durationInMilliseconds = std::nullopt);
void showToastSucceed(const QString &text, std::optional<ToastAction> action = std::nullopt,
                      std::optional<int> durationInMilliseconds = std::nullopt);
void showToastError(const QString &text, const QString &sender = {}, std::optional<int> durationInMilliseconds = std::nullopt);
// The shared routine behind the three.
void showTextToast(ToastRequest request);

// "文件已导出" with a button that opens the article export folder. The export folder manager
// supplies the folder; until it has, the toast comes without the button.
void showExportSuccessMessage();
void setExportDirectoryGetter(std::function<QString()> getter);

class ToastCenter : public QObject
{
    Q_OBJECT
public:
    using Presenter = std::function<void(const ToastRequest &)>;

    static ToastCenter &instance();

    // The window's toast layer; requests held so far are shown in order once the UI is ready.
    void setPresenter(Presenter presenter);
    void request(ToastRequest request);
    int heldCount() const { return int(m_held.size()); }

private:
    ToastCenter();
    void flush();

    Presenter m_presenter;
    QList<ToastRequest> m_held;
};
