// The page's backing board: fills the page behind every other object in a
// plain colour or a tinted pattern, and carries the page's sound and
// page-turn effect.
#pragma once

#include "objects/mount_pattern.h"
#include "objects/page_object.h"

class CPageMount : public CPageObject {
public:
    static constexpr COLORREF kDefaultColor = 0xC0C0C0;
    static constexpr int32_t kDefaultPattern = 8;

    CPageMount();

    // ---- CPageObject overrides ----
    // During automatic playback the view's page rectangle is stored instead.
    void SetRect(const RECT& r) override;
    void Draw(QPainter* dc) override;
    void OnLButtonDown(uint32_t, int32_t, int32_t) override {}
    void OnLButtonUp(uint32_t, int32_t, int32_t) override {}
    void Edit(uint32_t flags, int32_t x, int32_t y) override;
    // Stores the colour, rebuilds the pattern in it and repaints the page.
    void SetColor(COLORREF color) override;
    void SetSoundOn(int32_t on) override { soundOn_ = on; }
    int32_t GetSoundOn() const override { return soundOn_; }
    void SetSoundLoop(int32_t loop) override { soundLoop_ = loop; }
    int32_t GetSoundLoop() const override { return soundLoop_; }
    void SetSoundFile(const AnsiString& file) override { soundFile_ = file; }
    AnsiString GetSoundFile() const override { return soundFile_; }
    int32_t GetMountPattern() const override { return mountPattern_; }
    // Rebuilds the tinted pattern of number n in the current colour.
    void SetMountPattern(int32_t n) override;
    void SetPageEffect(int16_t effect) override { pageEffect_ = effect; }
    int16_t GetPageEffect() const override { return pageEffect_; }
    void EditPageEffect() override;
    void Reserved125(int32_t value) override { reserved_ = value; }
    int32_t Reserved126() const override { return reserved_; }

    const CMountPattern& Pattern() const { return pattern_; }

private:
    void RepaintPage();

    CMountPattern pattern_;
    int32_t mountPattern_ = kDefaultPattern;
    int32_t reserved_ = 0;
    int32_t soundOn_ = 0;
    int32_t soundLoop_ = 1;
    AnsiString soundFile_;
    int16_t pageEffect_ = 0;
};
