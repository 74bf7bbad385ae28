/*
 * Keeps the page counts reported by the web page and sends page jumps back to it as script.
 * Reports pass through pageNumberOf before they are stored, and every accepted change emits
 * changed().
 */
#include "reader/reader_page_controller.h"

#include <cmath>

double ReaderPageController::pageNumberOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return double(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        return std::isfinite(number) ? std::ceil(number) : 0;
    }
    default:
        return 0;
    }
}

void ReaderPageController::resetByWebview(const QVariantMap &report)
{
    const double total = pageNumberOf(report.value(QStringLiteral("total")));
    const double current = pageNumberOf(report.value(QStringLiteral("current")));
    // Unusable values have become 0 by now, so they end here and the old pair stays. A total of
    // 4.2 with current 1 is stored as 5 and 1; current 3 of 2 is dropped.
    if (current <= 0 || total < current)
        return;
    m_total = total;
    m_current = current;
    Q_EMIT changed();
}

void ReaderPageController::setCurrent(double page)
{
    m_current = page;
    if (m_runner)
        m_runner(QStringLiteral("pelto.gotoPage(%1)").arg(qint64(page)));
    Q_EMIT changed();
}

void ReaderPageController::setShowPageSlider(bool show)
{
    m_showPageSlider = show;
    Q_EMIT changed();
}

void ReaderPageController::setPaged(bool paged)
{
    m_paged = paged;
    Q_EMIT changed();
}
