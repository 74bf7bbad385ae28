#pragma once

#include <QMargins>
#include <QWidget>

class QLabel;

// The explanatory note at the top of a page: a full-width card in the highest surface
// container colour with the text in the faded primary colour.
class IntroduceCard : public QWidget
{
    Q_OBJECT
public:
    static constexpr QMargins kDefaultMargin{6, 8, 6, 8};

    IntroduceCard(const QString &text, qreal elevation = 0.5, QMargins margin = kDefaultMargin, QWidget *parent = nullptr);

    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyTheme();

    qreal m_elevation;
    QMargins m_margin;
    QLabel *m_label;
};
