/*
 * Turns pasted text, one link per line, into stored articles and reports how many were new and how
 * many were known already. The importer's run() turns away a second call while one is going and
 * hands the text to importLines(), which trims, splits and filters it. Each usable line is then
 * looked up and, if unknown, created through the two operations in Steps; live() binds those to
 * the real stores. The Outcome collects the counts and the error, and supplies the toast for them.
 */
#include "store/link_import.h"

#include "store/article_operator.h"
#include "store/article_store.h"
#include "util/clock.h"
#include "util/logger.h"
#include "util/toast.h"

#include <QPointer>
#include <QRegularExpression>

#include <exception>

bool LinkImport::isImportableLine(const QString &trimmedLine)
{
    static const QRegularExpression pattern(QStringLiteral("^https?://[0-9a-zA-Z]"));
    return pattern.match(trimmedLine).hasMatch();
}

QStringList LinkImport::splitLines(const QString &text)
{
    // The two-character break comes first, so "a\r\nb" gives two lines and not an empty third
    // between them.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return text.split(breaks);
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
    case Kind::Failed: return QStringLiteral("导入出错，已停止。") + counts;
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

Task<std::optional<LinkImport::Outcome>> LinkImport::Importer::run(QString text)
{
    if (m_running)
        co_return std::nullopt;
    // The importer may be destroyed during the await; the flag is then left alone, yet the outcome
    // still reaches the caller.
    QPointer<Importer> self(this);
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
    try {
        for (const QString &rawLine : splitLines(text)) {
            const QString line = rawLine.trimmed();
            if (!isImportableLine(line))
                continue;
            Article article = steps.fromLink(line);
            // An id marks an article that is already stored. It is counted and left as it is,
            // title and fetch time included.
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
        Logger::d(QStringLiteral("ImportFromLinkPage: ") + outcome.error);
        co_return outcome;
    }
    // Known links count as a result too: 0 created and 2 existing is Imported, and only 0 and 0 is
    // NoLinks.
    outcome.kind = outcome.created + outcome.existing > 0 ? Outcome::Kind::Imported : Outcome::Kind::NoLinks;
    co_return outcome;
}
