#pragma once

#include "store/lists/article_store.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>

#include <memory>

// The rows of the article list: section headers, the articles of each section and the
// spacers between them, as one flat list that a single view paints. Sections follow the
// store: the read-later part of a split "all" list first, then the store itself.
class ArticleListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum class RowKind { Tip, Hairline, Header, Article, Band, Bottom };
    enum class Section { Unread, Main };
    enum class HeaderAction { MarkAllRead, ClearBin, Sort };

    struct Row {
        RowKind kind = RowKind::Article;
        Section section = Section::Main;
        ArticlePtr article;
    };

    explicit ArticleListModel(QObject *parent = nullptr);

    void setStore(std::shared_ptr<ArticleStore> store);
    ArticleStore *store() const { return m_store.get(); }
    // The store whose rows a section shows.
    ArticleStore *sectionStore(Section section) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    const Row &rowAt(int row) const { return m_rows.at(row); }

    // The header's texts and actions, in drawing order; no actions in bulk mode.
    QString headerTitle(Section section) const;
    char16_t headerIcon(Section section) const;
    QList<HeaderAction> headerActions(Section section) const;
    // "按" + column + "降序"/"升序".
    QString sortLabel(Section section) const;
    // The time a row shows under the section's current order.
    qint64 shownDate(const Row &row) const;
    // The header row of the section whose rows cover the given row; -1 when none.
    int headerRowOf(int row) const;

    void rebuild();

private:
    void appendSection(Section section, const ArticleStore &store);

    std::shared_ptr<ArticleStore> m_store;
    QList<QMetaObject::Connection> m_connections;
    QList<Row> m_rows;
};
