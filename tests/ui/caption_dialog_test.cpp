// The caption dialog: its catalogue, the text box's byte limit and refusals,
// the font and colour choosers, and what comes back.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <functional>
#include <gtest/gtest.h>

#include "objects/caption_item.h"
#include "platform/qt_convert.h"
#include "support/answer_dialog.h"
#include "support/canned_ui.h"
#include "ui/caption_dialog.h"
#include "ui/font_choose_dialog.h"

// Readable failures.
void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
// Goes through the QString version, so both types print alike. The functions stand outside the
// unnamed namespace, where the test library finds them by the argument's type.
void PrintTo(const AnsiString& s, std::ostream* os) {
    PrintTo(s.ToQString(), os);
}

namespace {

// The source holds UTF-8 while the dialog hands back CP932 bytes, so expected texts are converted
// before they are compared.
AnsiString Cp932(const char* utf8) {
    return AnsiString::Literal(utf8);
}

// The two colours differ in every channel, so a mix-up of text and background shows.
CaptionDialogValues Preset(const char* text) {
    CaptionDialogValues v;
    v.text = Cp932(text);
    v.font = CCaptionItem::DefaultFont(CCaptionItem::kDefaultSize);
    v.textColor = RGB(10, 20, 30);
    v.backColor = RGB(200, 210, 220);
    return v;
}

// The events go straight to the widget, which therefore needs neither the focus nor an active
// window.
void Key(QWidget* w, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// One key per character (a surrogate pair is one key), as a keyboard types.
void Type(QWidget* w, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') {
            Key(w, Qt::Key_Return, QStringLiteral("\r"));
            continue;
        }
        // A character outside the basic plane takes two units and must arrive as one key, or each
        // half would be tested alone. The loop adds one itself, so the step here is n - 1: a pair
        // at index 0 continues at index 2.
        const qsizetype n = text[i].isHighSurrogate() ? 2 : 1;
        // The key code is the same for every character, because the text of the event is what gets
        // inserted.
        Key(w, Qt::Key_A, text.mid(i, n));
        i += n - 1;
    }
}

void Paste(QPlainTextEdit* edit, const QString& text) {
    QApplication::clipboard()->setText(text);
    edit->paste();
}

// The input method composes `text` and then commits it.
void Compose(QWidget* w, const QString& text) {
    // The first event only shows the composed text under way. The second has no composing text of
    // its own, so it clears the first and enters the committed string.
    QInputMethodEvent preedit(text, {});
    QApplication::sendEvent(w, &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(w, &commit);
}

// Text under composition is not part of the document and does not appear in toPlainText(). It has
// to be read from the layout of the cursor's line.
QString PreeditShown(QPlainTextEdit* edit) {
    return edit->textCursor().block().layout()->preeditAreaText();
}

class CaptionDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog.SetValues(Preset("まえ"));
        dialog.show();
    }

    QPlainTextEdit* Text() { return dialog.TextEdit(); }
    // A refused accept leaves another result, which is reported here, and the values are then read
    // all the same.
    AnsiString Accepted() {
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        return dialog.Values().text;
    }

    // Declared before the dialog, so the canned answers are in place while the dialog is built and
    // until it is gone.
    CannedUi ui; // installs itself
    CCaptionDialog dialog{nullptr};
};

