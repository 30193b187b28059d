// CDiscServices: the album view's operations over the image disc: counting
// and drawing the overview's thumbnails for the image-disc window, noticing
// that the disc was changed, and asking for a disc when none is there. The
// view owns one and forwards its operations of the same names to it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "imaging/disc_overview.h"

class CPageObject;
class QPainter;

// What the disc services need of the album view; the view implements it.
class IDiscHost {
public:
    virtual ~IDiscHost() = default;
    // Keeps the page sound fed for `leadMs` milliseconds of slow work.
    virtual void ServiceSound(uint32_t /*leadMs*/) {}
    virtual void StopPageSound() {}
    virtual void StartPageSound() {}
    // Redraws the page's edit area (0, 0 to the edit width and height).
    virtual void RedrawEditArea() {}
    // The objects of the shown page.
    virtual const std::vector<CPageObject*>& PageObjects() {
        static const std::vector<CPageObject*> none;
        return none;
    }
    // Tells the image-disc window to show the disc again.
    virtual void RefreshDiscWindow() {}
    virtual void ActivateMainWindow() {}
    virtual bool IsPlaybackRunning() const { return false; }
};

class CDiscServices {
public:
    // How long a disc is waited for after the user asked to wait (ms).
    static constexpr uint32_t kDiscWaitMs = 8000;

    // `host` may be null (nothing to feed, redraw or refresh); not owned.
    explicit CDiscServices(IDiscHost* host = nullptr);
    void SetHost(IDiscHost* host) { host_ = host ? host : &silent_; }

    // The number of thumbnails: the overview's entry count, at most the cache
    // state. While no overview can be read the user is asked for the disc;
    // when the user gives up, 0 (or the cache state when that is negative).
    int CountDiscPictures();
    // The same count as the overview gives it now, without asking for the
    // disc: negative while the overview cannot be read.
    int CountDiscPicturesNow();
    ImageStatus PrefetchDiscThumbnail(int16_t entry);
    ImageStatus DrawDiscThumbnail(QPainter* dc, int16_t entry, const RECT& rect,
                                  const Trimming& trimming, OrientationCode orientation);
    OrientationCode GetDiscThumbnailOrientation(int16_t entry);
    // Where the photo of picture `entry` lies in its stored picture, as a
    // trimming of the picture upright in `orientation`; none when the disc
    // does not say.
    std::optional<Trimming> GetPhotoTrimming(int16_t entry, OrientationCode orientation);
    CDiscOverview& GetOverview() { return overview_; }
    // Everything that was read from the disc is read again.
    void RereadDisc();
    // Called once a disc answers HasOverview: 0 when it is the disc in use
    // (or the first one seen), -1 when it was changed and the user chose what
    // to do (re-read it or put the first one back).
    ImageStatus CheckDiscIdentity();
    // Makes sure an image disc is in the drive: 0 when it is there (and is
    // the one in use), -1 when a disc was inserted or changed, -2 when the
    // user gave up. Nothing during automatic playback.
    ImageStatus EnsureDisc();
    // For a start nobody attends: when the disc in use (the album's, once it
    // names one) does not answer now, says so (message 2006, which during
    // automatic playback shows on the screen) without waiting for it; true
    // when it was missing.
    bool ReportMissingDisc();

    // The clock of the waits: `tick` gives milliseconds, `pause` waits a
    // little between polls (by default the system's tick count and a short
    // sleep that keeps events flowing). Tests replace them.
    void SetClock(std::function<uint32_t()> tick, std::function<void()> pause);

private:
    AnsiString CurrentDrive();
    // Polls `test` until it holds or kDiscWaitMs have passed.
    bool PollFor(const std::function<bool()>& test);

    IDiscHost silent_;
    IDiscHost* host_;
    CDiscOverview overview_;
    std::function<uint32_t()> tick_;
    std::function<void()> pause_;
};
