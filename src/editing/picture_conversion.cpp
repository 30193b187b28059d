/*
 * Turns a picture on the page into an animation or zoom picture. Both conversions check the
 * picture, ask for a speed, copy the picture's record fields into a new object and only then swap
 * the two, so every early return leaves the page as it was. After the swap the old pointer is dead
 * and callers must go on with the returned one. The new object is started and its images built
 * once it is on the page, and storing the page comes last, which makes the whole change one undo
 * step.
 */
#include "editing/picture_conversion.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <memory>
#include <new>
#include <optional>

#include "album/program_values.h"
#include "editing/edit_host.h"
#include "objects/object_list.h"
#include "objects/ui_services.h"
#include "render/page_presenter.h"
#include "render/record_mapping.h"

namespace {

RECT Grown(const RECT& r, int32_t by) {
    return RECT{r.left - by, r.top - by, r.right + by, r.bottom + by};
}

// A new object of `kind`; nullptr (message 2001 shown) when it cannot be had.
std::unique_ptr<CPageObject> Make(IEditHost& view, int kind) {
    std::unique_ptr<CPageObject> made;
    try {
        // The factory can fail by throwing or by returning null; both end in the same message and
        // a null result.
        made = DefaultObjectFactory().Create(kind);
    } catch (const std::bad_alloc&) {
        made = nullptr;
    }
    if (!made)
        view.Presenter().ShowMessage(2001);
    return made;
}

// `made` takes the picture's place (and its pressed highlight); the picture
// is deleted. The new object as it now lives on the page.
CPageObject* Replace(IEditHost& view, CPageObject* picture, std::unique_ptr<CPageObject> made) {
    // The highlight has to be copied before the swap, because the old picture is destroyed there.
    if (picture->IsSelected())
        made->Select();
    CPageObject* added = made.get();
    // ReplaceObject hands back the old picture, and reset() deletes it at once.
    view.ReplaceObject(picture, std::move(made)).reset();
    view.UpdateRect(Grown(added->GetRect(), 2));
    return added;
}

} // namespace

RECT ZoomTargetFor(const RECT& normal, const SIZE& most) {
    // Widened to 64 bits so that neither the subtraction nor the tripling can overflow.
    const int64_t w = int64_t{normal.right} - normal.left;
    const int64_t h = int64_t{normal.bottom} - normal.top;
    int64_t tw = 3 * w;
    int64_t th = 3 * h;
    // An empty rectangle skips the shrinking, which would otherwise divide by zero.
    if ((tw > most.cx || th > most.cy) && tw > 0 && th > 0) {
        // The side that is over by more decides, so that both fit.
        if (th * most.cx > tw * most.cy) {
            tw = static_cast<int64_t>(static_cast<double>(tw) / th * most.cy);
            th = most.cy;
        } else {
            th = static_cast<int64_t>(static_cast<double>(th) / tw * most.cx);
            tw = most.cx;
        }
    }
    // Half of what the shrinking took off is added back to keep the centre. For (100,100,200,150)
    // and a limit of 200 x 200, 300 x 150 becomes 200 x 100 and the result is (50,75,250,175),
    // still centred on (150,125).
    const int64_t left = normal.left - w + (3 * w - tw) / 2;
    const int64_t top = normal.top - h + (3 * h - th) / 2;
    return RECT{static_cast<int32_t>(left), static_cast<int32_t>(top),
                static_cast<int32_t>(left + tw), static_cast<int32_t>(top + th)};
}

CPageObject* ConvertToAnimation(IEditHost& view, CPageObject* picture) {
    if (!picture || picture->GetKind() != kObjectPicture || !view.ObjectList().Contains(picture))
        return picture;
    int16_t speed = kSpeedNormal;
    if (!Ui().AnimationSpeedDialog(speed))
        return picture;
    const std::optional<CObjectRecord> record = MakeObjectRecord(*picture);
    const PictureRecord* p = record ? record->Get<PictureRecord>() : nullptr;
    if (!p)
        return picture;
    AnimationRecord a;
    a.frame = p->frame;
    a.imageNumber = p->imageNumber;
    a.orientation = p->orientation;
    a.speed = static_cast<SpeedCode>(speed);
    std::unique_ptr<CPageObject> made = Make(view, kObjectAnimation);
    if (!made)
        return picture;
    ApplyRecord(*made, a);
    CPageObject* animation = Replace(view, picture, std::move(made));
    animation->StartAnimation();
    animation->BuildDisplayImage();
    view.StorePage(QCoreApplication::translate("Mobra", "アニメーション設定"));
    return animation;
}

CPageObject* ConvertToZoom(IEditHost& view, CPageObject* picture) {
    if (!picture || !view.ObjectList().Contains(picture))
        return picture;
    const int kind = picture->GetKind();
    if (kind != kObjectPicture && kind != kObjectBitmapPicture)
        return picture;
    int16_t speed = kSpeedNormal;
    if (!Ui().ZoomSpeedDialog(speed))
        return picture;
    const std::optional<CObjectRecord> record = MakeObjectRecord(*picture);
    if (!record)
        return picture;
    // Created after the dialog has closed, and lasts until the function returns.
    WaitCursor wait;
    std::unique_ptr<CPageObject> made;
    if (const PictureRecord* p = record->Get<PictureRecord>()) {
        ZoomPictureRecord z;
        z.frame = p->frame;
        z.imageNumber = p->imageNumber;
        z.orientation = p->orientation;
        z.zoomSpeed = static_cast<SpeedCode>(speed);
        if ((made = Make(view, kObjectZoomPicture)))
            ApplyRecord(*made, z);
    } else if (const BitmapPictureRecord* b = record->Get<BitmapPictureRecord>()) {
        ZoomBitmapPictureRecord z;
        z.frame = b->frame;
        z.path = b->path;
        z.orientation = b->orientation;
        z.extent = b->extent;
        z.zoomSpeed = static_cast<SpeedCode>(speed);
        if ((made = Make(view, kObjectZoomBitmapPicture)))
            ApplyRecord(*made, z);
    }
    // Still null when Make failed or when the record is of neither type.
    if (!made)
        return picture;
    made->FitToHandle(Hit::Body);
    made->FitToHandle(Hit::Body);
    // Must precede ZoomTargetFor, which works from this normal rectangle, and Replace, which
    // deletes the picture.
    made->SetNormalRect(picture->GetRect());
    SIZE most;
    made->GetMaxSize(&most, Hit::None);
    const RECT target = ZoomTargetFor(made->GetNormalRect(), most);
    made->SetZoomSpeed(speed);
    CPageObject* zoom = Replace(view, picture, std::move(made));
    zoom->StartZoom();
    zoom->PrepareZoom(target, nullptr);
    // The image to be shown first is refined first (the idle list serves the
    // worker added last).
    if (Program().zoomSwitch == 1) {
        // With the switch at 1 the zoom image is built last and so refined first; otherwise the
        // normal image is.
        zoom->BuildDisplayImage();
        zoom->BuildZoomDisplayImage();
    } else {
        zoom->BuildZoomDisplayImage();
        zoom->BuildDisplayImage();
    }
    view.StorePage(QCoreApplication::translate("Mobra", "ズーム設定"));
    return zoom;
}