TEST_F(CaptionDialogTest, OpeningOffersTheFirstEventAndKeepsThePresetText) {
    EXPECT_EQ(dialog.objectName(), QStringLiteral("dialog-165"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("キャプション設定"));
    for (int id : {139, 166, 106, 105, 109, 110, 113, 507, 508, 1, 2})
        EXPECT_NE(dialog.findChild<QWidget*>(QStringLiteral("control-%1").arg(id)), nullptr) << id;

    // Opening fills both lists from the first event but leaves the text alone. The same event
    // chosen by hand would put its first caption there.
    EXPECT_EQ(dialog.EventList()->currentText(), QStringLiteral("生まれる前"));
    EXPECT_EQ(dialog.CaptionList()->count(), 9);
    EXPECT_EQ(dialog.CaptionList()->currentText(), QStringLiteral("赤ちゃんができた"));
    EXPECT_EQ(Text()->toPlainText(), QStringLiteral("まえ"));
    EXPECT_EQ(Accepted(), Cp932("まえ"));
}

TEST_F(CaptionDialogTest, OpensWithTheWholeTextSelectedSoThatTypingReplacesIt) {
    // Focus is given only once the window is active. The keys below then go to whatever widget
    // really has it, as a user's would.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_EQ(focus, Text());
    EXPECT_EQ(Text()->textCursor().selectedText(), QStringLiteral("まえ"));
    Type(focus, QStringLiteral("ゆき"));
    EXPECT_EQ(Accepted(), Cp932("ゆき"));
}

TEST_F(CaptionDialogTest, TheCatalogueHoldsEighteenEventsAndTheirCaptionsInOrder) {
    // Event 0 comes last on purpose. The dialog opens on it, so only after another event is
    // choosing it a real change.
    struct Case {
        int event;
        const char* name;
        int count;
        const char* first;
        const char* last;
    } cases[] = {
        {1, "誕生", 10, "生まれた！", "Hi, Mom!"},
        {5, "成長のようす", 13, "寝返りまで、もうちょっと", "Ooops! You have a booboo!."},
        {15, "クリスマス・お正月・節分", 21, "初めてのクリスマス", "Season's Greeting"},
        {17, "小学校生活", 19, "入学式の朝", "Welcome, new friends."},
        {0, "生まれる前", 9, "赤ちゃんができた", "パパ、ドキドキの立ち会い"},
    };
    ASSERT_EQ(dialog.EventList()->count(), 18);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog.ChooseEvent(c.event);
        EXPECT_EQ(dialog.EventList()->currentText(), QString::fromUtf8(c.name));
        // Stops before the last caption is looked up by count when the count is wrong.
        ASSERT_EQ(dialog.CaptionList()->count(), c.count);
        EXPECT_EQ(dialog.CaptionList()->itemText(0), QString::fromUtf8(c.first));
        EXPECT_EQ(dialog.CaptionList()->itemText(c.count - 1), QString::fromUtf8(c.last));
        // Choosing an event puts its first caption into the text at once.
        EXPECT_EQ(Text()->toPlainText(), QString::fromUtf8(c.first));
    }
    // The cases above look at five events; the total also catches a caption missing from or added
    // to one of the other thirteen.
    int total = 0;
    for (int e = 0; e < 18; ++e) {
        dialog.ChooseEvent(e);
        total += dialog.CaptionList()->count();
    }
    EXPECT_EQ(total, 225);
}

TEST_F(CaptionDialogTest, OnlyAChoiceInAListReplacesTheText) {
    // An arrow key on the event list chooses the next event.
    Key(dialog.EventList(), Qt::Key_Down, QString());
    EXPECT_EQ(dialog.EventList()->currentIndex(), 1);
    EXPECT_EQ(Text()->toPlainText(), QStringLiteral("生まれた！"));

    // This edit makes the text differ from the caption, so the next choice must replace the whole
    // text and not just the part it put there.
    Type(Text(), QStringLiteral("!"));
    dialog.ChooseCaption(3);
    EXPECT_EQ(Text()->toPlainText(), QStringLiteral("初対面の瞬間"));
    EXPECT_EQ(Accepted(), Cp932("初対面の瞬間"));
}

TEST_F(CaptionDialogTest, LinesAreJoinedByCrLfAndBlanksComeBackAsTheyAre) {
    Text()->clear();
    Type(Text(), QStringLiteral("あ\nb"));
    // In CP932 the character あ is the two bytes 82 A0. The one newline of the text box comes back
    // as CR LF, five bytes in all.
    EXPECT_EQ(Accepted(), AnsiString(std::string("\x82\xA0\r\nb")));

    CCaptionDialog blanks(nullptr);
    blanks.SetValues(Preset("x"));
    // Nothing is trimmed, not even when the text is blank throughout.
    blanks.TextEdit()->setPlainText(QStringLiteral("  \n "));
    blanks.accept();
    EXPECT_EQ(blanks.Values().text, AnsiString::Ascii("  \r\n "));
}

