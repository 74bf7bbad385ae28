#pragma once

#include <QFont>

class QString;
class TextButton;

// The text buttons that stand beside a piece of information, such as "打开目录" and "调整限制".
TextButton *accentTextButton(const QString &label, int weight = QFont::Bold);
