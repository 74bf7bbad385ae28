#pragma once

#include <QPainterPath>
#include <QtGlobal>

// A random rounded shape in a square box of `size`: `edges` points around the centre, each at
// a random distance between growth/10 of the half size and the half size, joined by a smooth
// closed curve. The same seed always gives the same shape.
QPainterPath blobPath(int edges, int growth, quint64 seed, qreal size);
