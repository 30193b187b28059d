#include "editing/cursor_set.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QThread>
#include <algorithm>
#include <iterator>

#include "editing/edit_tool.h"
#include "objects/ui_services.h"

static void InitCursorResources() {
    // The pointer images live in a resource file compiled into a static
    // library: make sure its registration is linked in.
    static const bool once = [] {
        Q_INIT_RESOURCE(cursors);
        return true;
    }();
    (void)once;
}

namespace {

struct HotSpot {
    int resource;
    int x;
    int y;
};

// Ascending by resource number; made by tools/mkcursors with the images.
constexpr HotSpot kHotSpots[] = {
#include "resources/cursors/cursor_hotspots.inc"
};
static_assert(std::size(kHotSpots) == CCursorSet::kPointerCount);

const HotSpot* FindHotSpot(int resource) {
    const HotSpot* end = std::end(kHotSpots);
    const HotSpot* it = std::lower_bound(std::begin(kHotSpots), end, resource,
                                         [](const HotSpot& h, int r) { return h.resource < r; });
    return it != end && it->resource == resource ? it : nullptr;
}

using Use = CCursorSet::PointerUse;

// How a tool's applicable pointer is chosen.
enum class Choice {
    Single,      // applicable[0]
    ByShape,     // applicable[the picture's FrameShape]; the tool's own shape is never used
    ByLandscape, // [0] wider than high, [1] otherwise (pressed likewise)
};

struct ToolPointers {
    int16_t tool;
    Use idle;
    Choice choice;
    std::array<Use, 4> applicable;
    std::array<Use, 2> pressed; // resource 0: none, the applicable one shows
};

// The shape slots follow FrameShape: 0 square, 1 circle, 2 rounded, 3 heart.
constexpr ToolPointers kToolPointers[] = {
    {tool::Delete, {107, 4}, Choice::Single, {{{108, 41}}}, {{{109, 42}}}},
    {tool::ToFront, {112, 5}, Choice::Single, {{{113, 51}}}, {{{114, 52}}}},
    {tool::ToBack, {115, 6}, Choice::Single, {{{116, 61}}}, {{{117, 62}}}},
    {tool::Square,
     {133, 7},
     Choice::ByShape,
     {{{0, 0}, {134, 71}, {135, 72}, {136, 73}}},
     {{{137, 74}}}},
    {tool::Rounded,
     {128, 8},
     Choice::ByShape,
     {{{129, 81}, {130, 82}, {0, 0}, {131, 83}}},
     {{{132, 84}}}},
    {tool::Circle,
     {118, 9},
     Choice::ByShape,
     {{{119, 91}, {0, 0}, {121, 92}, {120, 93}}},
     {{{122, 94}}}},
    {tool::Heart,
     {123, 10},
     Choice::ByShape,
     {{{125, 101}, {124, 103}, {126, 102}, {0, 0}}},
     {{{127, 104}}}},
    {tool::Rotate,
     {138, 11},
     Choice::ByLandscape,
     {{{139, 111}, {142, 113}}},
     {{{140, 112}, {143, 114}}}},
    {tool::PictureEffect, {155, 300}, Choice::Single, {{{156, 301}}}, {{{157, 302}}}},
    {tool::Paint, {159, 400}, Choice::Single, {{{158, 401}}}, {{{160, 402}}}},
    {tool::NoFrame, {161, 500}, Choice::Single, {{{207, 501}}}, {}},
    {tool::ThinFrame, {162, 600}, Choice::Single, {{{206, 601}}}, {}},
    {tool::MediumFrame, {163, 700}, Choice::Single, {{{205, 701}}}, {}},
    {tool::ThickFrame, {164, 800}, Choice::Single, {{{204, 801}}}, {}},
    {tool::Caption, {166, 900}, Choice::Single, {{{335, 901}}}, {}},
    {tool::Animation, {210, 1000}, Choice::Single, {{{211, 1001}}}, {}},
    {tool::Zoom, {208, 2000}, Choice::Single, {{{209, 2001}}}, {}},
};

const ToolPointers* FindTool(int16_t t) {
    for (const ToolPointers& p : kToolPointers)
        if (p.tool == t)
            return &p;
    return nullptr;
}

// By hit code 0 to 9; 5 is the moving pointer, 0 the select tool's idle one.
constexpr Use kHandles[10] = {
    {CCursorSet::kSelectIdle, 3}, {147, 205}, {150, 202}, {148, 207}, {151, 200},
    {CCursorSet::kMoving, 32},    {152, 203}, {145, 204}, {149, 201}, {146, 206},
};

constexpr Use kSelectIdleUse{CCursorSet::kSelectIdle, 3};
constexpr Use kOutlineDropUse{CCursorSet::kOutlineDrop, 3000};

Use HandleUse(HitCode hit) {
    return hit >= 0 && hit <= 9 ? kHandles[hit] : kSelectIdleUse;
}

// A shape code outside the four is drawn square.
int16_t ShapeOf(const CPageObject& object) {
    const int16_t s = object.GetShape();
    return s >= kShapeSquare && s <= kShapeHeart ? s : static_cast<int16_t>(kShapeSquare);
}

bool IsWiderThanHigh(const CPageObject& object) {
    const RECT r = object.GetRect();
    return r.right - r.left > r.bottom - r.top;
}

} // namespace

