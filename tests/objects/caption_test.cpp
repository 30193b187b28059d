/*
 * Checks how a caption turns its text and font into a box, draws into it, edits itself through a
 * dialog and passes through a record. The plain tests call the static layout function or a
 * detached caption, while the fixture tests add a caption to an offscreen view and read pixels
 * from the composed page. Expected boxes are computed from Qt font metrics, so a change to the
 * layout rule has to be made in the expectations too. Drawing tests must call UpdateRect before
 * they read the page, because the setters alone are not relied on to paint.
 */
#include <QFontMetrics>
#include <QImage>
#include <climits>
#include <gtest/gtest.h>

#include "album/album_records.h"
#include "objects/caption_item.h"
#include "objects/record_geometry.h"
#include "platform/font_map.h"
#include "platform/qt_convert.h"
#include "render/record_mapping.h"
#include "support/canned_ui.h"
#include "view/dovu_view.h"

namespace {

// A text that cannot be converted is reported as a test failure here, but the test goes on with
// whatever out then holds.
AnsiString Sjis(const QString& text) {
    AnsiString out;
    EXPECT_TRUE(AnsiString::FromQString(text, out));
    return out;
}

// Widths come from the same LOGFONT to QFont mapping at run time instead of fixed numbers, so the
// expectations follow the face that the machine really provides.
int Advance(const LOGFONT& font, const QString& text) {
    return QFontMetrics(FontFromLogFont(font)).horizontalAdvance(text);
}
int LineHeight(const LOGFONT& font) {
    return QFontMetrics(FontFromLogFont(font)).height();
}

// The default text is six katakana characters at two bytes each in Shift-JIS, hence the size of
// 12. The font is twice as high as wide, and its face name is left empty.
TEST(Caption, NewCaptionDefaults) {
    CCaptionItem caption;
    EXPECT_EQ(caption.GetKind(), kObjectCaption);
    EXPECT_EQ(caption.GetColor(), 0u);
    EXPECT_EQ(caption.GetBackColor(), 0xFFFFFFu);
    EXPECT_EQ(caption.GetBackgroundOn(), 0);
    EXPECT_EQ(caption.GetFontSize(), 36);
    EXPECT_EQ(caption.GetText(), Sjis(QStringLiteral("キャプション")));
    EXPECT_EQ(caption.GetText().size(), 12u);
    const LOGFONT f = caption.GetLogFont();
    EXPECT_EQ(f.lfHeight, 36);
    EXPECT_EQ(f.lfWidth, 18);
    EXPECT_EQ(f.lfWeight, 400);
    EXPECT_EQ(f.lfCharSet, 128);
    EXPECT_EQ(f.lfOutPrecision, 5);
    EXPECT_EQ(f.lfClipPrecision, 1);
    EXPECT_EQ(f.lfQuality, 2);
    EXPECT_EQ(FaceNameLength(f), 0u);
    EXPECT_EQ(caption.HitTest(0, 0), Hit::Body);

    // The font size is the magnitude of lfHeight, so -50 reads back as 50. ResetFont then rebuilds
    // the font from the current size: 20 gives height 20 and width 10.
    LOGFONT big = f;
    big.lfHeight = -50;
    caption.SetLogFont(big);
    EXPECT_EQ(caption.GetFontSize(), 50);
    caption.SetFontSize(20);
    caption.ResetFont();
    EXPECT_EQ(caption.GetLogFont().lfHeight, 20);
    EXPECT_EQ(caption.GetLogFont().lfWidth, 10);
}

TEST(Caption, LayoutRule) {
    const LOGFONT font = CCaptionItem::DefaultFont(36);
    const int h = LineHeight(font);
    // At size 36 the margins add 9 on each side, 18 in all, and the text width counts as at least
    // 6. The three-line case at (10, 20) thus ends at 28 + width and 38 + 3 * h. Empty text still
    // takes one line, so its box stays visible and can be hit.
    struct Case {
        QString text;
        QString measured; // the widest work string
        int lines;
    };
    const Case cases[] = {
        {QStringLiteral("キャプション"), QStringLiteral("キャプション"), 1},
        {QStringLiteral("一行目\r\n二\r\n三行目です"), QStringLiteral("三行目です"), 3},
        {QString(), QString(), 1},
    };
    for (const Case& c : cases) {
        const RECT box = CCaptionItem::LayoutBox(Sjis(c.text), font, 36, 10, 20);
        const int width = std::max(6, c.measured.isEmpty() ? 0 : Advance(font, c.measured));
        EXPECT_EQ(box, (RECT{10, 20, 10 + 18 + width, 20 + 18 + c.lines * h}))
            << c.text.toStdString();
    }
}

TEST(Caption, ShorterLaterLineIsMeasuredWithTheEarlierTail) {
    // A proportional face shows it: "WW" written over "iiii" is measured as "WWii".
    LOGFONT font = CCaptionItem::DefaultFont(36);
    const AnsiString face = Sjis(QStringLiteral("Ｐゴシック"));
    std::memcpy(font.lfFaceName, face.data(), face.size());
    const RECT box = CCaptionItem::LayoutBox(AnsiString::Ascii("iiii\r\nWW"), font, 36, 0, 0);
    const int tail = Advance(font, QStringLiteral("WWii"));
    // These two checks make sure that the face really is proportional. In a fixed-pitch face
    // "WWii" and "iiii" have the same width, and the last expectation would hold without the tail
    // being measured.
    ASSERT_GT(tail, Advance(font, QStringLiteral("iiii")));
    ASSERT_GT(tail, Advance(font, QStringLiteral("WW")));
    EXPECT_EQ(box.right, 18 + tail);
}

TEST(Caption, BoxPushedOffThePageComesBackToTheEdge) {
    const LOGFONT font = CCaptionItem::DefaultFont(36);
    // Laid out at (0, 0), the box has its width in right and its height in bottom, which the
    // following expectations use as sizes.
    const RECT normal = CCaptionItem::LayoutBox(AnsiString::Ascii("abc"), font, 36, 0, 0);
    const RECT left = CCaptionItem::LayoutBox(AnsiString::Ascii("abc"), font, 36, -5000, 30);
    // The box is moved, not cut: it keeps its full size and only the axis that was off the page
    // goes to 0, while the other coordinate stays at 30.
    EXPECT_EQ(left, (RECT{0, 30, normal.right, 30 + normal.bottom}));
    const RECT up = CCaptionItem::LayoutBox(AnsiString::Ascii("abc"), font, 36, 40, -5000);
    EXPECT_EQ(up, (RECT{40, 0, 40 + normal.right, normal.bottom}));
    // Partly off the page is left alone.
    const RECT partly = CCaptionItem::LayoutBox(AnsiString::Ascii("abc"), font, 36, -10, -10);
    EXPECT_EQ(partly.left, -10);
    EXPECT_EQ(partly.top, -10);
}

// Each test gets its own view with a plain blue mount, so a pixel outside the caption has one
// known colour. The caption starts as a 1 x 1 rectangle at (100, 100), which leaves it to the
// layout to find the real size.
class AttachedCaption : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(view.CreateOffscreenPage(QSize(1024, 768)));
        view.Mount()->SetMountPattern(0);
        view.Mount()->SetColor(RGB(0, 0, 255));
        auto made = std::make_unique<CCaptionItem>();
        made->SetRect(RECT{100, 100, 101, 101});
        // The view takes ownership of the object. The fixture keeps only a borrowed pointer, valid
        // as long as the object stays on the page.
        caption = static_cast<CCaptionItem*>(view.AddObject(std::move(made)));
    }
    QRgb At(int x, int y) { return view.Compositor().Page().pixel(x, y); }
    CDovuView view;
    CCaptionItem* caption = nullptr;
};

