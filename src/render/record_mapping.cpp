/*
 * Carries a page object's fields both ways between record and live object. Towards the object,
 * MakeObjectFromRecord has the factory create it, ApplyRecord picks the overload for the record's
 * type and sets the fields, and ApplyFrames and ApplyZoomCopy add what ApplyRecord leaves out.
 * Back again, MakeObjectRecord lets RecordOf read the fields by kind and then restores the
 * record's own geometry. A field added to one direction must be added to the other, or it is lost
 * when an object is stored and rebuilt.
 */
#include "render/record_mapping.h"

#include <new>
#include <vector>

#include "imaging/animation_picture.h"
#include "imaging/bitmap_picture.h"
#include "imaging/picture_item.h"
#include "imaging/zoom_picture.h"
#include "objects/caption_item.h"
#include "objects/page_mount.h"
#include "objects/record_geometry.h"

// ---- the factory --------------------------------------------------------

std::unique_ptr<CPageObject> IPageObjectFactory::Create(int kind) {
    // From here only kinds that IsPictureKind accepts reach CreatePicture; an unknown kind gives
    // nullptr without asking the factory.
    switch (kind) {
    case kObjectMount:
        return CreateMount();
    case kObjectCaption:
        return CreateCaption();
    default:
        return IsPictureKind(kind) ? CreatePicture(kind) : nullptr;
    }
}

namespace {

class CDefaultObjectFactory final : public IPageObjectFactory {
public:
    std::unique_ptr<CPageObject> CreateMount() override { return std::make_unique<CPageMount>(); }
    std::unique_ptr<CPageObject> CreateCaption() override {
        return std::make_unique<CCaptionItem>();
    }
    std::unique_ptr<CPageObject> CreatePicture(int kind) override {
        switch (kind) {
        case kObjectPicture:
            return std::make_unique<CPictureItem>();
        case kObjectBitmapPicture:
            return std::make_unique<CBitmapPicture>();
        case kObjectAnimation:
            return std::make_unique<CAnimationPicture>();
        case kObjectZoomPicture:
            return std::make_unique<CZoomPicture>();
        case kObjectZoomBitmapPicture:
            return std::make_unique<CZoomBitmapPicture>();
        default:
            return nullptr;
        }
    }
};

// The frame attributes in the order every picture kind takes them; zoom
// pictures also take the rectangle as their unzoomed one. The width is set
// before the rectangle and confirmed after it: a picture moves its edges when
// its frame width changes.
void ApplyFrame(CPageObject& o, const FrameAttributes& f, bool zoom) {
    o.SetFrameWidth(f.frameWidth);
    o.SetFrameColor(f.frameColor);
    o.SetColor(f.frameColor);
    o.SetRect(f.rect);
    // RecordOf reads a zoom picture's frame rectangle back from GetNormalRect, so without this the
    // record's place would be lost.
    if (zoom)
        o.SetNormalRect(f.rect);
    o.SetFrameWidth(f.frameWidth);
    o.SetShape(f.frameShape);
    o.SetEffect(f.colorEffect);
    o.SetTrimming(f.trimming);
}

} // namespace

IPageObjectFactory& DefaultObjectFactory() {
    // Built on the first call and kept until the program ends, so callers may hold its address, as
    // CPagePresenter does by default.
    static CDefaultObjectFactory factory;
    return factory;
}

// ---- objects from records -----------------------------------------------

void ApplyRecord(CPageObject& o, const MountRecord& r, const RECT& pageRect) {
    o.SetRect(pageRect);
    o.SetColor(r.backgroundColor);
    o.SetMountPattern(r.pattern);
    o.SetSoundFile(r.soundFile);
    o.SetSoundOn(r.soundOn);
    o.SetSoundLoop(r.soundLoop);
    o.SetPageEffect(r.effect);
}

void ApplyRecord(CPageObject& o, const PictureRecord& record) {
    // The setters read the held copy `r`; taking a rectangle from `record` could put coordinates
    // outside the range on the object. The overloads for the other kinds, the mount apart, follow
    // the same rule.
    const PictureRecord r = HeldRecord(record, o);
    ApplyFrame(o, r.frame, false);
    o.SetImageNumber(r.imageNumber);
    o.SetOrientation(r.orientation);
}

void ApplyRecord(CPageObject& o, const CaptionRecord& record) {
    const CaptionRecord r = HeldRecord(record, o);
    o.SetRect(r.rect);
    o.SetText(r.text);
    o.SetBackgroundOn(r.backgroundOn);
    o.SetColor(r.textColor);
    o.SetBackColor(r.backgroundColor);
    o.SetLogFont(r.font);
    // Comes last, since the layout works from the rectangle, text and font set above.
    o.FitToHandle(Hit::None); // the caption lays itself out
}

