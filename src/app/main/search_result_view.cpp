/*
 * Shows a search result as a list of painted rows and opens the one that is clicked. A new result
 * goes from the view to the model, whose reset makes the list lay itself out and the count label
 * update; a change in the result itself causes the same reset. The delegate then reads the result
 * directly, turning a row into rich texts, the texts into blocks with font and line cap, and the
 * blocks into heights or drawing. Article rows share one height, while other rows are measured one
 * by one.
 */
#include "main/search_result_view.h"

#include "html/html_utils.h"
#include "ui/controls/article_row.h"
#include "prefs/no_reader_origin.h"
#include "store/lists/app_state_controller.h"
#include "store/lists/article_store.h"
#include "store/search/search_result_delegates.h"
#include "ui/controls/platform_adaptations.h"
#include "ui/theme/app_theme.h"
#include "notices/toast.h"
#include "util/detached_task.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QVBoxLayout>

// The result as a list model: the view's rows, redrawn whenever the result notifies.
class SearchResultModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    void setResult(SearchResultDelegates *result)
    {
        // The swap happens inside one reset, so the list drops its old indexes before it asks the
        // new result for rows. A null result leaves an empty list.
        beginResetModel();
        // Without this a result no longer shown would go on resetting the list.
        if (m_result)
            disconnect(m_result, nullptr, this, nullptr);
        m_result = result;
        if (result)
            connect(result, &ChangeNotifier::changed, this, [this] {
                // Nothing is compared: any change lays out all rows again, and the modelReset it
                // ends with also refreshes the count label.
                beginResetModel();
                endResetModel();
            });
        endResetModel();
    }
    SearchResultDelegates *result() const { return m_result; }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A result has no rows until its state is Done, so one still running reads as empty. A
        // valid parent gives 0 because the list is flat.
        return parent.isValid() || !m_result || m_result->state() != ShownListContent::State::Done ? 0 : m_result->count();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only the display text is offered here; the delegate takes all it paints from result().
        if (role != Qt::DisplayRole || !m_result || index.row() >= m_result->count())
            return {};
        // A found article not shown yet has no text to offer: typing ahead over the list would
        // otherwise read the whole result on the window's thread.
        if (auto *articles = dynamic_cast<const ArticleSearchDelegates *>(m_result.data()); articles && !articles->isRowRead(index.row()))
            return {};
        return m_result->titleAt(index.row());
    }

private:
    // Not owned: it turns null when the result is destroyed, and rowCount() then gives 0.
    QPointer<SearchResultDelegates> m_result;
};

