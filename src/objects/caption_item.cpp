/*
 * Lays out, draws and edits a block of text whose rectangle follows from the text, the font and a
 * size. The setters and the dialog store these values, LayoutBox measures them, and FitToHandle
 * puts the result in rect_, which drawing uses for the background, the clip and the line
 * positions. Layout needs an owner, so SetOwner sets the host first and then runs it.
 */
#include "objects/caption_item.h"

#include <QFontMetrics>
#include <QPainter>
#include <cstdlib>
#include <string>
#include <vector>

#include "album/album_records.h"
#include "objects/record_geometry.h"
#include "platform/font_map.h"
#include "platform/qt_convert.h"

namespace {

// The lines of the text, broken at CR LF only; a lone CR or LF stays inside
// its line. The layout counts a line per CR, so it never has too few.
std::vector<AnsiString> SplitLines(const AnsiString& text) {
    std::vector<AnsiString> lines;
    const std::string& b = text.bytes();
    size_t start = 0;
    size_t end = 0;
    while ((end = b.find("\r\n", start)) != std::string::npos) {
        lines.emplace_back(b.substr(start, end - start));
        start = end + 2;
    }
    // The rest after the last break is added even when empty, so empty text gives one empty line
    // and "a\r\n" gives "a" and an empty line.
    lines.emplace_back(b.substr(start));
    return lines;
}

} // namespace

CCaptionItem::CCaptionItem() {
    kind_ = kObjectCaption;
    color_ = 0;
    backColor_ = 0xFFFFFF;
    text_ = DefaultText();
    // size_ already holds its default of 36 here, so the font starts at height 36 and width 18.
    ResetFont();
}

bool CCaptionItem::HasVisibleText(const AnsiString& text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (text.at(i) > 32)
            return true;
    return false;
}

AnsiString CCaptionItem::DefaultText() {
    // キャプション
    static const char kBytes[] = "\x83\x4C\x83\x83\x83\x76\x83\x56\x83\x87\x83\x93";
    return AnsiString::FromBytes(kBytes, sizeof(kBytes) - 1);
}

LOGFONT CCaptionItem::DefaultFont(int16_t size) {
    LOGFONT f{};
    f.lfHeight = size;
    f.lfWidth = size / 2;
    f.lfEscapement = 0;
    f.lfOrientation = 0;
    f.lfWeight = FW_NORMAL;
    f.lfCharSet = SHIFTJIS_CHARSET;
    f.lfOutPrecision = 5;
    f.lfClipPrecision = 1;
    f.lfQuality = 2;
    f.lfPitchAndFamily = 0;
    return f;
}

void CCaptionItem::ResetFont() {
    font_ = DefaultFont(size_);
}

void CCaptionItem::SetLogFont(const LOGFONT& font) {
    font_ = font;
    // The height may be negative, and -24 gives size 24. Widening to 64 bits first keeps the
    // absolute value of the lowest 32-bit number from overflowing.
    size_ = static_cast<int16_t>(std::abs(int64_t{font.lfHeight}));
}

void CCaptionItem::SetOwner(IPageHost* host) {
    CPageObject::SetOwner(host);
    FitToHandle(Hit::None);
}

