/*
 * Measures and paints the rows of the article list, section headers included. For articles,
 * sizeHint() and paintArticle() both rely on measure(), and the painting repeats its vertical
 * steps, so spacing has to be changed in both places together. Header looks, press areas and
 * labels all derive from headerOf(), which builds a fresh ListHeader from the model. Theme,
 * settings and bulk selection are read anew on each call and nothing is cached here, so whoever
 * changes a setting that affects heights must trigger a new layout of the view.
 */
#include "main/article_row_delegate.h"

#include "ui/controls/article_row.h"
#include "main/list_header.h"
#include "prefs/list_settings.h"
#include "store/lists/bulk_mode_provider.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <memory>

namespace {

constexpr int kSecondarySize = 14;
constexpr int kGap = 3;
constexpr int kChipGap = 2;
constexpr int kTitleLines = 3;
constexpr int kSummaryLines = 2;
constexpr int kRingSize = 12;

QFont textFont(int pixelSize, int weight = QFont::Normal)
{
    QFont font;
    // Without a family in the theme, the application's default font stays.
    if (const std::optional<QString> &family = currentTheme().fontFamily)
        font.setFamily(*family);
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    return font;
}

QColor secondaryColor()
{
    return withAlpha(currentTheme().scheme.primary, 100);
}

// Lines of a text laid out in a width, at most maxLines; the last one ellipsised when asked.
struct TextBlock {
    // QTextLayout can be neither copied nor moved, so it is held by pointer.
    std::unique_ptr<QTextLayout> layout;
    // Empty when the text fits or no ellipsis was asked for; otherwise draw() shows it in place of
    // line lastLine.
    QString elidedTail;
    int lastLine = -1;
    qreal height = 0;

