// CContentsWindow: the album's pages as a strip of five cells: the page
// number over a miniature of the page, the name of its sound and of its
// page-turn effect. A click on the miniature goes to the page, one on the
// sound or effect row changes it, and a cell dragged onto another moves the
// page there.
#pragma once

#include <memory>

#include "sidewindows/browser_window.h"
#include "view/dovu_view.h"

class CPageMiniatures;

class CContentsWindow : public CBrowserWindow, public IAutoScroll {
public:
    static constexpr int kWidth = 522;
    static constexpr int kStripHeight = 134;
    static constexpr int kItemsVisible = 5;
    static constexpr int kCellPitch = 104;
    // A press and release farther apart than this (in x or y) is a drag.
    static constexpr int kDragSlop = 8;

    CContentsWindow(CDovuView& view, CDovuDoc& doc, QWidget* parent);
    ~CContentsWindow() override;

    bool Create() override;
    void Open() override;
    void DrawAll(QPainter& dc) override;
    void Paint(QPainter& dc) override;
    void OnMouseDown(uint32_t flags, int32_t x, int32_t y) override;
    void OnMouseUp(uint32_t flags, int32_t x, int32_t y) override;
    void OnMouseMove(uint32_t flags, int32_t x, int32_t y) override;
    int CreateOffscreen() override;
    void FillItems() override;
    void OnScrollTop(int32_t first) override { JumpTo(first); }
    void OnScrollBottom(int32_t first) override { JumpTo(first); }
    void OnThumbPosition(int32_t first) override { JumpTo(first); }
    void OnLineLeft(int32_t first) override;
    void OnLineRight(int32_t first) override;
    void OnPageLeft(int32_t first) override;
    void OnPageRight(int32_t first) override;
    void OnEndScroll(int32_t) override {
        DisableScrolling();
        EnableScrolling();
    }
    void GetCursorPoint() override;

    // ---- IAutoScroll ----
    void AutoScrollStep() override { GetCursorPoint(); }

    virtual void SetTitle();
    // The strip afresh: the items, the title, every visible cell.
    virtual void Redraw();
    virtual void ClearStrip(QPainter& dc);
    virtual void DrawVisible(QPainter& dc);
    virtual void DrawItem(QPainter& dc, int32_t page);
    static RECT CellRect(int32_t k);
    static RECT PictureBox(int32_t k);
    static RECT SoundRow(int32_t k);
    static RECT EffectRow(int32_t k);
    // The visible place whose cell holds the point (only places with a
    // page), else -1; `part` 0 picture box, 1 sound row, 2 effect row.
    int32_t HitTest(int32_t x, int32_t y, int32_t& part) const;
    virtual void EditSound(uint32_t page);
    virtual void EditEffect(uint32_t page);

    // The name the effect row shows for `effect`.
    static QString EffectName(int16_t effect);
    // A sound file's name without folder and extension.
    static QString SoundName(const AnsiString& soundFile);

    CPageMiniatures& Miniatures() { return *miniatures_; }
    // The feedback rectangle shown while a cell is dragged (empty: none).
    const RECT& Feedback() const { return feedback_; }
    int32_t PressedPage() const { return pressedPage_; }

private:
    struct PageInfo {
        AnsiString soundName;
        int16_t effect = 0;
    };
    PageInfo GetPageInfo(uint32_t page);
    void JumpTo(int32_t first);
    void Shift(int dir);
    void DrawFeedback(const RECT& r);
    void MoveFeedback(int32_t x, int32_t y);
    bool Dragged(int32_t x, int32_t y) const;
    // The mount record of `page` in the album, or nullptr.
    MountRecord* PageMount(uint32_t page);
    void ChangeMount(uint32_t page, const QString& text,
                     const std::function<bool(MountRecord&)>& change);

    CDovuDoc& doc_;
    std::unique_ptr<CPageMiniatures> miniatures_;
    int32_t pressedCell_ = -1;
    int32_t pressedPart_ = 0;
    int32_t pressedPage_ = 0;
    POINT press_{};
    POINT lastPoint_{};
    RECT feedback_{};
    bool captured_ = false;
};