void ApplyRecord(CPageObject& o, const BitmapPictureRecord& record) {
    const BitmapPictureRecord r = HeldRecord(record, o);
    ApplyFrame(o, r.frame, false);
    o.SetFileName(r.path);
    o.SetOrientation(r.orientation);
    o.SetBitmapExtent(r.extent);
}

void ApplyRecord(CPageObject& o, const AnimationRecord& record) {
    const AnimationRecord r = HeldRecord(record, o);
    ApplyFrame(o, r.frame, false);
    o.SetImageNumber(r.imageNumber);
    o.SetOrientation(r.orientation);
    o.SetAnimationSpeed(r.speed);
}

void ApplyRecord(CPageObject& o, const ZoomPictureRecord& record) {
    const ZoomPictureRecord r = HeldRecord(record, o);
    ApplyFrame(o, r.frame, true);
    o.SetImageNumber(r.imageNumber);
    o.SetOrientation(r.orientation);
    o.SetZoomSpeed(r.zoomSpeed);
}

void ApplyRecord(CPageObject& o, const ZoomBitmapPictureRecord& record) {
    const ZoomBitmapPictureRecord r = HeldRecord(record, o);
    ApplyFrame(o, r.frame, true);
    o.SetFileName(r.path);
    o.SetOrientation(r.orientation);
    o.SetZoomSpeed(r.zoomSpeed);
    o.SetBitmapExtent(r.extent);
}

void ApplyRecord(CPageObject& o, const CObjectRecord& record, const RECT& pageRect) {
    // The type held in the record selects the overload. Only the mount's takes `pageRect`, and `if
    // constexpr` keeps the two-argument call from being compiled for it. A new record type needs
    // its own overload here.
    std::visit(
        [&](const auto& sub) {
            if constexpr (std::is_same_v<std::decay_t<decltype(sub)>, MountRecord>)
                ApplyRecord(o, sub, pageRect);
            else
                ApplyRecord(o, sub);
        },
        record.Sub());
}

void ApplyFrames(CPageObject& animation, const AnimationRecord& r) {
    for (const AnimationFrame& f : r.frames)
        animation.AddFrame(f.imageNumber, f.orientation);
}

// Works from the raw record, not from ApplyRecord's held copy, hence HeldRect on each rectangle.
// Get gives null for a type the record does not hold, so other kinds pass through untouched.
void ApplyZoomCopy(CPageObject& o, const CObjectRecord& record) {
    // The zoom rectangle held as ApplyRecord held it.
    if (const auto* z = record.Get<ZoomPictureRecord>())
        o.SetupZoomCopy(HeldRect(z->zoomRect), z->zoomColorEffect, z->zoomTrimming);
    else if (const auto* zb = record.Get<ZoomBitmapPictureRecord>())
        o.SetupZoomCopy(HeldRect(zb->zoomRect), zb->zoomColorEffect, zb->zoomTrimming);
}

