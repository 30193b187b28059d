/*
 * Shows a page picture read from a file of the bitmap folder and picks one of two paths by the
 * file name's ending. A .vkd name goes through the disc picture's drawing, effect dialog and idle
 * refinement; another name is read scaled, at the latest when the picture is first drawn.
 * BuildDisplayImage needs an image already loaded: it starts the refinement and registers the
 * picture as an idle worker, and OnIdle then advances it step by step until it ends. A failed
 * scaled read is kept in refused_, which stops further reads until ReleaseImage clears it.
 */
#include "imaging/bitmap_picture.h"

#include <QPainter>
#include <cctype>
#include <utility>

#include "album/album_folders.h"
#include "album/program_values.h"
#include "objects/frame_shapes.h"
#include "objects/page_host.h"
#include "objects/ui_services.h"
#include "platform/qt_convert.h"
#include "platform/win_path.h"

namespace {

// One drawer serves the whole program. As a function-local static it is constructed at first use,
// so it can be installed during static initialisation too; until then it is empty, and callers
// must test it before the call.
CBitmapPicture::ThumbnailDrawer& ThumbnailDrawerSlot() {
    static CBitmapPicture::ThumbnailDrawer drawer;
    return drawer;
}

} // namespace

void CBitmapPicture::SetThumbnailDrawer(ThumbnailDrawer drawer) {
    ThumbnailDrawerSlot() = std::move(drawer);
}

CBitmapPicture::CBitmapPicture() {
    kind_ = kObjectBitmapPicture;
}

CBitmapPicture::~CBitmapPicture() = default;

// Looks at the last four bytes only, so "a.Vkd" and a bare ".vkd" both pass. The length test must
// come first, since size() - 4 would wrap round for a shorter name. The casts keep bytes above 127
// from reaching tolower as negative values, which is undefined.
bool CBitmapPicture::IsDiscFormatName(const AnsiString& name) {
    const std::string& s = name.bytes();
    if (s.size() < 4)
        return false;
    const std::string tail = s.substr(s.size() - 4);
    return tail[0] == '.' && std::tolower(static_cast<unsigned char>(tail[1])) == 'v' &&
           std::tolower(static_cast<unsigned char>(tail[2])) == 'k' &&
           std::tolower(static_cast<unsigned char>(tail[3])) == 'd';
}

int32_t CBitmapPicture::IsDiscFormatFile() const {
    return IsDiscFormatName(fileName_) ? 1 : 0;
}

AnsiString CBitmapPicture::FullPath() const {
    return WithTrailingSeparator(ResolveFolder(Program().bitmapFolder)) + fileName_;
}

// ---- size and rotation ------------------------------------------------------

void CBitmapPicture::FitToHandle(HitCode hit) {
    const int32_t bw = extent_.right - extent_.left;
    const int32_t bh = extent_.bottom - extent_.top;
    // Without proportions of its own the picture keeps those of a disc picture.
    if (Hit::IsEdge(hit) || bw <= 0 || bh <= 0) {
        CPictureItem::FitToHandle(hit);
        return;
    }
    // The width leads and the height follows from the file's proportions; the present height of
    // displayRect_ is ignored. With an extent of 400 x 200, shares of 0.5 and 1.0 and a display
    // width of 100, W is 200, H is 100 and the inner rectangle becomes 100 x 100.
    const double fw = WidthShare(trimming_);
    const double fh = HeightShare(trimming_);
    const int16_t W = TruncToInt16((displayRect_.right - displayRect_.left) / fw);
    const int16_t H = TruncToInt16(static_cast<double>(W) / bw * bh);
    PlaceInner(TruncToInt16(W * fw), TruncToInt16(H * fh), hit);
}

// Swaps the extent's sides about its top left corner, so 500 x 300 becomes 300 x 500. This comes
// before the base class turns the picture, so that a later FitToHandle works with the turned
// proportions.
void CBitmapPicture::Rotate() {
    const int32_t w = extent_.right - extent_.left;
    const int32_t h = extent_.bottom - extent_.top;
    extent_.right = extent_.left + h;
    extent_.bottom = extent_.top + w;
    CPictureItem::Rotate();
}

// ---- loading -----------------------------------------------------------------

