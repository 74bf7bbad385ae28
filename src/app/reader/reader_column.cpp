/*
 * Keeps one embedded reader screen in step with the opened reader that AppStateController reports.
 * follow() is the place where the screen is created and deleted: it runs once at construction,
 * then whenever the application state or the tracked controller changes. Theme changes restyle the
 * surface behind the screen and leave the screen itself alone.
 */
#include "reader/reader_column.h"

#include "reader/native_reader.h"
#include "reader/reader_content_controller.h"
#include "store/lists/app_state_controller.h"
#include "ui/theme/app_theme.h"

ReaderColumn::ReaderColumn(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("readerColumn"));
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    connect(AppStateController::instance(), &AppStateController::changed, this, &ReaderColumn::follow);
    connect(&AppThemeHub::instance(), &AppThemeHub::changed, this, &ReaderColumn::applyTheme);
    applyTheme();
    follow();
}

ReaderColumn *ReaderColumn::of(QWidget *widget)
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *column = qobject_cast<ReaderColumn *>(w))
            return column;
    }
    return nullptr;
}

void ReaderColumn::follow()
{
    // An opened reader of another type casts to null and counts as none.
    auto *controller = dynamic_cast<ReaderContentController *>(AppStateController::instance()->openedReader());
    if (controller != m_controller) {
        if (m_controller)
            disconnect(m_controller, nullptr, this, nullptr);
        m_controller = controller;
        if (controller)
            connect(controller, &ChangeNotifier::changed, this, &ReaderColumn::follow);
        // A screen of another controller closes now, saving its progress.
        delete m_reader;
    }
    const bool showing = m_controller && m_controller->articleProvider();
    if (!showing) {
        // Deleting clears the QPointer, so the next article finds no screen and builds one.
        delete m_reader;
        return;
    }
    if (!m_reader) {
        m_reader = new NativeReader(m_controller, this);
        // A new child gets the column's size here; resizeEvent() covers later changes.
        m_reader->setGeometry(rect());
        m_reader->show();
    }
}

void ReaderColumn::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_reader)
        m_reader->setGeometry(rect());
}

void ReaderColumn::applyTheme()
{
    setStyleSheet(QStringLiteral("QWidget#readerColumn { background: %1; }").arg(cssColor(currentTheme().scheme.surface)));
}