namespace {

constexpr int kPadding = 16;
// Space between two blocks of a row; there is none after the last.
constexpr int kGap = 6;

// Matches stand out by a tinted background in the accent colour, bold where the Parts ask.
QString highlightOpen(const QColor &color, bool bold)
{
    // The alpha of 45 counts from 0 to 255, so the tint is about 18% opaque. Pure red gives
    // rgba(255,0,0,45) behind text in #ff0000.
    const QString tint = QStringLiteral("rgba(%1,%2,%3,45)").arg(color.red()).arg(color.green()).arg(color.blue());
    return QStringLiteral("<span style=\"color:%1; background-color:%2;%3\">")
        .arg(color.name(QColor::HexRgb), tint, bold ? QStringLiteral(" font-weight:bold;") : QString());
}

// An empty body, note or footer means that the row lacks this part, and blocksOf() then makes no
// block for it. The footer stays unescaped until blocksOf(); escaping it here too would show
// entities as text.
struct RowTexts {
    QString title;   // rich text
    QString body;    // rich text
    QString note;    // rich text, mark notes only
    QString footer;  // plain
};

// The parts of one row in rich text, every text escaped first.
RowTexts textsOf(SearchResultDelegates *result, int row, const AppTheme &theme)
{
    RowTexts texts;
    const QString close = QStringLiteral("</span>");
    if (auto *articles = dynamic_cast<ArticleSearchDelegates *>(result)) {
        const Article &article = articles->resultAt(row).article;
        // The title's matches are not made bold, since the whole title is drawn bold and they
        // would not differ; the snippet's are.
        texts.title = SearchHighlight::toRichText(articles->shownTitleAt(row), highlightOpen(theme.scheme.primary, false), close);
        texts.body = SearchHighlight::toRichText(articles->snippetAt(row), highlightOpen(theme.scheme.primary, true), close);
        // The date comes first and the names follow only if the article shows labels, so a row
        // without them has no stray separator.
        QStringList footer{ArticleRow::dateFormat(articles->dateAt(row), QDateTime::currentDateTime())};
        if (ArticleRow::showsLabels(article))
            footer.append(ArticleRow::knownNames(article.categories, ArticleRow::categoryLookup()));
        texts.footer = footer.join(QStringLiteral(" · "));
        return texts;
    }
    if (auto *marks = dynamic_cast<MarkNoteSearchDelegates *>(result)) {
        const MarkNote &mark = marks->resultAt(row).markNote;
        const QString open = highlightOpen(theme.scheme.onSurface, true);
        texts.title = mark.effectiveTitle().toHtmlEscaped();
        texts.body = SearchHighlight::toRichText(marks->highlightedTextAt(row), open, close);
        // Left empty when the mark has no note, which is also how blocksOf() tells the two kinds
        // of mark apart.
        if (!mark.note.isEmpty())
            texts.note = SearchHighlight::toRichText(marks->highlightedNoteAt(row), open, close);
        texts.footer = ArticleRow::dateFormat(mark.createdAt, QDateTime::currentDateTime());
        return texts;
    }
    // Any other kind of result gets a bare title without highlights.
    texts.title = result->titleAt(row).toHtmlEscaped();
    return texts;
}

// Every row of an article result is as high as its parts at their most lines, so that the
// list measures one row, not thousands: laying out each row's rich text to learn its height
// took seconds for a search of a large library. Marks, fewer and mostly short, keep rows of
// their own height.
bool hasRowsOfOneHeight(SearchResultDelegates *result)
{
    return dynamic_cast<ArticleSearchDelegates *>(result) != nullptr;
}

// Every part an article row can have, for the height of the tallest row.
RowTexts tallestArticleTexts()
{
    // Only whether a text is empty matters here, as the height is worked out from fonts and line
    // caps and not from the words. The note stays empty because article rows have none.
    const QString some = QStringLiteral("-");
    return RowTexts{some, some, QString(), some};
}

// One rich text laid out at a width, its height capped to a number of lines.
struct Block {
    QString html;
    QFont font;
    QColor color;
    int maxLines = 0; // 0: no cap
};

// Leaves the block laid out in doc, which paint() then draws, so the document must not be changed
// between the two. One document serves all blocks of a row in turn.
int blockHeight(const Block &block, int width, QTextDocument &doc)
{
    doc.setDefaultFont(block.font);
    // The default margin would add space around each block that the line cap does not count.
    doc.setDocumentMargin(0);
    doc.setTextWidth(width);
    doc.setHtml(block.html);
    const int full = int(std::ceil(doc.size().height()));
    if (block.maxLines <= 0)
        return full;
    // With a line spacing of 20 and a cap of 3, a text of five lines is cut from 100 to 60, while
    // one of two lines keeps its 40.
    return std::min(full, QFontMetrics(block.font).lineSpacing() * block.maxLines);
}

QList<Block> blocksOf(const RowTexts &texts, const AppTheme &theme)
{
    // A mark with a note shows its text larger and in the stronger colour, to set it off from the
    // note below; without one it is styled like an article's snippet.
    const bool markNote = !texts.note.isEmpty();
    QList<Block> blocks;
    blocks.append({texts.title, theme.font(15, QFont::Bold), theme.scheme.onSurface, 2});
    if (!texts.body.isEmpty())
        blocks.append({texts.body, theme.font(markNote ? 16 : 13), markNote ? theme.scheme.onSurface : theme.scheme.onSurfaceVariant, 3});
    if (markNote)
        blocks.append({texts.note, theme.font(16), theme.scheme.onSurfaceVariant, 3});
    if (!texts.footer.isEmpty())
        blocks.append({texts.footer.toHtmlEscaped(), theme.font(12), theme.scheme.onSurfaceVariant, 1});
    return blocks;
}

class SearchRowDelegate : public QStyledItemDelegate
{
public:
    SearchRowDelegate(SearchResultModel *model, QObject *parent) : QStyledItemDelegate(parent), m_model(model) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const AppTheme &theme = currentTheme();
        int height = kPadding;
        // No row's text is touched on this path, so measuring does not make the result read its
        // articles.
        if (hasRowsOfOneHeight(m_model->result())) {
            for (const Block &block : blocksOf(tallestArticleTexts(), theme))
                height += QFontMetrics(block.font).lineSpacing() * block.maxLines + kGap;
        } else {
            // The floor keeps the wrap width positive: an option 0 wide would give -32, and a
            // negative width can turn wrapping off in QTextDocument.
            const int width = std::max(80, option.rect.width() - 2 * kPadding);
            QTextDocument doc;
            for (const Block &block : blocksOf(textsOf(m_model->result(), index.row(), theme), theme))
                height += blockHeight(block, width, doc) + kGap;
        }
        // Each block added a gap, so the last one is taken back. With line spacings of 20, 17 and
        // 15 an article row is 16 + 46 + 57 + 21 + 16 - 6 = 150 high. The width of 0 leaves it to
        // the list to stretch the row.
        return QSize(0, height + kPadding - kGap);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const AppTheme &theme = currentTheme();
        painter->save();
        if (option.state & QStyle::State_MouseOver)
            painter->fillRect(option.rect, withAlpha(theme.scheme.primary, 20));
        painter->setPen(theme.divider);
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        // Must match the width in sizeHint(), or marks would wrap differently from how they were
        // measured and overrun their rows.
        const int width = std::max(80, option.rect.width() - 2 * kPadding);
        int y = option.rect.top() + kPadding;
        QTextDocument doc;
        for (const Block &block : blocksOf(textsOf(m_model->result(), index.row(), theme), theme)) {
            // This call also fills doc with the block drawn below.
            const int height = blockHeight(block, width, doc);
            doc.setDefaultStyleSheet(QString());
            painter->save();
            painter->translate(option.rect.left() + kPadding, y);
            // Cuts off the lines beyond the cap, which the document still holds. The inner save
            // and restore keep this clip and the shift from reaching the next block.
            painter->setClipRect(QRect(0, 0, width, height));
            QAbstractTextDocumentLayout::PaintContext context;
            // Colours the plain text only; highlighted spans carry their own colour.
            context.palette.setColor(QPalette::Text, block.color);
            doc.documentLayout()->draw(painter, context);
            painter->restore();
            // Moves on by the real height, so an article with short parts has its spare room at
            // the bottom of the row.
            y += height + kGap;
        }
        painter->restore();
    }

private:
    SearchResultModel *m_model;
};