void CBitmapPicture::ShowUnreadable(QPainter* dc, bool preview) {
    // This also clears refused_, so the failure met here does not block a later read.
    ReleaseImage();
    if (preview) {
        DrawPlaceholderWithPreview(dc);
        previewShown_ = true;
    }
    if (PlaybackRunning())
        ShowMessage(2001);
}

void CBitmapPicture::LoadImage(QPainter* dc, int32_t resolution) {
    previewShown_ = false;
    format_ = GetDecodeFormat(dc);
    const AnsiString path = FullPath();
    ApplyEffectAdjustment();
    KeepSoundFed();
    ImageStatus result =
        LoadFile(dc, displayRect_, path, resolution, format_, orientation_, trimming_);
    loadedByFallback_ = 0;
    if (result < 0) {
        KeepSoundFed();
        const ImageStatus placeholder = LoadFilePlaceholder(dc, displayRect_, path, resolution,
                                                            format_, orientation_, trimming_);
        loadedByFallback_ = 1;
        if (placeholder < 0)
            result = placeholder;
    }
    // result still holds the first decode's error when the placeholder succeeded. A file that
    // could not be opened therefore gets the preview even over a placeholder, while another error
    // does so only when no image is left.
    if (result == Img::OpenFailed || (result < 0 && !HasImage()))
        ShowUnreadable(dc, true);
}

// A single attempt: unlike LoadImage it tries no placeholder after a failure and draws no preview,
// it only drops the image.
void CBitmapPicture::LoadImageFast(QPainter* dc, int32_t resolution) {
    loadedByFallback_ = 1;
    if (owner_)
        owner_->ServiceSound(20);
    format_ = GetDecodeFormat(dc);
    ApplyEffectAdjustment();
    const ImageStatus result =
        LoadFile(dc, displayRect_, FullPath(), resolution, format_, orientation_, trimming_);
    if (result < 0)
        ShowUnreadable(dc, false);
}

void CBitmapPicture::LoadImageFallback(QPainter* dc, int32_t resolution) {
    if (!IsDiscFormatFile()) {
        LoadBitmapScaled(dc);
        return;
    }
    format_ = GetDecodeFormat(dc);
    ApplyEffectAdjustment();
    LoadFilePlaceholder(dc, displayRect_, FullPath(), resolution, format_, orientation_, trimming_);
    loadedByFallback_ = 1;
}

void CBitmapPicture::LoadBitmapScaled(QPainter* dc) {
    LoadBitmapFile(dc, displayRect_, orientation_, trimming_, FullPath());
    loadedByFallback_ = 1;
    // A failed read must leave a reason other than None, because Refused() tests just that.
    // Damaged stands in when the loader gives no reason; otherwise ReadUnlessRead would open the
    // file again at every draw.
    if (!HasImage())
        refused_ = Refusal() == PhotoFault::None ? PhotoFault::Damaged : Refusal();
}

void CBitmapPicture::ReleaseImage() {
    refused_ = PhotoFault::None;
    CPictureItem::ReleaseImage();
}

QString CBitmapPicture::GetRefusalText() const {
    if (refused_ == PhotoFault::None)
        return QString();
    // Both values go into one arg call, so a "%2" inside the file name is not taken for a
    // placeholder.
    return QStringLiteral("%1: %2").arg(fileName_.ToQString(), PhotoFaultText(refused_));
}

// ---- drawing -------------------------------------------------------------------

void CBitmapPicture::ReadUnlessRead(QPainter* dc) {
    // A file refused once is not read again at every draw.
    if (!IsDiscFormatFile() && !HasImage() && !Refused()) {
        WaitCursor wait;
        LoadBitmapScaled(dc);
    }
}

void CBitmapPicture::DrawFrame(QPainter* dc) {
    // Without a frame the read can wait for Draw.
    if (frameWidth_ != 0)
        ReadUnlessRead(dc);
    CPictureItem::DrawFrame(dc);
}

