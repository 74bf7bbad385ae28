/*
 * Supplies the default parts plugged into the reader: its toolbar, image viewer, mark-note backend
 * and marker menu. User actions travel from a button or the menu to the reader's controller and
 * its page, or to the mark-note manager, the navigator or the main layout; changes come back
 * through signals and the registered mark store. The controller and the reader widget can go away
 * before these parts do, so they are held as QPointers and checked at use.
 */
#include "reader/reader_extension_defaults.h"

#include "db/mark_note_db.h"
#include "pages/reader_appearance/reader_page_switches.h"
#include "notices/toast.h"
#include "reader/image_viewer.h"
#include "reader/marker_menu_overlay.h"
#include "reader/native_reader.h"
#include "reader/prepared_reader_view.h"
#include "reader/reader_article_provider.h"
#include "reader/reader_column.h"
#include "reader/reader_content_controller.h"
#include "reader/reader_extensions.h"
#include "reader/reader_toolbar.h"
#include "reader/site_reading_mode.h"
#include "reader/web_view_reader.h"
#include "store/layout/main_layout_controller.h"
#include "store/marknote/single_mark_note_store.h"
#include "store/ops/mark_note_store_manager.h"
#include "ui/controls/icon_button_with_text.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/route.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icon_font.h"
#include "util/detached_task.h"
#include "webview/cef_web_view_controller.h"
#include "webview/script_value.h"

namespace {

constexpr int kStaleMarkToastMs = 5000;

// Gives the toolbar's readProgress the same task type when the controller is gone.
Task<std::optional<double>> noProgress()
{
    co_return std::nullopt;
}

// The page's markNote.* calls reach the mark-note manager.
class ManagerMarkNotes : public ReaderMarkNotes
{
public:
    Task<bool> create(ReaderMarkNoteDraft draft, QString articleUUID, QString title, QString customTitle, bool useCustomTitle,
                      QString titlePinYin) override
    {
        MarkNote note;
        note.uuid = draft.uuid;
        note.text = draft.text;
        note.note = draft.note;
        note.style = draft.style;
        note.articleUUID = articleUUID;
        note.title = title;
        note.customTitle = customTitle;
        note.useCustomTitle = useCustomTitle;
        note.titlePinYin = titlePinYin;
        co_return MarkNoteStoreManager::createMarkNote(note);
    }
    Task<bool> update(QString uuid, std::optional<QString> note, std::optional<QString> style) override
    {
        co_return MarkNoteStoreManager::updateNote(uuid, note, style);
    }
    Task<> removeByUUID(QString uuid, QString articleUUID) override
    {
        co_await MarkNoteStoreManager::removeByUUID(uuid, articleUUID, false);
    }
};

// The marker menu over the reader: its one mark is kept up to date by the manager while the
// menu exists; the menu's buttons run the page's own calls.
class ReaderMarkerMenuHost : public ReaderMarkerMenu, public MarkerMenuPage
{
public:
    ReaderMarkerMenuHost(QWidget *reader, ReaderContentController *controller) : m_reader(reader), m_controller(controller)
    {
        // The manager is given the address of m_mark, so the destructor has to unregister it
        // before the member goes.
        MarkNoteStoreManager::registerStore(&m_mark);
    }
    ~ReaderMarkerMenuHost() override
    {
        // The overlay goes first: closing it saves the edited note while this host and its
        // registration are still in place.
        delete m_overlay.data();
        MarkNoteStoreManager::unregisterStore(&m_mark);
    }

    // Settles which mark belongs to the request, then reuses the open overlay or creates one. No
    // uuid clears the mark; needLoadMarkNote reads it from the database, where a missing row
    // leaves the mark null but still opens the menu; otherwise the mark already held is tried.
    void showWithPosition(QPointF point, std::optional<QString> markUUID, std::optional<bool> needLoadMarkNote) override
    {
        if (!m_reader)
            return;
        if (!markUUID) {
            m_mark.setMarkNote(nullptr);
        } else if (needLoadMarkNote.value_or(false)) {
            const std::optional<MarkNote> row = MarkNoteDB::get(*markUUID);
            m_mark.setMarkNote(row ? std::make_shared<MarkNote>(*row) : nullptr);
            if (!row)
                showToastInfo(QStringLiteral("该标注在过去已被删除，你现在可以删除其在文中的残留高亮文本"), kStaleMarkToastMs);
        }
        MarkNotePtr mark = m_mark.markNote();
        // The held mark may belong to an earlier request: with A held and B asked for without
        // loading, the menu gets uuid B and a null mark.
        if (mark && (!markUUID || mark->uuid != *markUUID))
            mark = nullptr;
        const MarkerMenuRequest request{point, markUUID, mark};
        if (m_overlay) {
            m_overlay->showRequest(request);
            return;
        }
        m_overlay = new MarkerMenuOverlay(m_reader, this, request);
        closeOnNewRoute();
    }

