#include "ui/navigation/pelto_page_route.h"
#include "ui/navigation/route.h"
#include "ui/controls/text_button.h"
#include "ui/overlays/toast_card.h"
#include "ui/overlays/ui_handover.h"
#include "ui/manual_animation_driver.h"
#include "ui/ui_fixture.h"
#include "notices/toast.h"
#include "notices/ui_ready.h"

#include <QLabel>
#include <QSignalSpy>

namespace {

QList<ToastCard *> cardsOf(Navigator *nav)
{
    QList<ToastCard *> shown;
    for (ToastCard *card : nav->findChildren<ToastCard *>()) {
        if (card->isVisible())
            shown.append(card);
    }
    return shown;
}

bool hasLabel(QWidget *root, const QString &text)
{
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (label->text() == text && label->isVisible())
            return true;
    }
    return false;
}

} // namespace

class TestToast : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<UiFixture> m_ui;
    Navigator *nav() const { return m_ui->navigator(); }

private Q_SLOTS:
    void init() { m_ui = std::make_unique<UiFixture>(QSize(1000, 800)); }
    void cleanup() { m_ui.reset(); }

    // Runs first: nothing in this process has handed over a main layout yet.
    void testToastAskedBeforeTheUiIsReadyShowsLaterForItsFullTime()
    {
        QVERIFY(!UiReady::instance().isReady());
        showToastInfo(QStringLiteral("欢迎回来"), 2000);
        showToastError(QStringLiteral("同步失败"));
        QCoreApplication::processEvents();
        QVERIFY(cardsOf(nav()).isEmpty());
        QCOMPARE(ToastCenter::instance().heldCount(), 2);

        handOverMainLayoutContext(nav());
        QVERIFY(UiReady::instance().isReady());
        QCOMPARE(ToastCenter::instance().heldCount(), 0);
        const QList<ToastCard *> cards = cardsOf(nav());
        QCOMPARE(cards.size(), 2);
        // In the order asked, each with its whole time still ahead of it.
        QCOMPARE(cards[0]->message(), QStringLiteral("欢迎回来"));
        QCOMPARE(cards[1]->message(), QStringLiteral("同步失败"));
        QCOMPARE(cards[0]->durationMs(), 2000);
        QVERIFY2(cards[0]->remainingMs() > 1950, qPrintable(QString::number(cards[0]->remainingMs())));
        QCOMPARE(cards[1]->durationMs(), kDefaultToastDurationMs);
        QVERIFY(cards[1]->remainingMs() > kDefaultToastDurationMs - 50);
    }

    void testLaterHandOversChangeNothing()
    {
        handOverMainLayoutContext(nav());
        QVERIFY(UiReady::instance().isReady());
        auto ready = UiReady::instance().wait();
        QVERIFY(ready.isReady());
    }

    void testWidthDecidesTheForm_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<bool>("wide");
        QTest::newRow("628: 600 for the card") << 628 << true;
        QTest::newRow("627: narrow") << 627 << false;
        QTest::newRow("400: narrow") << 400 << false;
    }
    void testWidthDecidesTheForm()
    {
        QFETCH(int, windowWidth);
        QFETCH(bool, wide);
        nav()->resize(windowWidth, 800);
        handOverMainLayoutContext(nav());
        int pressed = 0;
        showToastSucceed(QStringLiteral("文件已导出"), ToastAction{QStringLiteral("打开目录"), [&pressed] { ++pressed; }});
        const QList<ToastCard *> cards = cardsOf(nav());
        QCOMPARE(cards.size(), 1);
        ToastCard *card = cards.first();
        QCOMPARE(card->isWideForm(), wide);
        QCOMPARE(card->actionButton() != nullptr, wide);
        QCOMPARE(card->closeButton() != nullptr, wide);
        QCOMPARE(card->y(), 42);
        QCOMPARE(card->x() + card->width() / 2, windowWidth / 2);
        if (wide) {
            QVERIFY(card->width() <= windowWidth - 28);
            QTest::mouseClick(qobject_cast<QAbstractButton *>(card->actionButton()), Qt::LeftButton);
            QCOMPARE(pressed, 1);
            QVERIFY(card->isVisible()); // the action does not close the toast
            QSignalSpy closed(card, &ToastCard::closed);
            QTest::mouseClick(qobject_cast<QAbstractButton *>(card->closeButton()), Qt::LeftButton);
            QCOMPARE(closed.size(), 1);
        } else {
            QCOMPARE(card->width(), windowWidth - 28);
            QVERIFY(!hasLabel(card, QStringLiteral("关闭提示")));
        }
    }

    void testTappingTheCardClosesIt()
    {
        handOverMainLayoutContext(nav());
        showToastInfo(QStringLiteral("已复制"));
        ToastCard *card = cardsOf(nav()).first();
        QSignalSpy closed(card, &ToastCard::closed);
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(closed.size(), 1);
        QVERIFY(!card->isVisible() || card->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void testToastsShareThePlaceAndLeaveOnTheirOwnTime()
    {
        handOverMainLayoutContext(nav());
        showToastInfo(QStringLiteral("短"), 20);
        showToastInfo(QStringLiteral("长"), 60000);
        const QList<ToastCard *> cards = cardsOf(nav());
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards[0]->y(), cards[1]->y());
        QSignalSpy shortClosed(cards[0], &ToastCard::closed);
        QVERIFY(shortClosed.wait(2000));
        QVERIFY(cards[1]->isVisible());
    }

    void testErrorToastNamesItsSender()
    {
        handOverMainLayoutContext(nav());
        showToastError(QStringLiteral("导出失败"), QStringLiteral("Notion"));
        ToastCard *card = cardsOf(nav()).first();
        QCOMPARE(card->kind(), ToastKind::Error);
        QVERIFY(hasLabel(card, QStringLiteral("该消息来自「Notion」")));
        showToastError(QStringLiteral("导出失败"));
        QVERIFY(!hasLabel(cardsOf(nav()).last(), QStringLiteral("该消息来自「」")));
    }

    void testToastStaysOverPushedPages()
    {
        handOverMainLayoutContext(nav());
        showToastInfo(QStringLiteral("保存成功"), 60000);
        ToastCard *card = cardsOf(nav()).first();
        auto *route = new PeltoPageRoute([](QWidget *) { return new QWidget; });
        auto task = nav()->push(route);
        const QPoint centre = card->geometry().center();
        QWidget *top = nav()->childAt(centre);
        QVERIFY(top == card || card->isAncestorOf(top));
        route->pop();
        QVERIFY(card->isVisible());
    }

    void testExportSuccessOffersTheFolderOnceItIsKnown()
    {
        handOverMainLayoutContext(nav());
        setExportDirectoryGetter({});
        showExportSuccessMessage();
        ToastCard *plain = cardsOf(nav()).last();
        QCOMPARE(plain->message(), QStringLiteral("文件已导出"));
        QCOMPARE(plain->kind(), ToastKind::Succeed);
        QVERIFY(!plain->actionButton());

        int asked = 0;
        setExportDirectoryGetter([&asked] {
            ++asked;
            return QString();
        });
        showExportSuccessMessage();
        auto *button = qobject_cast<TextButton *>(cardsOf(nav()).last()->actionButton());
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("打开目录"));
        QCOMPARE(asked, 0); // the folder is looked up on press, not before
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(asked, 1);
        setExportDirectoryGetter({});
    }

    void testMotionFollowsTheSetting_data()
    {
        QTest::addColumn<bool>("animated");
        QTest::newRow("animations off") << false;
        QTest::newRow("animations on") << true;
    }
    void testMotionFollowsTheSetting()
    {
        QFETCH(bool, animated);
        ManualAnimationDriver driver;
        Preference::setBool(QStringLiteral("animationDisabled"), !animated);
        handOverMainLayoutContext(nav());
        showToastInfo(QStringLiteral("动画"), 60000);
        ToastCard *card = cardsOf(nav()).first();
        QCOMPARE(card->y() == 42, !animated);
        driver.advanceBy(300);
        QCOMPARE(card->y(), 42);
        QSignalSpy closed(card, &ToastCard::closed);
        card->dismiss();
        QCOMPARE(closed.size(), animated ? 0 : 1);
        driver.advanceBy(300);
        QCOMPARE(closed.size(), 1);
    }
};

QTEST_MAIN(TestToast)
#include "test_toast.moc"
