/*
 * A picture object that decodes no image: it keeps its settings in one record of its kind and
 * draws a flat field within its frame. Attributes common to the picture kinds go straight to the
 * record's frame block; the others pass through a test whether this kind's record has the field.
 * Where it is missing, the setter does nothing and the getter returns zero or an empty value.
 * Rectangle and shape are held twice, in the base class and in the record.
 */
#include "objects/placeholder_picture.h"

#include <QPainter>
#include <type_traits>

#include "platform/qt_convert.h"

namespace {

// std::visit compiles its visitor for every record type in the variant, so the visitors test these
// concepts at compile time to drop the branch that would name a missing field.
template <typename R>
concept HasImageNumber = requires(R r) {
    r.imageNumber;
};
template <typename R>
concept HasOrientation = requires(R r) {
    r.orientation;
};
template <typename R>
concept HasPath = requires(R r) {
    r.path;
};
// Covers the zoom speed, effect and trimming too, as HasPath covers the extent: a record type with
// the tested field must have the others, or the visitors do not compile.
template <typename R>
concept HasZoom = requires(R r) {
    r.zoomRect;
};

} // namespace

// The picture record is replaced only when the kind's own record has a `frame` member, so the
// class can use Frame() without a null test.
CObjectRecord CPlaceholderPicture::EmptyRecord(int kind) {
    // A picture kind's own record; any other kind holds a disc picture's.
    CObjectRecord record{PictureRecord{}};
    ForRecordKind(kind, [&record]<typename Sub>(std::type_identity<Sub>) {
        if constexpr (requires(Sub sub) { sub.frame; })
            record = CObjectRecord(std::in_place_type<Sub>);
    });
    return record;
}

CPlaceholderPicture::CPlaceholderPicture(int kind) : record_(EmptyRecord(kind)) {
    // Taken from the record, not from the argument, so the two cannot disagree: made with
    // kObjectCaption, the object reports the disc picture's kind.
    kind_ = record_.Kind();
}

// Drawing reads rect_ and GetNormalRect reads the record, so both are written.
void CPlaceholderPicture::SetRect(const RECT& r) {
    CPageObject::SetRect(r);
    record_.Frame()->rect = r;
}

void CPlaceholderPicture::SetShape(int16_t shape) {
    CPageObject::SetShape(shape);
    record_.Frame()->frameShape = static_cast<FrameShape>(shape);
}

// A rectangle (10, 10, 110, 60) with frame width 4 gives (14, 14, 106, 56).
RECT CPlaceholderPicture::GetInnerRect() const {
    const int16_t w = GetFrameWidth();
    RECT r = rect_;
    r.left += w;
    r.top += w;
    r.right -= w;
    r.bottom -= w;
    return r;
}

// The colour is stored before the early return, so the record takes it even with no painter or no
// frame. The fill covers the whole rectangle, not just a border, so it has to come before the
// field that Draw paints.
void CPlaceholderPicture::DrawFrame(QPainter* dc) {
    // Painting sets the object's colour; the frame takes it when drawn.
    record_.Frame()->frameColor = color_;
    if (!dc || GetFrameWidth() == 0)
        return;
    dc->fillRect(ToQRect(rect_), ToQColor(color_));
}

void CPlaceholderPicture::Draw(QPainter* dc) {
    if (dc) {
        const RECT inner = GetInnerRect();
        dc->fillRect(ToQRect(inner), ToQColor(kFieldColor));
    }
    CPageObject::Draw(dc);
}

void CPlaceholderPicture::SetFrameWidth(int16_t width) {
    record_.Frame()->frameWidth = static_cast<FrameWidth>(width);
}
int16_t CPlaceholderPicture::GetFrameWidth() const {
    return record_.Frame()->frameWidth;
}

void CPlaceholderPicture::SetFrameColor(COLORREF c) {
    record_.Frame()->frameColor = c;
}
COLORREF CPlaceholderPicture::GetFrameColor() const {
    return record_.Frame()->frameColor;
}

void CPlaceholderPicture::SetEffect(int16_t effect) {
    record_.Frame()->colorEffect = static_cast<ColorEffect>(effect);
}
int16_t CPlaceholderPicture::GetEffect() const {
    return record_.Frame()->colorEffect;
}

void CPlaceholderPicture::SetTrimming(const Trimming& t) {
    record_.Frame()->trimming = t;
}
Trimming CPlaceholderPicture::GetTrimming() const {
    return record_.Frame()->trimming;
}

void CPlaceholderPicture::SetImageNumber(int16_t n) {
    std::visit(
        [n](auto& r) {
            if constexpr (HasImageNumber<std::decay_t<decltype(r)>>)
                r.imageNumber = n;
        },
        record_.Sub());
}
int16_t CPlaceholderPicture::GetImageNumber() const {
    // The return type is spelled out because std::visit requires the same type for every
    // alternative, and the field and the literal 0 could differ.
    return std::visit(
        [](const auto& r) -> int16_t {
            if constexpr (HasImageNumber<std::decay_t<decltype(r)>>)
                return r.imageNumber;
            else
                return 0;
        },
        record_.Sub());
}

void CPlaceholderPicture::SetOrientation(int32_t o) {
    std::visit(
        [o](auto& r) {
            if constexpr (HasOrientation<std::decay_t<decltype(r)>>)
                r.orientation = o;
        },
        record_.Sub());
}
int32_t CPlaceholderPicture::GetOrientation() const {
    return std::visit(
        [](const auto& r) -> int32_t {
            if constexpr (HasOrientation<std::decay_t<decltype(r)>>)
                return r.orientation;
            else
                return 0;
        },
        record_.Sub());
}

