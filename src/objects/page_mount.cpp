#include "objects/page_mount.h"

#include <QPainter>

#include "album/album_records.h"
#include "album/program_values.h"
#include "objects/page_host.h"
#include "platform/qt_convert.h"

namespace {

// One mount dialog at a time for the whole program.
bool g_mountDialogOpen = false;

// Displays here are always deeper than 8 bits (see DESIGN, drawing).
constexpr int kDisplayBitsPerPixel = 32;

} // namespace

CPageMount::CPageMount() {
    kind_ = kObjectMount;
    color_ = kDefaultColor;
}

void CPageMount::SetRect(const RECT& r) {
    if (owner_ && owner_->IsPlayback())
        CPageObject::SetRect(owner_->EditRect());
    else
        CPageObject::SetRect(r);
}

void CPageMount::Draw(QPainter* dc) {
    if (!dc || rect_.IsEmpty())
        return;
    // A pattern whose texture could not be had (or an unknown pattern number
    // from a file) shows the plain colour rather than leaving the previous
    // page's pixels behind.
    if (mountPattern_ == 0 || pattern_.Tile(rect_, dc) != 0)
        dc->fillRect(ToQRect(rect_), ToQColor(color_));
}

void CPageMount::SetColor(COLORREF color) {
    CPageObject::SetColor(color);
    SetMountPattern(mountPattern_);
    RepaintPage();
}

void CPageMount::SetMountPattern(int32_t n) {
    pattern_.ReleasePattern();
    pattern_.BuildTinted(CMountPattern::ResourceNumber(n, kDisplayBitsPerPixel), color_);
    mountPattern_ = n;
}

void CPageMount::RepaintPage() {
    if (owner_)
        owner_->UpdateRect(owner_->EditRect());
}

void CPageMount::Edit(uint32_t, int32_t, int32_t) {
    if (g_mountDialogOpen)
        return;
    g_mountDialogOpen = true;
    int32_t choice = mountPattern_;
    if (Ui().MountDialog(choice))
        SetMountPattern(choice);
    RepaintPage();
    g_mountDialogOpen = false;
}

void CPageMount::EditPageEffect() {
    int16_t effect = pageEffect_;
    if (Ui().PageEffectDialog(effect))
        pageEffect_ = effect;
}
