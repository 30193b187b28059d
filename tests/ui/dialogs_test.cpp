// The go-to-page, mount and speed dialogs, alone and through the widget
// services.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>

#include "render/page_effects.h"
#include "support/answer_dialog.h"
#include "ui/choice_dialog.h"
#include "ui/goto_page_dialog.h"
#include "ui/mount_dialog.h"
#include "ui/widget_ui_services.h"

namespace {

// sendEvent delivers the key straight to the widget and returns when it is handled, so no focus is
// needed and the result can be checked on the next line. A line edit inserts the event's text,
// which is why `text` goes along with the key code.
void Key(QWidget* w, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// Digits get their own key code. Other characters share Key_A, since the edit takes what it
// inserts from the text.
void Type(QWidget* w, const QString& text) {
    for (QChar c : text)
        Key(w, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A, QString(c));
}

// Replaces the whole edit text by typing `keys`, as a user would after
// selecting it.
void TypeOver(CGoToPageDialog& d, const QString& keys) {
    // With everything selected, the first key replaces the old number instead of adding to it.
    d.NumberEdit()->selectAll();
    // Typing nothing would leave the selected text standing, so Backspace empties the edit.
    if (keys.isEmpty())
        Key(d.NumberEdit(), Qt::Key_Backspace);
    else
        Type(d.NumberEdit(), keys);
}

} // namespace

TEST(GoToPageDialog, TypingIsHeldToThePagesAsItHappens) {
    struct Case {
        const char* typed;
        const char* shown;
        int taken;
    } cases[] = {
        {"9", "5", 5},  // above the page count: the page count at once
        {"x", "3", 3},  // no number: the page the dialog opened with
        {"0", "0", 0},  // 0 stays; the caller makes it page 1
        {"4", "4", 4},  // within range: as typed
        {"", "3", 3},   // an emptied edit is no number either
        {"99", "5", 5}, // two digits, above the count
    };
    // A new dialog for each case, so that the text one case leaves cannot affect the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CGoToPageDialog d;
        d.SetPageCount(5);
        // Page 3 differs from the page count of 5, so the results tell the two fallbacks apart.
        d.SetPage(3);
        d.show();
        TypeOver(d, QString::fromLatin1(c.typed));
        // Read before accept(), so the correction must have come while typing. For "99" the first
        // 9 becomes a selected 5, the second 9 replaces it and becomes 5 again.
        EXPECT_EQ(d.NumberEdit()->text(), QString::fromLatin1(c.shown));
        d.accept();
        EXPECT_EQ(d.Page(), c.taken);
    }
}

TEST(GoToPageDialog, ACorrectedTextIsSelectedAndTheEditTakesTwoCharacters) {
    CGoToPageDialog d;
    // With 80 pages 12 is in range, so only the length limit can act on "123".
    d.SetPageCount(80);
    d.SetPage(1);
    d.show();
    TypeOver(d, QStringLiteral("123"));
    EXPECT_EQ(d.NumberEdit()->text(), QStringLiteral("12"));

    // Lowering the count on the open dialog makes the next 7 too large.
    d.SetPageCount(5);
    TypeOver(d, QStringLiteral("7"));
    EXPECT_EQ(d.NumberEdit()->selectedText(), QStringLiteral("5"));
    // The next key replaces the corrected text.
    Type(d.NumberEdit(), QStringLiteral("2"));
    // Had the 5 not been selected, the 2 would have joined it to make 52, above the count again.
    EXPECT_EQ(d.NumberEdit()->text(), QStringLiteral("2"));
}

TEST(GoToPageDialog, TheUpDownStaysWithinOneToThePageCount) {
    CGoToPageDialog d;
    d.SetPageCount(3);
    d.SetPage(3);
    d.show();
    // Already on the last page, so Up changes nothing.
    Key(d.NumberEdit(), Qt::Key_Up);
    EXPECT_EQ(d.NumberEdit()->text(), QStringLiteral("3"));
    Key(d.NumberEdit(), Qt::Key_Down);
    Key(d.NumberEdit(), Qt::Key_Down);
    // The third Down has no room left: 3 goes to 2, then 1, and stays there.
    Key(d.NumberEdit(), Qt::Key_Down);
    EXPECT_EQ(d.NumberEdit()->text(), QStringLiteral("1"));
    // From 0 the up-down goes to the first page.
    TypeOver(d, QStringLiteral("0"));
    d.StepBy(1);
    EXPECT_EQ(d.NumberEdit()->text(), QStringLiteral("1"));
}