TEST_F(CaptionDialogTest, TheTextHoldsAtMost240BytesHoweverItIsEntered) {
    // 120 characters of two bytes fill the 240 exactly. The cases start just below that: 119 of
    // them and an a make 239 bytes, so い is refused and b still fits; 115 make 230, so ten of the
    // twelve pasted letters get in; after 118, or 236 bytes, x, the line break and y fit, and z is
    // dropped.
    const QString full(120, QChar(0x3042)); // あ: two bytes each
    struct Case {
        const char* what;
        QString before;
        std::function<void(QPlainTextEdit*)> enter;
        QString after;
    } cases[] = {
        {"120 double-byte characters typed", QString(), [&](QPlainTextEdit* e) { Type(e, full); },
         full},
        {"the 121st refused", full, [](QPlainTextEdit* e) { Type(e, QStringLiteral("あ")); }, full},
        {"a single byte refused as well", full,
         [](QPlainTextEdit* e) { Type(e, QStringLiteral("a")); }, full},
        {"a double-byte character does not fit one byte", full.left(119) + u'a',
         [](QPlainTextEdit* e) { Type(e, QStringLiteral("いb")); },
         full.left(119) + QStringLiteral("ab")},
        {"a line break is two bytes", full.left(119) + u'a',
         [](QPlainTextEdit* e) { Type(e, QStringLiteral("\n")); }, full.left(119) + u'a'},
        {"a paste is cut after what fits", full.left(115),
         [](QPlainTextEdit* e) { Paste(e, QStringLiteral("ABCDEFGHIJKL")); },
         full.left(115) + QStringLiteral("ABCDEFGHIJ")},
        {"a pasted CR LF is one two-byte line break", full.left(118),
         [](QPlainTextEdit* e) { Paste(e, QStringLiteral("x\r\nyz")); },
         full.left(118) + QStringLiteral("x\ny")},
        {"a paste never splits a character", full.left(118) + u'a',
         [](QPlainTextEdit* e) { Paste(e, QStringLiteral("かきく")); },
         full.left(118) + QStringLiteral("aか")},
        {"a commit of the input method is cut too", full.left(119),
         [](QPlainTextEdit* e) { Compose(e, QStringLiteral("かきく")); },
         full.left(119) + QStringLiteral("か")},
        {"text typed over a selection replaces it", full,
         [](QPlainTextEdit* e) {
             // The selected 240 bytes are given up by the same key, so the room must be counted
             // without them. Counting the full text would refuse the x.
             e->selectAll();
             Type(e, QStringLiteral("x"));
         },
         QStringLiteral("x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Text()->setPlainText(c.before);
        // Setting the text puts the cursor at the start, and the new input would otherwise go in
        // front.
        Text()->moveCursor(QTextCursor::End);
        c.enter(Text());
        EXPECT_EQ(Text()->toPlainText(), c.after);
        EXPECT_TRUE(PreeditShown(Text()).isEmpty());
    }
    // Input beyond the limit is dropped without a word, unlike a character that CP932 cannot hold,
    // which brings up a message.
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(CaptionDialogTest, TheInputMethodComposesAndCommitsAsUsual) {
    // The dialog opens with its text selected. Moving the cursor drops the selection, so the
    // commit adds to the text and does not replace it.
    Text()->moveCursor(QTextCursor::End);
    QInputMethodEvent preedit(QStringLiteral("ゆき"), {});
    QApplication::sendEvent(Text(), &preedit);
    EXPECT_EQ(PreeditShown(Text()), QStringLiteral("ゆき"));
    EXPECT_EQ(Text()->toPlainText(), QStringLiteral("まえ"));
    QInputMethodEvent commit;
    // The commit differs from what was composed, as when kana are turned into kanji, so the test
    // also shows that the composed text itself never enters.
    commit.setCommitString(QStringLiteral("雪"));
    QApplication::sendEvent(Text(), &commit);
    EXPECT_TRUE(PreeditShown(Text()).isEmpty());
    EXPECT_EQ(Accepted(), Cp932("まえ雪"));
}

TEST_F(CaptionDialogTest, ACharacterWithoutACp932FormIsRefusedWithAMessage) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The paste has good characters on both sides of the bad one, and still nothing of it goes in.
    // A paste that is merely too long is cut instead.
    const std::function<void(QPlainTextEdit*)> routes[] = {
        [&](QPlainTextEdit* e) { Type(e, emoji); },
        [&](QPlainTextEdit* e) { Paste(e, QStringLiteral("あ") + emoji + QStringLiteral("い")); },
        [&](QPlainTextEdit* e) { Compose(e, emoji); },
    };
    for (const auto& enter : routes) {
        // Emptied for each route, so that the count below means exactly one message per refusal.
        ui.boxes.clear();
        Text()->setPlainText(QStringLiteral("まえ"));
        Text()->moveCursor(QTextCursor::End);
        enter(Text());
        EXPECT_EQ(Text()->toPlainText(), QStringLiteral("まえ"));
        EXPECT_TRUE(PreeditShown(Text()).isEmpty());
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_TRUE(ui.boxes[0].text.contains(emoji)) << ui.boxes[0].text.toStdString();
        EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Exclamation);
    }
}

TEST_F(CaptionDialogTest, APresetsBytesComeBackAsTheyAreUntilTheTextIsEdited) {
    // A lone lead byte has no Unicode form; the box shows a replacement mark.
    const AnsiString odd(std::string("A\x81"));
    CaptionDialogValues v = Preset("");
    v.text = odd;
    dialog.SetValues(v);
    // The bytes must come from the preset itself. Written back from the box, the lone lead byte
    // would already be a replacement mark.
    EXPECT_EQ(Accepted(), odd);

    dialog.SetValues(v);
    Text()->moveCursor(QTextCursor::End);
    Type(Text(), QStringLiteral("b"));
    // The first accept left the result at Accepted. It is reset so that the check below speaks for
    // this accept alone.
    dialog.setResult(QDialog::Rejected);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Rejected); // the mark cannot be written
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_TRUE(ui.boxes[0].text.contains(QChar(0xFFFD)));
}

