#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The one object a page reaches the app through (over QWebChannel): its queries, and the
// news that a new document exists, so scripts injected from then on land in that document.
class HostBridgeEndpoint : public QObject
{
    Q_OBJECT
public:
    std::function<void(QString text)> onQuery;
    std::function<void(QString url)> onDocumentCreated;

    Q_INVOKABLE void query(const QString &text)
    {
        if (onQuery)
            onQuery(text);
    }
    Q_INVOKABLE void documentCreated(const QString &url)
    {
        if (onDocumentCreated)
            onDocumentCreated(url);
    }
};
