#include "ui/theme/app_theme.h"
#include "ui/controls/countdown_ticker.h"
#include "ui/controls/form_field.h"
#include "ui/controls/icon_button.h"
#include "ui/theme/icon_font.h"
#include "ui/controls/password_field.h"
#include "ui/controls/primary_button.h"
#include "ui/controls/text_button.h"
#include "ui/controls/textarea.h"
#include "ui/ui_fixture.h"
#include "ui/controls/verify_code_field.h"

#include <QCoroSignal>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QTest>

namespace {

// Ticks only when the test says so.
class ManualTicker : public CountdownTicker
{
public:
    void start() override
    {
        m_active = true;
        ++starts;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    void fire(int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            if (m_active)
                Q_EMIT tick();
        }
    }

    int starts = 0;

private:
    bool m_active = false;
};

// A send action the test answers when it likes.
class PendingSend : public QObject
{
    Q_OBJECT
public:
    int calls = 0;
    void answer(bool sent) { Q_EMIT answered(sent); }

    VerifyCodeField::SendAction action()
    {
        return [this]() -> QCoro::Task<bool> {
            ++calls;
            const bool sent = co_await qCoro(this, &PendingSend::answered);
            co_return sent;
        };
    }

Q_SIGNALS:
    void answered(bool sent);
};

VerifyCodeField::SendAction answersAtOnce(bool sent, int *calls)
{
    return [sent, calls]() -> QCoro::Task<bool> {
        ++*calls;
        co_return sent;
    };
}

void settle()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class TestFormFields : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_ui = std::make_unique<UiFixture>(); }
    void cleanup() { m_ui.reset(); }

    void testMaximumLengthRefusesMoreInput_data()
    {
        QTest::addColumn<int>("lines");
        QTest::newRow("single line") << 1;
        QTest::newRow("four lines") << 4;
    }
    void testMaximumLengthRefusesMoreInput()
    {
        QFETCH(int, lines);
        Textarea::Options options;
        options.lines = lines;
        options.maxLength = 20;
        options.label = QStringLiteral("分隔符");
        options.helpLine = QStringLiteral("导出的相邻两条标注之间会插入分隔符");
        auto *field = new Textarea(options, m_ui->nav->basePage());
        field->show();
        field->editor()->setFocus();
        QTest::keyClicks(field->editor(), QStringLiteral("0123456789abcdefghij"));
        QCOMPARE(field->text().size(), 20);
        QTest::keyClicks(field->editor(), QStringLiteral("XYZ"));
        QCOMPARE(field->text(), QStringLiteral("0123456789abcdefghij"));
        QCOMPARE(field->frame()->counterText(), QStringLiteral("20/20"));
        QCOMPARE(field->frame()->helpLine(), options.helpLine);
    }

    void testPastingIntoAFullFieldKeepsTheTextBeforeIt()
    {
        Textarea::Options options;
        options.lines = 6;
        options.maxLength = 8;
        auto *field = new Textarea(options, m_ui->nav->basePage());
        field->setText(QStringLiteral("abcdef"));
        QTextCursor cursor = field->plainTextEdit()->textCursor();
        cursor.setPosition(3);
        cursor.insertText(QStringLiteral("12345"));
        QCOMPARE(field->text(), QStringLiteral("abc12def"));
        QCOMPARE(field->frame()->counterText(), QStringLiteral("8/8"));
    }

    void testFieldTakesFocusWhenFirstShown()
    {
        auto *field = new Textarea({}, m_ui->nav->basePage());
        field->show();
        QTRY_VERIFY(field->editor()->hasFocus());
        QVERIFY(field->lineEdit());
        QCOMPARE(field->lineEdit()->inputMethodHints() & Qt::ImhMultiLine, Qt::ImhNone);
        Textarea::Options multi;
        multi.lines = 3;
        auto *second = new Textarea(multi, m_ui->nav->basePage());
        second->show();
        settle();
        QVERIFY2(field->editor()->hasFocus(), "a later field does not take the focus from the first");
        QVERIFY(second->plainTextEdit()->inputMethodHints() & Qt::ImhMultiLine);
    }

    void testPasswordStopsAtSixtyFourCharacters()
    {
        auto *field = new PasswordField(QStringLiteral("密码"), m_ui->nav->basePage());
        field->show();
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), QString(64, QLatin1Char('a')));
        QTest::keyClicks(field->lineEdit(), QStringLiteral("b"));
        QCOMPARE(field->text(), QString(64, QLatin1Char('a')));
        QCOMPARE(field->frame()->counterText(), QStringLiteral("64/64"));
        QCOMPARE(field->frame()->helpLine(), QStringLiteral("长度 8 - 64 位，需要包含字母和数字"));
    }

    void testEyeTogglesWithoutLosingTextOrCursor()
    {
        auto *field = new PasswordField(QStringLiteral("新密码"), m_ui->nav->basePage());
        field->show();
        field->setText(QStringLiteral("secret123"));
        field->lineEdit()->setCursorPosition(4);
        QVERIFY(!field->isPasswordShown());
        QCOMPARE(field->lineEdit()->echoMode(), QLineEdit::Password);
        QCOMPARE(field->eyeButton()->icon(), Icons::kVisibilityOff);

        QTest::mouseClick(field->eyeButton(), Qt::LeftButton);
        QVERIFY(field->isPasswordShown());
        QCOMPARE(field->lineEdit()->echoMode(), QLineEdit::Normal);
        QCOMPARE(field->eyeButton()->icon(), Icons::kVisibility);
        QCOMPARE(field->text(), QStringLiteral("secret123"));
        QCOMPARE(field->lineEdit()->cursorPosition(), 4);

        QTest::mouseClick(field->eyeButton(), Qt::LeftButton);
        QCOMPARE(field->lineEdit()->echoMode(), QLineEdit::Password);
        QCOMPARE(field->lineEdit()->cursorPosition(), 4);
        // The mask is "•" whatever the platform's style would draw.
        QCOMPARE(field->lineEdit()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, field->lineEdit()), 0x2022);
    }

    void testSeventhDigitIsDropped()
    {
        int calls = 0;
        auto *field = new VerifyCodeField(answersAtOnce(true, &calls), new ManualTicker, m_ui->nav->basePage());
        field->show();
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), QStringLiteral("1234567"));
        QCOMPARE(field->text(), QStringLiteral("123456"));
    }

    void testSuccessfulSendCountsDownFiftyNineSeconds()
    {
        int calls = 0;
        auto *ticker = new ManualTicker;
        auto *field = new VerifyCodeField(answersAtOnce(true, &calls), ticker, m_ui->nav->basePage());
        TextButton *button = field->sendButton();
        QCOMPARE(button->text(), QStringLiteral("发送验证码"));
        QVERIFY(button->isEnabled());

        button->click();
        settle();
        QCOMPARE(calls, 1);
        QCOMPARE(button->text(), QStringLiteral("重新发送(59)"));
        QVERIFY(!button->isEnabled());
        ticker->fire();
        QCOMPARE(button->text(), QStringLiteral("重新发送(58)"));
        ticker->fire(57);
        QCOMPARE(button->text(), QStringLiteral("重新发送(1)"));
        QVERIFY(!button->isEnabled());
        ticker->fire(); // 59 s after the press
        QCOMPARE(button->text(), QStringLiteral("发送验证码"));
        QVERIFY(button->isEnabled());
        QVERIFY(ticker->isActive());
        ticker->fire();
        QVERIFY2(!ticker->isActive(), "the timer ends itself at zero");
    }

    void testDoublePressSendsOnce()
    {
        PendingSend send;
        auto *field = new VerifyCodeField(send.action(), new ManualTicker, m_ui->nav->basePage());
        field->show();
        QTest::mouseClick(field->sendButton(), Qt::LeftButton);
        QTest::mouseClick(field->sendButton(), Qt::LeftButton);
        field->sendButton()->click();
        QCOMPARE(send.calls, 1);
        send.answer(true);
    }

    void testFailedSendGivesTheButtonBackAtOnce_data()
    {
        QTest::addColumn<bool>("throws");
        QTest::newRow("false") << false;
        QTest::newRow("exception") << true;
    }
    void testFailedSendGivesTheButtonBackAtOnce()
    {
        QFETCH(bool, throws);
        int calls = 0;
        auto *ticker = new ManualTicker;
        VerifyCodeField::SendAction action = [&calls, throws]() -> QCoro::Task<bool> {
            ++calls;
            if (throws)
                throw std::runtime_error("network down");
            co_return false;
        };
        auto *field = new VerifyCodeField(action, ticker, m_ui->nav->basePage());
        field->sendButton()->click();
        settle();
        QCOMPARE(field->countdown(), 0);
        QVERIFY(field->sendButton()->isEnabled());
        QCOMPARE(field->sendButton()->text(), QStringLiteral("发送验证码"));
        ticker->fire();
        QVERIFY2(!ticker->isActive(), "the timer stops at its next tick");
    }

    void testPressAfterFailureUsesTheSameTimer()
    {
        bool succeed = false;
        int calls = 0;
        auto *ticker = new ManualTicker;
        VerifyCodeField::SendAction action = [&calls, &succeed]() -> QCoro::Task<bool> {
            ++calls;
            co_return succeed;
        };
        auto *field = new VerifyCodeField(action, ticker, m_ui->nav->basePage());
        field->sendButton()->click();
        settle();
        succeed = true;
        field->sendButton()->click(); // before the failed run's timer has ticked
        settle();
        QCOMPARE(calls, 2);
        QCOMPARE(field->findChildren<CountdownTicker *>().size(), 1);
        ticker->fire(3);
        QCOMPARE(field->countdown(), 56); // one second a tick, never two
    }

    void testButtonStaysDisabledWhileSendIsAwaited()
    {
        PendingSend send;
        auto *ticker = new ManualTicker;
        auto *field = new VerifyCodeField(send.action(), ticker, m_ui->nav->basePage());
        field->sendButton()->click();
        ticker->fire(60); // the countdown runs out before the service answers
        QCOMPARE(field->countdown(), 0);
        QVERIFY(field->isSending());
        QVERIFY(!field->sendButton()->isEnabled());
        field->sendButton()->click();
        QCOMPARE(send.calls, 1);
        send.answer(true);
        settle();
        QVERIFY(!field->isSending());
        QVERIFY(field->sendButton()->isEnabled());
    }

    void testLeavingThePageEndsTheCountdown()
    {
        PendingSend send;
        auto *ticker = new ManualTicker;
        QPointer<CountdownTicker> watched(ticker);
        auto *field = new VerifyCodeField(send.action(), ticker, m_ui->nav->basePage());
        field->sendButton()->click();
        ticker->fire(5);
        delete field;
        QVERIFY(watched.isNull());
        send.answer(false); // the answer finds no field and changes nothing
        settle();
    }

    void testFieldPaddingSpacesFields()
    {
        auto *field = new Textarea({}, nullptr);
        QWidget *padded = fieldPadding(field);
        const QMargins margins = padded->layout()->contentsMargins();
        QCOMPARE(margins, QMargins(0, 12, 0, 12));
        delete padded;
    }

    void testPrimaryButtonWithoutActionIsDisabled()
    {
        int presses = 0;
        PrimaryButton::Options options;
        options.onPressed = [&presses] { ++presses; };
        PrimaryButton live(QStringLiteral("确定"), options, m_ui->nav->basePage());
        PrimaryButton idle(QStringLiteral("确定"), {}, m_ui->nav->basePage());
        for (PrimaryButton *button : {&live, &idle}) {
            button->resize(button->sizeHint());
            button->show();
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QCOMPARE(presses, 1);
        QVERIFY(live.isEnabled());
        QVERIFY(!idle.isEnabled());
        QCOMPARE(idle.fillColor().alpha(), 190);
        QCOMPARE(idle.labelColor().alpha(), 70);
    }

    void testPrimaryButtonLabelFitsItsOwnWidth_data()
    {
        QTest::addColumn<QString>("label");
        QTest::newRow("two characters") << QStringLiteral("确定");
        QTest::newRow("latin") << QStringLiteral("Import all");
        QTest::newRow("mixed") << QStringLiteral("复制公众号 ID");
    }
    void testPrimaryButtonLabelFitsItsOwnWidth()
    {
        QFETCH(QString, label);
        PrimaryButton::Options options;
        options.onPressed = [] {};
        PrimaryButton button(label, options, m_ui->nav->basePage());
        const AppTheme &theme = currentTheme();
        const QFontMetrics fm(theme.font(theme.text.labelLarge));
        const int room = button.sizeHint().width() - 2 * 24;
        QCOMPARE(fm.elidedText(label, Qt::ElideRight, room), label);
    }

private:
    std::unique_ptr<UiFixture> m_ui;
};

QTEST_MAIN(TestFormFields)
#include "test_form_fields.moc"
