#pragma once

class QScrollArea;
class QWidget;

// A frameless, vertical-only scroll area that lets the surface behind it show through: the
// page, card or sheet it stands on paints the background. Takes body when given.
QScrollArea *seeThroughScrollArea(QWidget *body = nullptr);
