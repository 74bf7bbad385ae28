#pragma once

#include <QString>
#include <QWidget>

class FlowLayout;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class SearchPanelController;
class SwitchButton;

// The page over the category column while the main layout's search-panel flag is set: the
// query field in its top bar, and the panel with what to search, the recent searches and the
// category and tag filters. It decides when a search runs: at once on submit, 400 ms after the
// last key on a wide window, and 400 ms after any change of the panel. A new page starts empty
// with the default options.
class SearchPage : public QWidget
{
    Q_OBJECT
public:
    explicit SearchPage(QWidget *parent = nullptr);
    ~SearchPage() override;

    static constexpr int kDebounceMs = 400;
    static constexpr int kHistoryMaxHeight = 100;
    static inline const QString kDebounceKey = QStringLiteral("search");

    SearchPanelController *panel() const { return m_panel; }
    QLineEdit *queryField() const { return m_field; }
    const QString &lastQuery() const { return m_lastQuery; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The one entry that runs a search.
    void startSearch(bool fromField);
    void searchNow();
    void onFieldChanged();
    void onPanelChanged();
    void onFieldToggled(QCheckBox *box, int bit, bool checked);
    void rebuildHistory();
    void rebuildChips();
    void fitHistory();
    void refreshPanel();
    void applyTheme();

    SearchPanelController *m_panel;
    QLineEdit *m_field;
    QString m_lastQuery;
    QList<QRadioButton *> m_types;
    QWidget *m_fieldRow;
    QList<QCheckBox *> m_fieldBoxes;
    QWidget *m_history;
    QWidget *m_historyArea = nullptr;
    FlowLayout *m_historyFlow;
    QLabel *m_noHistory;
    SwitchButton *m_categoryAll;
    SwitchButton *m_tagAll;
    QWidget *m_categoryChips;
    QWidget *m_tagChips;
};
