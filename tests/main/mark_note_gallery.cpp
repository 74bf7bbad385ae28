// The all-marks list with its style filter, a card's menu, and the marker menu with the note
// editor over the reader column, in both tones.
#include "support/screen_capture.h"

#include "db/session_database.h"
#include "main/main_layout.h"
#include "reader/reader_column.h"
#include "main/mark_note_list_view.h"
#include "pages/cards/mark_note_card.h"
#include "prefs/preference.h"
#include "prefs/settings_provider.h"
#include "reader/marker_menu_overlay.h"
#include "store/layout/main_layout_controller.h"
#include "store/lists/app_state_controller.h"
#include "store/marknote/mark_note_store.h"
#include "store/ops/mark_note_store_manager.h"
#include "store/providers/category_provider.h"
#include "store/providers/tag_provider.h"
#include "ui/navigation/navigator.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/ui_version.h"
#include "util/app_paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>
#include <QUuid>

namespace {

// The style filter's bars change width over 180 ms.
void waitForAnimations()
{
    // An event loop of its own lets the animation's timers and repaints go on, which a plain sleep
    // would stop. 250 ms leaves 70 ms to spare.
    QEventLoop loop;
    QTimer::singleShot(250, &loop, &QEventLoop::quit);
    loop.exec();
}

// Stands in for the reader behind the marker menu: it ignores what the menu asks of it, so the
// overlay can be drawn without a loaded article.
class StillPage : public MarkerMenuPage
{
public:
    void colorButtonClicked(const QString &) override {}
    void removeMarkButtonClicked() override {}
    // Finishes at once with no text, so nothing that awaits it is held up.
    Task<QString> selectedText() override { co_return QString(); }
    void setNoteFlag(const QString &, bool) override {}
    void noteEditorFocused() override {}
};

void seed()
{
    QFile script(QStringLiteral(LQ_FIXTURE_DIR "/lists/articles.sql"));
    // qFatal() ends the program, so no pictures are made from an empty library.
    if (!script.open(QIODevice::ReadOnly))
        qFatal("fixture missing");
    SessionDb::handle().executeScript(QString::fromUtf8(script.readAll()));
    struct Seed {
        const char *article, *style, *text, *note;
    };
    // Chosen to cover the cases: marks with and without a note, two in red so that its filter
    // shows more than one, and a last one whose article is not in the library.
    const Seed seeds[] = {
        {"unread-1", "yellow", "山路转过第三个弯，雾就从谷底漫上来了。", ""},
        {"unread-1", "red", "慢下来的时候，才看得见路边的野花。", "这一句可以放进周记里。"},
        {"read-1", "qianniuzi", "城市沿着河流生长，街道记得每一次洪水。", "和《河流之城》对照着读。"},
        {"read-2", "mantianxingzi", "读书的方法，先求其通，再求其精。", ""},
        {"missing-article", "red", "这条标注的文章已经不在了。", ""},
    };
    for (const Seed &s : seeds) {
        MarkNote m;
        // The ids are new in each run, so later code finds marks by position or content, not by
        // id.
        m.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        m.articleUUID = QString::fromUtf8(s.article);
        m.style = QString::fromUtf8(s.style);
        m.text = QString::fromUtf8(s.text);
        m.note = QString::fromUtf8(s.note);
        MarkNoteStoreManager::createMarkNote(m);
    }
}

void renderAll(bool dark)
{
    AppThemeHub::instance().apply(dark ? buildDarkTheme(QStringLiteral("SourceHanSerifCN")) : buildLightTheme(QStringLiteral("SourceHanSerifCN")));
    const QString suffix = dark ? QStringLiteral("-dark") : QStringLiteral("-light");
    // The store is shared by both passes, so its filter is set afresh before the window is built.
    QCoro::waitFor(MarkNoteStore::instance()->reset(QString()));
    auto *nav = new Navigator;
    nav->resize(1280, 720);
    auto *main = new MainLayout(false, new ReaderColumn());
    nav->setBasePage(main);
    nav->show();
    AppStateController::instance()->setMarkNotehResult(QStringLiteral("标注"), allMarkNotesContent());
    ScreenCapture::save(nav, QStringLiteral("marks-all") + suffix);

    QCoro::waitFor(MarkNoteStore::instance()->reset(QStringLiteral("red")));
    ScreenCapture::settle();
    waitForAnimations();
    ScreenCapture::save(nav, QStringLiteral("marks-red") + suffix);
    // Two filters follow each other without a pause, and the picture comes after the second, so it
    // shows where a quick switch ends up.
    QCoro::waitFor(MarkNoteStore::instance()->reset(QStringLiteral("mantianxingzi")));
    QCoro::waitFor(MarkNoteStore::instance()->reset(QStringLiteral("qianniuzi")));
    waitForAnimations();
    ScreenCapture::save(nav, QStringLiteral("marks-qianniuzi") + suffix);
    // Back to the full list: the last filter matches a single seeded mark, and at(1) below needs a
    // second card.
    QCoro::waitFor(MarkNoteStore::instance()->reset(QString()));

    auto *view = nav->findChild<MarkNoteListView *>();
    auto *card = qobject_cast<MarkNoteCard *>(view->cards().at(1));
    // The menu is placed by window coordinates, so the card's centre is mapped from the card to
    // the window.
    MarkNoteCard::showLongPressMenu(card, card->markNote(), {}, card->mapTo(nav->window(), card->rect().center()));
    waitForAnimations();
    ScreenCapture::save(nav, QStringLiteral("marks-card-menu") + suffix);
    // Closes the menu and lets it finish, so that it is not in the overlay's pictures.
    nav->pop();
    waitForAnimations();

    // Over the reader column, as the reader places it at a highlight.
    StillPage page;
    QWidget *host = nav;
    MarkNotePtr mark;
    // There is no break, so the last mark with a note wins. The seeds hold two such marks, which
    // the code below relies on when it reads mark->uuid.
    for (const MarkNotePtr &candidate : MarkNoteStore::instance()->list()) {
        if (!candidate->note.isEmpty())
            mark = candidate;
    }
    // The three requests share one position and differ in the mark: here id and mark are both
    // given, for a highlight with its note.
    auto *overlay = new MarkerMenuOverlay(host, &page, {QPointF(820, 240), mark->uuid, mark});
    ScreenCapture::save(nav, QStringLiteral("marker-menu-note") + suffix);
    // Neither id nor mark: plain selected text that has not been marked.
    overlay->showRequest({QPointF(820, 240), std::nullopt, nullptr});
    ScreenCapture::save(nav, QStringLiteral("marker-menu-selection") + suffix);
    // An id without its mark, as when the page still shows a highlight the store no longer has.
    overlay->showRequest({QPointF(820, 240), mark->uuid, nullptr});
    ScreenCapture::save(nav, QStringLiteral("marker-menu-stale") + suffix);
    // Deleted before its host, and before page, whose address it was given, goes out of scope.
    delete overlay;
    delete nav;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const ScreenCapture::GalleryHome home(argc, argv, QStringLiteral("mark-note-gallery"), false);
    home.openSessionDatabase();
    // Called for its effect alone: the store exists before seed() creates marks.
    MarkNoteStore::instance();
    seed();
    // Loaded after seed(), so that both providers read the filled database.
    CategoryProvider::instance()->load(false);
    TagProvider::instance()->load();
    QCoro::waitFor(AppStateController::instance()->setArticleStoreToDefault());
    // Both tones draw the same seeded marks; seeding inside the loop would double them in the
    // second.
    for (bool dark : {false, true})
        renderAll(dark);
    SessionDb::close();
    return 0;
}
