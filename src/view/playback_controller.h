// Automatic playback: the album as a slide show. The view owns one
// CPlaybackController and keeps the names StartPlayback, StopPlayback,
// PlaybackStep and PlaybackNextPage as its own. One step runs per idle pass;
// every wait compares the tick count of an injected clock, so tests never
// sleep. The windows, the page sound and the screen saver are reached through
// the small interfaces below, which the widget layer and the sound player
// implement; without them playback still runs (silent, on the view's screen).
#pragma once

#include <cstdint>
#include <functional>

class CDovuDoc;
class CDovuView;
class CPageObject;
class IScreenTarget;

// Milliseconds of the 32-bit wrapping tick count.
class IPlaybackClock {
public:
    virtual ~IPlaybackClock() = default;
    virtual uint32_t NowMs() = 0;
};
// The system's tick count.
IPlaybackClock& SystemPlaybackClock();

// The full-screen windows of playback (the widget layer's CPlaybackScreen).
class IPlaybackScreen {
public:
    virtual ~IPlaybackScreen() = default;
    // Creates and shows the windows; the target the page copies go to while
    // playback runs (nullptr: none could be made).
    virtual IScreenTarget* Create() = 0;
    virtual void Destroy() = 0;
    // One of the playback windows (the screen, the page, the panel) is the
    // active window. False once another window became active.
    virtual bool IsActive() const = 0;
};

// Holds the screen saver off while playback runs.
class IScreenSaverHold {
public:
    virtual ~IScreenSaverHold() = default;
    // Asks the screen saver to stay off; false when it could not be asked
    // (playback goes on regardless).
    virtual bool Hold() = 0;
    // Lets it run again (nothing when nothing is held).
    virtual void Release() = 0;
    virtual bool IsHeld() const = 0;
};

// What playback asks of the page sound.
class IPlaybackSound {
public:
    virtual ~IPlaybackSound() = default;
    // The page sound still plays.
    virtual bool IsPlaying() const { return false; }
    // An endless sound ends after its current pass.
    virtual void StopAtEnd() {}
    // The next start of a page sound starts afresh even for the same file.
    virtual void ForgetCurrentFile() {}
};

// Reads ahead what the next page will need (the pictures' decoding) while a
// page waits; cancelled when the person steps or stops.
class IPageLookAhead {
public:
    virtual ~IPageLookAhead() = default;
    virtual void Prepare(uint32_t page) = 0;
    virtual void Cancel() = 0;
};

class CPlaybackController {
public:
    explicit CPlaybackController(CDovuView& view);
    ~CPlaybackController();
    CPlaybackController(const CPlaybackController&) = delete;
    CPlaybackController& operator=(const CPlaybackController&) = delete;

    // None of them owned; nullptr: none (the system clock for the clock).
    void SetClock(IPlaybackClock* clock);
    void SetScreen(IPlaybackScreen* screen) { screen_ = screen; }
    void SetScreenSaver(IScreenSaverHold* hold) { screenSaver_ = hold; }
    void SetSound(IPlaybackSound* sound);
    void SetLookAhead(IPageLookAhead* lookAhead) { lookAhead_ = lookAhead; }

    void StartPlayback();
    void StopPlayback();
    void PlaybackStep();
    void PlaybackNextPage();
    // "<" and ">" of the panel: the page's waits start again.
    void RestartClock();
    // The panel's page jumps: what was read ahead is of no use now.
    void CancelLookAhead();
    // Set: playback stops after the last page instead of going round to page
    // 1, and `ended` is told (a script's single run); empty: round and round.
    void SetEndAfterLastPage(std::function<void()> ended) { endedAfterLast_ = std::move(ended); }

    // False: playback starts without asking for the image disc, its pictures
    // shown as placeholders (a video of an album whose disc is not there).
    void SetDiscRequired(bool required) { discRequired_ = required; }

    // Pages 1 to the page count hold a disc picture, an animation or a zoom
    // picture; false when a page is missing or none is found.
    bool AlbumUsesDisc() const;

    // ---- state, for the windows and tests ----
    bool IsPlaying() const;
    bool ZoomStarted() const { return zoomStarted_; }
    bool AnimationStarted() const { return animationStarted_; }
    bool EndReached() const { return endReached_; }

private:
    // `start` + `wait` < now on the wrapping tick count.
    bool Passed(uint32_t start, uint32_t wait, uint32_t now) const;
    // The program-wide state of playback undone: the screen saver, the
    // switches, the flag; what was read ahead dropped.
    void LeavePlaying();
    // The playback windows go; the page copies go where they went before.
    void ReleaseWindows();

    CDovuView& view_;
    CDovuDoc& doc_;
    IPlaybackClock* clock_;
    IPlaybackScreen* screen_ = nullptr;
    IScreenSaverHold* screenSaver_ = nullptr;
    IPlaybackSound silentSound_;
    IPlaybackSound* sound_ = &silentSound_;
    IPageLookAhead* lookAhead_ = nullptr;

    uint32_t pageTime_ = 0;
    uint32_t zoomTime_ = 0;
    uint32_t animationTime_ = 0;
    bool zoomStarted_ = false;
    bool animationStarted_ = false;
    bool endReached_ = false;
    // The page is complete and the next one is being read ahead.
    bool lookAheadAsked_ = false;
    int32_t savedZoomSwitch_ = 0;
    int32_t savedAnimationHold_ = 0;
    IScreenTarget* savedPlaybackTarget_ = nullptr;
    std::function<void()> endedAfterLast_;
    bool discRequired_ = true;
};