TEST_F(AttachedCaption, LaysItselfOutWhenAttachedAndWhenDrawnWithABox) {
    const RECT expected =
        CCaptionItem::LayoutBox(caption->GetText(), caption->GetLogFont(), 36, 100, 100);
    // Adding the caption to the view was enough to replace the 1 x 1 rectangle with the laid out
    // box, at the same top left corner.
    EXPECT_EQ(caption->GetRect(), expected);

    // Every draw with the background on recomputes the box first.
    caption->SetText(AnsiString::Ascii("a much longer caption text"));
    caption->SetBackgroundOn(1);
    caption->SetBackColor(RGB(255, 255, 0));
    caption->SetColor(RGB(255, 0, 0));
    view.UpdateRect(view.EditRect());
    const RECT box = caption->GetRect();
    EXPECT_GT(box.right, expected.right);
    // That draw was still clipped to the old box; the next one shows it whole.
    view.UpdateRect(view.EditRect());
    EXPECT_EQ(caption->GetRect(), box);
    // The right and bottom of the box are exclusive: the pixel at right - 1, bottom - 1 still has
    // the box colour, and the one at right, bottom is mount again.
    EXPECT_EQ(At(box.left, box.top), qRgb(255, 255, 0));
    EXPECT_EQ(At(box.right - 1, box.bottom - 1), qRgb(255, 255, 0));
    EXPECT_EQ(At(box.right, box.bottom), qRgb(0, 0, 255));
    EXPECT_EQ(At(box.left - 1, box.top), qRgb(0, 0, 255));
    // Only pure red counts, so blended glyph edges are left out. The low limit of 50 proves that
    // text was drawn without depending on the shapes of a face.
    int textPixels = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            textPixels += At(x, y) == qRgb(255, 0, 0);
    EXPECT_GT(textPixels, 50);
}

