// A block of text on the page: lines in one font, a text colour and an
// optional background box. Its box follows from the text and the font.
#pragma once

#include "objects/page_object.h"

class CCaptionItem : public CPageObject {
public:
    static constexpr int16_t kDefaultSize = 36;
    // The caption dialog refuses longer texts.
    static constexpr size_t kTextMaxBytes = 240;

    CCaptionItem();

    // ---- CPageObject overrides ----
    void SetOwner(IPageHost* host) override;
    // The layout; the hit code is ignored.
    void FitToHandle(HitCode hit) override;
    HitCode HitTest(int32_t, int32_t) override { return Hit::Body; }
    void Draw(QPainter* dc) override;
    void Edit(uint32_t flags, int32_t x, int32_t y) override;
    int32_t GetBackgroundOn() const override { return backgroundOn_; }
    void SetBackgroundOn(int32_t on) override { backgroundOn_ = on; }
    AnsiString GetText() const override { return text_; }
    void SetText(const AnsiString& text) override { text_ = text; }
    LOGFONT GetLogFont() const override { return font_; }
    // Copies the font; size := |height|.
    void SetLogFont(const LOGFONT& font) override;

    // ---- caption operations ----
    virtual void SetFontSize(int16_t size) { size_ = size; }
    virtual int16_t GetFontSize() const { return size_; }
    // font := the default font of the current size.
    virtual void ResetFont();
    // Draws the text into the caption box; x and y are not used.
    virtual void DrawCaptionText(QPainter* dc, int32_t x, int32_t y, const AnsiString& text);

    // The default font of size `s`: height s, width s / 2, weight 400,
    // Shift-JIS, empty face name.
    static LOGFONT DefaultFont(int16_t size);
    // "キャプション" in CP932.
    static AnsiString DefaultText();
    // Some byte of the text is above 32: it is more than blanks.
    static bool HasVisibleText(const AnsiString& text);
    // The box the layout gives the text at (left, top), whether or not attached.
    static RECT LayoutBox(const AnsiString& text, const LOGFONT& font, int16_t size, int32_t left,
                          int32_t top);

private:
    LOGFONT font_;
    AnsiString text_;
    int16_t size_ = kDefaultSize;
    int32_t backgroundOn_ = 0;
};
