#pragma once

#include "store/providers/reader_fonts.h"
#include "util/task.h"

#include <QList>
#include <QTimer>
#include <QWidget>

class QStackedWidget;
class QVBoxLayout;

// The sheet "选择字体": the two built-in fonts and the imported ones, each previewed in its own
// family; a tap chooses one, a long press on an imported one offers to delete it, the title
// row's button imports font files.
class FontListDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kLoadDelayMs = 400;

    static Task<> show(QWidget *context);
    using QWidget::show;
    explicit FontListDialog(QWidget *context, QWidget *parent = nullptr);

    // The title row with its import button.
    static QWidget *titleBar(FontListDialog *list);

    bool isLoading() const { return m_loading; }
    const QList<FontItem> &importedFonts() const { return m_imported; }
    QList<QWidget *> rows() const;

    void reload();
    Task<> importFonts();
    Task<> askToDelete(FontItem item);

Q_SIGNALS:
    void loaded();

private:
    void rebuild();
    QWidget *rowFor(const FontItem &item);

    QWidget *m_context;
    QStackedWidget *m_stack;
    QWidget *m_listPage;
    QVBoxLayout *m_list;
    QList<FontItem> m_imported;
    bool m_loading = true;
    QTimer m_firstLoad;
};