RECT CCaptionItem::LayoutBox(const AnsiString& text, const LOGFONT& font, int16_t size,
                             int32_t left, int32_t top) {
    const QFontMetrics metrics(FontFromLogFont(font));
    const auto lineHeight = static_cast<int16_t>(metrics.height());
    int64_t lines = 1;
    for (size_t i = 0; i < text.size(); ++i)
        if (text.at(i) == 13)
            ++lines;
    const int64_t textHeight = lineHeight * lines;

    // Runs of bytes of 32 or more, separated by control bytes.
    std::vector<std::string> runs;
    std::string run;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.at(i) >= 32) {
            run += static_cast<char>(text.at(i));
        } else if (!run.empty()) {
            runs.push_back(run);
            run.clear();
        }
    }
    if (!run.empty())
        runs.push_back(run);
    size_t longest = 0;
    for (const auto& r : runs)
        longest = std::max(longest, r.size());

    // Each run is written over the start of one work string, so the tail of a
    // longer earlier run stays measured with a shorter later one.
    std::string work(longest, ' ');
    // The floor of 6 keeps a box for text without any run: at size 36 it is 18 + 6 = 24 wide.
    int64_t textWidth = 6;
    for (const auto& r : runs) {
        // With the runs "abcdef" and "xy" the second pass measures "xycdef". A short run that
        // comes first is measured with trailing blanks up to the longest length.
        work.replace(0, r.size(), r);
        textWidth =
            std::max<int64_t>(textWidth, metrics.horizontalAdvance(AnsiString(work).ToQString()));
    }

    // Half the size is the margin for both sides together. DrawCaptionText insets the text by a
    // quarter, so size 36 gives 18 here and 9 at the left and top.
    const int m = size / 2;
    const int64_t width = m + textWidth;
    const int64_t height = m + textHeight;
    int64_t x = left, y = top;
    // Only a box wholly before the origin is pulled back: with width 40, left -50 becomes 0 while
    // left -30 stays.
    if (x + width < 0)
        x = 0;
    if (y + height < 0)
        y = 0;
    // A font or a text of any size still gives a box in the coordinate range.
    return HeldBox(x, y, width, height);
}

void CCaptionItem::FitToHandle(HitCode) {
    if (!owner_)
        return;
    SetRect(LayoutBox(text_, font_, size_, rect_.left, rect_.top));
}

void CCaptionItem::Draw(QPainter* dc) {
    if (!dc)
        return;
    if (backgroundOn_ == 1) {
        // SetText and SetLogFont leave rect_ as it was, so the box is laid out again before it is
        // filled.
        FitToHandle(Hit::None);
        if (!rect_.IsEmpty())
            dc->fillRect(ToQRect(rect_), ToQColor(backColor_));
    }
    DrawCaptionText(dc, rect_.left + 2, rect_.top + 2, text_);
    CPageObject::Draw(dc);
}

void CCaptionItem::DrawCaptionText(QPainter* dc, int32_t, int32_t, const AnsiString& text) {
    if (!dc)
        return;
    const QFont font = FontFromLogFont(font_);
    const QFontMetrics metrics(font);
    const int q = size_ / 4;
    const QRect box(QPoint(rect_.left + q, rect_.top + q),
                    QPoint(rect_.right - 1, rect_.bottom - 1));
    if (box.isEmpty())
        return;
    dc->save();
    // A clip already set is narrowed, not replaced, so the text stays inside the area the caller
    // allowed.
    dc->setClipRect(box, dc->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    dc->setFont(font);
    dc->setPen(ToQColor(color_));
    dc->setBackgroundMode(Qt::TransparentMode);
    const int lineHeight = metrics.height();
    // drawText takes the baseline, so the first line sits one ascent below the top of the box.
    int y = box.top() + metrics.ascent();
    for (const AnsiString& line : SplitLines(text)) {
        if (y - metrics.ascent() >= box.bottom() + 1)
            break;
        if (!line.empty())
            dc->drawText(QPoint(box.left(), y), line.ToQString());
        y += lineHeight;
    }
    dc->restore();
}

void CCaptionItem::Edit(uint32_t, int32_t, int32_t) {
    for (;;) {
        // The members are copied into a fresh set each round and written back only after
        // acceptance, so cancelling changes nothing.
        CaptionDialogValues values{text_, font_, color_, backColor_, backgroundOn_};
        if (!Ui().CaptionDialog(values))
            return;
        if (!HasVisibleText(values.text))
            continue; // only blanks: ask again with the stored values
        text_ = values.text;
        font_ = values.font;
        color_ = values.textColor;
        backColor_ = values.backColor;
        backgroundOn_ = values.backgroundOn;
        size_ = static_cast<int16_t>(std::abs(int64_t{font_.lfHeight}));
        // This runs while rect_ still holds the old box; the layout that follows overwrites it.
        EraseFromScreen();
        FitToHandle(Hit::None);
        return;
    }
}