    TextBlock(const QString &text, const QFont &font, int width, int maxLines, bool elide)
        : layout(std::make_unique<QTextLayout>(text, font))
    {
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->setTextOption(option);
        layout->beginLayout();
        qreal y = 0;
        while (layout->lineCount() < maxLines) {
            QTextLine line = layout->createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        // Taken before the probe below, which may add a line that is neither measured nor drawn. A
        // text of five lines with maxLines 3 gives lastLine 2 and the height of three lines,
        // although the layout then holds four.
        lastLine = layout->lineCount() - 1;
        // One more line would be needed: the text does not fit in maxLines.
        const bool cut = layout->lineCount() == maxLines && layout->createLine().isValid();
        layout->endLayout();
        height = y;
        if (cut && elide && lastLine >= 0) {
            const QTextLine last = layout->lineAt(lastLine);
            // Elides all the text from the start of the last line, not just what fitted on it, so
            // the ellipsis lands where the width runs out. simplified() turns line breaks into
            // spaces, as the tail is drawn as a single line.
            elidedTail = QFontMetrics(font).elidedText(text.mid(last.textStart()).simplified(), Qt::ElideRight, width);
        }
    }

    void draw(QPainter *painter, QPointF at) const
    {
        const int plain = elidedTail.isEmpty() ? lastLine + 1 : lastLine;
        for (int i = 0; i < plain; ++i)
            layout->lineAt(i).draw(painter, at);
        if (!elidedTail.isEmpty()) {
            // drawText() at a point expects the baseline, so the ascent is added to the line's
            // top. The font is set because the painter may carry another one, while layout lines
            // bring their own.
            const QTextLine last = layout->lineAt(lastLine);
            painter->setFont(layout->font());
            painter->drawText(QPointF(at.x(), at.y() + last.y() + last.ascent()), elidedTail);
        }
    }
};

struct Chip {
    QString text;
    // Relative to the top left of the chip area; paintArticle() moves it to its place in the row.
    QRect rect;
};

// Where every part of one article row lies, for both measuring and painting.
struct RowGeometry {
    QMargins padding;
    int topLineHeight = 0;
    std::unique_ptr<TextBlock> title;
    std::unique_ptr<TextBlock> summary;
    QList<Chip> chips;
    int chipsHeight = 0;
    int height = 0;
};

QFont chipFont()
{
    return textFont(11);
}

// Adds up the row from top to bottom: padding, top line, title, then summary and chips if there
// are any. The text is laid out here once and the same blocks are later drawn, so measuring and
// painting wrap alike.
RowGeometry measure(const Article &article, int width)
{
    RowGeometry g;
    const bool compact = ListSettings::compactList.get();
    const bool bold = ListSettings::boldList.get();
    g.padding = compact ? QMargins(12, 4, 12, 4) : QMargins(12, 8, 12, 8);
    // Keeps a usable text width in a very narrow column: a width of 50 leaves 50 - 24 = 26, which
    // is raised to 40.
    const int inner = qMax(40, width - g.padding.left() - g.padding.right());
    g.topLineHeight = QFontMetrics(textFont(kSecondarySize)).height();
    // The title is not ellipsised: what goes beyond three lines is simply left out.
    g.title = std::make_unique<TextBlock>(article.effectiveTitle(), textFont(compact ? 14 : 16, bold ? 600 : 400), inner, kTitleLines, false);
    int y = g.padding.top() + g.topLineHeight + int(std::ceil(g.title->height));
    if (const std::optional<QString> summary = ArticleRow::summaryLine(article)) {
        g.summary = std::make_unique<TextBlock>(summary->simplified(), textFont(compact ? 13 : 14), inner, kSummaryLines, true);
        // The gap is added above and below the summary. Chips bring a gap of their own, so 6
        // pixels separate them from a summary but 3 from a title.
        y += kGap + int(std::ceil(g.summary->height)) + kGap;
    }
    if (ArticleRow::showsLabels(article)) {
        const QStringList tags = ArticleRow::knownNames(article.tags, ArticleRow::tagLookup());
        const QFontMetrics metrics(chipFont());
        int x = 0;
        int line = 0;
        const int chipHeight = metrics.height() + 2;
        for (const QString &tag : tags) {
            const int chipWidth = metrics.horizontalAdvance(tag) + 8;
            if (x > 0 && x + chipWidth > inner) {
                x = 0;
                ++line;
            }
            g.chips.append({tag, QRect(x, line * (chipHeight + kChipGap), chipWidth, chipHeight)});
            x += chipWidth + kChipGap;
        }
        if (!g.chips.isEmpty()) {
            // Gaps lie only between lines: two lines of 16-pixel chips take 2 * 16 + 2 = 34.
            g.chipsHeight = (line + 1) * chipHeight + line * kChipGap;
            y += kGap + g.chipsHeight;
        }
    }
    // The extra pixel holds the divider that paintArticle() draws along the bottom edge.
    g.height = y + g.padding.bottom() + 1;
    return g;
}

void paintRing(QPainter *painter, const QRectF &box, double progress, const QColor &color)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(color, 0.5));
    painter->setBrush(Qt::NoBrush);
    // Half the pen's width is taken off each side, so the stroke stays inside the box.
    painter->drawEllipse(box.adjusted(0.25, 0.25, -0.25, -0.25));
    // The unread fraction as a wedge that ends at twelve o'clock; the read part stays empty.
    const double unread = qBound(0.0, 1.0 - progress, 1.0);
    // Angles run anticlockwise from three o'clock, so 90 is twelve. With progress 0.25 the sweep
    // is 0.75 * 360 = 270 degrees, which leaves the quarter from twelve to three empty.
    QPainterPath wedge;
    wedge.moveTo(box.center());
    wedge.arcTo(box, 90.0, unread * 360.0);
    wedge.closeSubpath();
    painter->fillPath(wedge, color);
    painter->restore();
}

// Draws the icon so that it ends at right and returns its left edge, so callers can line up items
// from right to left. It leaves the icon font and the colour set on the painter.
int drawIcon(QPainter *painter, char16_t glyph, int right, const QRect &line, const QColor &color, int size)
{
    painter->setFont(IconFont::font(size));
    painter->setPen(color);
    const QRect box(right - size, line.top() + (line.height() - size) / 2, size, size);
    painter->drawText(box, Qt::AlignCenter, IconFont::glyph(glyph));
    return box.left();
}

} // namespace

ArticleRowDelegate::ArticleRowDelegate(QObject *parent)
    : QStyledItemDelegate(parent), m_clock([] { return QDateTime::currentDateTime(); })
{
}

// For Article rows only, since the article pointer is followed unchecked.
int ArticleRowDelegate::articleHeight(const ArticleListModel::Row &row, int width) const
{
    return measure(*row.article, width).height;
}

