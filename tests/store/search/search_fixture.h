/*
 * Gives search tests a database of their own and short helpers to fill it. The constructor sets up
 * preferences and settings, opens the database and then loads the search history. insert turns a
 * Row into a full article and returns its id, uuidOf maps that id to the uuid, and addMark needs
 * this uuid to attach a note. The database is reached through static calls, so only one fixture
 * should be alive at a time.
 */
#pragma once

#include "db/article_db.h"
#include "db/mark_note_db.h"
#include "db/session_database.h"
#include "model/uuid_generator.h"
#include "prefs/preference.h"
#include "prefs/settings_provider.h"
#include "store/providers/search_history_provider.h"
#include "support/test_env.h"
#include "util/search_text.h"

#include <QString>
#include <QStringList>

// A session database in a fresh folder with articles written as the program writes them.
struct SearchFixture {
    struct Row {
        QString title;
        QString html;
        QString summary = {};
        int favouriteType = -1;
        int recycleState = 0;
        QStringList categories = {};
        QStringList tags = {};
        // The same for every row by default, so a test that depends on the order of creation must
        // set it.
        qint64 createdAt = 1'000;
        QString customTitle = {};
    };

    SearchFixture()
    {
        Preference::changeAccount(QString(), false);
        Preference::init();
        SettingsProvider::instance()->reload();
        SessionDb::initDatabase(env.filePath(QStringLiteral("search.db")));
        SearchHistoryProvider::instance()->load();
    }
    ~SearchFixture() { SessionDb::close(); }

    qint64 insert(const Row &row)
    {
        Article a;
        a.uuid = uuidGenerator();
        a.link = QStringLiteral("https://example.com/") + a.uuid;
        a.title = row.title;
        a.parsedContent = row.html;
        // The plain text is derived from the HTML, so the two cannot disagree in a test.
        a.contextText = Search::getInnerTextFromHTMLCode(row.html);
        a.summary = row.summary;
        a.favouriteType = row.favouriteType;
        a.recycleState = row.recycleState;
        a.categories = row.categories;
        a.tags = row.tags;
        a.createdAt = row.createdAt;
        // The custom title and its switch are set together; the original title is kept beside it.
        if (!row.customTitle.isEmpty()) {
            a.customTitle = row.customTitle;
            a.useCustomTitle = true;
        }
        return ArticleDB::create(a);
    }

    QString uuidOf(qint64 id)
    {
        return SessionDb::handle().scalar(QStringLiteral("SELECT uuid FROM article WHERE id = ?"), {id}).toString();
    }

    qint64 addMark(const QString &articleUUID, const QString &text, const QString &note)
    {
        MarkNote mark;
        mark.uuid = uuidGenerator();
        mark.articleUUID = articleUUID;
        mark.text = text;
        mark.note = note;
        mark.style = QStringLiteral("yellow");
        return MarkNoteDB::create(mark);
    }

    // Built before the constructor body, which needs its path, and destroyed after the destructor
    // body has closed the database.
    TestEnv env;
};