void CPlaceholderPicture::SetFileName(const AnsiString& path) {
    std::visit(
        [&path](auto& r) {
            if constexpr (HasPath<std::decay_t<decltype(r)>>)
                r.path = path;
        },
        record_.Sub());
}
AnsiString CPlaceholderPicture::GetFileName() const {
    return std::visit(
        [](const auto& r) -> AnsiString {
            if constexpr (HasPath<std::decay_t<decltype(r)>>)
                return r.path;
            else
                return AnsiString();
        },
        record_.Sub());
}

void CPlaceholderPicture::SetBitmapExtent(const RECT& e) {
    std::visit(
        [&e](auto& r) {
            if constexpr (HasPath<std::decay_t<decltype(r)>>)
                r.extent = e;
        },
        record_.Sub());
}
RECT CPlaceholderPicture::GetBitmapExtent() const {
    return std::visit(
        [](const auto& r) -> RECT {
            if constexpr (HasPath<std::decay_t<decltype(r)>>)
                return r.extent;
            else
                return RECT{};
        },
        record_.Sub());
}

void CPlaceholderPicture::SetAnimationSpeed(int16_t speed) {
    if (auto* a = record_.Get<AnimationRecord>())
        a->speed = static_cast<SpeedCode>(speed);
}
int16_t CPlaceholderPicture::GetAnimationSpeed() const {
    const auto* a = record_.Get<AnimationRecord>();
    return a ? a->speed : 0;
}

// CPagePresenter adds one frame per idle step, so the list grows in record order; repeated frames
// are kept. Kinds other than an animation answer 0.
int32_t CPlaceholderPicture::AddFrame(int16_t imageNumber, int32_t orientation) {
    auto* a = record_.Get<AnimationRecord>();
    if (!a)
        return 0;
    a->frames.push_back(AnimationFrame{imageNumber, orientation});
    return 1;
}

int32_t CPlaceholderPicture::GetFrameCount() const {
    const auto* a = record_.Get<AnimationRecord>();
    return a ? static_cast<int32_t>(a->frames.size()) : 0;
}

// The buffer must hold GetFrameCount() entries, since one is written per frame. An animation
// without frames writes nothing and still returns 1.
int32_t CPlaceholderPicture::GetFrameImageNumbers(int16_t* out) const {
    const auto* a = record_.Get<AnimationRecord>();
    if (!a || !out)
        return 0;
    for (const AnimationFrame& f : a->frames)
        *out++ = f.imageNumber;
    return 1;
}

int32_t CPlaceholderPicture::GetFrameOrientations(int32_t* out) const {
    const auto* a = record_.Get<AnimationRecord>();
    if (!a || !out)
        return 0;
    for (const AnimationFrame& f : a->frames)
        *out++ = f.orientation;
    return 1;
}

// Leaves rect_ alone, so the drawn rectangle does not move. SetRect writes the same record field,
// so whichever is called last decides what GetNormalRect returns.
void CPlaceholderPicture::SetNormalRect(const RECT& r) {
    record_.Frame()->rect = r;
}
RECT CPlaceholderPicture::GetNormalRect() const {
    return record_.Frame()->rect;
}

void CPlaceholderPicture::SetZoomSpeed(int16_t speed) {
    std::visit(
        [speed](auto& r) {
            if constexpr (HasZoom<std::decay_t<decltype(r)>>)
                r.zoomSpeed = static_cast<SpeedCode>(speed);
        },
        record_.Sub());
}
int16_t CPlaceholderPicture::GetZoomSpeed() const {
    return std::visit(
        [](const auto& r) -> int16_t {
            if constexpr (HasZoom<std::decay_t<decltype(r)>>)
                return r.zoomSpeed;
            else
                return 0;
        },
        record_.Sub());
}

// CPagePresenter calls this in a later idle step than the build; until then the zoom getters
// return what the new record started with.
void CPlaceholderPicture::SetupZoomCopy(const RECT& zr, int16_t effect, const Trimming& t) {
    std::visit(
        [&](auto& r) {
            if constexpr (HasZoom<std::decay_t<decltype(r)>>) {
                r.zoomRect = zr;
                r.zoomColorEffect = static_cast<ColorEffect>(effect);
                r.zoomTrimming = t;
            }
        },
        record_.Sub());
}
RECT CPlaceholderPicture::GetZoomRect() const {
    return std::visit(
        [](const auto& r) -> RECT {
            if constexpr (HasZoom<std::decay_t<decltype(r)>>)
                return r.zoomRect;
            else
                return RECT{};
        },
        record_.Sub());
}
int16_t CPlaceholderPicture::GetZoomEffect() const {
    return std::visit(
        [](const auto& r) -> int16_t {
            if constexpr (HasZoom<std::decay_t<decltype(r)>>)
                return r.zoomColorEffect;
            else
                return 0;
        },
        record_.Sub());
}
// A kind without zoom gives the same default as the base class, so callers can ask without testing
// the kind.
Trimming CPlaceholderPicture::GetZoomTrimming() const {
    return std::visit(
        [](const auto& r) -> Trimming {
            if constexpr (HasZoom<std::decay_t<decltype(r)>>)
                return r.zoomTrimming;
            else
                return Trimming{};
        },
        record_.Sub());
}