QSize ArticleRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const ArticleListModel *>(index.model());
    if (!model)
        return {};
    const ArticleListModel::Row &row = model->rowAt(index.row());
    // An option that has no width yet falls back to 300, so that text still has something to wrap
    // in.
    const int width = option.rect.width() > 0 ? option.rect.width() : 300;
    switch (row.kind) {
    case ArticleListModel::RowKind::Tip:
        return {width, 36};
    case ArticleListModel::RowKind::Hairline:
        return {width, 1};
    case ArticleListModel::RowKind::Header:
        return {width, kHeaderHeight};
    case ArticleListModel::RowKind::Band:
        return {width, 12};
    case ArticleListModel::RowKind::Bottom:
        return {width, 100};
    case ArticleListModel::RowKind::Article:
        return {width, articleHeight(row, width)};
    }
    return {};
}

void ArticleRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const ArticleListModel *>(index.model());
    if (!model)
        return;
    const ArticleListModel::Row &row = model->rowAt(index.row());
    const AppTheme &theme = currentTheme();
    painter->save();
    switch (row.kind) {
    case ArticleListModel::RowKind::Tip: {
        const QRect inner = option.rect.adjusted(12, 0, -12, 0);
        // The icon's right edge is 16 pixels in and its size is 16, so left equals inner.left()
        // and the text starts 24 pixels in, 8 after the icon.
        const int left = drawIcon(painter, Icons::kInfo, inner.left() + 16, inner, theme.scheme.primary, 16);
        painter->setFont(textFont(13));
        painter->setPen(theme.scheme.onSurface);
        painter->drawText(inner.adjusted(left - inner.left() + 24, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                          QStringLiteral("回收站会清除移入时间超过 30 天的内容。"));
        break;
    }
    case ArticleListModel::RowKind::Hairline:
        break;
    case ArticleListModel::RowKind::Header:
        paintHeader(painter, *model, row.section, option.rect);
        break;
    case ArticleListModel::RowKind::Band:
        painter->fillRect(option.rect, withAlpha(theme.scheme.primary, 10));
        break;
    // The 100 pixels from sizeHint() stay blank, as room below the last article.
    case ArticleListModel::RowKind::Bottom:
        break;
    case ArticleListModel::RowKind::Article:
        paintArticle(painter, option.rect, *model, row);
        break;
    }
    painter->restore();
}

void ArticleRowDelegate::paintArticle(QPainter *painter, const QRect &rect, const ArticleListModel &model,
                                      const ArticleListModel::Row &row) const
{
    const Article &article = *row.article;
    const AppTheme &theme = currentTheme();
    // Measured again with the width being painted; the steps of y further down must match those in
    // measure(), or parts would overlap or leave the row.
    const RowGeometry g = measure(article, rect.width());
    const BulkModeProvider *bulk = BulkModeProvider::instance();
    const bool bulkSelected = bulk->isBulkMode() && article.id && bulk->isSelected(*article.id);
    // The first test matters because an article without an id would equal an empty m_shownArticle.
    // The fills come before the text, and a row that is both shown and selected gets both of them.
    if (m_shownArticle && article.id == m_shownArticle)
        painter->fillRect(rect, withAlpha(theme.scheme.primary, 30));
    if (bulkSelected)
        painter->fillRect(rect, withAlpha(theme.scheme.primary, 45));
    painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), withAlpha(theme.scheme.primary, 10));

    const QRect inner = rect.marginsRemoved(g.padding);
    const QRect topLine(inner.left(), inner.top(), inner.width(), g.topLineHeight);
    const QColor secondary = secondaryColor();
    const QFont secondaryFont = textFont(kSecondarySize);

    // The top line from its right end: date, favourite, ring, then the categories.
    painter->setFont(secondaryFont);
    painter->setPen(secondary);
    const QString date = ArticleRow::dateFormat(model.shownDate(row), m_clock());
    const int dateWidth = QFontMetrics(secondaryFont).horizontalAdvance(date);
    painter->drawText(topLine, Qt::AlignRight | Qt::AlignVCenter, date);
    int right = topLine.right() - dateWidth - 4;
    // Each item drawn moves right to its own left edge less a gap of 4, and an absent one takes no
    // room. From 200, a 14-pixel icon covers 186 to 200 and the next item ends at 182.
    if (bulkSelected)
        right = drawIcon(painter, Icons::kCheckCircleOutline, right, topLine, theme.scheme.primary, kSecondarySize) - 4;
    if (const std::optional<char16_t> favourite = ArticleRow::favouriteGlyph(article))
        right = drawIcon(painter, *favourite, right, topLine, secondary, kSecondarySize) - 4;
    if (ArticleRow::showsProgressRing(article)) {
        const QRectF box(right - kRingSize, topLine.top() + (topLine.height() - kRingSize) / 2.0, kRingSize, kRingSize);
        paintRing(painter, box, article.read, secondary);
        right = int(box.left()) - 4;
    }
    if (ArticleRow::showsLabels(article)) {
        const QString categories = ArticleRow::knownNames(article.categories, ArticleRow::categoryLookup()).join(u'/');
        // The categories get what is left of the line, which is never below zero even when the
        // other items fill it.
        const QRect room(topLine.left(), topLine.top(), qMax(0, right - topLine.left()), topLine.height());
        // drawIcon() may have left the icon font set, so font and pen are set again.
        painter->setFont(secondaryFont);
        painter->setPen(secondary);
        painter->drawText(room, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(secondaryFont).elidedText(categories, Qt::ElideRight, room.width()));
    }

    int y = topLine.bottom() + 1;
    painter->setPen(theme.scheme.onSurface);
    painter->save();
    // Keeps the title's glyphs within the measured height, so they cannot run into the summary.
    // The inner save and restore lift the clip again for the parts below.
    painter->setClipRect(QRect(inner.left(), y, inner.width(), int(std::ceil(g.title->height))));
    g.title->draw(painter, QPointF(inner.left(), y));
    painter->restore();
    y += int(std::ceil(g.title->height));
    if (g.summary) {
        y += kGap;
        painter->setPen(withAlpha(theme.scheme.onSurface, 170));
        g.summary->draw(painter, QPointF(inner.left(), y));
        y += int(std::ceil(g.summary->height)) + kGap;
    }
    if (!g.chips.isEmpty()) {
        y += kGap;
        painter->setFont(chipFont());
        for (const Chip &chip : g.chips) {
            const QRect box = chip.rect.translated(inner.left(), y);
            painter->fillRect(box, theme.scheme.inverseSurface);
            painter->setPen(theme.scheme.onInverseSurface);
            painter->drawText(box, Qt::AlignCenter, chip.text);
        }
    }
}