// Opens a found article as a tap on a list row does: the reader with the query as its
// in-article search, or the browser for a favourited link or a site read as a web page.
void openArticle(const ArticleSearchDelegates &result, int row)
{
    // Read again by id, since the article may have been deleted after the search found it.
    const std::optional<Article> article = ArticleStore::getOneBy(result.found().at(row).id);
    if (!article) {
        showToastError(QStringLiteral("文章已被删除"));
        return;
    }
    // An article without stored content also goes to the browser, as the reader would have nothing
    // to show.
    if (article->favouriteType != 1 && !NoReaderOrigin::instance()->contains(article->link) && article->hasContent()) {
        // A query of blanks only becomes no query, so the reader opens without an in-article
        // search.
        const QString query = result.query().trimmed();
        detachTask(AppStateController::instance()->openArticleWithNativeReader(
                       UnmodifiableArticle(std::make_shared<const Article>(*article)), std::nullopt, query.isEmpty() ? std::nullopt : std::optional<QString>(query)),
                   QStringLiteral("open a found article"));
        return;
    }
    launchURL(article->link, LaunchMode::ExternalApplication);
}

void openMarkNote(const MarkNoteSearchDelegates &result, int row)
{
    const MarkNote &mark = result.resultAt(row).markNote;
    // The mark can outlast its article in the result, so the article is looked up before anything
    // opens.
    const std::optional<Article> article = ArticleStore::getOneByUUID(mark.articleUUID);
    if (!article) {
        showToastInfo(QStringLiteral("文章不存在"));
        return;
    }
    detachTask(AppStateController::instance()->openArticleWithNativeReader(UnmodifiableArticle(std::make_shared<const Article>(*article)),
                                                                           ReaderLocation::markNote(mark.uuid)),
               QStringLiteral("open the article of a found mark note"));
}

} // namespace

