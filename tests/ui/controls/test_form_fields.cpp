/*
 * Drives the text fields and buttons with key presses, pastes and clicks, then reads back text,
 * counters, labels and colours. Qt Test builds a new UiFixture before each test, and its base page
 * is the parent of nearly all widgets made here. The verify-code tests replace time and the
 * service: a ManualTicker handed to the field ticks only on fire(), and the send action is a
 * coroutine that finishes at once or waits for PendingSend::answer(). Where a result depends on
 * queued work, settle() has to run between the action and the check.
 */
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
#include "store/link_road/link_import.h"
#include "ui/theme/widget_metrics.h"
#include "ui/ui_fixture.h"

#include <QClipboard>
#include <QCoroSignal>
#include <QGuiApplication>
#include <QHBoxLayout>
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
        // A second start() leaves the ticker simply active, so a restart cannot make one fire()
        // count double.
        m_active = true;
        ++starts;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    void fire(int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            // The flag is read again before each tick because a slot on tick() may call stop();
            // the rounds left over then emit nothing, just as a stopped timer would.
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
    // A signal is not remembered: an answer given while no coroutine waits is lost, so a test has
    // to press the button first.
    void answer(bool sent) { Q_EMIT answered(sent); }

    VerifyCodeField::SendAction action()
    {
        // Captures live in the lambda object, not in the coroutine frame, so the code after the
        // co_await touches only the local result. The PendingSend itself must be alive whenever
        // the action is called.
        return [this]() -> QCoro::Task<bool> {
            // Counted before the coroutine suspends, so a test can check the number of sends while
            // the answer is still outstanding.
            ++calls;
            const bool sent = co_await qCoro(this, &PendingSend::answered);
            co_return sent;
        };
    }

Q_SIGNALS:
    void answered(bool sent);
};

// The coroutine ends without suspending. It writes through the pointer on each press, so the
// caller's counter must outlive the last press.
VerifyCodeField::SendAction answersAtOnce(bool sent, int *calls)
{
    return [sent, calls]() -> QCoro::Task<bool> {
        ++*calls;
        co_return sent;
    };
}

// QTest::keyClicks sends Latin-1 characters only; this types any character, and Enter for
// a line break.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        if (ch == u'\n')
            QTest::keyClick(widget, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void settle()
{
    // Events handled in one pass may post others, such as the steps after a resumed coroutine, so
    // several passes are made. None of them waits for time to go by; a condition that needs time
    // wants QTRY_VERIFY instead.
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
}

} // namespace

