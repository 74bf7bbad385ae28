#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// A text laid out to fit a width: the size it got, its lines, and whether the last line was
// cut with an ellipsis.
struct FittedText
{
    int pixelSize = 0;
    QStringList lines;
    bool elided = false;
};

// Tries the font at maxSize, then one pixel smaller each time down to minSize, and takes the
// first size at which the text wraps into at most maxLines lines of the width (breaking
// between words where it can) that stack within the height. At minSize what still does not
// fit ends in an ellipsis.
FittedText fitText(const QString &text, QFont font, QSize box, int maxSize, int minSize, int maxLines);
