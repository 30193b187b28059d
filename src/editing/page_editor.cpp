/*
 * Turns mouse and key input on an album page into changes to its objects. A press picks the object
 * and makes it the selection; the select tool then hands it to the tracker for a drag, while the
 * other tools mark it as pressed and act at the release if the pointer is still over it. Finished
 * edits are handed to the view with StorePage, together with a text naming them. The pressed
 * object, the selection and the tracker hold plain pointers to objects the view owns, so Forget or
 * ForgetAll has to be called when objects leave the page. The last part builds new pictures and
 * captions, adds them to the view and either stores the page at once or leaves that to the end of
 * a drag.
 */
#include "editing/page_editor.h"

#include <QCoreApplication>
#include <QPainter>
#include <algorithm>
#include <new>

#include "album/program_values.h"
#include "editing/cursor_set.h"
#include "editing/picture_conversion.h"
#include "editing/selection_frame.h"
#include "imaging/bitmap_picture.h"
#include "imaging/disc_overview.h"
#include "imaging/picture_item.h"
#include "objects/caption_item.h"
#include "objects/object_list.h"
#include "objects/ui_services.h"

namespace {

constexpr COLORREF kNewFrameColor = RGB(255, 255, 255);

bool IsMount(const CPageObject& o) {
    return o.GetKind() == kObjectMount;
}

bool IsZoomKind(int kind) {
    return kind == kObjectZoomPicture || kind == kObjectZoomBitmapPicture;
}

// The select tool moves it: never the mount, nor a zoom picture on its way.
bool IsMovable(const CPageObject& o) {
    if (IsMount(o))
        return false;
    // Other kinds are movable without being asked whether they rest.
    return o.GetKind() != kObjectZoomPicture || o.IsZoomAtRest();
}

RECT Moved(const RECT& r, int32_t dx, int32_t dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

} // namespace

// The tracker gets a reference to this editor before the editor is fully built. Its constructor
// just keeps the reference, and it must go on making no calls there.
CPageEditor::CPageEditor(IEditHost& view)
    : view_(view), tracker_(view, *this), captionFont_(CCaptionItem::DefaultFont(36)) {}

CPageEditor::~CPageEditor() = default;

// Null puts the silent window in place, so window_ can be called throughout without a null test.
void CPageEditor::SetWindow(IPageWindow* window) {
    window_ = window ? window : &silentWindow_;
}

// ---- tools and switches ------------------------------------------------

QString CPageEditor::ToolText(EditTool t) {
    // These texts accompany the stored page after an edit. A value without a case, such as 16,
    // gets the view's default text.
    switch (t) {
    case tool::Select:
        return QCoreApplication::translate("Mobra", "ピクチャー選択");
    case tool::Delete:
        return QCoreApplication::translate("Mobra", "削除");
    case tool::ToFront:
        return QCoreApplication::translate("Mobra", "一番手前に");
    case tool::ToBack:
        return QCoreApplication::translate("Mobra", "一番後ろに");
    case tool::Square:
        return QCoreApplication::translate("Mobra", "四角");
    case tool::Rounded:
        return QCoreApplication::translate("Mobra", "角丸");
    case tool::Circle:
        return QCoreApplication::translate("Mobra", "丸");
    case tool::Heart:
        return QCoreApplication::translate("Mobra", "ハート");
    case tool::Rotate:
        return QCoreApplication::translate("Mobra", "ピクチャー回転");
    case tool::PictureEffect:
        return QCoreApplication::translate("Mobra", "ピクチャー効果");
    case tool::Paint:
        return QCoreApplication::translate("Mobra", "ペイント");
    case tool::NoFrame:
        return QCoreApplication::translate("Mobra", "枠なし");
    case tool::ThinFrame:
        return QCoreApplication::translate("Mobra", "細枠");
    case tool::MediumFrame:
        return QCoreApplication::translate("Mobra", "中太枠");
    case tool::ThickFrame:
        return QCoreApplication::translate("Mobra", "太枠");
    case tool::Caption:
        return QCoreApplication::translate("Mobra", "キャプション入力");
    case tool::Animation:
        return QCoreApplication::translate("Mobra", "アニメーション設定");
    case tool::Zoom:
        return QCoreApplication::translate("Mobra", "ズーム設定");
    default:
        return IEditHost::DefaultEditText();
    }
}

bool CPageEditor::CanSetTool() const {
    return !view_.IsPlayback();
}

void CPageEditor::SetTool(EditTool t) {
    if (!CanSetTool() || t == tool_)
        return;
    tool_ = t;
    // The selection's handles come and go with the select tool.
    if (selected_)
        NotifySelection();
}

bool CPageEditor::CanToggleSwitches() const {
    return !view_.IsPlayback() && !view_.IsBusy();
}

void CPageEditor::ToggleAnimationHold() {
    if (view_.IsPlayback())
        return;
    // Any value other than 0 switches to 0, and 0 switches to 1.
    Program().animationHold = Program().animationHold == 0 ? 1 : 0;
}

void CPageEditor::ToggleZoomSwitch() {
    if (view_.IsPlayback())
        return;
    Program().zoomSwitch = Program().zoomSwitch == 0 ? 1 : 0;
}

bool CPageEditor::IsAnimationChecked() const {
    // The sense is reversed against the zoom switch below: the animation counts as checked while
    // the hold is not 1, the zoom while its switch is 1.
    return Program().animationHold != 1;
}

bool CPageEditor::IsZoomChecked() const {
    return Program().zoomSwitch == 1;
}

// ---- ICursorContext ------------------------------------------------------

CPageObject* CPageEditor::ObjectAtPoint(int32_t x, int32_t y) const {
    return view_.ObjectAt(x, y);
}

bool CPageEditor::IsViewBusy() const {
    return view_.IsBusy();
}

bool CPageEditor::IsPlayback() const {
    return view_.IsPlayback();
}

// ---- the pointer -----------------------------------------------------------

void CPageEditor::UpdateCursor(uint32_t flags, int32_t x, int32_t y) {
    view_.Cursors().UpdateForPosition(flags, x, y);
}

// Called by the tracker at the start of a drag. Each call needs its TrackingEnded, which gives
// back the capture level taken here.
void CPageEditor::TrackingBegan(HitCode hit) {
    view_.Cursors().SetHandle(hit);
    view_.Cursors().Capture();
}

// The object is null when a drag was cancelled; then the capture is released and the cursor is
// left as it is.
void CPageEditor::TrackingEnded(CPageObject* object) {
    view_.Cursors().ReleaseCaptureLevel();
    if (object)
        view_.Cursors().SetSelectBody(*object);
}

// ---- pressing ------------------------------------------------------------

bool CPageEditor::Presses(const CPageObject& o) const {
    // Decides whether a button press arms the tool on this object. The select tool never arms,
    // because its presses go to the tracker instead.
    switch (tool_) {
    case tool::Select:
        return false;
    // Any object is pressed; the mount is left as it is at the release, and
    // the caption tool places a caption over anything but a caption.
    case tool::Delete:
    case tool::ToFront:
    case tool::ToBack:
    case tool::Caption:
        return true;
    default:
        return CCursorSet::Applies(tool_, o);
    }
}

bool CPageEditor::Highlights(const CPageObject& o) const {
    // The caption tool places a new caption over anything but a caption.
    return tool_ != tool::Caption || o.GetKind() == kObjectCaption;
}

// The object must not be null. Another object still pressed is let go first, so no two objects are
// pressed at once.
void CPageEditor::Press(CPageObject* object) {
    if (pressed_ && pressed_ != object)
        ReleasePressed();
    pressed_ = object;
    if (Highlights(*object))
        object->Select();
}

void CPageEditor::ReleasePressed() {
    if (CPageObject* p = pressed_) {
        // Cleared before the call, so code reached from Deselect already finds nothing pressed.
        pressed_ = nullptr;
        p->Deselect();
    }
}

// Drops each hold on an object that leaves the page, without calling Deselect on it. The tracker
// returns its object only during a drag, so a finished drag is not cancelled again.
void CPageEditor::Forget(const CPageObject* object) {
    if (!object)
        return;
    if (pressed_ == object)
        pressed_ = nullptr;
    if (tracker_.Object() == object)
        tracker_.Cancel();
    if (selected_ == object)
        ClearSelection();
}

void CPageEditor::ForgetAll() {
    pressed_ = nullptr;
    tracker_.Cancel();
    ClearSelection();
}

// ---- the selection -----------------------------------------------------------

void CPageEditor::NotifySelection() {
    // Also called when the selection stays the same but its rectangle or handles have changed, as
    // after a nudge, an edit or a change of tool.
    window_->SelectionChanged();
    view_.SelectionChanged();
}

// The mount is never selected; passing it clears the selection, as null does. Choosing the object
// already selected notifies nobody and leaves a row of nudges open, while a real change closes the
// row.
void CPageEditor::SetSelection(CPageObject* object) {
    if (object && IsMount(*object))
        object = nullptr;
    if (object == selected_)
        return;
    selected_ = object;
    nudgeRowOpen_ = false;
    NotifySelection();
}

HitCode CPageEditor::SelectionHandleAt(int32_t x, int32_t y) const {
    if (!SelectionHandlesShown())
        return Hit::None;
    return selection_frame::HandleAt(selected_->GetRect(), x, y);
}

// A true result guarantees a selection, so callers use selected_ without testing it again.
bool CPageEditor::KeysAct() const {
    return selected_ && !view_.IsPlayback() && !view_.IsBusy() && !tracker_.IsTracking() &&
           !window_->IsLogoShown();
}

void CPageEditor::NudgeSelection(int32_t dx, int32_t dy) {
    if (!KeysAct() || !IsMovable(*selected_))
        return;
    const RECT old = selected_->GetRect();
    // The same bounds as in a drag, so the keys cannot push an object further off the page than
    // the mouse can.
    const RECT moved = CItemTracker::HeldInside(
        Moved(old, dx, dy), CItemTracker::MoveBounds(*selected_, view_.EditRect()));
    // At the bounds the step comes to nothing, and neither a stored page nor a new row results.
    if (moved == old)
        return;
    selected_->SetRect(moved);
    // A step of a few pixels: where it was and is lie together.
    view_.UpdateRect(RECT{std::min(old.left, moved.left), std::min(old.top, moved.top),
                          std::max(old.right, moved.right), std::max(old.bottom, moved.bottom)});
    NotifySelection();
    // A row goes on while nothing else changed the album in between.
    if (!nudgeRowOpen_ || view_.AlbumRevision() != nudgeRevision_) {
        // Steps of one row are stored under the same number. If the first step gets 5, the
        // following ones also use 5 until the selection changes or the revision differs from the
        // one noted after the last step; then the next gets 6.
        ++nudgeRow_;
        nudgeRowOpen_ = true;
    }
    view_.StorePage(QCoreApplication::translate("Mobra", "移動"), nudgeRow_);
    // Read after the store, so that a revision raised by our own step does not end the row.
    nudgeRevision_ = view_.AlbumRevision();
}

void CPageEditor::DeleteSelection(const QString& text) {
    if (!KeysAct())
        return;
    // The pointer in selected_ must not be used after this call.
    view_.DeleteObject(selected_); // erased from the screen; the selection goes
    view_.StorePage(text.isEmpty() ? ToolText(tool::Delete) : text);
    view_.Cursors().UpdateForPointer();
}

// Does not go through KeysAct, because stepping must also work with nothing selected yet.
void CPageEditor::SelectNext(bool forward) {
    if (view_.IsPlayback() || view_.IsBusy() || tracker_.IsTracking())
        return;
    std::vector<CPageObject*> order;
    for (CPageObject* o : view_.PageObjects())
        if (!IsMount(*o))
            order.push_back(o);
    if (order.empty())
        return;
    // With no selection the search ends at end(), and the step starts at the first object going
    // forward or at the last going backward.
    const auto at = std::find(order.begin(), order.end(), selected_);
    size_t next;
    if (at == order.end())
        next = forward ? 0 : order.size() - 1;
    else {
        const size_t i = static_cast<size_t>(at - order.begin());
        // Wraps around at both ends. Among three objects, forward from index 2 gives 3 % 3 = 0,
        // and backward from 0 gives (0 + 3 - 1) % 3 = 2; adding the size first keeps the unsigned
        // index from dropping below zero.
        next = forward ? (i + 1) % order.size() : (i + order.size() - 1) % order.size();
    }
    SetSelection(order[next]);
}

bool CPageEditor::CanEditSelection() const {
    if (!KeysAct())
        return false;
    // Captions can be edited, and so can whatever the picture effect tool applies to.
    return selected_->GetKind() == kObjectCaption ||
           CCursorSet::Applies(tool::PictureEffect, *selected_);
}

void CPageEditor::EditSelection() {
    if (!CanEditSelection())
        return;
    CPageObject* o = selected_;
    const RECT r = o->GetRect();
    // A key has no pointer position, so the edit gets the centre of the object: edges at 100 and
    // 201 give 100 + 101 / 2 = 150.
    const int32_t x = r.left + (r.right - r.left) / 2;
    const int32_t y = r.top + (r.bottom - r.top) / 2;
    const bool caption = o->GetKind() == kObjectCaption;
    o->Edit(0, x, y);
    // A caption sizes itself to its new text: the frame follows.
    NotifySelection();
    view_.StorePage(ToolText(caption ? tool::Caption : tool::PictureEffect));
}

// ---- the mouse ---------------------------------------------------------------

void CPageEditor::OnLButtonDown(uint32_t flags, int32_t x, int32_t y) {
    // While the logo shows, a click only makes it go (at the release).
    if (window_->IsLogoShown()) {
        // Tells the release that this press began under the logo; without the note OnLButtonUp
        // leaves the logo showing.
        clickNoted_ = true;
        return;
    }
    clickNoted_ = false;
    if (window_->IsMainWindowMinimized() || view_.IsPlayback())
        return;
    // The click that activates the window is not used up by it; it goes on below as an ordinary
    // press.
    if (!window_->IsMainWindowActive()) {
        window_->ActivateMainWindow();
        view_.RepaintPage();
    }
    if (view_.IsBusy())
        return;
    // A handle of the selection is taken wherever it lies, over the object
    // or beside its shape.
    if (const HitCode handle = SelectionHandleAt(x, y);
        handle != Hit::None && IsMovable(*selected_)) {
        ReleasePressed();
        tracker_.Begin(selected_, x, y, handle);
        return;
    }
    CPageObject* object = view_.ObjectAt(x, y);
    // The object pressed is the selection; the empty mount clears it.
    if (!object || IsMount(*object))
        ClearSelection();
    if (!object)
        return;
    if (tool_ == tool::Select) {
        // The mount never moves, nor does a zoom picture on its way.
        if (!IsMovable(*object))
            return;
        SetSelection(object);
        ReleasePressed();
        // The drag begins at the press, so even a click without movement is finished by
        // EndTracking at the release.
        tracker_.Begin(object, x, y);
        return;
    }
    // The object becomes the selection even where the current tool does not apply to it.
    if (!IsMount(*object))
        SetSelection(object);
    if (!Presses(*object))
        return;
    // This just arms the tool; the action waits for OnLButtonUp over the same object.
    Press(object);
    UpdateCursor(flags, x, y);
}

void CPageEditor::OnMouseMove(uint32_t flags, int32_t x, int32_t y) {
    if (!(flags & mouse_flags::kLButton)) {
        ReleasePressed(); // no action without the button
        // A release that never arrived ends the drag where the pointer is.
        if (tracker_.IsTracking()) {
            EndTracking(x, y);
            UpdateCursor(flags, x, y);
            return;
        }
    }
    if (tracker_.IsTracking()) {
        UpdateCursor(flags, x, y);
        tracker_.Move(flags, x, y);
        return;
    }
    // Leaving the object takes away the highlight but keeps pressed_, so coming back with the
    // button down lights it again, and a release elsewhere does nothing to the object.
    if (pressed_) {
        // The highlight follows the pointer like a push button.
        if (view_.ObjectAt(x, y) == pressed_ && Highlights(*pressed_))
            pressed_->Select();
        else
            pressed_->Deselect();
    }
    UpdateCursor(flags, x, y);
}

void CPageEditor::OnLButtonUp(uint32_t flags, int32_t x, int32_t y) {
    if (window_->IsLogoShown() && clickNoted_) {
        window_->EndLogo();
        clickNoted_ = false;
    }
    if (window_->IsMainWindowMinimized() || view_.IsPlayback())
        return;
    CPageObject* hit = view_.ObjectAt(x, y);
    // Tested before IsBusy, since a drag has to end at its release even while the view is busy;
    // otherwise the tracker would go on and keep the capture.
    if (tracker_.IsTracking()) {
        EndTracking(x, y);
        return;
    }
    if (view_.IsBusy())
        return;
    if (tool_ == tool::Select) {
        // Only objects the select tool does not move get here: the mount,
        // whose settings open this way, and a zoom picture on its way.
        if ((flags & mouse_flags::kControl) && hit) {
            const bool mount = IsMount(*hit);
            hit->Edit(flags, x, y);
            hit->Redraw();
            ReleasePressed();
            view_.StorePage(mount ? QCoreApplication::translate("Mobra", "台紙設定")
                                  : ToolText(tool_));
            return;
        }
        ReleasePressed();
        return;
    }
    // Kept from before the action, so the stored text names the tool that was used even if tool_
    // changes meanwhile.
    const EditTool used = tool_;
    if (pressed_ && hit == pressed_)
        ApplyTool(hit, flags, x, y);
    // Has to follow the action: a conversion puts the new object into pressed_, and that is the
    // one to deselect here. An object the tool deleted must be out of pressed_ by now, which is
    // the job of Forget.
    ReleasePressed();
    view_.StorePage(ToolText(used));
    UpdateCursor(flags, x, y);
}

void CPageEditor::EndTracking(int32_t x, int32_t y) {
    // Expects a running drag, which both callers test. The object is fetched before End because
    // the tracker returns null afterwards.
    CPageObject* tracked = tracker_.Object();
    const bool asOutline = tracked->GetKind() == kObjectPicture && !tracker_.IsLiveDrag();
    tracker_.End();
    if (asOutline) {
        // Dropped into an animation that has room: the picture becomes its
        // frame and leaves the page.
        CPageObject* under = view_.ObjectAtExcept(x, y, tracked);
        // Tested again at the release point, which may differ from the point of the last move. At
        // 20 frames the animation is full and the picture simply stays where it was dragged.
        if (under && under->GetKind() == kObjectAnimation &&
            under->GetFrameCount() < CItemTracker::kMaxAnimationFrames) {
            ReleasePressed();
            // Done after End, so the tracker no longer counts the picture as its object when it
            // leaves the page.
            under->AddFrameFrom(tracked);
        }
    }
    ReleasePressed();
    view_.Cursors().SetArrow();
    view_.Cursors().ReleaseCapture();
    view_.StorePage(ToolText(tool::Select));
}

void CPageEditor::OnLButtonDblClk(uint32_t, int32_t, int32_t) {}

void CPageEditor::OnRButtonDown(uint32_t flags, int32_t x, int32_t y) {
    // The right button goes to the object under the pointer, or else to the page, whatever the
    // tool is. The three handlers work alike and make no selection here.
    if (CPageObject* o = view_.ObjectAt(x, y))
        o->OnRButtonDown(flags, x, y);
    else
        view_.OnPageRButtonDown(flags, x, y);
}

void CPageEditor::OnRButtonUp(uint32_t flags, int32_t x, int32_t y) {
    if (CPageObject* o = view_.ObjectAt(x, y))
        o->OnRButtonUp(flags, x, y);
    else
        view_.OnPageRButtonUp(flags, x, y);
}

void CPageEditor::OnRButtonDblClk(uint32_t flags, int32_t x, int32_t y) {
    if (CPageObject* o = view_.ObjectAt(x, y))
        o->OnRButtonDblClk(flags, x, y);
    else
        view_.OnPageRButtonDblClk(flags, x, y);
}

// Meant to be called repeatedly during a drag, so the page keeps scrolling while the pointer rests
// outside the visible part and sends no moves. The result says whether a drag is running, not
// whether anything moved.
bool CPageEditor::TrackerStep() {
    if (!tracker_.IsTracking())
        return false;
    int32_t x = 0, y = 0;
    uint32_t flags = 0;
    // PointerState has to come first, as it fills in the point that the scroll test uses.
    if (window_->PointerState(x, y, flags) && tracker_.NeedsAutoScroll(x, y))
        tracker_.Move(flags, x, y);
    return true;
}

// ---- the tools' actions --------------------------------------------------

void CPageEditor::ApplyTool(CPageObject* o, uint32_t flags, int32_t x, int32_t y) {
    // Runs at the release with the pressed object. The cases neither deselect it nor store the
    // page, because OnLButtonUp does both afterwards.
    const int kind = o->GetKind();
    switch (tool_) {
    case tool::Delete:
        if (IsMount(*o))
            return;
        view_.DeleteObject(o); // erased from the screen first
        return;
    case tool::ToFront:
    case tool::ToBack:
        if (IsMount(*o))
            return;
        if (tool_ == tool::ToFront)
            view_.BringToFront(o);
        else
            view_.SendToBack(o);
        o->Redraw();
        // Back in the lists of running animations and zooms.
        if (kind == kObjectAnimation)
            o->StartAnimation();
        else if (IsZoomKind(kind))
            o->ResumeZoom();
        return;
    case tool::Square:
    case tool::Rounded:
    case tool::Circle:
    case tool::Heart:
        if (o->IsPicture()) {
            // Shape numbers do not follow the order of the tools: Rounded (5) gives 2 and Circle
            // (6) gives 1.
            o->SetShape(tool::ShapeOf(tool_));
            o->Redraw();
        }
        return;
    case tool::Rotate:
        if (o->IsPicture())
            o->Rotate();
        return;
    case tool::PictureEffect:
        o->Edit(flags, x, y);
        return;
    case tool::Paint:
        // Redrawn when its highlight goes.
        o->SetColor(Program().paintColor);
        return;
    case tool::NoFrame:
    case tool::ThinFrame:
    case tool::MediumFrame:
    case tool::ThickFrame:
        // The four tools give widths of 0, 2, 4 and 6, the last as 2 * (14 - 11).
        if (o->IsPicture())
            o->SetFrameWidth(tool::FrameWidthOf(tool_));
        return;
    case tool::Caption:
        // An existing caption is edited whatever the count; the limit matters just for a new one.
        if (kind == kObjectCaption) {
            o->Edit(flags, x, y);
            NotifySelection(); // sized to its new text
        } else if (view_.CountCaptions() < AlbumLimitValue(AlbumLimit::Captions)) {
            // A cancelled dialog returns null, which clears the selection.
            SetSelection(CreateCaption(x, y));
        } else {
            ShowLimitMessage(AlbumLimit::Captions);
        }
        return;
    case tool::Animation:
        if (kind == kObjectPicture) {
            // The result takes the place of the old picture as the pressed object, so the release
            // that follows does not reach for the replaced one. Bitmap pictures are not converted
            // here, while the zoom tool below accepts both kinds.
            pressed_ = ConvertToAnimation(o);
            SetSelection(pressed_);
        } else if (kind == kObjectAnimation) {
            o->EditAnimationSpeed(flags, x, y);
        }
        return;
    case tool::Zoom:
        if (kind == kObjectPicture || kind == kObjectBitmapPicture) {
            pressed_ = ConvertToZoom(o);
            SetSelection(pressed_);
        } else if (IsZoomKind(kind))
            o->EditZoomSpeed(flags, x, y);
        return;
    default:
        return;
    }
}

CPageObject* CPageEditor::ConvertToAnimation(CPageObject* picture) {
    // The leading :: is needed, since the plain name would find this member and not the free
    // function.
    return ::ConvertToAnimation(view_, picture);
}

CPageObject* CPageEditor::ConvertToZoom(CPageObject* picture) {
    return ::ConvertToZoom(view_, picture);
}

void CPageEditor::ShowLimitMessage(AlbumLimit limit) {
    ShowMessageText(AlbumLimitMessage(limit));
}

// ---- new objects -----------------------------------------------------------

CPageObject* CPageEditor::AddPicture(std::unique_ptr<CPageObject> picture) {
    // Ownership passes to the view, and the pointer returned is just a reference to its object.
    // The page is not stored here, so each caller stores it or starts a drag that does.
    CPageObject* added = view_.AddObject(std::move(picture));
    added->Redraw();
    SetSelection(added);
    return added;
}

// Puts the editor in the state it has after a press on the picture, so that the following moves
// and the release run through the usual drag. EndTracking then stores the page.
void CPageEditor::TrackNew(CPageObject* picture, int32_t x, int32_t y) {
    ReleasePressed();
    pressed_ = picture;
    SetSelection(picture);
    tracker_.Begin(picture, x, y);
}

namespace {

// Shape square, a white frame of width 0 over `r`.
void PlaceNewPicture(CPageObject& p, const RECT& r) {
    p.SetShape(kShapeSquare);
    p.SetFrameColor(kNewFrameColor);
    p.SetColor(kNewFrameColor);
    // A preliminary rectangle, which both makers below adjust afterwards with FitToHandle.
    p.SetRect(r);
    p.SetFrameWidth(kFrameNone);
}

// Running out of memory is reported here and gives null, so callers just stop and show no message
// of their own.
template <typename T> std::unique_ptr<CPageObject> MakeObject() {
    try {
        return std::make_unique<T>();
    } catch (const std::bad_alloc&) {
        ShowStringMessage(CPageEditor::kNoMemoryMessage);
        return nullptr;
    }
}

std::unique_ptr<CPageObject> MakeDiscPicture(IEditHost& view, int16_t imageNumber, const RECT& r,
                                             int32_t orientation) {
    std::unique_ptr<CPageObject> p = MakeObject<CPictureItem>();
    if (!p)
        return nullptr;
    PlaceNewPicture(*p, r);
    // Image number, orientation and trimming are set before the fit at the end, because the fit
    // goes by the proportions of the image as it will show.
    p->SetImageNumber(imageNumber);
    p->SetOrientation(orientation);
    // A padded photo shows without its bands, in its own proportions.
    if (std::optional<Trimming> t =
            view.GetOverview().GetEntryPhotoTrimming(imageNumber, orientation))
        p->SetTrimming(*t);
    p->FitToHandle(Hit::Body); // the image's proportions
    return p;
}

std::unique_ptr<CPageObject> MakeBitmapPicture(const AnsiString& fileName, const RECT& r,
                                               const RECT& extent, int32_t orientation) {
    std::unique_ptr<CPageObject> p = MakeObject<CBitmapPicture>();
    if (!p)
        return nullptr;
    PlaceNewPicture(*p, r);
    p->SetFileName(fileName);
    p->SetBitmapExtent(extent);
    // The fit comes before the orientation here, the other way round from a disc picture, so the
    // two makers cannot simply share their last steps.
    p->FitToHandle(Hit::Body); // the file's proportions
    p->SetOrientation(orientation);
    return p;
}

} // namespace

CPageObject* CPageEditor::CreateDiscPicture(int16_t imageNumber, const RECT& r,
                                            int32_t orientation) {
    // Null means that there was no memory, and then nothing is added or stored.
    std::unique_ptr<CPageObject> p = MakeDiscPicture(view_, imageNumber, r, orientation);
    if (!p)
        return nullptr;
    CPageObject* added = AddPicture(std::move(p));
    view_.StorePage();
    return added;
}

CPageObject* CPageEditor::DropDiscPicture(int16_t imageNumber, const RECT& r, int32_t x, int32_t y,
                                          int32_t orientation, uint32_t flags) {
    // The picture is first added as an ordinary one and then offered to an animation under the
    // drop point. Null comes back both when memory ran out and when the picture became a frame, so
    // it does not by itself mean failure.
    std::unique_ptr<CPageObject> p = MakeDiscPicture(view_, imageNumber, r, orientation);
    if (!p)
        return nullptr;
    CPageObject* added = AddPicture(std::move(p));
    // The same rule as a picture dragged over an animation on the page.
    CPageObject* under = view_.ObjectAtExcept(x, y, added);
    if (!(flags & mouse_flags::kControl) && under && under->GetKind() == kObjectAnimation &&
        under->GetFrameCount() < CItemTracker::kMaxAnimationFrames) {
        under->AddFrameFrom(added);
        // A frame taken leaves the page; one that could not be made stays.
        const std::vector<CPageObject*>& objects = view_.PageObjects();
        // The pointer is just compared and not followed, as the picture may already be gone.
        if (std::find(objects.begin(), objects.end(), added) == objects.end())
            added = nullptr;
    }
    view_.StorePage();
    return added;
}

CPageObject* CPageEditor::CreateDiscPictureAndTrack(int16_t imageNumber, const RECT& r, int32_t x,
                                                    int32_t y, int32_t orientation) {
    std::unique_ptr<CPageObject> p = MakeDiscPicture(view_, imageNumber, r, orientation);
    if (!p)
        return nullptr;
    // Stored when the drag that brings it ends.
    CPageObject* added = AddPicture(std::move(p));
    // From here the drag runs as for a picture already on the page, so a disc picture can also be
    // let go over an animation and become its frame.
    TrackNew(added, x, y);
    return added;
}

CPageObject* CPageEditor::CreateBitmapPicture(const AnsiString& fileName, const RECT& r,
                                              const RECT& extent, int32_t orientation) {
    std::unique_ptr<CPageObject> p = MakeBitmapPicture(fileName, r, extent, orientation);
    if (!p)
        return nullptr;
    CPageObject* added = AddPicture(std::move(p));
    added->BuildDisplayImage();
    view_.StorePage();
    return added;
}

CPageObject* CPageEditor::CreateBitmapPictureAndTrack(const AnsiString& fileName, const RECT& r,
                                                      const RECT& extent, int32_t x, int32_t y,
                                                      int32_t orientation) {
    std::unique_ptr<CPageObject> p = MakeBitmapPicture(fileName, r, extent, orientation);
    if (!p)
        return nullptr;
    CPageObject* added = AddPicture(std::move(p));
    added->BuildDisplayImage();
    TrackNew(added, x, y);
    return added;
}

int CPageEditor::PlaceBitmapPictures(const std::vector<std::pair<AnsiString, RECT>>& files,
                                     int32_t x, int32_t y) {
    // Returns how many pictures were placed. Reaching the limit or running out of memory ends the
    // loop but keeps those already there, and all of them are stored in one step.
    if (IsPlayback() || files.empty())
        return 0;
    const RECT page = view_.EditRect();
    // A picture as large as a third of the page's shorter side, never larger
    // than its file.
    const int32_t box = std::max<int32_t>(32, std::min(page.Width(), page.Height()) / 3);
    // Each further picture lies this much to the right of and below the one before, so a group
    // does not cover itself fully: the third is offset by 48.
    constexpr int32_t kStep = 24;
    int placed = 0;
    CPageObject* last = nullptr;
    for (const auto& [name, extent] : files) {
        // Counted anew for each file, since every picture placed uses up one of the places.
        if (view_.ObjectList().CountPictures() >= AlbumLimitValue(AlbumLimit::Pictures)) {
            ShowLimitMessage(AlbumLimit::Pictures);
            break;
        }
        // An extent below 1 counts as 1, which keeps the division below defined.
        const double w = std::max(1, extent.Width()), h = std::max(1, extent.Height());
        // With a box of 256, a file of 1024 by 512 gets a scale of 0.25 and becomes 256 by 128,
        // while one of 100 by 50 keeps its size because the scale stops at 1.
        const double scale = std::min(1.0, box / std::max(w, h));
        // Very long files would shrink to almost nothing on the short side: 4096 by 20 in a box of
        // 256 gives a height of 1, raised to 8.
        const int32_t pw = std::max<int32_t>(8, int32_t(w * scale));
        const int32_t ph = std::max<int32_t>(8, int32_t(h * scale));
        const int32_t cx = x + placed * kStep, cy = y + placed * kStep;
        // The right edge is counted from the left one, so an odd size survives the halving: centre
        // 100 and width 31 give 85 to 116.
        RECT r = MakeRect(cx - pw / 2, cy - ph / 2, cx - pw / 2 + pw, cy - ph / 2 + ph);
        // Held inside the page.
        const int32_t dx = std::max(page.left - r.left, std::min(0, page.right - r.right));
        // On a page from 0 to 768, a picture from 700 to 800 moves by -32 to end at 768. The outer
        // max lets the top edge win, and likewise the left, when the picture is larger than the
        // page.
        const int32_t dy = std::max(page.top - r.top, std::min(0, page.bottom - r.bottom));
        r = MakeRect(r.left + dx, r.top + dy, r.right + dx, r.bottom + dy);
        std::unique_ptr<CPageObject> p = MakeBitmapPicture(name, r, extent, kOrientation0);
        if (!p)
            break;
        CPageObject* added = AddPicture(std::move(p));
        added->BuildDisplayImage();
        last = added;
        ++placed;
    }
    // With nothing placed, the selection and the stored page stay as they were.
    if (!last)
        return 0;
    // The last one is chosen, as after a paste.
    SetSelection(last);
    view_.StorePage(QCoreApplication::translate("Mobra", "画像のドロップ"));
    return placed;
}

CPageObject* CPageEditor::CreateCaption(int32_t x, int32_t y) {
    CaptionDialogValues values;
    values.text = CCaptionItem::DefaultText();
    // The dialog opens with the font of the last caption made.
    values.font = captionFont_;
    // Cancelling, or a text with nothing visible in it, leaves the page and the remembered font
    // unchanged.
    if (!Ui().CaptionDialog(values) || !CCaptionItem::HasVisibleText(values.text))
        return nullptr;
    std::unique_ptr<CPageObject> caption = MakeObject<CCaptionItem>();
    if (!caption)
        return nullptr;
    caption->SetLogFont(values.font);
    caption->SetText(values.text);
    // Read back from the caption, so it must come after SetLogFont.
    const int16_t size = static_cast<CCaptionItem&>(*caption).GetFontSize();
    // Sized to the text at the point, then centred on it, moved in where a
    // click near the edge would put it off the page, and sized again.
    const RECT sized = CCaptionItem::LayoutBox(values.text, values.font, size, x, y);
    const int32_t w = sized.right - sized.left;
    const int32_t h = sized.bottom - sized.top;
    const RECT& page = view_.EditRect();
    // On a page from 0 to 1024, a caption 300 wide clicked at 1000 would start at 850 and is moved
    // back to 724. The outer max makes one wider than the page start at its left edge.
    const int32_t left = std::max(std::min(x - w / 2, page.right - w), page.left);
    const int32_t top = std::max(std::min(y - h / 2, page.bottom - h), page.top);
    caption->SetRect(CCaptionItem::LayoutBox(values.text, values.font, size, left, top));
    caption->SetColor(values.textColor);
    caption->SetBackColor(values.backColor);
    caption->SetBackgroundOn(values.backgroundOn);
    captionFont_ = values.font;
    // Added directly and not through AddPicture, so choosing the caption is left to the caller, as
    // storing the page is.
    CPageObject* added = view_.AddObject(std::move(caption));
    added->Redraw();
    return added;
}