SearchResultView::SearchResultView(QWidget *parent)
    : QWidget(parent), m_count(new QLabel(this)), m_list(new QListView(this)), m_model(new SearchResultModel(this))
{
    setObjectName(QStringLiteral("searchResultView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_count->setObjectName(QStringLiteral("searchResultCount"));
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_count);
    m_list->setObjectName(QStringLiteral("searchResultRows"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new SearchRowDelegate(m_model, m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    useDesktopWheelStep(m_list);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lays the rows out again on a resize, as marks wrap to other heights at another width.
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMouseTracking(true);
    m_list->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_list, 1);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) { tapRow(index.row()); });
    // Covers both a new result and a change within the shown one.
    connect(m_model, &QAbstractItemModel::modelReset, this, &SearchResultView::updateCount);
    connect(&AppThemeHub::instance(), &AppThemeHub::changed, this, &SearchResultView::applyTheme);
    applyTheme();
}

bool SearchResultView::canShow(SearchResultDelegates *result)
{
    return dynamic_cast<ArticleSearchDelegates *>(result) || dynamic_cast<MarkNoteSearchDelegates *>(result);
}

void SearchResultView::show(SearchResultDelegates *result)
{
    // Showing the same result again keeps the scroll position. For a new one the size and layout
    // modes are set before setResult(), because its reset starts the layout that depends on them.
    if (m_result != result) {
        m_result = result;
        m_list->setUniformItemSizes(hasRowsOfOneHeight(result));
        // Rows of their own height are measured a batch per turn of the loop: thousands of
        // marks laid out at once held the window up for most of a second.
        m_list->setLayoutMode(hasRowsOfOneHeight(result) ? QListView::SinglePass : QListView::Batched);
        m_model->setResult(result);
        m_list->scrollToTop();
    }
    updateCount();
}

int SearchResultView::rowCount() const
{
    return m_model->rowCount();
}

void SearchResultView::tapRow(int row)
{
    // Taps do nothing once the result is gone or while it is not Done, when rowCount() is 0.
    if (!m_result || row < 0 || row >= m_model->rowCount())
        return;
    if (auto *articles = dynamic_cast<ArticleSearchDelegates *>(m_result.data()))
        openArticle(*articles, row);
    else if (auto *marks = dynamic_cast<MarkNoteSearchDelegates *>(m_result.data()))
        openMarkNote(*marks, row);
}

void SearchResultView::updateCount()
{
    m_count->setText(QStringLiteral("共 ") + QString::number(m_model->rowCount()) + QStringLiteral(" 条搜索结果"));
}

void SearchResultView::applyTheme()
{
    const AppTheme &theme = currentTheme();
    // Falls back to the plain surface when the scheme lacks the container colour.
    const QColor surface = theme.scheme.surfaceContainerHighest.isValid() ? theme.scheme.surfaceContainerHighest : theme.scheme.surface;
    setStyleSheet(QStringLiteral("QWidget#searchResultView { background: %1; }"
                                 "QLabel#searchResultCount { color: %2; font-size: 12px; padding: 4px 16px; }"
                                 "QListView#searchResultRows { background: %1; border: none; outline: none; }")
                      .arg(cssColor(surface), cssColor(theme.scheme.onSurfaceVariant)));
    // The rows take their colours from the theme while painting, so they need a repaint of their
    // own.
    m_list->viewport()->update();
}
