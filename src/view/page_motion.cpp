/*
 * Works with two structures: the object list, which tells what is on the page, and the idle
 * tables, which tell what gets ticked. Starting and resuming go through the objects, stopping
 * withdraws them from the tables, and Step ticks only what it finds there. Most questions read the
 * object list and so count pictures that are not enrolled; IsZoomPending reads the zoom table
 * instead.
 */
#include "view/page_motion.h"

#include "album/program_values.h"
#include "objects/object_list.h"
#include "objects/page_object.h"

bool CPageMotion::IsZoomKind(const CPageObject& o) {
    const int kind = o.GetKind();
    return kind == kObjectZoomPicture || kind == kObjectZoomBitmapPicture;
}

void CPageMotion::Step(bool animationsHeld) {
    // A tick may withdraw its own entry, so walk by index.
    if (!animationsHeld) {
        for (size_t i = 0; i < CIdleLists::kTableSize; ++i)
            if (CPageObject* o = idle_.Animations()[i])
                o->AnimationTick();
    }
    // Zooms go on while animations are held. Each slot is read afresh, and an empty one is passed
    // over.
    for (size_t i = 0; i < CIdleLists::kTableSize; ++i)
        if (CPageObject* o = idle_.Zooms()[i])
            o->ZoomTick();
}

bool CPageMotion::HasZoomPictures() const {
    return objects_.CountKind(kObjectZoomPicture) > 0 ||
           objects_.CountKind(kObjectZoomBitmapPicture) > 0;
}

bool CPageMotion::HasAnimations() const {
    return objects_.CountKind(kObjectAnimation) > 0;
}

void CPageMotion::StartZooms() {
    for (CPageObject* o : objects_.Objects())
        if (IsZoomKind(*o))
            o->StartZoom();
}

void CPageMotion::ResumeZooms() {
    for (CPageObject* o : objects_.Objects())
        if (IsZoomKind(*o))
            o->ResumeZoom();
}

void CPageMotion::StartAnimations() {
    for (CPageObject* o : objects_.Objects())
        if (o->GetKind() == kObjectAnimation)
            o->StartAnimation();
}

void CPageMotion::StopZooms() {
    for (CPageObject* o : objects_.Objects())
        if (IsZoomKind(*o))
            idle_.WithdrawZoom(o);
}

void CPageMotion::StopAnimations() {
    for (CPageObject* o : objects_.Objects())
        if (o->GetKind() == kObjectAnimation)
            idle_.WithdrawAnimation(o);
}

bool CPageMotion::ZoomsReachedFull() const {
    // One picture at 99 is enough for false.
    for (const CPageObject* o : objects_.Objects())
        if (IsZoomKind(*o) && o->GetZoomPercent() < 100)
            return false;
    return true;
}

bool CPageMotion::IsZoomInMotion() const {
    for (const CPageObject* o : objects_.Objects()) {
        if (!IsZoomKind(*o))
            continue;
        const int16_t percent = o->GetZoomPercent();
        // Both ends count as rest, so 1 to 99 is in motion and 0 and 100 are not.
        if (percent > 0 && percent < 100)
            return true;
    }
    return false;
}

bool CPageMotion::IsZoomPending() const {
    // Only enrolled pictures are asked. One withdrawn at 40 percent is no longer pending, though
    // IsZoomInMotion still reports it.
    for (const CPageObject* o : idle_.Zooms())
        if (o && !o->IsZoomAtRest())
            return true;
    return false;
}

bool CPageMotion::IsPictureRefining() const {
    for (const CPageObject* o : objects_.Objects())
        if (o->IsPicture() && (o->IsBusy() || o->IsZoomCopyBusy()))
            return true;
    return false;
}

void CPageMotion::SetZoomSwitch(int32_t on) {
    Program().zoomSwitch = on;
}

void CPageMotion::SetAnimationHold(int32_t held) {
    // Step does not read this value; whoever calls it passes the hold in as an argument.
    Program().animationHold = held;
}
