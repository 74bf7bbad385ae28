#pragma once

#include "model/reader_mode.h"
#include "prefs/origin.h"

#include <QList>
#include <QObject>
#include <QSet>

struct Article;

// The sites whose articles open as the web page in the browser instead of in the reader,
// per account (preference "noReaderOrigin").
class NoReaderOrigin : public QObject
{
    Q_OBJECT
public:
    static NoReaderOrigin *instance();
    static void reset();

    bool contains(const QString &link) const;
    // How the article opens, with this list asked about its link.
    ReaderMode readerModeOf(const Article &article) const;
    void add(const QString &link);
    // The preference store's success flag; false when the link has no origin.
    bool remove(const QString &link);
    bool removeOrigin(const std::optional<Origin> &origin);
    QList<Origin> toSortedList() const;

Q_SIGNALS:
    void changed();

private:
    NoReaderOrigin();
    void resetFromPreference();
    bool store();

    QSet<Origin> m_origins;
};
