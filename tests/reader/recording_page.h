/*
 * Stands in for the web page and the services a reader works with, so reader code can run without
 * a browser, a database or a server. Scripts sent to the page and values written through the
 * services land in public lists, in call order, while public fields set beforehand decide what
 * comes back. A test sets those fields, drives the reader and then compares the lists. Nothing
 * here empties the lists, so a test that reuses an object sees its earlier entries too.
 */
#pragma once

#include "reader/reader_services.h"
#include "webview/web_view_adapter_controller.h"

#include <QHash>
#include <QJsonDocument>
#include <QStringList>

#include <cmath>
#include <functional>

// A reader page that records every script it is given and answers as the test says.
class RecordingPage : public WebViewAdpaterController
{
public:
    QStringList scripts;
    QHash<QString, Handler> handlers;
    // Left empty, it makes evaluateJavascript give a null QVariant. It runs after the script is
    // recorded, so the script is in the list whatever the answer is.
    std::function<QVariant(const QString &script)> answer;

    void addJavaScriptHandler(const QString &name, Handler handler) override { handlers.insert(name, std::move(handler)); }
    void removeJavaScriptHandler(const QString &name) override { handlers.remove(name); }
    Task<QVariant> evaluateJavascript(QString script) override
    {
        scripts.append(script);
        co_return answer ? answer(script) : QVariant();
    }
    Task<> loadUrl(QString) override { co_return; }
    Task<QVariant> injectJavascriptFileFromAsset(QString) override { co_return QVariant(); }
    void setSettings(const QVariantMap &) override {}
    Task<bool> printToPDF(QString, std::optional<int>, std::optional<int>) override { co_return false; }
    Task<> dispose() override { co_return; }

    // Matches by prefix and keeps the order of sending. Pass the opening bracket as well where a
    // longer function name could start the same way, as lastObjectOf does.
    QStringList callsOf(const QString &function) const
    {
        QStringList found;
        for (const QString &script : scripts) {
            if (script.startsWith(function))
                found.append(script);
        }
        return found;
    }
    // The JSON argument of the last call of the function.
    QVariantMap lastObjectOf(const QString &function) const
    {
        const QStringList calls = callsOf(function + u'(');
        if (calls.isEmpty())
            return {};
        QString text = calls.last().mid(function.size() + 1);
        // The name and opening bracket are gone already; this cuts the closing bracket and, where
        // there is one, the semicolon. So pelto.f({"a":1}); ends as {"a":1}.
        text.chop(text.endsWith(u';') ? 2 : 1);
        // Text that is not a JSON object gives an empty map, the same result as a function that
        // was not called.
        return QJsonDocument::fromJson(text.toUtf8()).toVariant().toMap();
    }
};

// What the reader wrote, and fixed server addresses.
class RecordingServices : public ReaderServices
{
public:
    struct Write {
        QString kind;
        qint64 id;
        double progress;
    };
    QList<Write> writes;
    QList<std::tuple<qint64, bool, double>> latest;
    int summaryReads = 0;
    QString storedSummary = QStringLiteral("从数据库读出的摘要");
    QStringList withNotes;
    QList<QStringList> savedContent;
    // The answer of saveEditedContent. The content is recorded either way.
    bool contentChanges = true;

    Task<> updateRead(qint64 id, double progress) override
    {
        writes.append({QStringLiteral("progress"), id, progress});
        co_return;
    }
    Task<> markAsRead(qint64 id, double progress) override
    {
        writes.append({QStringLiteral("read"), id, progress});
        co_return;
    }
    Task<bool> saveEditedContent(qint64 id, QString html, QString text, qint64) override
    {
        savedContent.append({QString::number(id), html, text});
        co_return contentChanges;
    }
    QString summaryOf(qint64) override
    {
        ++summaryReads;
        return storedSummary;
    }
    QStringList markUUIDsWithNote(const QString &) override { return withNotes; }
    std::optional<QString> contentOf(qint64) override { return QStringLiteral("<p>从数据库读出的正文</p>"); }
    void setLatestReadArticle(qint64 id, bool keepReading, double progress) override { latest.append({id, keepReading, progress}); }
    Task<QString> imageServeAddr() override { co_return QStringLiteral("http://127.0.0.1:22100/i?token=7&url="); }
    Task<QString> fontServeAddr() override { co_return QStringLiteral("http://127.0.0.1:22100/font_imports?token=7&name="); }
    Task<QString> readerPage() override { co_return QStringLiteral("assets/reader/reader.html"); }
};