TEST(GoToPageDialog, ServicesHandBackTheNumberAndNothingOnCancel) {
    CWidgetUiServices ui;
    uint32_t page = 2;
    // The answer has to be arranged first, because the service call does not return until its
    // dialog is closed. The lambda works on the open dialog, and the last argument closes it with
    // OK (true) or Cancel (false).
    AnswerNextDialog<CGoToPageDialog>([](CGoToPageDialog& d) { TypeOver(d, "0"); }, true);
    ASSERT_TRUE(ui.GoToPageDialog(4, page));
    EXPECT_EQ(page, 0u);

    // A negative number pasted in comes back as 0 too, never as a huge page.
    page = 2;
    // setText puts the text in without key events. Taken straight into the unsigned 32-bit page
    // number, -3 would be 4294967293.
    AnswerNextDialog<CGoToPageDialog>(
        [](CGoToPageDialog& d) { d.NumberEdit()->setText(QStringLiteral("-3")); }, true);
    ASSERT_TRUE(ui.GoToPageDialog(4, page));
    EXPECT_EQ(page, 0u);

    page = 2;
    // 4 is a valid page, so it is the cancel alone that keeps `page` at 2.
    AnswerNextDialog<CGoToPageDialog>([](CGoToPageDialog& d) { TypeOver(d, "4"); }, false);
    EXPECT_FALSE(ui.GoToPageDialog(4, page));
    EXPECT_EQ(page, 2u);
}

TEST(MountDialog, PresetChecksItsButtonAndOkTakesTheCheckedOne) {
    CMountDialog d;
    // -1 stands for no pattern. It must come back as -1 after OK, since 0 is a real choice, the
    // plain colour.
    d.SetPattern(-1);
    for (int i = 0; i < CMountDialog::kChoices; ++i)
        EXPECT_FALSE(d.ChoiceButton(i)->isChecked()) << i;
    d.accept();
    EXPECT_EQ(d.Pattern(), -1);

    d.SetPattern(5);
    EXPECT_TRUE(d.ChoiceButton(5)->isChecked());
    EXPECT_EQ(d.ChoiceButton(5)->objectName(), QStringLiteral("control-123"));
    d.ChoiceButton(10)->click();
    // The buttons exclude one another: checking 10 releases 5.
    EXPECT_FALSE(d.ChoiceButton(5)->isChecked());
    d.accept();
    EXPECT_EQ(d.Pattern(), 10);
}

TEST(MountDialog, PicturesShowThePlainColourAndTheTextures) {
    const QImage plain = CMountDialog::PatternPicture(0);
    // Two points far apart have the same colour in the plain picture.
    EXPECT_EQ(plain.pixelColor(3, 3), plain.pixelColor(60, 40));
    // The textured choices start at 1. The scan compares with the corner pixel, and both loops
    // stop at the first difference.
    for (int choice = 1; choice < CMountDialog::kChoices; ++choice) {
        const QImage p = CMountDialog::PatternPicture(choice);
        bool varies = false;
        for (int y = 0; y < p.height() && !varies; ++y)
            for (int x = 0; x < p.width() && !varies; ++x)
                varies = p.pixel(x, y) != p.pixel(0, 0);
        EXPECT_TRUE(varies) << "pattern " << choice << " shows no texture";
    }
}

TEST(MountDialog, ServicesKeepThePatternWhenNothingIsChosen) {
    CWidgetUiServices ui;
    int32_t pattern = -1;
    // OK without a checked button counts as no answer: the service returns false and `pattern`
    // keeps its -1.
    AnswerNextDialog<CMountDialog>([](CMountDialog&) {}, true);
    EXPECT_FALSE(ui.MountDialog(pattern));
    EXPECT_EQ(pattern, -1);

    // The old value 8 differs from the choice, so 2 can only come from the clicked button.
    pattern = 8;
    AnswerNextDialog<CMountDialog>([](CMountDialog& d) { d.ChoiceButton(2)->click(); }, true);
    ASSERT_TRUE(ui.MountDialog(pattern));
    EXPECT_EQ(pattern, 2);
}

