// The shown page's objects in drawing order, and the side lists through which
// idle work reaches objects. The view owns one of each and forwards its own
// operations (AddObject ... EnrolZoom) to them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CPageObject;
class IPageHost;

// Owning, ordered list: the head is the back-most object and is drawn first.
// It owns its objects and lends raw pointers to everyone else.
class CObjectList {
public:
    explicit CObjectList(IPageHost* host) : host_(host) {}
    ~CObjectList();
    CObjectList(const CObjectList&) = delete;
    CObjectList& operator=(const CObjectList&) = delete;

    // The objects in drawing order (lent, not owned).
    const std::vector<CPageObject*>& Objects() const { return lent_; }
    bool Contains(const CPageObject* object) const;
    // The first object of `kind` from the head, or nullptr (the mount: kind 1).
    CPageObject* FirstOfKind(int kind) const;

    // Appends at the tail (front-most) and attaches the object; the object as
    // it now lives in the list (nullptr for none).
    CPageObject* AddObject(std::unique_ptr<CPageObject> object);
    // Detaches the object and hands it back; nullptr when it is not listed.
    [[nodiscard]] std::unique_ptr<CPageObject> RemoveObject(CPageObject* object);
    // `replacement` takes `old`'s position; old is detached and handed back
    // (nullptr, and `replacement` is dropped, when old is not listed).
    [[nodiscard]] std::unique_ptr<CPageObject>
    ReplaceObject(CPageObject* old, std::unique_ptr<CPageObject> replacement);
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
    using Owned = std::vector<std::unique_ptr<CPageObject>>;
    Owned::iterator Find(const CPageObject* object);
    // The lent list follows every change of the owning one.
    void Lend();

    IPageHost* host_;
    Owned objects_;
    std::vector<CPageObject*> lent_;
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
