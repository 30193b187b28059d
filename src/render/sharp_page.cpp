/*
 * Draws a page at a finer scale than the screen's, working on copies made from records so that the
 * live objects keep their own images. The Add functions fill `copies_`, which owns the copies, and
 * `drawn_`, which gives the drawing order and may also hold live objects that have to outlive the
 * drawing. Draw then gives each copy a finer decode through LoadFiner where it can, and lets
 * CPageCompositor paint `drawn_` in order. Render does the same into a new image. CFinerDecodes
 * keeps decoded images between drawings.
 */
#include "render/sharp_page.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <new>
#include <optional>

#include "album/album_records.h"
#include "album/program_values.h"
#include "imaging/animation_picture.h"
#include "imaging/bitmap_picture.h"
#include "imaging/disc_access.h"
#include "imaging/image_object.h"
#include "imaging/picture_item.h"
#include "imaging/zoom_picture.h"
#include "platform/qt_convert.h"
#include "render/page_compositor.h"
#include "render/record_mapping.h"

namespace {

// Kinds whose record holds everything they show; the others (animation and
// zoom pictures) may show a frame or a zoom their record does not hold.
bool RecordHoldsLook(int kind) {
    return kind == kObjectMount || kind == kObjectCaption || kind == kObjectPicture ||
           kind == kObjectBitmapPicture;
}

AnsiString DiscPictureFolder() {
    AnsiString drive;
    FindDiscDrive(drive);
    return PictureFolderOf(drive);
}

// The picture a framed record of another kind shows, as a plain picture of
// the same look: `image` and `orientation` in the frame of `frame`.
CObjectRecord PlainPicture(const FrameAttributes& frame, int16_t image,
                           OrientationCode orientation) {
    PictureRecord p;
    p.frame = frame;
    p.imageNumber = image;
    p.orientation = orientation;
    return CObjectRecord(p);
}

// What an animation or a zoom picture shows now, as a record of a kind whose
// record holds its look; none for a zoom on its way.
std::optional<CObjectRecord> ShownLook(const CPageObject& object) {
    const int kind = object.GetKind();
    if (kind == kObjectAnimation) {
        const std::optional<CObjectRecord> own = MakeObjectRecord(object);
        const AnimationRecord* a = own ? own->Get<AnimationRecord>() : nullptr;
        if (!a)
            return std::nullopt;
        // The record supplies the frame, the current animation frame the image and orientation;
        // without a current frame the animation's own image is used.
        const auto* animation = dynamic_cast<const CAnimationPicture*>(&object);
        if (const CAnimationFrame* shown = animation ? animation->CurrentFrame() : nullptr)
            return PlainPicture(a->frame, shown->GetImageNumber(),
                                static_cast<OrientationCode>(shown->GetOrientation()));
        return PlainPicture(a->frame, a->imageNumber, a->orientation);
    }
    if (kind != kObjectZoomPicture && kind != kObjectZoomBitmapPicture)
        return std::nullopt;
    const int16_t percent = object.GetZoomPercent();
    // At 0 the picture lies unzoomed and at 100 its zoomed copy shows; at 40, say, no record
    // describes it and AddShownLooks ends up drawing the object itself.
    if (percent != 0 && percent != 100)
        return std::nullopt;
    if (kind == kObjectZoomPicture) {
        const auto* zoom = dynamic_cast<const CZoomPicture*>(&object);
        if (!zoom)
            return std::nullopt;
        if (percent == 100)
            return MakeObjectRecord(zoom->ZoomedCopy());
        const std::optional<CObjectRecord> own = MakeObjectRecord(object);
        const ZoomPictureRecord* z = own ? own->Get<ZoomPictureRecord>() : nullptr;
        if (!z)
            return std::nullopt;
        return PlainPicture(z->frame, z->imageNumber, z->orientation);
    }
    const auto* zoom = dynamic_cast<const CZoomBitmapPicture*>(&object);
    if (!zoom)
        return std::nullopt;
    if (percent == 100)
        return MakeObjectRecord(zoom->ZoomedCopy());
    const std::optional<CObjectRecord> own = MakeObjectRecord(object);
    const ZoomBitmapPictureRecord* z = own ? own->Get<ZoomBitmapPictureRecord>() : nullptr;
    if (!z)
        return std::nullopt;
    BitmapPictureRecord b;
    b.frame = z->frame;
    b.path = z->path;
    b.orientation = z->orientation;
    b.extent = z->extent;
    return CObjectRecord(b);
}

} // namespace

const QImage* CFinerDecodes::Find(const std::string& key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->key == key) {
            // Moves the hit to the front, so that Put drops the longest unused first. Splicing
            // leaves the entry where it is in memory; the pointer returned holds until Put drops
            // the entry.
            entries_.splice(entries_.begin(), entries_, it);
            return &entries_.front().image;
        }
    }
    return nullptr;
}

