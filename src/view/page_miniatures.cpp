/*
 * Keeps a cache of scaled page images and composes those it lacks. Miniature looks for an entry
 * with equal box, edit rectangle and records; on a miss, Compose hands the page to a single
 * CMiniaturePage, made on first need and then used again, which builds the page, copies its image
 * and empties itself. clock_ goes up with each request and stamps the entry used, so the smallest
 * stamp marks the one to drop.
 */
#include "view/page_miniatures.h"

#include <QPainter>
#include <algorithm>

#include "objects/object_list.h"
#include "objects/page_host.h"
#include "render/page_compositor.h"
#include "render/page_presenter.h"
#include "view/dovu_view.h"

namespace {

// Enough for a page of 61 objects with animation frames several times over.
constexpr int kMaxBuildSteps = 100000;

} // namespace

// A page that is only looked at: its objects, built by a presenter of its own
// and composed off the screen. Nothing of the program's state changes.
class CMiniaturePage final : public IPageHost {
public:
    explicit CMiniaturePage(CDovuView& source) : source_(source) { presenter_.SetOwner(this); }
    ~CMiniaturePage() override {
        // The owner is taken away before the abort, so that the presenter no longer holds a host
        // that is being destroyed.
        presenter_.SetOwner(nullptr);
        presenter_.AbortPage();
        objects_.ClearObjects();
    }

    bool Setup(QSize size) {
        // A page of the right size is used again; a new one is created only when the size differs,
        // and false means that this failed.
        return compositor_.Page().size() == size || compositor_.CreateOffscreenPage(size);
    }
    QImage Build(const CAlbumPage& page, const RECT& edit) {
        compositor_.SetEditRect(edit);
        presenter_.StartPage(page);
        // Runs the idle steps in one go instead of from the event loop. The bound ends the loop if
        // the presenter stays busy, and the page is then composed as far as it was built.
        for (int i = 0; i < kMaxBuildSteps && presenter_.IsBusy(); ++i)
            presenter_.OnIdle();
        compositor_.ComposeRect(RECT{0, 0, edit.Width(), edit.Height()});
        // A deep copy, so the image outlives the next page drawn on the same off-screen surface.
        QImage shown = compositor_.Page().copy(0, 0, edit.Width(), edit.Height());
        presenter_.AbortPage();
        objects_.ClearObjects();
        return shown;
    }

    // ---- IPageHost ----
    const std::vector<CPageObject*>& PageObjects() const override { return objects_.Objects(); }
    const RECT& EditRect() const override { return compositor_.EditRect(); }
    CPageObject* AddObject(std::unique_ptr<CPageObject> object) override {
        return objects_.AddObject(std::move(object));
    }
    void ComposeRect(const RECT& r) override { compositor_.ComposeRect(r); }
    // There is no screen to bring up to date, so an update is only a composition.
    void UpdateRect(const RECT& r) override { compositor_.ComposeRect(r); }
    void UpdateObject(CPageObject* object) override {
        if (object)
            compositor_.ComposeRect(object->GetRect());
    }
    bool IsBusy() const override { return presenter_.IsBusy() != 0; }
    bool EffectsOffInEditing() const override { return true; }
    ImageStatus DrawDiscThumbnail(QPainter* dc, int16_t entry, const RECT& r, const Trimming& t,
                                  OrientationCode orientation) override {
        return source_.DrawDiscThumbnail(dc, entry, r, t, orientation);
    }

private:
    CDovuView& source_;
    // Declared before the compositor and the presenter, and so destroyed after both.
    CObjectList objects_{this};
    CPageCompositor compositor_{*this};
    CPagePresenter presenter_;
};

CPageMiniatures::CPageMiniatures(CDovuView& source) : source_(source) {}

CPageMiniatures::~CPageMiniatures() = default;

QImage CPageMiniatures::Miniature(const CAlbumPage& page, QSize box) {
    ++clock_;
    const RECT edit = source_.EditRect();
    for (Kept& k : kept_) {
        // The records are compared by content and no page number is part of the key, so two pages
        // with equal records share one entry.
        if (k.box == box && k.edit == edit && k.records == page.records) {
            k.used = clock_;
            return k.image;
        }
    }
    QImage image = Compose(page, box);
    if (kept_.size() >= kMaxKept) {
        // With stamps 5, 9 and 7 the entry stamped 5 goes.
        auto oldest =
            std::min_element(kept_.begin(), kept_.end(),
                             [](const Kept& a, const Kept& b) { return a.used < b.used; });
        kept_.erase(oldest);
    }
    kept_.push_back(Kept{page.records, box, edit, image, clock_});
    return image;
}

QImage CPageMiniatures::Compose(const CAlbumPage& page, QSize box) {
    const RECT edit = source_.EditRect();
    if (edit.IsEmpty() || box.isEmpty())
        return QImage();
    if (!page_)
        page_ = std::make_unique<CMiniaturePage>(source_);
    // The surface has the size of the source's own page, so the edit rectangle applies to it
    // unchanged.
    if (!page_->Setup(source_.Compositor().Page().size()))
        return QImage();
    ++composed_;
    // The pictures' refinement is not waited for: their first images are
    // finer than a miniature shows.
    const QImage shown = page_->Build(page, edit);
    // The box is an upper limit: an edit area of 800 by 600 in a box of 100 by 100 gives 100 by
    // 75.
    return shown.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
