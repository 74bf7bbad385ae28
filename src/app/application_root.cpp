/*
 * Shows the program's title centred in a vertical layout and keeps the login flag for
 * loginRequired() without acting on it.
 */
#include "application_root.h"

#include <QLabel>
#include <QVBoxLayout>

ApplicationRoot::ApplicationRoot(bool loginRequired, QWidget *parent) : QWidget(parent), m_loginRequired(loginRequired)
{
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("岚栖"), this);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
}
