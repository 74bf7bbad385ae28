#pragma once

#include "prefs/pref_setting.h"

#include <QWidget>

class QLabel;

// A titled, collapsible section of the list menu. It opens as its preference says and writes
// each change back, so the choice survives a restart.
class ListMenuSection : public QWidget
{
    Q_OBJECT
public:
    ListMenuSection(char16_t icon, const QString &title, const PrefSetting<bool> &expanded, QWidget *body, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    bool isExpanded() const;
    void setExpanded(bool expanded);
    QWidget *header() const { return m_header; }
    QWidget *body() const { return m_body; }

private:
    QString m_title;
    const PrefSetting<bool> &m_pref;
    QWidget *m_header;
    QLabel *m_chevron;
    QWidget *m_body;
};