TEST_F(CaptionDialogTest, ColourChoosersTakeTheColourAndCustomColoursOnlyOnOk) {
    std::array<COLORREF, 16> custom;
    custom.fill(0xFFFFFF);
    // The dialog works on the caller's array and not on a copy: the checks below read the new
    // colour straight from it.
    dialog.SetCustomColors(custom);
    const COLORREF added = RGB(1, 2, 3);
    auto chooseRed = [added](QColorDialog& d) {
        EXPECT_EQ(ToCOLORREF(d.currentColor()), RGB(10, 20, 30));
        // Qt keeps the custom colours for the whole process, so they must be loaded from the array
        // before the chooser opens and copied back only when it is confirmed.
        EXPECT_EQ(QColorDialog::customColor(15), QColor(255, 255, 255));
        d.setCurrentColor(QColor(255, 0, 0));
        QColorDialog::setCustomColor(4, ToQColor(added));
    };

    // The answer is set up first because the next call does not return until the chooser has
    // closed. False cancels it, true confirms it.
    AnswerNextDialog<QColorDialog>(chooseRed, false);
    dialog.ChooseTextColor();
    EXPECT_EQ(dialog.Values().textColor, RGB(10, 20, 30));
    EXPECT_EQ(custom[4], 0xFFFFFFu);

    AnswerNextDialog<QColorDialog>(chooseRed, true);
    // The same answer checks again that the chooser opens with (10, 20, 30), which shows that the
    // cancelled red was not kept.
    dialog.ChooseTextColor();
    EXPECT_EQ(dialog.Values().textColor, RGB(255, 0, 0));
    EXPECT_EQ(custom[4], added);

    AnswerNextDialog<QColorDialog>([](QColorDialog& d) { d.setCurrentColor(Qt::blue); }, true);
    dialog.ChooseBackColor();
    EXPECT_EQ(dialog.Values().backColor, RGB(0, 0, 255));

    // Both swatches show their colours, the background's also while it is off.
    ASSERT_FALSE(dialog.BackgroundOnBox()->isChecked());
    const QImage text = dialog.TextSwatch()->grab().toImage();
    const QImage back = dialog.BackSwatch()->grab().toImage();
    // Two opposite corners stand for the whole swatch, so the colour must reach its edges with no
    // border around it.
    for (const QPoint p : {QPoint(0, 0), QPoint(text.width() - 1, text.height() - 1)}) {
        EXPECT_EQ(text.pixelColor(p), QColor(255, 0, 0));
        EXPECT_EQ(back.pixelColor(p), QColor(0, 0, 255));
    }

    dialog.BackgroundOnBox()->setChecked(true);
    dialog.accept();
    EXPECT_EQ(dialog.Values().backgroundOn, 1);
}