class TestFormFields : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each data row as well as before each plain test, so rows do not
    // share a fixture.
    void init() { m_ui = std::make_unique<UiFixture>(); }
    void cleanup() { m_ui.reset(); }

    void testMaximumLengthRefusesMoreInput_data()
    {
        QTest::addColumn<int>("lines");
        // A Textarea can hold a line edit or a plain text edit, and the limit has to hold for one
        // line as for several. The test types through editor(), so it need not know which one is
        // inside.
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
        // Ten digits and ten letters fill the limit of 20 exactly, so the three keys that follow
        // test refusal alone.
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
        // textCursor() returns a copy, but edits made through it still change the document. They
        // bypass the key handling, so the limit must also hold for changes made this way.
        QTextCursor cursor = field->plainTextEdit()->textCursor();
        cursor.setPosition(3);
        cursor.insertText(QStringLiteral("12345"));
        // Six of eight characters are taken, so two of the five fit: "12" goes in at position 3
        // and "345" is dropped. Cutting the end of the whole text instead would give "abc12345"
        // and lose "def".
        QCOMPARE(field->text(), QStringLiteral("abc12def"));
        QCOMPARE(field->frame()->counterText(), QStringLiteral("8/8"));
    }

    // What the import reads is the text as typed: line separators and no-break spaces stay,
    // only the lines of the field become line breaks.
    void testMultiLineTextIsHandedOnAsTyped_data()
    {
        // QTextDocument::toPlainText() turns U+2028 into a line break and U+00A0 into a plain
        // space. These rows fail if the field hands on that converted text.
        const QChar lineSeparator(0x2028);
        const QChar noBreakSpace(0x00A0);
        const QString a = QStringLiteral("https://a.com/x");
        const QString b = QStringLiteral("https://b.com/y");
        QTest::addColumn<bool>("typed"); // else pasted into the editor
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("lines");
        // One line is expected although U+2028 is a separator: splitLines() must not split there,
        // or one entry would become two.
        QTest::newRow("typed line separator") << true << a + lineSeparator + b << a + lineSeparator + b << 1;
        QTest::newRow("pasted line separator") << false << a + lineSeparator + b << a + lineSeparator + b << 1;
        QTest::newRow("typed no-break space") << true << a + noBreakSpace + b << a + noBreakSpace + b << 1;
        // "\r\n", a lone "\r" and "\n" each have to count as one break, which gives four lines.
        // Taking "\r\n" as two breaks would give five.
        QTest::newRow("pasted line breaks of every kind")
            << false << a + QStringLiteral("\r\n") + b + QStringLiteral("\r") + a + QStringLiteral("\n") + b
            << a + u'\n' + b + u'\n' + a + u'\n' + b << 4;
        // The empty line between the two breaks is kept and counted, hence 3 and not 2.
        QTest::newRow("typed empty lines") << true << a + QStringLiteral("\n\n") + b << a + QStringLiteral("\n\n") + b << 3;
    }
    void testMultiLineTextIsHandedOnAsTyped()
    {
        QFETCH(bool, typed);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QFETCH(int, lines);
        Textarea::Options options;
        options.expands = true;
        auto *field = new Textarea(options, m_ui->nav->basePage());
        field->show();
        field->editor()->setFocus();
        // Typing goes through the widget's key events, while insertPlainText() puts the whole text
        // into the document in one edit; the two paths must give the same result.
        if (typed)
            typeText(field->editor(), input);
        else
            field->plainTextEdit()->insertPlainText(input);
        QCOMPARE(field->text(), expected);
        QCOMPARE(LinkImport::splitLines(field->text()).size(), lines);
    }

    void testShiftEnterStartsANewLine()
    {
        Textarea::Options options;
        options.lines = 4;
        auto *field = new Textarea(options, m_ui->nav->basePage());
        field->show();
        field->editor()->setFocus();
        QTest::keyClicks(field->editor(), QStringLiteral("https://a.com/x"));
        // Qt's own binding for Shift+Enter inserts U+2028, which looks like a new line but leaves
        // both links in one line for splitLines(). The field has to insert a real "\n" here.
        QTest::keyClick(field->editor(), Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(field->editor(), QStringLiteral("https://b.com/y"));
        QCOMPARE(field->text(), QStringLiteral("https://a.com/x\nhttps://b.com/y"));
    }

    void testFieldTakesFocusWhenFirstShown()
    {
        auto *field = new Textarea({}, m_ui->nav->basePage());
        field->show();
        // Focus may arrive only after events have been handled, so the check is repeated until it
        // holds or times out.
        QTRY_VERIFY(field->editor()->hasFocus());
        QVERIFY(field->lineEdit());
        // The multi-line hint tells an input method what kind of field it serves; it must be
        // absent on the line edit and present on the plain text edit below.
        QCOMPARE(field->lineEdit()->inputMethodHints() & Qt::ImhMultiLine, Qt::ImhNone);
        Textarea::Options multi;
        multi.lines = 3;
        auto *second = new Textarea(multi, m_ui->nav->basePage());
        second->show();
        // The next check is that something does not happen, so pending events run first; a late
        // grab of the focus would otherwise go unseen.
        settle();
        QVERIFY2(field->editor()->hasFocus(), "a later field does not take the focus from the first");
        QVERIFY(second->plainTextEdit()->inputMethodHints() & Qt::ImhMultiLine);
    }

    void testPasswordStopsAtSixtyFourCharacters()
    {
        auto *field = new PasswordField(QStringLiteral("密码"), m_ui->nav->basePage());
        field->show();
        field->lineEdit()->setFocus();
        // 64 equal letters fill the field, and a different 65th would show up in the comparison if
        // it were let in. Letters alone are accepted: the rule in the help line is not applied
        // while typing.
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
        // Position 4 lies inside the nine characters, so a toggle that sets the text anew and
        // sends the cursor to the end, 9, is caught.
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

    // A CJK face gives "•" a full-width cell: the hidden password would read as tiny dots far
    // apart. Hidden, the dots sit close; shown, the text is in the app's own face.
    void testHiddenPasswordDotsSitClose()
    {
        auto *field = new PasswordField(QStringLiteral("密码"), m_ui->nav->basePage());
        field->show();
        const QFont hidden = field->lineEdit()->font();
        // The advance includes the font's letter spacing, which is taken off to leave the width of
        // the dot itself. At 16 px the limit is 12 px, which a full-width cell of 16 px would
        // exceed.
        const qreal dotAdvance = QFontMetricsF(hidden).horizontalAdvance(QChar(0x2022)) - hidden.letterSpacing();
        QVERIFY2(dotAdvance < 0.75 * hidden.pixelSize(), qPrintable(QString::number(dotAdvance)));
        // Keeps the dots from being brought closer merely by making the font tiny.
        QVERIFY(hidden.pixelSize() >= 14);
        QTest::mouseClick(field->eyeButton(), Qt::LeftButton);
        QCOMPARE(field->lineEdit()->font().families(), currentTheme().fontFamilies());
    }

    void testSeventhDigitIsDropped()
    {
        int calls = 0;
        // The field owns the ticker it is given, so the test does not delete it.
        auto *field = new VerifyCodeField(answersAtOnce(true, &calls), new ManualTicker, m_ui->nav->basePage());
        field->show();
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), QStringLiteral("1234567"));
        QCOMPARE(field->text(), QStringLiteral("123456"));
    }

    // Typed keys one by one, or a paste at the cursor.
    void testCodeFieldTakesDigitsOnly_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("expected");
        QTest::newRow("letters and signs typed") << QString() << 0 << QStringLiteral("1a2-3 b4") << false << QStringLiteral("1234");
        // QChar::isDigit() is also true for full-width digits, so a filter built on it would let
        // them through; only 0 to 9 may pass.
        QTest::newRow("full-width digits typed") << QString() << 0 << QStringLiteral("１２3") << false << QStringLiteral("3");
        // Other characters have to go before the limit of six is applied. Cutting "123 456" to six
        // characters first would leave "123 45" and lose the last digit.
        QTest::newRow("code pasted with a blank") << QString() << 0 << QStringLiteral("123 456") << true << QStringLiteral("123456");
        QTest::newRow("code pasted from a mail line") << QString() << 0 << QStringLiteral("验证码：654321\n") << true
                                                       << QStringLiteral("654321");
        QTest::newRow("seven digits pasted") << QString() << 0 << QStringLiteral("1234567") << true << QStringLiteral("123456");
        // A full field refuses the new digit; it must not push out the last one, which would give
        // "129345".
        QTest::newRow("digit typed into the middle of a full code")
            << QStringLiteral("123456") << 2 << QStringLiteral("9") << false << QStringLiteral("123456");
        // Four digits leave room for two, so "34" goes in between "12" and "56" and "78" is
        // dropped.
        QTest::newRow("paste into the middle beyond six")
            << QStringLiteral("1256") << 2 << QStringLiteral("3478") << true << QStringLiteral("123456");
    }
    void testCodeFieldTakesDigitsOnly()
    {
        QFETCH(QString, before);
        QFETCH(int, cursor);
        QFETCH(QString, typed);
        QFETCH(bool, pasted);
        QFETCH(QString, expected);
        int calls = 0;
        auto *field = new VerifyCodeField(answersAtOnce(true, &calls), new ManualTicker, m_ui->nav->basePage());
        field->show();
        field->lineEdit()->setFocus();
        field->lineEdit()->setText(before);
        // Has to follow setText(), which moves the cursor to the end.
        field->lineEdit()->setCursorPosition(cursor);
        if (pasted) {
            QGuiApplication::clipboard()->setText(typed);
            field->lineEdit()->paste();
        } else {
            typeText(field->lineEdit(), typed);
        }
        QCOMPARE(field->text(), expected);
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
        // Lets the send coroutine's result reach the field before the label is read.
        settle();
        QCOMPARE(calls, 1);
        QCOMPARE(button->text(), QStringLiteral("重新发送(59)"));
        QVERIFY(!button->isEnabled());
        ticker->fire();
        QCOMPARE(button->text(), QStringLiteral("重新发送(58)"));
        // 58 less 57 ticks leaves 1, the last value at which the button is still disabled.
        ticker->fire(57);
        QCOMPARE(button->text(), QStringLiteral("重新发送(1)"));
        QVERIFY(!button->isEnabled());
        ticker->fire(); // 59 s after the press
        QCOMPARE(button->text(), QStringLiteral("发送验证码"));
        QVERIFY(button->isEnabled());
        // The tick that reaches zero frees the button but leaves the ticker running; the following
        // tick stops it. That makes 1 + 57 + 1 = 59 ticks to free the button and a 60th to end the
        // timer.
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
        // click() takes a path without mouse events. Nothing has answered yet, so all three
        // presses meet a send that is still waiting, and only the first may count.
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
            // An exception thrown in a coroutine is stored in its task and comes out where the
            // task is awaited. The field must catch it there and treat it like a plain false.
            if (throws)
                throw std::runtime_error("network down");
            co_return false;
        };
        auto *field = new VerifyCodeField(action, ticker, m_ui->nav->basePage());
        field->sendButton()->click();
        settle();
        // No tick has been fired, so the reset must come from the failure itself and not from the
        // countdown running out.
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
        // succeed is captured by reference, so changing it between the presses makes the same
        // action fail first and then work.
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
        // The ticker is looked up among the field's children; a second press must not add another.
        QCOMPARE(field->findChildren<CountdownTicker *>().size(), 1);
        ticker->fire(3);
        // 59 less 3 is 56. If the second press connected tick() a second time, each tick would
        // take off two and leave 53.
        QCOMPARE(field->countdown(), 56); // one second a tick, never two
    }

    void testButtonStaysDisabledWhileSendIsAwaited()
    {
        PendingSend send;
        auto *ticker = new ManualTicker;
        auto *field = new VerifyCodeField(send.action(), ticker, m_ui->nav->basePage());
        field->sendButton()->click();
        // 59 ticks bring the count to zero and the 60th stops the ticker, so from here only the
        // waiting send can hold the button back.
        ticker->fire(60); // the countdown runs out before the service answers
        QCOMPARE(field->countdown(), 0);
        QVERIFY(field->isSending());
        QVERIFY(!field->sendButton()->isEnabled());
        // click() does nothing on a disabled button, so the count of sends stays at 1.
        field->sendButton()->click();
        QCOMPARE(send.calls, 1);
        // With the countdown already at zero, the answer is the last thing the button waits for,
        // and even a success starts no new countdown.
        send.answer(true);
        settle();
        QVERIFY(!field->isSending());
        QVERIFY(field->sendButton()->isEnabled());
    }

    void testLeavingThePageEndsTheCountdown()
    {
        PendingSend send;
        auto *ticker = new ManualTicker;
        // A QPointer turns null when its object is destroyed, which shows below that the ticker
        // goes with its field.
        QPointer<CountdownTicker> watched(ticker);
        auto *field = new VerifyCodeField(send.action(), ticker, m_ui->nav->basePage());
        field->sendButton()->click();
        ticker->fire(5);
        // The send coroutine is still suspended at this point, so its answer arrives after the
        // field is gone. The code that resumes must not touch the field.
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
        // Two padded fields stacked without spacing thus stand 12 + 12 = 24 pixels apart.
        QCOMPARE(margins, QMargins(0, 12, 0, 12));
        delete padded;
    }

    void testPrimaryButtonWithoutActionIsDisabled()
    {
        int presses = 0;
        PrimaryButton::Options options;
        options.onPressed = [&presses] { ++presses; };
        // Both buttons sit on the stack and also have a parent. They are destroyed when the test
        // returns, before cleanup(), and QObject then takes them off the parent's list, so they
        // are not deleted twice.
        PrimaryButton live(QStringLiteral("确定"), options, m_ui->nav->basePage());
        PrimaryButton idle(QStringLiteral("确定"), {}, m_ui->nav->basePage());
        for (PrimaryButton *button : {&live, &idle}) {
            button->resize(button->sizeHint());
            button->show();
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // Both buttons were clicked, but a disabled widget takes no mouse clicks, so the one press
        // comes from the live button.
        QCOMPARE(presses, 1);
        QVERIFY(live.isEnabled());
        QVERIFY(!idle.isEnabled());
        // The disabled look comes from transparency: alpha 190 of 255 for the fill and 70 for the
        // label.
        QCOMPARE(idle.fillColor().alpha(), 190);
        QCOMPARE(idle.labelColor().alpha(), 70);
    }

    void testOutlineButtonWithoutActionIsDisabled()
    {
        int presses = 0;
        PrimaryOutlineButton live(QStringLiteral("新建分类"), [&presses] { ++presses; }, m_ui->nav->basePage());
        PrimaryOutlineButton idle(QStringLiteral("新建分类"), {}, m_ui->nav->basePage());
        for (PrimaryOutlineButton *button : {&live, &idle}) {
            button->resize(button->sizeHint());
            button->show();
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QCOMPARE(presses, 1);
        const ColorScheme &scheme = currentTheme().scheme;
        QVERIFY(live.isEnabled());
        QCOMPARE(live.fillColor(), scheme.surface);
        QCOMPARE(live.labelColor(), scheme.primary);
        QCOMPARE(live.borderColor(), scheme.primary);
        QVERIFY(!idle.isEnabled());
        // Fill and label keep their hue and only lose alpha, but the border changes from primary
        // to a faint surface colour.
        QCOMPARE(idle.fillColor(), withAlpha(scheme.surface, 190));
        QCOMPARE(idle.labelColor(), withAlpha(scheme.primary, 70));
        QCOMPARE(idle.borderColor(), withAlpha(scheme.surface, 100));
        // The filled button has no outline.
        QVERIFY(!PrimaryButton(QStringLiteral("确定"), {}).borderColor().isValid());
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
        // Takes the 24 pixels of padding off each side, 48 in all, to get the room left for the
        // label.
        const int room = button.sizeHint().width() - 2 * 24;
        // elidedText() returns the label unchanged only if it fits, so a size hint even slightly
        // too small puts an ellipsis in and fails.
        QCOMPARE(fm.elidedText(label, Qt::ElideRight, room), label);
    }

    // Squeezed into a narrow row, buttons give up their padding but keep their whole label;
    // a layout never makes them narrower than the label with a little padding.
    void testSqueezedButtonsKeepTheirLabels()
    {
        auto *row = new QWidget(m_ui->nav->basePage());
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        PrimaryButton::Options enabled;
        enabled.onPressed = [] {};
        PrimaryButton::Options withIcon = enabled;
        withIcon.icon = Icons::kLink;
        auto *confirm = new PrimaryButton(QStringLiteral("确定"), enabled);
        auto *linked = new PrimaryButton(QStringLiteral("带图标"), withIcon);
        auto *text = new TextButton(QStringLiteral("发送验证码"), nullptr, TextButton::Kind::Outlined);
        layout->addWidget(confirm);
        layout->addWidget(linked);
        layout->addWidget(text);
        const int natural = layout->sizeHint().width();
        const int least = layout->minimumSize().width();
        QVERIFY(least < natural);
        // Tries the full width, the midpoint and the smallest width the layout allows; the check
        // above makes sure these really differ.
        for (const int width : {natural, (natural + least) / 2, least}) {
            row->resize(width, 60);
            row->show();
            // Lays the row out at once instead of on a later event, so the labels are read at the
            // new widths.
            layout->activate();
            QCOMPARE(confirm->shownLabel(), confirm->text());
            QCOMPARE(linked->shownLabel(), linked->text());
            QCOMPARE(text->shownLabel(), text->text());
        }
        QVERIFY(confirm->minimumSizeHint().width() >= 64);
    }

    void testButtonContentGivesUpPaddingFirst_data()
    {
        QTest::addColumn<int>("buttonWidth");
        QTest::addColumn<int>("contentWidth");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        // 120 - 40 leaves 80, more than the 48 asked for, so both sides keep 24 and the content
        // rectangle is 72 wide.
        QTest::newRow("room for all") << 120 << 40 << 24 << 24;
        // 80 - 40 leaves 40 for padding, less than 48, so each side gets half, 20.
        QTest::newRow("padding shrinks evenly") << 80 << 40 << 20 << 20;
        QTest::newRow("no room left") << 40 << 40 << 0 << 0;
        // The content rectangle is held to the button's 30 pixels; the padding stops at zero and
        // does not turn negative.
        QTest::newRow("narrower than the content") << 30 << 40 << 0 << 0;
    }
    void testButtonContentGivesUpPaddingFirst()
    {
        QFETCH(int, buttonWidth);
        QFETCH(int, contentWidth);
        QFETCH(int, left);
        QFETCH(int, right);
        const QRect button(0, 0, buttonWidth, 40);
        const QRect content = buttonContentRect(button, QMargins(24, 0, 24, 0), contentWidth);
        QCOMPARE(content.left(), left);
        // QRect::right() is left + width - 1, hence the extra 1: with a button of 120 the content
        // ends at 95, and 120 - 95 - 1 = 24.
        QCOMPARE(buttonWidth - content.right() - 1, right);
    }

private:
    std::unique_ptr<UiFixture> m_ui;
};

QTEST_MAIN(TestFormFields)
#include "test_form_fields.moc"