void CFinerDecodes::Put(const std::string& key, QImage image) {
    // Measured before `image` is moved from. Put does not look for an entry with the same key, so
    // it is for use after Find has missed, as in LoadFiner.
    const size_t bytes = static_cast<size_t>(image.sizeInBytes());
    entries_.push_front(Entry{key, std::move(image)});
    bytes_ += bytes;
    // The newest entry stays even when it alone is over the limit. With a limit of 100, a 70 put
    // after a 60 drops the 60, and a 150 then drops the 70 and stays.
    while (bytes_ > maxBytes_ && entries_.size() > 1) {
        bytes_ -= static_cast<size_t>(entries_.back().image.sizeInBytes());
        entries_.pop_back();
    }
}

CSharpPage::CSharpPage(const RECT& page) : page_(page) {}

CSharpPage::~CSharpPage() {
    // The copies go before the page they were drawn on.
    for (auto& copy : copies_)
        copy->SetOwner(nullptr);
}

CPageObject* CSharpPage::AddObject(std::unique_ptr<CPageObject> object) {
    if (!object)
        return nullptr;
    object->SetOwner(this);
    copies_.push_back(std::move(object));
    drawn_.push_back(copies_.back().get());
    return drawn_.back();
}

// Fails silently: when no copy can be made `drawn_` keeps its size, which is how AddShownObjects
// and AddShownLooks notice. The try also covers memory running out in the setters.
void CSharpPage::AddCopy(const CObjectRecord& record, bool selected) {
    std::unique_ptr<CPageObject> copy;
    try {
        copy = MakeObjectFromRecord(DefaultObjectFactory(), record, page_);
    } catch (const std::bad_alloc&) {
        copy.reset();
    }
    if (CPageObject* added = AddObject(std::move(copy)); added && selected)
        added->Select();
}

void CSharpPage::AddAlbumPage(const CAlbumPage* page) {
    if (!page)
        return;
    for (const CObjectRecord& record : page->records)
        AddCopy(record, false);
}

void CSharpPage::AddShownObjects(const std::vector<CPageObject*>& objects) {
    for (CPageObject* object : objects) {
        if (!object)
            continue;
        std::optional<CObjectRecord> record;
        if (RecordHoldsLook(object->GetKind()))
            record = MakeObjectRecord(*object);
        const size_t before = drawn_.size();
        if (record)
            AddCopy(*record, object->IsSelected() != 0);
        // Without a copy the object draws itself, as the screen shows it.
        if (drawn_.size() == before)
            drawn_.push_back(object);
    }
}

void CSharpPage::AddShownLooks(const std::vector<CPageObject*>& objects) {
    for (CPageObject* object : objects) {
        if (!object)
            continue;
        const std::optional<CObjectRecord> look = ShownLook(*object);
        if (!look) {
            // Plain pictures, mounts and captions come here too, as ShownLook knows only
            // animations and zooms. Passing one object at a time keeps its place in the drawing
            // order.
            AddShownObjects({object});
            continue;
        }
        const size_t before = drawn_.size();
        AddCopy(*look, false);
        if (drawn_.size() == before)
            drawn_.push_back(object);
    }
}

