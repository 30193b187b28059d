// The mouse pointers of the album view. The set tells the user at every place
// what the current tool would do there: which tool is active, whether the
// object under the pointer takes it, the picture's shape or orientation, the
// handle a drag would take, whether the object is pressed. It loads every
// pointer once, keeps the wait pointer and the mouse capture (both nested),
// and recomputes the pointer for a position. It reads the view's state only
// through ICursorContext and shows pointers only through ICursorTarget, so it
// runs without a window.
#pragma once

#include <QCursor>
#include <array>
#include <cstdint>

#include "editing/cursor_context.h"

class CCursorSet {
public:
    // Codes recorded with the pointer set last (the tables' other codes come
    // with their pointers).
    static constexpr int16_t kCodeReleased = 0; // the last capture level went
    static constexpr int16_t kCodeArrow = 1;
    static constexpr int16_t kCodeWait = 2;

    // Resource numbers of the two system pointers, which come from no image.
    static constexpr int kSystemArrow = -1;
    static constexpr int kSystemWait = -2;
    // The pointers not tied to a tool.
    static constexpr int kSelectIdle = 101;
    static constexpr int kMoving = 106;
    static constexpr int kOutlineDrop = 298;
    static constexpr int kBusy = 336;
    static constexpr int kPlayback = 422;
    static constexpr int kDrag = 275;

    // Every pointer is loaded here, once for the life of the set.
    explicit CCursorSet(ICursorContext& context);
    ~CCursorSet();
    CCursorSet(const CCursorSet&) = delete;
    CCursorSet& operator=(const CCursorSet&) = delete;

    // Whose state chooses the pointer (not owned).
    void SetContext(ICursorContext& context) { context_ = &context; }
    ICursorContext& Context() const { return *context_; }
    // The window that shows the pointers and takes the capture (not owned);
    // nullptr: none. The wait pointer also shows as the user interface's
    // wait cursor, window or not.
    void SetTarget(ICursorTarget* target);
    ICursorTarget* Target() const { return target_; }

    // ---- capture ----
    // The first level captures the mouse for the view.
    void Capture();
    // All levels at once; records code 0.
    void ReleaseCapture();
    // One level; releasing the last records code 0.
    void ReleaseCaptureLevel();
    int32_t CaptureCount() const { return captureCount_; }

    // ---- the wait pointer ----
    // One more wait level (nothing during playback): the system wait pointer
    // and one capture level.
    void BeginWait();
    // One wait level less (not below 0), one capture level less; the arrow
    // comes back when the last level ends.
    void EndWait();
    int32_t WaitCount() const { return waitCount_; }
    bool IsWaiting() const { return waitCount_ > 0; }
    // The arrow; no wait level and no capture are left.
    void ArrowAndReset();

    // ---- the pointer for a position ----
    // The pointer for page point (x, y) by the view's state, on every mouse
    // move and after waits.
    void UpdateForPosition(uint32_t flags, int32_t x, int32_t y);
    // The same where the target says the mouse is (nothing when it cannot).
    void UpdateForPointer();
    // During automatic playback shows the playback pointer (or the arrow
    // when the playback window asks for it) and answers true.
    bool PlaybackLock();

    // ---- one operation per situation ----
    void SetArrow();
    void SetSelectIdle();
    // The select tool over the body of `object`, by its kind.
    void SetSelectBody(const CPageObject& object);
    void SetMoving();
    // A handle by hit code (5: the moving pointer, 0: the select tool's idle).
    void SetHandle(HitCode hit);
    // A tool's pointer where it does not apply (tool 16 and unknown tools:
    // the arrow).
    void SetToolIdle(int16_t tool);
    // Over `object` that the tool applies to: the shape tools show its shape
    // now, the rotate tool whether it is wider than high.
    void SetToolApplicable(int16_t tool, const CPageObject& object);
    // Over `object` pressed with the tool (tools without a pressed pointer
    // show their applicable one).
    void SetToolPressed(int16_t tool, const CPageObject& object);
    // A disc picture held over an animation picture it would join.
    void SetOutlineDrop();
    void SetBusy();
    void SetPlaybackPointer();
    // A thumbnail dragged out of a side window.
    void SetDrag();

    // Whether the tool takes `object` (the objects the tool can press).
    static bool Applies(int16_t tool, const CPageObject& object);

    int16_t CurrentCode() const { return code_; }
    // The resource number set last (kSystemArrow, kSystemWait or 101...).
    int CurrentResource() const { return resource_; }

    // The pointer of a resource number, with its hot spot; the system arrow
    // for numbers that are not pointers (and without an application object).
    static QCursor Pointer(int resource);

    // The pointers loaded: every resource number the set uses.
    static constexpr int kPointerCount = 72;

    // A pointer and the code recorded with it.
    struct PointerUse {
        int16_t resource;
        int16_t code;
    };

private:
    void Show(PointerUse use);
    void ShowSystem(int resource, int16_t code);
    // Capture without adding a level when one is held already.
    void HoldCapture();
    void ToolPointer(int16_t tool, const CPageObject* object, bool pressed);
    // The user interface's wait cursor, on or off.
    void ShowUiWait(bool on);

    ICursorContext* context_;
    ICursorTarget* target_ = nullptr;
    int16_t code_ = kCodeArrow;
    int resource_ = kSystemArrow;
    QCursor arrow_;
    QCursor wait_;
    std::array<QCursor, kPointerCount> pointers_;
    int32_t waitCount_ = 0;
    int32_t captureCount_ = 0;
    bool uiWaitShown_ = false;
};