void CBitmapPicture::Draw(QPainter* dc) {
    if (IsDiscFormatFile()) {
        DrawAsDiscFormat(dc);
        return;
    }
    ReadUnlessRead(dc);
    if (!HasImage()) {
        DrawPlaceholder(dc);
        return;
    }
    // While playback runs and the refinement is under way, only the overlay is drawn; outside
    // playback it goes on top of the image.
    if (!(PlaybackRunning() && refining_))
        DrawImage(dc);
    if (refining_)
        DrawImageOverlay(dc);
    CPageObject::Draw(dc); // the selection mark
}

void CBitmapPicture::DrawPlaceholderWithPreview(QPainter* dc) {
    DrawPlaceholder(dc);
    // Loads may come without a painter, as Refresh does, and the code below uses dc directly.
    if (!dc)
        return;
    const ThumbnailDrawer& drawer = ThumbnailDrawerSlot();
    if (drawer && drawer(dc, fileName_, rect_))
        return;
    // The outline of the frame shape, black pen, hollow brush.
    const int32_t L = rect_.left, T = rect_.top, R = rect_.right, B = rect_.bottom;
    dc->save();
    dc->setPen(QPen(Qt::black, 1));
    dc->setBrush(Qt::NoBrush);
    switch (shape_) {
    case kShapeCircle:
        dc->drawEllipse(QRect(L, T, R - 1 - L - 1, B - 1 - T - 1));
        break;
    case kShapeRounded: {
        // Qt takes radii, hence the halving: a width of 200 gives a corner of 40 and radii of 20.
        const int32_t corner = (R - L) / 5;
        dc->drawRoundedRect(QRect(L, T, R - 1 - L - 1, B - 1 - T - 1), corner / 2.0, corner / 2.0);
        break;
    }
    case kShapeHeart:
        DrawHeartOutline(*dc, rect_);
        break;
    default:
        // A one pixel pen adds a pixel to the stroked size, so the sides are one less than the
        // rectangle's: from 0 to 100 the outline covers pixels 0 to 99.
        dc->drawRect(QRect(L, T, R - L - 1, B - T - 1));
        break;
    }
    dc->restore();
}

// ---- the fine display ------------------------------------------------------------

void CBitmapPicture::BuildDisplayImage() {
    if (IsDiscFormatFile()) {
        BuildDiscFormatDisplayImage();
        return;
    }
    // An earlier refinement has to end before the new one sets its rectangle and step count.
    EndRefinementQuietly();
    if (!HasImage())
        return;
    GetFullImageRect(&fullImageRect_);
    const int16_t steps = DecodeStepCount(fullImageRect_.left, fullImageRect_.top,
                                          fullImageRect_.right, fullImageRect_.bottom);
    if (BeginBitmapRefineDecode(nullptr, VisibleTarget(), steps) < 0)
        return;
    // Registered only once the decode has begun, so a failed start leaves no idle worker behind
    // and refining_ clear.
    if (owner_)
        owner_->AddIdleWorker(this);
    refining_ = 1;
}

void CBitmapPicture::OnIdle() {
    if (IsDiscFormatFile()) {
        DiscFormatIdleStep();
        return;
    }
    // A worker called with no refinement under way takes itself off the list.
    if (!refining_) {
        if (owner_)
            owner_->RemoveIdleWorker(this);
        return;
    }
    if (owner_)
        owner_->ServiceSound(20);
    const ImageStatus result = BitmapRefineDecodeStep(nullptr);
    // A result of 1 ends the refinement just as an error does; with another result the picture is
    // redrawn and the next idle call goes on.
    if (result == 1 || result < 0) {
        EndRefinement();
        return;
    }
    RedrawUnlessBusy();
}

void CBitmapPicture::EndDiscFormatRefinement() {
    EndRefinement();
}

void CBitmapPicture::Edit(uint32_t flags, int32_t x, int32_t y) {
    // A bitmap file has no colour effect.
    if (IsDiscFormatFile())
        CPictureItem::Edit(flags, x, y);
}

// The order matters: the release clears an earlier refusal, the load then reads the file anew, and
// BuildDisplayImage comes last because it refines the loaded image. A .vkd file starts at the
// lowest resolution.
void CBitmapPicture::Refresh() {
    ForgetDrawnRect();
    ReleaseImage();
    if (IsDiscFormatFile())
        LoadImageFast(nullptr, kResolutionBase16);
    else
        LoadBitmapScaled(nullptr);
    BuildDisplayImage();
}
