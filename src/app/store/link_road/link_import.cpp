/*
 * Imports pasted links line by line while keeping the window responsive and allowing one run at a
 * time in the whole program. run() takes the program-wide flag and awaits importLines(), which
 * looks up each usable line and creates the unknown ones through Steps. Between stretches of work
 * it emits progressed() and yields to the event loop. The run can outlive its importer, so signals
 * and members are reached only through a tested pointer. The Outcome carries counts, error and
 * message back.
 */
#include "store/link_road/link_import.h"

#include "sql/db_error.h"
#include "store/ops/article_operator.h"
#include "store/lists/article_store.h"
#include "util/clock.h"
#include "util/logger.h"
#include "util/save_to_file.h"
#include "util/user_error_text.h"
#include "util/text_utils.h"
#include "notices/toast.h"
#include "util/unicode_space.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QRegularExpression>

#include <QCoroTimer>

#include <chrono>
#include <exception>

bool LinkImport::isImportableLine(const QString &trimmedLine)
{
    static const QRegularExpression pattern(QStringLiteral("^https?://[0-9a-zA-Z]"));
    // A lone surrogate makes the text invalid UTF-16, and the match would then fail even for a
    // line that starts like a proper link.
    return pattern.match(replaceLoneSurrogates(trimmedLine)).hasMatch();
}

QStringList LinkImport::splitLines(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return replaceLoneSurrogates(text).split(breaks);
}

LinkImport::Steps LinkImport::Steps::live()
{
    return Steps{
        [](const QString &link) { return ArticleStore::fromLink(link); },
        [](Article article) { return ArticleOperator::instance().createArticle(std::move(article), ArticleKind::Read); },
    };
}

QString LinkImport::Outcome::message() const
{
    const QString counts = QStringLiteral("新导入 %1 条，已存在 %2 条").arg(created).arg(existing);
    switch (kind) {
    case Kind::EmptyText: return QStringLiteral("请输入页面链接。一行一条链接");
    case Kind::NoLinks: return QStringLiteral("没有有效的链接");
    case Kind::Imported: return counts;
    case Kind::Failed:
        // The reason appears only if one was set; without it the text goes straight from "已停止" to
        // the full stop and the counts.
        return QStringLiteral("导入出错，已停止") + (reason.isEmpty() ? QString() : u'：' + reason) + u'。' + counts;
    }
    return {};
}

void LinkImport::Outcome::showToast() const
{
    switch (kind) {
    case Kind::EmptyText:
    case Kind::NoLinks: showToastInfo(message()); break;
    case Kind::Imported: showToastSucceed(message()); break;
    case Kind::Failed: showToastError(message()); break;
    }
}

LinkImport::Importer::Importer(Steps steps, QObject *parent) : QObject(parent), m_steps(std::move(steps)) {}

namespace {
// Program-wide: the import page opened again while its earlier run goes on makes an importer
// of its own.
bool g_anyRunGoesOn = false;

// A plain flag and not a counter: two of these alive together would clear it too early, so run()
// creates one only after finding the flag unset.
class ProgramWideRun
{
public:
    ProgramWideRun() { g_anyRunGoesOn = true; }
    ~ProgramWideRun() { g_anyRunGoesOn = false; }
    ProgramWideRun(const ProgramWideRun &) = delete;
    ProgramWideRun &operator=(const ProgramWideRun &) = delete;
};
} // namespace

bool LinkImport::Importer::isAnyRunning()
{
    return g_anyRunGoesOn;
}

Task<std::optional<LinkImport::Outcome>> LinkImport::Importer::run(QString text)
{
    if (m_running || g_anyRunGoesOn)
        co_return std::nullopt;
    QPointer<Importer> self(this);
    // Lives in the coroutine's frame, so the flag is cleared when the run ends, also by an
    // exception or after the importer is gone.
    const ProgramWideRun programWide;
    m_running = true;
    const Outcome outcome = co_await importLines(std::move(text));
    if (self)
        m_running = false;
    co_return outcome;
}

Task<LinkImport::Outcome> LinkImport::Importer::importLines(QString text)
{
    Outcome outcome;
    text = text.trimmed();
    if (text.isEmpty())
        co_return outcome;
    // Copied, so a run goes on with the same operations even when its importer is gone.
    const Steps steps = m_steps;
    const QPointer<Importer> self(this);
    const QStringList lines = splitLines(text);
    // Blank and unusable lines are included: two links with an empty line between them give a
    // total of 3.
    const int total = int(lines.size());
    int done = 0;
    QElapsedTimer sincePause;
    sincePause.start();
    try {
        for (const QString &rawLine : lines) {
            // Checked by elapsed time and not by line count, since lines differ in cost: one may
            // be skipped at once, another needs a save.
            if (sincePause.elapsed() >= kWorkBetweenPausesMs) {
                if (self)
                    Q_EMIT self->progressed(done, total);
                // Thousands of links take seconds: the window must not freeze meanwhile.
                co_await QCoro::sleepFor(std::chrono::milliseconds(0));
                // Restarted after the pause, so time spent in the event loop does not count as
                // work.
                sincePause.restart();
            }
            // Counted before the filter, so skipped lines advance the progress as well and a full
            // run ends with done equal to total.
            ++done;
            // Trimmed as the app trims, so a byte-order mark in front is no obstacle.
            const QString line = trimUnicodeWhiteSpace(rawLine).toString();
            if (!isImportableLine(line))
                continue;
            Article article = steps.fromLink(line);
            if (article.id) {
                ++outcome.existing;
                continue;
            }
            article.title = kPlaceholderTitle;
            article.lastFetchedAt = Clock::nowMs();
            co_await steps.createReadArticle(std::move(article));
            ++outcome.created;
        }
    } catch (const std::exception &e) {
        // What was saved before the failing line stays saved; the counts say how far it got.
        outcome.kind = Outcome::Kind::Failed;
        outcome.error = QString::fromUtf8(e.what());
        // Only a full disk gives the user a reason; the text of other errors stays in the outcome
        // and the log.
        if (const auto *dbError = dynamic_cast<const DbError *>(&e); dbError && dbError->isDiskFull())
            outcome.reason = diskFullText();
        Logger::d(QStringLiteral("ImportFromLinkPage: ") + outcome.error);
        co_return outcome;
    }
    outcome.kind = outcome.created + outcome.existing > 0 ? Outcome::Kind::Imported : Outcome::Kind::NoLinks;
    // Reports the end explicitly, because the last stretch of work is usually shorter than the
    // pause interval. A failed run returns before this.
    if (self)
        Q_EMIT self->progressed(done, total);
    co_return outcome;
}
