#pragma once

#include "util/task.h"

#include <QList>
#include <QWidget>

class ArticleStore;

// "更多设置": how new articles start out, the read-later split of the list of all articles,
// continuing the last article, storage, the export folders and the export option pages.
// Every entry shows the settings store's value and writes changes straight back.
class AppSettingMenuPage : public QWidget
{
    Q_OBJECT
public:
    // Completes when the page is closed.
    static Task<> open(QWidget *context);
    // One group: a header band with the title, the entries, and a closing band.
    static QWidget *group(const QList<QWidget *> &entries, const QString &title);

    explicit AppSettingMenuPage(QWidget *parent = nullptr);

    // The shown list must be built again when it is the list of all articles and its
    // read-later part no longer matches the setting.
    static bool needsDefaultListRebuild(const ArticleStore *shown, bool splitUnread);
    // Stores the split and rebuilds the shown list of all articles when it no longer matches.
    static Task<> setSplitUnread(bool split);
};