std::unique_ptr<CPageObject> MakeObjectFromRecord(IPageObjectFactory& factory,
                                                  const CObjectRecord& record,
                                                  const RECT& pageRect) {
    std::unique_ptr<CPageObject> o;
    // Guards the creation only. A std::bad_alloc from the setters below goes on to the caller,
    // with the half-filled object freed by its unique_ptr; CSharpPage::AddCopy catches it there.
    try {
        o = factory.Create(record.Kind());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (!o)
        return nullptr;
    ApplyRecord(*o, record, pageRect);
    if (const auto* a = record.Get<AnimationRecord>())
        ApplyFrames(*o, *a);
    ApplyZoomCopy(*o, record);
    return o;
}

// ---- records from objects -----------------------------------------------

namespace {

// The rectangle comes from the caller because the zoom kinds give their unzoomed one and the
// others their present one.
FrameAttributes FrameOf(const CPageObject& o, const RECT& rect) {
    FrameAttributes f;
    f.rect = rect;
    f.frameColor = o.GetFrameColor();
    f.frameWidth = static_cast<FrameWidth>(o.GetFrameWidth());
    f.frameShape = static_cast<FrameShape>(o.GetShape());
    f.colorEffect = static_cast<ColorEffect>(o.GetEffect());
    f.trimming = o.GetTrimming();
    return f;
}

// False means the frame lists could not be had; an animation without frames is a success with
// `frames` left as it was.
bool FramesOf(const CPageObject& o, std::vector<AnimationFrame>& frames) {
    const int32_t n = o.GetFrameCount();
    if (n <= 0)
        return true;
    try {
        // Both getters write into these arrays without being told a length, so each needs room for
        // all n frames. Entry i of the two makes frame i: numbers 5, 6 and orientations a, b
        // become (5, a) and (6, b).
        std::vector<int16_t> numbers(static_cast<size_t>(n));
        std::vector<int32_t> orientations(static_cast<size_t>(n));
        if (!o.GetFrameImageNumbers(numbers.data()) || !o.GetFrameOrientations(orientations.data()))
            return false;
        frames.resize(static_cast<size_t>(n));
        for (size_t i = 0; i < frames.size(); ++i)
            frames[i] = AnimationFrame{numbers[i], orientations[i]};
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The reverse of the ApplyRecord overloads, one case per kind. The rectangles it reads are still
// the object's held ones; MakeObjectRecord corrects them afterwards.
std::optional<CObjectRecord> RecordOf(const CPageObject& o, bool* complete) {
    switch (o.GetKind()) {
    case kObjectMount: {
        MountRecord r;
        r.rect = o.GetRect();
        r.backgroundColor = o.GetColor();
        r.pattern = o.GetMountPattern();
        r.soundFile = o.GetSoundFile();
        r.soundOn = o.GetSoundOn();
        r.effect = static_cast<PageEffect>(o.GetPageEffect());
        r.soundLoop = o.GetSoundLoop();
        return CObjectRecord(std::move(r));
    }
    case kObjectPicture: {
        PictureRecord r;
        r.frame = FrameOf(o, o.GetRect());
        r.imageNumber = o.GetImageNumber();
        r.orientation = o.GetOrientation();
        return CObjectRecord(std::move(r));
    }
    case kObjectCaption: {
        CaptionRecord r;
        r.rect = o.GetRect();
        r.textColor = o.GetColor();
        r.backgroundColor = o.GetBackColor();
        r.backgroundOn = o.GetBackgroundOn();
        r.text = o.GetText();
        r.font = o.GetLogFont();
        return CObjectRecord(std::move(r));
    }
    case kObjectBitmapPicture: {
        BitmapPictureRecord r;
        r.frame = FrameOf(o, o.GetRect());
        r.path = o.GetFileName();
        r.orientation = o.GetOrientation();
        r.extent = o.GetBitmapExtent();
        return CObjectRecord(std::move(r));
    }
    case kObjectAnimation: {
        AnimationRecord r;
        r.frame = FrameOf(o, o.GetRect());
        r.imageNumber = o.GetImageNumber();
        r.speed = static_cast<SpeedCode>(o.GetAnimationSpeed());
        r.orientation = o.GetOrientation();
        if (!FramesOf(o, r.frames)) {
            // Lets the caller tell this nullopt from that of an unknown kind, which leaves
            // `complete` true. An animation record short of its frames is not given out, since
            // storing it would lose them.
            if (complete)
                *complete = false;
            return std::nullopt;
        }
        return CObjectRecord(std::move(r));
    }
    case kObjectZoomPicture: {
        ZoomPictureRecord r;
        // Taken from the unzoomed rectangle, so a picture recorded while zoomed keeps its normal
        // place; the zoomed one goes into zoomRect.
        r.frame = FrameOf(o, o.GetNormalRect());
        r.imageNumber = o.GetImageNumber();
        r.orientation = o.GetOrientation();
        r.zoomSpeed = static_cast<SpeedCode>(o.GetZoomSpeed());
        r.zoomRect = o.GetZoomRect();
        r.zoomColorEffect = static_cast<ColorEffect>(o.GetZoomEffect());
        r.zoomTrimming = o.GetZoomTrimming();
        return CObjectRecord(std::move(r));
    }
    case kObjectZoomBitmapPicture: {
        ZoomBitmapPictureRecord r;
        r.frame = FrameOf(o, o.GetNormalRect());
        r.path = o.GetFileName();
        r.orientation = o.GetOrientation();
        r.extent = o.GetBitmapExtent();
        r.zoomSpeed = static_cast<SpeedCode>(o.GetZoomSpeed());
        r.zoomRect = o.GetZoomRect();
        r.zoomColorEffect = static_cast<ColorEffect>(o.GetZoomEffect());
        r.zoomTrimming = o.GetZoomTrimming();
        return CObjectRecord(std::move(r));
    }
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<CObjectRecord> MakeObjectRecord(const CPageObject& o, bool* complete) {
    // Set first, as RecordOf touches it only on failure.
    if (complete)
        *complete = true;
    std::optional<CObjectRecord> record = RecordOf(o, complete);
    // Works on the record in place and needs `o`, which keeps the rectangles the record had before
    // they were held to the range.
    if (record)
        GiveBackRecordGeometry(o, record->Sub());
    return record;
}
