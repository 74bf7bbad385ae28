/*
 * Prepares database files for reader tests and drives a running reader from outside. The fill
 * functions write article HTML straight into the session database and close it again, so the file
 * is complete before a program opens it. Checks on the page run as JavaScript through evaluate(),
 * while taps and clicks are mouse events sent to widgets at measured coordinates. For the article
 * with pictures, servePictures() has to run before fillWithPictures(), because the server's port
 * passes between them in g_picturePort.
 */
#pragma once

// What the reader journeys share: the fixture library with articles to read, rows tapped by
// their title, and a look into the reader page.

#include "journey.h"

#include "db/session_database.h"
#include "main/article_list_view.h"
#include "reader/native_reader.h"
#include "reader/reader_column.h"
#include "reader/reader_content_controller.h"
#include "reader/text_search_bar.h"
#include "prefs/theme_mode_provider.h"
#include "reader/reader_page_controller.h"
#include "shell/root_window.h"
#include "store/layout/main_layout_controller.h"
#include "store/providers/customize_reader_theme_setting_provider.h"
#include "support/test_http_server.h"
#include "support/await_task.h"
#include "support/test_env.h"
#include "webview/cef_web_view_controller.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSlider>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWebEngineView>

namespace ReaderJourney {

// A title's beginning is enough here: tapRow() and shows() both compare with startsWith.
inline const QString kFirst = QStringLiteral("待读第 1 篇：山间小记");
inline const QString kSecond = QStringLiteral("待读第 2 篇");

// The fixture library, with a long article for the two rows the journey opens.
inline void fillDatabase(const QString &file)
{
    // The fixture rows have to exist first, since the UPDATE below changes rows and inserts none.
    fillFixtureLibrary(file);
    SessionDb::initDatabase(file);
    QString body;
    // Each paragraph carries a script that sets window.ran, so a test can ask the page afterwards
    // whether article scripts were run.
    for (int i = 1; i <= 60; ++i)
        body += QStringLiteral("<p>第 %1 段：山路弯弯，溪水在石头间流过，松树的影子落在小径上。<script>window.ran = true;</script></p>").arg(i);
    // The first link tries script in two ways, by its address and by a click handler; the second
    // is relative and needs a base address to lead anywhere.
    body += QStringLiteral("<p><a href=\"javascript:alert(1)\" onclick=\"window.ran=true\">链接</a> <a id=\"more\" href=\"more.html\">更多</a></p>");
    // The body is spliced into a single-quoted SQL literal, so it must hold no single quote; the
    // attributes above use double quotes for that reason.
    SessionDb::handle().executeScript(QStringLiteral("UPDATE article SET parsedContent = '%1' WHERE uuid IN ('unread-1', 'unread-2');").arg(body));
    SessionDb::close();
}

ArticleListView *listOf(RootWindow *window)
{
    return window->findChild<ArticleListView *>();
}

// Clicks the first match and stops. With no match QFAIL records the failure and leaves this
// function, but the calling test goes on unless it checks.
inline void tapRow(ArticleListView *view, const QString &titleStart)
{
    const ArticleListModel *model = view->listModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->rowAt(row).article && model->rowAt(row).article->effectiveTitle().startsWith(titleStart)) {
            // visualRect() answers in viewport coordinates, hence the click on viewport(). Nothing
            // here scrolls, so the row must already be in view.
            const QRect rect = view->visualRect(model->index(row, 0));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no row ") + titleStart));
}

inline QVariant evaluate(NativeReader *reader, const QString &script)
{
    return awaitTask(reader->controller()->headlessWebViewController()->evaluateJavascript(script));
}

// The user's click on the page's element, brought into view first: a click the engine
// marks as the user's, unlike a script's.
inline void clickInPage(NativeReader *reader, const QString &selector)
{
    // Gives the element's centre relative to the visible page: left 100 and width 40 make x 120.
    // The selector stands in single quotes and must contain none.
    const QString rect = QStringLiteral("(function () { var e = document.querySelector('%1'); e.scrollIntoView({block: 'center'});"
                                        " var r = e.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                             .arg(selector);
    // This run is for the scroll; its result is dropped because the element may still be moving,
    // and the same script measures again after the pause.
    evaluate(reader, rect);
    QTest::qWait(300); // the scroll has settled
    const QVariantList at = evaluate(reader, rect).toList();
    auto *view = reader->findChild<QWebEngineView *>();
    QVERIFY(view && at.size() == 2);
    // The web view draws and takes input in an inner widget, its focus proxy; a click sent to the
    // outer view would not reach the page.
    QWidget *target = view->focusProxy() ? view->focusProxy() : view;
    // The page's CSS pixels serve as widget pixels, which holds at zoom factor 1.
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(int(at.at(0).toDouble()), int(at.at(1).toDouble())));
}

// The length check keeps a page whose title is set but whose body is still empty from counting as
// shown.
inline bool shows(NativeReader *reader, const QString &text)
{
    return evaluate(reader, QStringLiteral("document.getElementById('pelto-title').textContent")).toString().startsWith(text)
           && evaluate(reader, QStringLiteral("document.getElementById('pelto-content').textContent.length")).toInt() > 100;
}

inline QByteArray picture(QColor colour)
{
    QImage image(480, 270, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::white, 8));
    painter.drawEllipse(QPoint(240, 135), 90, 90);
    // Painting has to end before the image is encoded below.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// fillWithPictures() takes just the file, as fillDatabase() does, so the port reaches it through
// here; it is 0 until servePictures() has run.
inline quint16 g_picturePort = 0;

// The test server of the article's two pictures, a sea and a forest; its port goes to
// fillWithPictures.
inline void servePictures(TestHttpServer &pictures)
{
    QVERIFY(pictures.start());
    g_picturePort = pictures.port();
    TestHttpServer::Route sea;
    sea.body = picture(QColor(0x1565c0));
    pictures.setRoute("/sea.png", sea);
    TestHttpServer::Route forest;
    forest.body = picture(QColor(0x2e7d32));
    pictures.setRoute("/forest.png", forest);
}

// An article with two pictures on the test server, long enough for several pages.
inline void fillWithPictures(const QString &file)
{
    fillDatabase(file);
    SessionDb::initDatabase(file);
    QString body = QStringLiteral("<p>开头一段，图在下面。</p><p><img src=\"http://127.0.0.1:%1/sea.png\"></p>").arg(g_picturePort);
    for (int i = 1; i <= 40; ++i)
        body += QStringLiteral("<p>第 %1 段：海风吹过码头，渔船一条接一条回到港里，灯一盏一盏亮起来。</p>").arg(i);
    // This picture has a root-relative address, unlike the first one; it resolves against the host
    // and port of the link stored below.
    body += QStringLiteral("<p><img src=\"/forest.png\"></p><p>结尾。</p>");
    // The second arg() scans the text the first one produced, so the body must contain no percent
    // sign followed by a digit.
    SessionDb::handle().executeScript(QStringLiteral("UPDATE article SET parsedContent = '%1', link = 'http://127.0.0.1:%2/post' WHERE uuid = 'unread-3';")
                                          .arg(body)
                                          .arg(g_picturePort));
    SessionDb::close();
}

// Turns on the switch of the asked tone and leaves the other tone's as it was.
inline void usePagedTheme(bool dark)
{
    CustomizeReaderThemeSettingProvider *themes = CustomizeReaderThemeSettingProvider::instance();
    ReaderTheme theme = ReaderTheme::defaultsFor(dark);
    theme.name = QStringLiteral("分页");
    theme.scrollMethod = 1;
    themes->create(theme);
    themes->setTheme(theme);
    if (dark)
        themes->setEnableDark(true);
    else
        themes->setEnable(true);
}

} // namespace ReaderJourney
