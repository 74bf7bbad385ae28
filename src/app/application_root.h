#pragma once

#include <QWidget>

// The root view of the full application, shown when the built-in font is present.
class ApplicationRoot : public QWidget
{
    Q_OBJECT
public:
    explicit ApplicationRoot(bool loginRequired, QWidget *parent = nullptr);
    bool loginRequired() const { return m_loginRequired; }

private:
    bool m_loginRequired;
};
