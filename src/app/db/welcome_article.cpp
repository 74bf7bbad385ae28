/*
 * Supplies the built-in welcome article and inserts it into a database whose article table lacks
 * the image column.
 */
#include "db/welcome_article.h"

#include "db/article_db.h"
#include "sql/database.h"
#include "model/uuid_generator.h"
#include "util/clock.h"
#include "prefs/service_hosts.h"

QString WelcomeArticle::link()
{
    return ServiceHosts::url(ServiceHosts::Host::WebSite, QStringLiteral("/welcome.html")).toString();
}

QString WelcomeArticle::title()
{
    return QStringLiteral("初次见面，请多多指教");
}

Article WelcomeArticle::newArticle()
{
    Article a;
    a.link = link();
    a.title = title();
    a.lastFetchedAt = Clock::nowMs();
    return a;
}

void WelcomeArticle::mayAddImageColumn(Database &db)
{
    for (const Row &column : db.select(QStringLiteral("PRAGMA table_info('article')"))) {
        if (column.toText(QStringLiteral("name")) == QLatin1String("image"))
            return;
    }
    db.execute(QStringLiteral("ALTER TABLE article ADD COLUMN image TEXT NOT NULL DEFAULT ''"));

    // One clock reading replaces newArticle()'s own, so all three times are equal.
    const qint64 now = Clock::nowMs();
    Article a = newArticle();
    a.uuid = uuidGenerator();
    a.lastFetchedAt = now;
    a.createdAt = now;
    a.lastReadAt = now;
    ArticleDB::create(a);
}