// Gives the copy an image decoded for `density` device pixels per page unit. False leaves the copy
// without one and Draw falls back to a coarser load; an oversized, failed or needless decode ends
// that way.
bool CSharpPage::LoadFiner(CPageObject& copy, double density) const {
    auto* image = dynamic_cast<CImageObject*>(&copy);
    if (!image || !copy.IsPicture())
        return false;
    const RECT display = copy.GetInnerRect();
    const Trimming trimming = copy.GetTrimming();
    const OrientationCode orientation = copy.GetOrientation();
    const bool quarter = orientation == kOrientation90 || orientation == kOrientation270;
    auto* bitmapPicture = dynamic_cast<CBitmapPicture*>(&copy);
    // A BMP picture turned by 90 degrees that is 200 wide and 300 high on the page is scaled as
    // 300 wide and 200 high, then rotated; the swapped QSize(h, w) below goes with the turned
    // pixels.
    const bool bmpFile = bitmapPicture && !bitmapPicture->IsDiscFormatFile();
    // A BMP file is scaled upright and turned afterwards, as its own load does.
    const RECT upright =
        bmpFile && quarter ? RECT{0, 0, display.Height(), display.Width()} : display;
    int16_t w = 0;
    int16_t h = 0;
    CImageBase::FullSize(w, h, upright, trimming);
    if (w <= 0 || h <= 0)
        return false;
    // At density 4 a w x h of 400 x 300 asks for 1600 x 1200. If kFinestSide is less than 1600, k
    // shrinks so that the longer side meets it and the proportions stay.
    const double k = std::min(density, static_cast<double>(kFinestSide) / std::max(w, h));
    if (k <= 1.0 && !deviceSize_)
        return false; // no finer than the screen's own decode
    const int W = static_cast<int>(std::lround(w * k));
    const int H = static_cast<int>(std::lround(h * k));
    if (int64_t{W} * H > kMaxBitmapPixels)
        return false;

    std::string key;
    if (decodes_) {
        // The key names what the decode depends on, so a change of orientation, effect or size
        // misses. Trimming counts only through W and H. The last mark keeps decodes under the
        // editing limit apart from the others.
        key = std::to_string(copy.GetKind()) + '|' + std::to_string(copy.GetImageNumber()) + '|' +
              (bitmapPicture ? bitmapPicture->FullPath().bytes() : std::string()) + '|' +
              std::to_string(orientation) + '|' + std::to_string(copy.GetEffect()) + '|' +
              std::to_string(W) + 'x' + std::to_string(H) + (editingLimit_ ? "|l" : "");
        if (const QImage* kept = decodes_->Find(key)) {
            image->SetFinerImage(*kept, bmpFile && quarter ? QSize(h, w) : QSize(w, h));
            return true;
        }
    }
    QImage bitmap;
    Palette palette;
    ImageStatus status = Img::Failed;
    if (bmpFile) {
        status = image->LoadBitmapFileAt(nullptr, bitmap, palette, bitmapPicture->FullPath(),
                                         RECT{0, 0, W, H});
        for (int i = 0; status == Img::Ok && i < QuarterTurns(orientation); ++i)
            status = CImageBase::RotateQuarter(nullptr, bitmap);
    } else {
        AnsiString path;
        if (bitmapPicture)
            path = bitmapPicture->FullPath();
        else
            CImageBase::MakeImagePath(path, copy.GetImageNumber(), DiscPictureFolder());
        if (auto* picture = dynamic_cast<CPictureItem*>(&copy))
            picture->ApplyEffectAdjustment();
        const DiscResolution limit =
            editingLimit_ ? Program().discResolutionLimit : kResolution16Base;
        // A disc made from small photos lacks the finest levels: the next one.
        for (DiscResolution r = ResolutionForLongSide(std::max(W, H), false, limit);
             r >= kResolutionBase16; --r) {
            status = image->DecodeFile(nullptr, bitmap, palette, path, kFormatTrueColour, r,
                                       orientation, RECT{0, 0, W, H});
            // Only a refused level leads to the next coarser one; success or any other failure
            // ends the search. If all are refused, the status check below gives false.
            if (status != Img::ResolutionRefused)
                break;
        }
    }
    if (status != Img::Ok || bitmap.isNull())
        return false;
    image->SetFinerImage(std::move(bitmap), bmpFile && quarter ? QSize(h, w) : QSize(w, h));
    // Kept as set: a later drawing takes it without touching its pixels.
    if (decodes_)
        decodes_->Put(key, image->DisplayBitmap());
    return true;
}

void CSharpPage::Draw(QPainter& painter, const QRectF& target) {
    const double sx = target.width() / std::max(1, page_.Width());
    const double sy = target.height() / std::max(1, page_.Height());
    QTransform toDevice;
    toDevice.translate(target.left(), target.top());
    toDevice.scale(sx, sy);
    // QTransform applies the last step first: the page's corner goes to 0, then the scale, then
    // the target's corner. With page_.left 10, sx 3 and target left 50, x = 12 becomes 2, 6 and
    // 56.
    toDevice.translate(-page_.left, -page_.top);
    const RECT area = CPageCompositor::OnDevice(toDevice, page_);
    const QRegion base(ToQRect(area));

    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRegion(base);
    // A page number without a page shows the blank page.
    painter.fillRect(ToQRect(area), ToQColor(CPageCompositor::kEmptyPageColor));
    // Set only after the clip and the fill, which are in device coordinates already.
    painter.setWorldTransform(toDevice);
    // The larger scale, so that neither direction is short of pixels when the two differ.
    const double density = std::max(sx, sy);
    for (const auto& copy : copies_) {
        // Without a finer decode a picture of the disc's format is read at the
        // level its size on the page needs (a BMP file reads itself as it draws).
        if (!LoadFiner(*copy, density) && copy->IsPicture() && copy->IsDiscFormatFile())
            copy->LoadImage(nullptr, ResolutionFor(copy->GetInnerRect(), copy->GetTrimming()));
    }
    const CPageCompositor compositor(*this);
    for (CPageObject* object : drawn_) {
        const RECT r = object->GetRect();
        // Skips an object with no area on the page; touching is not enough. On a page from 0 to
        // 100, an object from 100 to 200 gives 100 >= 100 and is left out.
        if (std::max(r.left, page_.left) >= std::min(r.right, page_.right) ||
            std::max(r.top, page_.top) >= std::min(r.bottom, page_.bottom))
            continue;
        compositor.DrawObject(painter, base, object, nullptr, 0);
    }
    painter.restore();
}

QImage CSharpPage::Render(const QSize& size) {
    // Refuses sizes over kMaxBitmapPixels before any memory is asked for. A failed allocation
    // gives a null image too, so callers need to check only isNull.
    if (size.isEmpty() || int64_t{size.width()} * size.height() > kMaxBitmapPixels)
        return QImage();
    QImage image;
    try {
        image = allocator_ ? allocator_(size) : QImage(size, QImage::Format_RGB32);
    } catch (const std::bad_alloc&) {
        return QImage();
    }
    if (image.isNull())
        return image;
    QPainter painter(&image);
    Draw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}