// The header of a section as the shared list header: its icon, its title and its actions.
ListHeader ArticleRowDelegate::headerOf(const ArticleListModel &model, ArticleListModel::Section section)
{
    // One entry for each model action, in the model's order. headerActionRects() and the view pair
    // actions, rectangles and labels by index, so skipping or reordering an entry here would give
    // a button the wrong action.
    QList<ListHeader::Action> actions;
    for (const ArticleListModel::HeaderAction action : model.headerActions(section)) {
        switch (action) {
        case ArticleListModel::HeaderAction::MarkAllRead:
            actions.append({Icons::kChecklist, QString(), 20});
            break;
        case ArticleListModel::HeaderAction::ClearBin:
            actions.append({Icons::kDeleteSweep, QStringLiteral("清空"), 18});
            break;
        case ArticleListModel::HeaderAction::Sort:
            actions.append({Icons::kSort, model.sortLabel(section), 18});
            break;
        }
    }
    return ListHeader(model.headerIcon(section), model.headerTitle(section), actions);
}

// Also serves as the accessible name, which matters for MarkAllRead, whose header entry has an
// icon but no label.
QString ArticleRowDelegate::headerActionTip(ArticleListModel::HeaderAction action)
{
    switch (action) {
    case ArticleListModel::HeaderAction::MarkAllRead:
        return QStringLiteral("将所有待读文章标记为已读");
    case ArticleListModel::HeaderAction::ClearBin:
        return QStringLiteral("清空回收站");
    case ArticleListModel::HeaderAction::Sort:
        return QStringLiteral("切换列表排序选项");
    }
    return {};
}

QList<ArticleRowDelegate::ActionRect> ArticleRowDelegate::headerActionRects(const ArticleListModel &model, ArticleListModel::Section section,
                                                                           const QRect &rect)
{
    const QList<ArticleListModel::HeaderAction> actions = model.headerActions(section);
    // Computed by the same ListHeader that paints the header, so the press areas follow the
    // drawing. The loop relies on getting one rectangle for each action.
    const QList<QRect> rects = headerOf(model, section).actionRects(rect);
    QList<ActionRect> placed;
    for (int i = 0; i < actions.size(); ++i)
        placed.append({actions.at(i), rects.at(i)});
    return placed;
}

void ArticleRowDelegate::paintHeader(QPainter *painter, const ArticleListModel &model, ArticleListModel::Section section, const QRect &rect)
{
    // Both the header rows and the sticky copy are painted through here, so they look alike.
    headerOf(model, section).paint(painter, rect);
}