// ---- construction ----------------------------------------------------------

CCursorSet::CCursorSet(ICursorContext& context)
    : context_(&context), arrow_(Qt::ArrowCursor), wait_(Qt::WaitCursor) {
    for (size_t i = 0; i < pointers_.size(); ++i)
        pointers_[i] = Pointer(kHotSpots[i].resource);
}

CCursorSet::~CCursorSet() {
    ShowUiWait(false);
}

QCursor CCursorSet::Pointer(int resource) {
    const HotSpot* hot = FindHotSpot(resource);
    // A pixmap needs the application object (tools that draw pages headless
    // may have only a core one) and its thread (a view of a video export
    // runs on a thread of its own and shows no pointers).
    if (!hot || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ||
        QThread::currentThread() != QCoreApplication::instance()->thread())
        return QCursor(Qt::ArrowCursor);
    InitCursorResources();
    const QPixmap image(QStringLiteral(":/cursors/cursor_%1.png").arg(resource));
    if (image.isNull())
        return QCursor(Qt::ArrowCursor);
    return QCursor(image, hot->x, hot->y);
}

void CCursorSet::SetTarget(ICursorTarget* target) {
    if (target == target_)
        return;
    // A capture held for the old window is not left behind on it.
    if (target_ && captureCount_ > 0)
        target_->CaptureMouse(false);
    target_ = target;
    if (target_) {
        target_->SetPointer(code_ == kCodeWait ? wait_ : arrow_);
        if (captureCount_ > 0)
            target_->CaptureMouse(true);
    }
}

void CCursorSet::ShowUiWait(bool on) {
    if (on == uiWaitShown_)
        return;
    uiWaitShown_ = on;
    Ui().SetWaitCursor(on);
}

// ---- showing a pointer -----------------------------------------------------

void CCursorSet::Show(Use use) {
    const HotSpot* hot = FindHotSpot(use.resource);
    if (!hot) {
        SetArrow();
        return;
    }
    code_ = use.code;
    resource_ = use.resource;
    ShowUiWait(false);
    if (target_)
        target_->SetPointer(pointers_[static_cast<size_t>(hot - std::begin(kHotSpots))]);
}

void CCursorSet::ShowSystem(int resource, int16_t code) {
    code_ = code;
    resource_ = resource;
    // The wait pointer shows wherever the mouse is, as the user interface's
    // wait cursor (the capture of a wait does that on other platforms), and
    // also where no window shows pointers.
    ShowUiWait(resource == kSystemWait);
    if (target_)
        target_->SetPointer(resource == kSystemWait ? wait_ : arrow_);
}