TEST(SpeedDialogs, PresetChecksTheSpeedAndOkHandsBackTheOneChosen) {
    struct Case {
        const char* title;
        // Wraps the service call so that both speed dialogs go through the same checks.
        std::function<bool(CWidgetUiServices&, int16_t&)> run;
    };
    const Case cases[] = {
        {"アニメーション設定",
         [](CWidgetUiServices& ui, int16_t& s) { return ui.AnimationSpeedDialog(s); }},
        {"ズーム設定", [](CWidgetUiServices& ui, int16_t& s) { return ui.ZoomSpeedDialog(s); }},
    };
    for (const Case& c : cases) {
        CWidgetUiServices ui;
        int16_t speed = 2;
        const QString title = QString::fromUtf8(c.title);
        AnswerNextDialog<CChoiceDialog>(
            [title](CChoiceDialog& d) {
                EXPECT_EQ(d.windowTitle(), title);
                // The preset speed is also the button's index, so 2 checks the third button.
                EXPECT_TRUE(d.Button(2)->isChecked());
                d.Button(0)->click();
            },
            true);
        ASSERT_TRUE(c.run(ui, speed)) << c.title;
        EXPECT_EQ(speed, 0);
        // Another button is clicked before the cancel, so a service that copied the choice
        // regardless would turn the 0 into 1.
        AnswerNextDialog<CChoiceDialog>([](CChoiceDialog& d) { d.Button(1)->click(); }, false);
        EXPECT_FALSE(c.run(ui, speed));
        EXPECT_EQ(speed, 0);
    }
}

TEST(ModalDialogs, TheWindowTheyWereOverGetsTheKeyboardBack) {
    // Without a window manager nobody else hands the keyboard back, and the
    // main window's shortcuts would go nowhere after the dialog.
    QWidget frame;
    frame.show();
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    // If the other window were not active at this point, the check at the end would prove nothing.
    ASSERT_EQ(QApplication::activeWindow(), &other);
    // `frame` is the window the services open their dialogs over.
    CWidgetUiServices ui(&frame);
    AnswerNextDialog<CMountDialog>([](CMountDialog&) {}, false);
    int32_t pattern = 3;
    EXPECT_FALSE(ui.MountDialog(pattern));
    QApplication::processEvents();
    // The keyboard goes to the dialogs' own window, not to the one that was active when the dialog
    // opened.
    EXPECT_EQ(QApplication::activeWindow(), &frame);
}

TEST(ChoiceDialogs, PresetChecksItsButtonAndMinusOneChecksNone) {
    struct Case {
        // A reference to the dialog's description, so the four dialogs differ only in this data.
        const ChoiceTemplate& t;
        const char* title;
        const char* first; // the first button, mnemonic marked
        // For the page effects the count comes from the effect table itself, so a row added there
        // without a button fails the test.
        size_t count;
        int firstId;
    } cases[] = {
        {choice::kPictureEffect, "ピクチャー効果", "カラー(&Cｶ)", 3, 101},
        {choice::kAnimationSpeed, "アニメーション設定", "速い(&Fﾊ)", 3, 132},
        {choice::kZoomSpeed, "ズーム設定", "速い(&Fﾊ)", 3, 135},
        {choice::kPageEffect, "改ページ効果", "効果なし(&Nﾅ)", PageEffectRows().size(), 141},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        CChoiceDialog d(c.t);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(d.Button(0)->text(), QString::fromUtf8(c.first));
        EXPECT_EQ(d.Button(0)->objectName(), QStringLiteral("control-%1").arg(c.firstId));
        // The last index has a button and the next has none, which together fix the exact count.
        // An index past the end gives null.
        ASSERT_NE(d.Button(static_cast<int>(c.count) - 1), nullptr);
        EXPECT_EQ(d.Button(static_cast<int>(c.count)), nullptr);

        d.SetChoice(-1);
        for (size_t i = 0; i < c.count; ++i)
            EXPECT_FALSE(d.Button(static_cast<int>(i))->isChecked());
        d.accept();
        // OK without a checked button hands back -1, not the first choice.
        EXPECT_EQ(d.Choice(), -1);

        d.SetChoice(1);
        EXPECT_TRUE(d.Button(1)->isChecked());
        // Clicked after the preset of 1, so the result must follow the user's choice.
        d.Button(2)->click();
        d.accept();
        EXPECT_EQ(d.Choice(), 2);
    }
}
