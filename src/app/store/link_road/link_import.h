#pragma once

#include "model/article.h"
#include "util/task.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Bringing in many links at once, one a line, as saved articles that hold only their link
// and a placeholder title until they are opened and extracted.
namespace LinkImport {

inline const QString kPlaceholderTitle = QStringLiteral("[链接导入，待离线]");

// A trimmed line is imported when it starts with "http://" or "https://" in lower case,
// followed at once by an ASCII letter or digit.
bool isImportableLine(const QString &trimmedLine);
// Lines split at "\r\n", "\r" or "\n"; a lone half of a surrogate pair becomes U+FFFD.
QStringList splitLines(const QString &text);

// The two article operations an import needs; tests hand in their own.
struct Steps
{
    std::function<Article(const QString &link)> fromLink; // the saved article, or a new one without id
    std::function<Task<Article>(Article article)> createReadArticle;

    static Steps live();
};

struct Outcome
{
    enum class Kind {
        EmptyText, // nothing but blanks
        NoLinks,   // no line held a link
        Imported,
        Failed,    // stopped at a line that could not be looked up or saved
    };
    Kind kind = Kind::EmptyText;
    int created = 0;
    int existing = 0;
    QString error;
    // What the user is told of the failure; empty when there are no words for it.
    QString reason;

    // The toast text of the outcome ("新导入 1 条，已存在 2 条" and the others).
    QString message() const;
    void showToast() const;
};

// One import at a time, in the whole program: a run asked for while another goes on (of this
// importer or another) is refused, so a link can never be saved twice by two runs racing.
class Importer : public QObject
{
    Q_OBJECT
public:
    explicit Importer(Steps steps = Steps::live(), QObject *parent = nullptr);

    // The longest stretch of work between two pauses in which the window paints and takes input.
    static constexpr int kWorkBetweenPausesMs = 50;

    bool isRunning() const { return m_running; }
    static bool isAnyRunning();
    // Works through the lines strictly one after the other; none when another run is going.
    Task<std::optional<Outcome>> run(QString text);

Q_SIGNALS:
    // At every pause and at the end: lines dealt with so far, of all lines.
    void progressed(int done, int total);

private:
    Task<Outcome> importLines(QString text);

    Steps m_steps;
    bool m_running = false;
};

} // namespace LinkImport