TEST_F(CaptionDialogTest, TheFontChooserChangesOnlyWhatIsChosen) {
    const LOGFONT preset = dialog.Values().font;
    AnswerNextDialog<CFontChooseDialog>(
        [](CFontChooseDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("フォント選択"));
            EXPECT_EQ(d.Sample()->text(), QStringLiteral("AaBbYyZz"));
            EXPECT_EQ(d.SizeBox()->currentText(), QStringLiteral("27"));
            // The changes are really made before the chooser is cancelled, so the check after it
            // shows that they are thrown away and not just missing.
            d.StyleList()->setCurrentRow(CFontChooseDialog::Bold);
            d.SizeBox()->setEditText(QStringLiteral("20"));
        },
        false);
    dialog.ChooseFont();
    EXPECT_EQ(dialog.Values().font, preset);

    // Confirmed as it opened, the font stays byte for byte.
    AnswerNextDialog<CFontChooseDialog>([](CFontChooseDialog&) {}, true);
    dialog.ChooseFont();
    EXPECT_EQ(dialog.Values().font, preset);

    AnswerNextDialog<CFontChooseDialog>(
        [](CFontChooseDialog& d) {
            d.StyleList()->setCurrentRow(CFontChooseDialog::Bold);
            d.SizeBox()->setEditText(QStringLiteral("20"));
            // The sample must follow the lists while the chooser is still open, not only once it
            // is confirmed.
            EXPECT_EQ(d.Sample()->font().weight(), QFont::Bold);
        },
        true);
    dialog.ChooseFont();
    // Built from the preset, so that every field not named below has to come back unchanged.
    LOGFONT expected = preset;
    expected.lfWeight = FW_BOLD;
    // 20 * 96 / 72 is 26.67, rounded to 27. The minus sign marks it as the height of the
    // characters without the leading.
    expected.lfHeight = -27; // 20 points at 96 per inch
    // A width of 0 leaves the proportions to the font; a width kept from the old size would
    // stretch or squeeze the new one.
    expected.lfWidth = 0;
    EXPECT_EQ(dialog.Values().font, expected);
}

TEST(FontChooseDialog, AFaceChosenAgainKeepsTheNameTheAlbumGaveIt) {
    LOGFONT gothic = CCaptionItem::DefaultFont(24);
    const AnsiString face = Cp932("ＸＸ ゴシック");
    SetFaceName(gothic, face.data(), face.size());
    CFontChooseDialog d(nullptr);
    d.SetLogFont(gothic);
    // The assertion inside leaves only this lambda. A family that is not found fails the test, but
    // the lines after the call still run.
    auto choose = [&](const char* family) {
        const auto found = d.FamilyList()->findItems(QString::fromUtf8(family), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << family;
        d.FamilyList()->setCurrentItem(found.front());
    };
    // The album's face is not in the list under its own name, so the list stands on the font that
    // takes its place.
    ASSERT_EQ(d.FamilyList()->currentItem()->text(), QStringLiteral("IPAGothic"));
    choose("IPAMincho");
    LOGFONT mincho = gothic;
    SetFaceName(mincho, "IPAMincho", 9);
    EXPECT_EQ(d.GetLogFont(), mincho);
    // Going back to the substitute must bring back the album's own face name. Otherwise looking at
    // another font and returning would write the substitute's name into the album.
    choose("IPAGothic");
    EXPECT_EQ(d.GetLogFont(), gothic);
}

} // namespace
