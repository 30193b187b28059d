// The pictures that move on the shown page: one tick of every running
// animation and one step of every zoom picture per idle pass, and what
// automatic playback starts, stops and asks of them.
#pragma once

#include <cstdint>

class CObjectList;
class CIdleLists;
class CPageObject;

class CPageMotion {
public:
    CPageMotion(const CObjectList& objects, CIdleLists& idle) : objects_(objects), idle_(idle) {}

    // One tick of every enrolled animation (unless `animationsHeld`), then
    // one step of every enrolled zoom picture, in table order.
    void Step(bool animationsHeld);

    // The page has zoom pictures (kinds 7 and 8) or animations (kind 6).
    bool HasZoomPictures() const;
    bool HasAnimations() const;
    // Every zoom picture of the page from its normal rectangle, enrolled;
    // ResumeZooms keeps where each one stands.
    void StartZooms();
    void ResumeZooms();
    // Every animation of the page restarts at its first image, enrolled.
    void StartAnimations();
    // They leave the tables and stand still where they are. A zoom picture
    // stopped on its way still counts as in motion (and holds the idle
    // workers) until it is started or resumed again, or the page goes.
    void StopZooms();
    void StopAnimations();
    // Every zoom picture of the page is at 100 % (true without any).
    bool ZoomsReachedFull() const;
    // Some zoom picture is between rest and full zoom.
    bool IsZoomInMotion() const;
    // Some enrolled zoom picture is not where the zoom switch asks it to be.
    bool IsZoomPending() const;
    // A picture of the page (or a zoom picture's copy) still refines its image.
    bool IsPictureRefining() const;

    // The switches: ZoomSwitch 1 zooms in, 0 out; AnimationHold 1 holds.
    static void SetZoomSwitch(int32_t on);
    static void SetAnimationHold(int32_t held);

private:
    static bool IsZoomKind(const CPageObject& o);

    const CObjectList& objects_;
    CIdleLists& idle_;
};