    void hide() override
    {
        // Deleting the overlay saves the note being edited.
        delete m_overlay.data();
    }

    void colorButtonClicked(const QString &styleName) override { run(ScriptValue::call(QStringLiteral("pelto.onColorButtonClick"), {styleName})); }
    void removeMarkButtonClicked() override { run(QStringLiteral("pelto.onRemoveMarkButtonClick();")); }
    Task<QString> selectedText() override
    {
        // With no browser page to ask, the answer is an empty string.
        CefWebViewController *page = this->page();
        if (!page)
            co_return QString();
        const QString script = QStringLiteral("pelto.getSelectedText();");
        const QVariant answer = co_await page->evaluateJavascript(script);
        co_return answer.toString();
    }
    void setNoteFlag(const QString &markUUID, bool hasNote) override
    {
        run(ScriptValue::call(hasNote ? QStringLiteral("pelto.addNoteFlagByMarkID") : QStringLiteral("pelto.removeNoteFlagByMarkID"),
                              {markUUID}));
    }
    void noteEditorFocused() override
    {
        if (auto *reader = qobject_cast<NativeReader *>(m_reader.data()))
            reader->hideToolbar();
    }

private:
    // A page pushed over the reader hides the menu: the menu closes, saving its note.
    void closeOnNewRoute()
    {
        Navigator *navigator = Navigator::rootOf(m_reader);
        if (!navigator)
            return;
        // The route count at the overlay's creation is the one to exceed: opened over 2 routes, a
        // push to 3 closes the menu, a pop to 1 does not.
        const qsizetype routes = navigator->routes().size();
        QPointer<MarkerMenuOverlay> overlay(m_overlay);
        // m_overlay as context ends the connection with the overlay, so a new menu starts with its
        // own count.
        QObject::connect(navigator, &Navigator::routesChanged, m_overlay, [this, navigator, routes, overlay] {
            if (overlay && overlay == m_overlay && navigator->routes().size() > routes)
                hide();
        });
    }

    CefWebViewController *page() const { return m_controller ? m_controller->headlessWebViewController() : nullptr; }
    void run(const QString &script)
    {
        // The task name is the script up to its first bracket, so arguments stay out of it:
        // pelto.onRemoveMarkButtonClick(); gives pelto.onRemoveMarkButtonClick.
        if (CefWebViewController *page = this->page())
            detachTask(page->evaluateJavascript(script), QStringLiteral("marker menu: ") + script.section(u'(', 0, 0));
    }

    QPointer<QWidget> m_reader;
    QPointer<ReaderContentController> m_controller;
    QPointer<MarkerMenuOverlay> m_overlay;
    SingleMarkNoteStore m_mark;
};

// Leaves the reader for the article's page in the browser: a reader standing on a route of
// its own closes first.
void enterWebViewMode(QWidget *reader, const QString &link)
{
    if (reader && Route::of(reader))
        popRoute(reader);
    WebViewReader::open(link);
}

// The typography sheet's direct pushes go to the page the reader shows at the time.
class ShownPageSwitches : public ReaderPageSwitches
{
public:
    explicit ShownPageSwitches(QPointer<ReaderContentController> controller) : m_controller(std::move(controller)) {}

    void setImagelessMode(bool on) override
    {
        if (PreparedReaderView *page = shownPage())
            page->setImagelessMode(on);
    }
    void setTouchForPagination(bool on) override
    {
        if (PreparedReaderView *page = shownPage())
            page->setTouchForPagination(on);
    }

private:
    PreparedReaderView *shownPage() const { return m_controller ? m_controller->preparedPage() : nullptr; }

