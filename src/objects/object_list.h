// The shown page's objects in drawing order, and the side lists through which
// idle work reaches objects. The view owns one of each and forwards its own
// operations (AddObject ... EnrolZoom) to them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "album/album_records.h"

class CPageObject;
class CDovuView;

// Owning, ordered list: the head is the back-most object and is drawn first.
class CObjectList {
public:
    explicit CObjectList(CDovuView* view) : view_(view) {}
    ~CObjectList();
    CObjectList(const CObjectList&) = delete;
    CObjectList& operator=(const CObjectList&) = delete;

    const std::vector<CPageObject*>& Objects() const { return objects_; }
    bool Contains(const CPageObject* object) const;
    // The first object of `kind` from the head, or nullptr (the mount: kind 1).
    CPageObject* FirstOfKind(int kind) const;

    // Appends at the tail (front-most) and attaches the object. 1 (0 for none).
    int32_t AddObject(CPageObject* object);
    // Detaches the object without deleting it; 0 when it is not in the list.
    int32_t RemoveObject(CPageObject* object);
    // `replacement` takes `old`'s position; old is detached, not deleted.
    int32_t ReplaceObject(CPageObject* old, CPageObject* replacement);
    // Erases it from the screen, removes it and deletes it.
    void DeleteObject(CPageObject* object);
    // Detaches and deletes every object, head to tail.
    void ClearObjects();
    void BringToFront(CPageObject* object);
    // Directly after the mount, which stays the back-most object.
    void SendToBack(CPageObject* object);

    // Objects of kinds 2, 4, 6, 7 and 8.
    int16_t CountPictures() const;
    int16_t CountKind(int kind) const;

private:
    CDovuView* view_;
    std::vector<CPageObject*> objects_;
};

// The idle list (not owning; the worker added last is served first) and the
// two fixed tables of running animations and zooms.
class CIdleLists {
public:
    static constexpr int kTableSize = 256;
    using Table = std::array<CPageObject*, kTableSize>;

    CIdleLists() { ClearTables(); }

    void AddIdleWorker(CPageObject* object);
    void RemoveIdleWorker(CPageObject* object);
    // The worker to serve next (the tail), or nullptr.
    CPageObject* CurrentIdleWorker() const;
    bool HasIdleWorkers() const { return !idle_.empty(); }
    const std::vector<CPageObject*>& IdleWorkers() const { return idle_; }
    void ClearIdleWorkers() { idle_.clear(); }

    // 0 for none, when already enrolled or when the table is full.
    int32_t EnrolAnimation(CPageObject* object) { return Enrol(animations_, object); }
    int32_t WithdrawAnimation(CPageObject* object) { return Withdraw(animations_, object); }
    int32_t EnrolZoom(CPageObject* object) { return Enrol(zooms_, object); }
    int32_t WithdrawZoom(CPageObject* object) { return Withdraw(zooms_, object); }
    const Table& Animations() const { return animations_; }
    const Table& Zooms() const { return zooms_; }
    bool HasAnimations() const;
    bool HasZooms() const;
    void ClearTables();

    // Drops every reference to an object that is about to be deleted.
    void Forget(CPageObject* object);

private:
    static int32_t Enrol(Table& table, CPageObject* object);
    static int32_t Withdraw(Table& table, CPageObject* object);

    std::vector<CPageObject*> idle_;
    Table animations_;
    Table zooms_;
};

// The record of a live object, from its operations; nullopt for objects of no
// record kind. `complete` becomes false when a part of the record could not
// be had (an animation's frame lists), and the object is then left out.
std::optional<CObjectRecord> MakeObjectRecord(const CPageObject& object, bool* complete = nullptr);
