#pragma once

#include <QWidget>

// A dismissible hint of the list menu. Once dismissed (in any menu) it never shows again.
class TipCard : public QWidget
{
    Q_OBJECT
public:
    TipCard(const QString &tipID, const QString &message, QWidget *parent = nullptr);
    const QString &tipID() const { return m_tipID; }

private:
    void follow();
    QString m_tipID;
};