    QPointer<ReaderContentController> m_controller;
};

IconButtonWithText *sidePanelToggle()
{
    IconButtonWithText::Options options;
    options.onPressed = [] { MainLayoutController::instance()->toggleArticleList(); };
    auto *toggle = new IconButtonWithText(Icons::kMenuOpen, QStringLiteral("隐藏侧栏"), options);
    const auto follow = [toggle] {
        // The caption names what a press will do: 隐藏侧栏 (hide) while the list shows, 显示侧栏 (show)
        // while it is hidden.
        toggle->setCaption(MainLayoutController::instance()->isArticleListShow() ? QStringLiteral("隐藏侧栏")
                                                                                 : QStringLiteral("显示侧栏"));
    };
    QObject::connect(MainLayoutController::instance(), &ChangeNotifier::changed, toggle, follow);
    // The signal reports later changes alone; this call sets the caption for the present state.
    follow();
    return toggle;
}

} // namespace

namespace ReaderExtensionDefaults {

// The reader's toolbar follows the article its controller shows.
QWidget *makeToolbar(ReaderToolbarInputs given, QWidget *reader)
{
    // The lambdas below capture these guarded pointers, so a call made after the controller is
    // gone finds an empty link or no progress instead of a dangling pointer.
    QPointer<ReaderContentController> controller = given.readerController;
    QPointer<QWidget> readerWidget = reader;
    const auto shownLink = [controller]() -> QString {
        return controller && controller->articleProvider() ? controller->articleProvider()->value().link : QString();
    };
    ReaderToolBar::Inputs inputs;
    inputs.leading << sidePanelToggle();
    inputs.readModeIcon = Icons::kVideoLabel;
    inputs.onOpenOriginPage = [readerWidget, shownLink] { enterWebViewMode(readerWidget, shownLink()); };
    inputs.onCopyLink = given.onCopyLink;
    inputs.onReadModeSetting = [readerWidget, shownLink] {
        if (!readerWidget)
            return;
        // Taken before the sheet opens, so the sheet and its callback stay with this article even
        // if the reader shows another meanwhile.
        const QString link = shownLink();
        detachTask(showSiteReadingModeSheet(readerWidget, link, [readerWidget, link] { enterWebViewMode(readerWidget, link); }),
                   QStringLiteral("site reading mode"));
    };
    inputs.onSearch = given.onSearch;
    inputs.onHideToolbar = given.onHideToolbar;
    inputs.onMarkNoteSelected = given.onMarkNoteSelected;
    if (ReaderColumn *column = ReaderColumn::of(reader))
        inputs.reextractHandler = column->linkRoad();
    inputs.pageSwitches = std::make_shared<ShownPageSwitches>(controller);
    inputs.readProgress = [controller]() -> Task<std::optional<double>> { return controller ? controller->getReadProgress() : noProgress(); };
    auto *bar = new ReaderToolBar(std::move(inputs), reader);

    // Shared, because connect() stores its own copy of showArticle: both copies must see the same
    // connection to be able to cut it.
    auto follow = std::make_shared<QMetaObject::Connection>();
    const auto showArticle = [bar, controller, follow] {
        // Keeps one provider connected at a time: the controller's signal brings a new or dropped
        // provider, the provider's own an update within the article. Without the disconnect an
        // older provider could put its article back. With no provider the bar keeps its last
        // article.
        QObject::disconnect(*follow);
        ReaderArticleProvider *provider = controller ? controller->articleProvider() : nullptr;
        if (!provider)
            return;
        // The raw provider pointer is good for as long as the connection below: Qt ends that when
        // the provider is destroyed.
        bar->setArticle(provider->article().shared());
        *follow = QObject::connect(provider, &ChangeNotifier::changed, bar, [bar, provider] { bar->setArticle(provider->article().shared()); });
    };
    if (controller)
        QObject::connect(controller, &ChangeNotifier::changed, bar, showArticle);
    // The controller may already show an article, whose signal came before this connection.
    showArticle();
    return bar;
}

void openImageViewer(QWidget *window, ReaderImageViewerRequest request)
{
    detachTask(ImageViewer::open(window, request.current, request.origin, request.list), QStringLiteral("image viewer"));
}

ReaderMarkNotes *markNotes()
{
    // One stateless instance serves all callers and lives until the program ends; they must not
    // delete it.
    static ManagerMarkNotes manager;
    return &manager;
}

std::unique_ptr<ReaderMarkerMenu> makeMarkerMenu(QWidget *reader, ReaderContentController *controller)
{
    // The caller owns the host; destroying it closes an open menu and unregisters its mark.
    return std::make_unique<ReaderMarkerMenuHost>(reader, controller);
}

} // namespace ReaderExtensionDefaults
