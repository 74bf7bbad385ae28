#pragma once

#include "model/article.h"
#include "util/hash_set_notifier.h"
#include "util/task.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

enum class IfLinkExistThen { Ignore, Ask, Open, ReExctract };
enum class ArticleCreateFrom { ArticleList, Clipboard, ClipboardAuto, CustomScheme, Share };

// What the extraction of one page answers; a failure is a text for the user in error.
struct ExtractedArticle {
    QString url;
    QString title;
    QString content;
    QString contentText;
    std::optional<QString> error;
};

// What the road needs of the rest of the application, all of it: the core makes six over the
// real stores (linkRoadServices), the screen hands over openArticle and confirm, tests give
// fakes. The constructor refuses a set with a member missing, so nobody tests them again.
class ArticleLinkRoadServices
{
public:
    using OpenArticle = std::function<void(const Article &article)>;
    // A yes/no question to the user: title, content, confirm and cancel button texts.
    using Confirm = std::function<Task<bool>(QString title, QString content, QString confirmText, QString cancelText)>;

    struct Members {
        // The saved article with that link, else a new unsaved one holding only the link.
        std::function<Article(const QString &link)> fromLink;
        // Loads the page in a headless browser; never fails, answers within 120 s.
        std::function<Task<ExtractedArticle>(QUrl uri)> extract;
        // Saves a new article; completes with it as saved (with its id).
        std::function<Task<Article>(Article article)> createArticle;
        // Replaces the stored content of a saved article in the list shown now.
        std::function<Task<>(Article article)> updateContent;
        // The list shown now rebuilds its screens.
        std::function<void()> notifyOnlyUpdateUI;
        std::function<Task<>(QString articleUuid)> deleteMarkNotesByArticleUUID;
        OpenArticle openArticle;
        Confirm confirm;
    };

    // Throws std::invalid_argument naming the first member that is not set.
    ArticleLinkRoadServices(Members members);

    const Members *operator->() const { return &m_members; }

private:
    Members m_members;
};

// The one road on which a link becomes a saved, refreshed or opened article. A road that goes
// away (with its window) ends the links still on it quietly.
class ArticleLinkRoad : public QObject
{
public:
    struct Request {
        std::optional<QString> text;
        std::optional<Article> existArticle;
        ArticleCreateFrom from = ArticleCreateFrom::ArticleList;
        IfLinkExistThen ifLinkExistThen = IfLinkExistThen::Open;
        std::function<void()> onNoLink;
        // Answers true, false or none (none means "no opinion").
        std::function<Task<std::optional<bool>>(Article article)> shouldOpenArticle;
    };

    // The question before a link from outside is fetched from this machine or the local
    // network: its title and confirm button.
    static const QString kLocalAddressTitle;
    static const QString kLocalAddressConfirm;

    explicit ArticleLinkRoad(ArticleLinkRoadServices services) : m_services(std::move(services)) {}

    Task<> handleNewArticleLink(Request request);

    static bool matchesPeltoScheme(const QString &text);
    static QString makeOpenByPeltoSchemeLink(const QString &text);
    // Links whose extraction is running now; the article list shows a spinner for them.
    static HashSetNotifier<QString> &silentExtractingLinks();

private:
    enum class Found { NoLink, Unsupported, Article };
    struct Lookup {
        Found found = Found::NoLink;
        Article article;
    };
    Lookup lookUp(const Request &request) const;
    // For a saved article with content: false when the road ends here.
    Task<bool> continuesWithExisting(Request request, Article article);
    // False when the user declined, or the link is our own server's.
    Task<bool> allowsLocalAddress(ArticleCreateFrom from, QUrl uri);
    Task<> extractAndStore(Article article, IfLinkExistThen mode);
    Task<> store(Article article, IfLinkExistThen mode);

    ArticleLinkRoadServices m_services;
    bool m_askingLocalAddress = false;
};
