#include "view/page_miniatures.h"

#include <QPainter>
#include <algorithm>

#include "view/dovu_view.h"

namespace {

// Enough for a page of 61 objects with animation frames several times over.
constexpr int kMaxBuildPasses = 100000;

} // namespace

CPageMiniatures::CPageMiniatures(CDovuView& source) : source_(source) {}

CPageMiniatures::~CPageMiniatures() = default;

QImage CPageMiniatures::Miniature(const CAlbumPage& page, QSize box) {
    ++clock_;
    for (Kept& k : kept_) {
        if (k.box == box && k.records == page.records) {
            k.used = clock_;
            return k.image;
        }
    }
    QImage image = Compose(page, box);
    if (kept_.size() >= kMaxKept) {
        auto oldest =
            std::min_element(kept_.begin(), kept_.end(),
                             [](const Kept& a, const Kept& b) { return a.used < b.used; });
        kept_.erase(oldest);
    }
    kept_.push_back(Kept{page.records, box, image, clock_});
    return image;
}

QImage CPageMiniatures::Compose(const CAlbumPage& page, QSize box) {
    if (!helper_) {
        helper_ = std::make_unique<CDovuView>();
        // A page built here is only looked at: no sound, no page-turn effect.
        helper_->effectsOffInEditing = 1;
        helper_->soundOffInEditing = 1;
        if (!helper_->CreateOffscreenPage(source_.Compositor().Page().size()))
            return QImage();
    }
    CDovuView& v = *helper_;
    const RECT edit = source_.EditRect();
    if (edit.IsEmpty())
        return QImage();
    v.Compositor().SetEditRect(edit);
    v.Album().ClearPages();
    auto copy = std::make_unique<CAlbumPage>(page);
    copy->number = 1;
    v.Album().ReplacePage(std::move(copy));
    v.SetPageCount(1);
    v.SetCurrentPage(1);
    v.ShowPage();
    for (int i = 0; i < kMaxBuildPasses && v.Presenter().IsBusy(); ++i)
        v.IdlePass();
    v.StopPageSound();
    ++composed_;
    const QImage shown =
        v.Compositor().Page().copy(edit.left, edit.top, edit.Width(), edit.Height());
    // The pictures' refinement is not waited for: the coarse images are
    // finer than a miniature shows.
    v.ClearObjects();
    return shown.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