TEST_F(AttachedCaption, TextIsDrawnInItsColourOnTheMountWithoutABox) {
    caption->SetColor(RGB(0, 255, 0));
    view.UpdateRect(view.EditRect());
    const RECT box = caption->GetRect();
    int text = 0, other = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const QRgb p = At(x, y);
            text += p == qRgb(0, 255, 0);
            // Green blended over blue has no red in it, so smoothed glyph edges pass. A pixel with
            // some red would come from a box or another colour behind the text.
            other += p != qRgb(0, 255, 0) && p != qRgb(0, 0, 255) && qRed(p) != 0;
        }
    EXPECT_GT(text, 50);
    EXPECT_EQ(other, 0); // only text (and its edges) over the blue mount
    // The margin of size / 4 stays clear.
    for (int x = box.left; x < box.right; ++x)
        EXPECT_EQ(At(x, box.top + 8), qRgb(0, 0, 255));
}

// Lines break at CR LF only, in the drawing as in the layout: a lone LF
// breaks neither, so the line after CR LF is the box's second line (and not
// a third one below the box).
TEST_F(AttachedCaption, OnlyCrLfBreaksALine) {
    caption->SetColor(RGB(255, 0, 0));
    const int h = LineHeight(caption->GetLogFont());
    // Lays out and draws one text, checks that its box is two lines high, and returns the image of
    // the second line. FitToHandle brings the box up to date for the new text before the draw.
    auto secondLine = [&](const char* text) {
        caption->SetText(AnsiString::Ascii(text));
        caption->FitToHandle(Hit::None);
        view.UpdateRect(view.EditRect());
        const RECT box = caption->GetRect();
        EXPECT_EQ(box.bottom - box.top, 18 + 2 * h) << text;
        // Skips the margin of 9 and the first line. If the lone LF broke a line, this strip would
        // show DEF instead of GHI and the two images would differ.
        return view.Compositor().Page().copy(box.left, box.top + 9 + h, 60, h);
    };
    EXPECT_TRUE(secondLine("ABC\nDEF\r\nGHI") == secondLine("ABC\r\nGHI"));
}

TEST_F(AttachedCaption, EditReopensOnBlankTextAndTakesTheResult) {
    int calls = 0;
    CannedUi ui;
    ui.captionAnswer = [&](CaptionDialogValues& v) {
        ++calls;
        // This holds on both calls, so the blank answer of the first round was not stored before
        // the dialog came up again.
        EXPECT_EQ(v.text, CCaptionItem::DefaultText()); // preset with the stored values
        if (calls == 1) {
            v.text = AnsiString(std::string(" \r\n\t "));
            return true;
        }
        v.text = AnsiString::Ascii("Hello");
        v.font = CCaptionItem::DefaultFont(24);
        v.textColor = RGB(1, 2, 3);
        v.backgroundOn = 1;
        return true;
    };
    caption->Edit(0, 0, 0);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(caption->GetText(), AnsiString::Ascii("Hello"));
    EXPECT_EQ(caption->GetFontSize(), 24);
    EXPECT_EQ(caption->GetColor(), RGB(1, 2, 3));
    EXPECT_EQ(caption->GetBackgroundOn(), 1);
    // Accepting the dialog also lays the caption out again with the new text and size, at its old
    // corner (100, 100).
    EXPECT_EQ(caption->GetRect(),
              CCaptionItem::LayoutBox(AnsiString::Ascii("Hello"), CCaptionItem::DefaultFont(24), 24,
                                      100, 100));

    // Returning false stands for cancel: what the dialog wrote into the values must not reach the
    // caption.
    ui.captionAnswer = [](CaptionDialogValues& v) {
        v.text = AnsiString::Ascii("changed");
        return false;
    };
    caption->Edit(0, 0, 0);
    EXPECT_EQ(caption->GetText(), AnsiString::Ascii("Hello"));
}

// Also a rectangle far beyond the coordinate range comes back as it was.
TEST(Caption, RecordRoundTrip) {
    // The second rectangle reaches the limits of int. The caption works with a limited rectangle,
    // yet the record made from it must hold the original numbers, or merely opening and storing a
    // page would change it.
    for (const RECT& rect : {RECT{-30, 40, 100, 90}, RECT{INT_MIN, 40, INT_MAX, 2000000000}}) {
        CaptionRecord record;
        record.rect = rect;
        record.textColor = RGB(9, 8, 7);
        record.backgroundColor = RGB(1, 2, 3);
        record.backgroundOn = 1;
        // Raw bytes: one two-byte Shift-JIS character, a line break and a single-byte letter.
        record.text = AnsiString(std::string("\x82\xa0\r\nB"));
        record.font = CCaptionItem::DefaultFont(-20);
        CCaptionItem caption; // detached: the layout waits for a view
        ApplyRecord(caption, record);
        EXPECT_EQ(caption.GetFontSize(), 20);
        EXPECT_GE(caption.GetRect().left, -kCoordinateLimit);
        EXPECT_EQ(MakeObjectRecord(caption), CObjectRecord(record));
    }
}

} // namespace