void CCursorSet::SetArrow() {
    ShowSystem(kSystemArrow, kCodeArrow);
}

void CCursorSet::SetSelectIdle() {
    Show(kSelectIdleUse);
}

void CCursorSet::SetSelectBody(const CPageObject& object) {
    switch (object.GetKind()) {
    case kObjectPicture:
    case kObjectBitmapPicture:
        Show({105, 31});
        break;
    case kObjectAnimation:
        Show({201, 33});
        break;
    case kObjectZoomPicture:
    case kObjectZoomBitmapPicture:
        Show({202, 34});
        break;
    case kObjectCaption:
        Show({203, 35});
        break;
    default:
        SetSelectIdle();
        break;
    }
}

void CCursorSet::SetMoving() {
    Show(kHandles[Hit::Body]);
}

void CCursorSet::SetHandle(HitCode hit) {
    Show(HandleUse(hit));
}

void CCursorSet::SetOutlineDrop() {
    Show(kOutlineDropUse);
}

// The pointers that no table gives a code record their number.
void CCursorSet::SetBusy() {
    Show({kBusy, kBusy});
}

void CCursorSet::SetPlaybackPointer() {
    Show({kPlayback, kPlayback});
}

void CCursorSet::SetDrag() {
    Show({kDrag, kDrag});
}

void CCursorSet::ToolPointer(int16_t t, const CPageObject* object, bool pressed) {
    if (t == tool::Select) {
        if (object)
            SetSelectBody(*object);
        else
            SetSelectIdle();
        return;
    }
    const ToolPointers* p = FindTool(t);
    if (!p) {
        SetArrow(); // tool 16 has no pointer of its own
        return;
    }
    if (!object) {
        Show(p->idle);
        return;
    }
    const size_t variant = p->choice == Choice::ByShape ? static_cast<size_t>(ShapeOf(*object))
                           : p->choice == Choice::ByLandscape ? (IsWiderThanHigh(*object) ? 0 : 1)
                                                              : 0;
    if (pressed) {
        const Use use = p->pressed[p->choice == Choice::ByLandscape ? variant : 0];
        if (use.resource != 0) {
            Show(use);
            return;
        }
    }
    const Use use = p->applicable[variant];
    Show(use.resource != 0 ? use : p->idle);
}

void CCursorSet::SetToolIdle(int16_t t) {
    ToolPointer(t, nullptr, false);
}

void CCursorSet::SetToolApplicable(int16_t t, const CPageObject& object) {
    ToolPointer(t, &object, false);
}

void CCursorSet::SetToolPressed(int16_t t, const CPageObject& object) {
    ToolPointer(t, &object, true);
}

bool CCursorSet::Applies(int16_t t, const CPageObject& object) {
    const int kind = object.GetKind();
    const bool picture = IsPictureKind(kind);
    switch (t) {
    case tool::Delete:
    case tool::ToFront:
    case tool::ToBack:
        return kind != kObjectMount;
    case tool::Square:
    case tool::Rounded:
    case tool::Circle:
    case tool::Heart:
        return picture && ShapeOf(object) != tool::ShapeOf(t);
    case tool::Rotate:
        return picture;
    case tool::PictureEffect:
        if (kind == kObjectMount || kind == kObjectCaption)
            return false;
        if (kind == kObjectBitmapPicture || kind == kObjectZoomBitmapPicture)
            return object.IsDiscFormatFile() != 0;
        return true;
    case tool::Paint:
        return !picture || object.GetFrameWidth() != 0;
    case tool::Caption:
        return kind == kObjectCaption;
    case tool::Animation:
        return kind == kObjectPicture || kind == kObjectAnimation;
    case tool::Zoom:
        return kind == kObjectPicture || kind == kObjectBitmapPicture ||
               kind == kObjectZoomPicture || kind == kObjectZoomBitmapPicture;
    default:
        if (t >= tool::NoFrame && t <= tool::ThickFrame)
            return picture && object.IsZoomAtRest() != 0;
        return false;
    }
}

