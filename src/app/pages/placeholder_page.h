#pragma once

#include <QString>

class QWidget;

// Stands in for a page that a later version brings: the title and a line saying so.
namespace PlaceholderPage {
void open(QWidget *context, const QString &title);
}
