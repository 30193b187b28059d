// The commands that move between pages: previous, next, first, last and go
// to page. The album view owns one CPageNavigation and keeps the names as its
// own. All of them are disabled while automatic playback runs.
#pragma once

#include <cstdint>
#include <functional>

class CDovuDoc;
class CDovuView;

class CPageNavigation {
public:
    explicit CPageNavigation(CDovuView& view);

    // One page back or on; the page is stored first only when modified.
    // Called by automatic playback too, which restarts its clock through
    // `restartPlaybackClock`.
    void PrevPage();
    void NextPage();
    // The first or the last page; the page is always stored first.
    void FirstPage();
    void LastPage();
    // Stores the page, asks for a page number (the go-to-page dialog over 1 to
    // the page count) and shows it: 0 becomes 1, a number above the page
    // count the last page.
    void GoToPageDialog();
    // Shows page `n` when it is not the current one, storing the current page
    // first when modified (the contents window uses it).
    void GoToPage(uint32_t n);

    // ---- enable rules ----
    bool CanPrevPage() const; // not playing, current page != 1
    bool CanNextPage() const; // not playing, current page != page count
    bool CanFirstPage() const { return CanPrevPage(); }
    bool CanLastPage() const { return CanNextPage(); }
    bool CanGoToPage() const; // not playing

    // Clears the playback step counters and sets the last step to now.
    std::function<void()> restartPlaybackClock;

private:
    CDovuView& view_;
    CDovuDoc& doc_;
};
