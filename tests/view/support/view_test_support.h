// Small stand-ins for tests of the view, the object list and the presenter:
// a screen that records what reached it, and a view with its page.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

#include "render/page_compositor.h"
#include "render/screen_buffer.h"
#include "support/canned_ui.h"
#include "support/manual_clock.h"
#include "view/dovu_view.h"

// Every copy that reaches it, what it shows, and where effects ended frames
// (the number of copies made before each Flush).
class RecordingScreen : public IScreenTarget {
public:
    void Present(const QImage& page, const QRect& r) override {
        rects.push_back(r);
        shown.Fit(page);
        shown.Copy(page, r);
    }
    void Flush() override { frames.push_back(rects.size()); }
    std::vector<QRect> rects;
    std::vector<size_t> frames;
    CScreenBuffer shown;
};

// A view with its 1024 x 768 page, a recording screen and a clock that
// moves only when an effect waits.
struct TestView {
    TestView() {
        view.CreateOffscreenPage(QSize(1024, 768));
        view.Compositor().SetScreenTarget(&screen);
        screen.shown.Fit(view.Compositor().Page());
        view.Effects().SetClock(&clock);
    }
    ~TestView() { view.Compositor().SetScreenTarget(nullptr); }
    // Idle passes until the presenter is done; the number of passes taken.
    int RunUntilBuilt(int limit = 1000) {
        int n = 0;
        while (view.Presenter().IsBusy() && n < limit) {
            view.IdlePass();
            ++n;
        }
        return n;
    }
    // An album of `pages` pages of one mount each, page n in colour colorOf(n),
    // page `current` shown and the album unmodified.
    template <typename ColorOf>
    void MakeMountAlbum(uint32_t pages, uint32_t current, ColorOf colorOf) {
        view.Document().Album().ClearPages();
        for (uint32_t n = 1; n <= pages; ++n) {
            auto page = std::make_unique<CAlbumPage>(n);
            MountRecord m;
            m.rect = view.EditRect();
            m.backgroundColor = colorOf(n);
            m.pattern = 0;
            page->records.emplace_back(m);
            view.Document().Album().ReplacePage(std::move(page));
        }
        view.Document().SetPageCount(pages);
        view.Document().SetCurrentPage(current);
        view.ShowPage();
        RunUntilBuilt();
        view.ClearModified();
    }
    // Idle passes until the page is built and its effect has ended.
    int RunUntilShown(int limit = 1000) {
        int n = 0;
        while (view.IsBusy() && n < limit) {
            view.IdlePass();
            ++n;
        }
        return n;
    }
    RecordingScreen screen;
    ManualClock clock;
    CDovuView view;
};
