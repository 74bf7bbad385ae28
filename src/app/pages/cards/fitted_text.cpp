#include "pages/cards/fitted_text.h"

#include <QFontMetrics>
#include <QTextLayout>
#include <QTextOption>

namespace {

const QChar kEllipsis(0x2026);

struct Wrapped
{
    QStringList lines;
    int nextStart = 0; // where the text goes on after the last line taken
    bool complete = true;
};

// Lines of the text at the font, up to maxLines.
Wrapped wrap(const QString &text, const QFont &font, int width, int maxLines)
{
    Wrapped result;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (result.lines.size() == maxLines) {
            result.complete = false;
            break;
        }
        result.lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
        result.nextStart = line.textStart();
    }
    layout.endLayout();
    return result;
}

} // namespace

FittedText fitText(const QString &text, QFont font, QSize box, int maxSize, int minSize, int maxLines)
{
    const int usableWidth = qMax(1, box.width());
    for (int size = maxSize; size >= minSize; --size) {
        font.setPixelSize(size);
        // Lines that would run out of the box's height do not count as room.
        const int linesInHeight = qMax(1, box.height() / QFontMetrics(font).height());
        const Wrapped wrapped = wrap(text, font, usableWidth, qMin(maxLines, linesInHeight));
        if (wrapped.complete)
            return {size, wrapped.lines, false};
        if (size == minSize) {
            // The last line takes the rest of the text and is cut to the width.
            QStringList lines = wrapped.lines;
            const QString rest = text.mid(wrapped.nextStart).simplified();
            QString last = QFontMetrics(font).elidedText(rest, Qt::ElideRight, usableWidth);
            if (!last.endsWith(kEllipsis))
                last += kEllipsis; // the rest only looked short because line breaks were folded
            lines.last() = last;
            return {size, lines, true};
        }
    }
    return {minSize, {}, false};
}