// ---- capture and waits -----------------------------------------------------

void CCursorSet::Capture() {
    if (captureCount_++ == 0 && target_)
        target_->CaptureMouse(true);
}

void CCursorSet::HoldCapture() {
    if (captureCount_ == 0)
        Capture();
}

void CCursorSet::ReleaseCapture() {
    captureCount_ = 0;
    // Told even when no level was held: a capture can never be left behind.
    if (target_)
        target_->CaptureMouse(false);
    code_ = kCodeReleased;
}

void CCursorSet::ReleaseCaptureLevel() {
    if (captureCount_ == 0)
        return;
    if (--captureCount_ == 0) {
        if (target_)
            target_->CaptureMouse(false);
        code_ = kCodeReleased;
    }
}

bool CCursorSet::PlaybackLock() {
    if (!context_->IsPlayback())
        return false;
    if (context_->PlaybackWantsArrow())
        SetArrow();
    else
        SetPlaybackPointer();
    return true;
}

void CCursorSet::BeginWait() {
    if (PlaybackLock())
        return;
    ++waitCount_;
    ShowSystem(kSystemWait, kCodeWait);
    Capture();
}

void CCursorSet::EndWait() {
    if (waitCount_ > 0)
        --waitCount_;
    // Nested waits: the work of the outer one still runs.
    if (waitCount_ == 0)
        SetArrow();
    ReleaseCaptureLevel();
}

void CCursorSet::ArrowAndReset() {
    SetArrow();
    waitCount_ = 0;
    ReleaseCapture();
}

// ---- the pointer for a position --------------------------------------------

void CCursorSet::UpdateForPointer() {
    if (!target_)
        return;
    if (const std::optional<QPoint> p = target_->PointerPosition())
        UpdateForPosition(0, p->x(), p->y());
}

void CCursorSet::UpdateForPosition(uint32_t /*flags*/, int32_t x, int32_t y) {
    if (PlaybackLock())
        return;
    // The next click anywhere must reach the view, which ends the logo.
    if (context_->IsLogoShown()) {
        HoldCapture();
        return;
    }
    CPageObject* object = context_->ObjectAtPoint(x, y);
    if (context_->IsTracking()) {
        // The drag's pointer stays wherever the mouse goes, and is not set
        // again while it shows.
        const Use use =
            context_->IsLiveDrag() ? HandleUse(context_->TrackedHit()) : kOutlineDropUse;
        if (code_ != use.code)
            Show(use);
        HoldCapture();
        return;
    }
    // The selection's handles take the pointer wherever they lie.
    if (context_->CurrentTool() == tool::Select && !context_->IsViewBusy()) {
        const HitCode handle = context_->SelectionHandleAt(x, y);
        if (handle != Hit::None) {
            SetHandle(handle);
            return;
        }
    }
    CPageObject* pressed = context_->PressedObject();
    if (!object && !pressed) {
        ArrowAndReset();
        return;
    }
    if (context_->IsViewBusy()) {
        SetBusy();
        return;
    }
    const int16_t t = context_->CurrentTool();
    if (t == tool::Select) {
        if (!object || (!IsPictureKind(object->GetKind()) && object->GetKind() != kObjectCaption)) {
            SetSelectIdle();
            return;
        }
        const HitCode hit = object->HitTest(x, y);
        if (hit == Hit::Body)
            SetSelectBody(*object);
        else
            SetHandle(hit);
        return;
    }
    if (!object || !Applies(t, *object)) {
        SetToolIdle(t);
        return;
    }
    ToolPointer(t, object, object == pressed && object->IsSelected() != 0);
}
