/*
 * Builds two pages: a list of import sources whose one tile opens the second page, where a button
 * hands the typed text to an importer. A press starts import() as a detached task, which waits for
 * the importer's run and ends in a toast. While the run goes on, the importer's progress signal
 * rewrites the button's text. Both pages are pushed on the page stack nearest to the widget they
 * are opened from.
 */
#include "pages/settings/import_page.h"

#include "notices/toast.h"

#include "ui/theme/icon_font.h"
#include "ui/controls/introduce_card.h"
#include "ui/controls/list_tile.h"
#include "ui/navigation/page_with_loading.h"
#include "ui/navigation/pelto_app_bar.h"
#include "ui/navigation/pelto_page_route.h"
#include "ui/controls/primary_button.h"
#include "ui/navigation/page_frame.h"
#include "ui/controls/textarea.h"
#include "store/link_road/link_import.h"
#include "ui/controls/textarea.h"
#include "store/link_road/link_import.h"
#include "util/detached_task.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kFieldMargin = 12;
constexpr int kButtonGap = 18;
const QString kImportLabel = QStringLiteral("批量导入");

const QString kIntroduction = QStringLiteral(
    "如果您有多条链接，批量导入链接可以避免频繁切换 APP 来回逐条导入；\n导入后，仍需要逐条打开提取原文，然后标题自动更新；\n已存在的链接会被忽略；");

QWidget *trailingIcon(char16_t icon)
{
    auto *label = new QLabel(IconFont::glyph(icon));
    label->setFont(IconFont::font(24));
    return label;
}

} // namespace

Task<> ImportPage::open(QWidget *context)
{
    const PeltoPageRouteOptions options;
    const auto build = [](QWidget *) { return new ImportPage; };
    co_await pushPage(context, build, options, PageStack::Nearest);
}

ImportPage::ImportPage(QWidget *parent) : QWidget(parent)
{
    ListTile::Options options;
    options.title = QStringLiteral("批量输入地址");
    options.subtitle = QStringLiteral("适用于只有页面地址的情况");
    options.trailing = trailingIcon(Icons::kLink);
    // The tap handler is a plain callback and cannot co_await, so the task of the new page is
    // handed to detachTask.
    options.onTap = [this] { detachTask(ImportFromLinkPage::open(this), QStringLiteral("import from links page")); };

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PeltoAppBar({QStringLiteral("导入"), nullptr, nullptr, true}));
    column->addWidget(new ListTile(options));
    column->addWidget(thinDivider());
    column->addStretch();
}

Task<> ImportFromLinkPage::open(QWidget *context)
{
    const PeltoPageRouteOptions options;
    const auto build = [](QWidget *) { return new ImportFromLinkPage; };
    co_await pushPage(context, build, options, PageStack::Nearest);
}

ImportFromLinkPage::ImportFromLinkPage(QWidget *parent) : QWidget(parent), m_importer(new LinkImport::Importer(LinkImport::Steps::live(), this))
{
    Textarea::Options fieldOptions;
    fieldOptions.expands = true;
    fieldOptions.hint = QStringLiteral("在此输入链接，一行一条");
    m_field = new Textarea(fieldOptions);

    PrimaryButton::Options buttonOptions;
    buttonOptions.fullWidth = true;
    buttonOptions.onPressed = [this] { detachTask(import(), QStringLiteral("link import")); };
    m_button = new PrimaryButton(kImportLabel, buttonOptions);
    // At 3 of 10 the button reads "正在导入 3/10"; once done reaches total, which also holds for 0 of
    // 0, it goes back to its usual label. With the page as context, the connection ends when the
    // page is destroyed.
    connect(m_importer, &LinkImport::Importer::progressed, this, [this](int done, int total) {
        m_button->setText(done < total ? QStringLiteral("正在导入 %1/%2").arg(done).arg(total) : kImportLabel);
    });

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    // Only the bottom margin is set here; the side margins belong to the inner layout, so the app
    // bar and the card can run the full width.
    column->setContentsMargins(0, 0, 0, kFieldMargin);
    column->setSpacing(0);
    column->addWidget(new PeltoAppBar({QStringLiteral("批量导入链接"), nullptr, nullptr, true}));
    column->addWidget(new IntroduceCard(kIntroduction));
    auto *fieldBox = new QVBoxLayout;
    fieldBox->setContentsMargins(kFieldMargin, kFieldMargin, kFieldMargin, 0);
    fieldBox->setSpacing(kButtonGap);
    // The stretch gives the field the spare height, which keeps the button at the bottom edge.
    fieldBox->addWidget(m_field, 1);
    fieldBox->addWidget(m_button);
    column->addLayout(fieldBox, 1);

    // Never loading: no overlay, and leaving the page is never held up by a running import.
    auto *frame = new PageWithLoading({content}, false, true);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(frame);
}

Task<> ImportFromLinkPage::import()
{
    // After this wait only the local outcome is used and no member of the page, since the page may
    // have been closed during the run. An empty outcome means that an earlier run is still going,
    // so nothing was imported by this press.
    const std::optional<LinkImport::Outcome> outcome = co_await m_importer->run(m_field->text());
    if (outcome)
        outcome->showToast();
    else
        showToastInfo(QStringLiteral("上一次导入还在进行，请等它完成"));
}
