/*
 * Keeps the objects of the shown page in drawing order and tracks which of them want idle work.
 * CObjectList holds the owning pointers and mirrors them as raw pointers in lent_, which its
 * lookups and counts read, so a change to objects_ has to be followed by Lend(). Objects are
 * attached and detached through SetOwner, after the lists are up to date. CIdleLists owns nothing,
 * so Forget() has to run before an object it refers to is destroyed.
 */
#include "objects/object_list.h"

#include <algorithm>
#include <new>

#include "objects/page_object.h"

// ---- CObjectList ----------------------------------------------------------

CObjectList::~CObjectList() {
    ClearObjects();
}

// Rebuilds the whole mirror instead of patching it, so order and content match objects_ after an
// insertion, removal or move. References to lent_ stay valid, but iterators into it do not, so a
// loop over Objects() must not add or remove objects.
void CObjectList::Lend() {
    lent_.clear();
    lent_.reserve(objects_.size());
    for (const auto& o : objects_)
        lent_.push_back(o.get());
}

CObjectList::Owned::iterator CObjectList::Find(const CPageObject* object) {
    return std::find_if(objects_.begin(), objects_.end(),
                        [object](const auto& o) { return o.get() == object; });
}

bool CObjectList::Contains(const CPageObject* object) const {
    return object && std::find(lent_.begin(), lent_.end(), object) != lent_.end();
}

CPageObject* CObjectList::FirstOfKind(int kind) const {
    for (CPageObject* o : lent_)
        if (o->GetKind() == kind)
            return o;
    return nullptr;
}

CPageObject* CObjectList::AddObject(std::unique_ptr<CPageObject> object) {
    if (!object)
        return nullptr;
    CPageObject* added = object.get();
    objects_.push_back(std::move(object));
    // The mirror is refreshed before SetOwner, so an object that looks at the list while being
    // attached already finds itself there.
    Lend();
    added->SetOwner(host_);
    return added;
}

std::unique_ptr<CPageObject> CObjectList::RemoveObject(CPageObject* object) {
    auto it = Find(object);
    if (!object || it == objects_.end())
        return nullptr;
    // Ownership is taken out of the slot before the erase, which would otherwise destroy the
    // object the caller is to receive.
    std::unique_ptr<CPageObject> removed = std::move(*it);
    objects_.erase(it);
    Lend();
    removed->SetOwner(nullptr);
    return removed;
}

std::unique_ptr<CPageObject> CObjectList::ReplaceObject(CPageObject* old,
                                                        std::unique_ptr<CPageObject> replacement) {
    auto it = Find(old);
    if (!old || !replacement || it == objects_.end())
        return nullptr;
    CPageObject* added = replacement.get();
    // The slot is reused in place, so the drawing position survives and no other object shifts.
    std::unique_ptr<CPageObject> removed = std::move(*it);
    *it = std::move(replacement);
    Lend();
    added->SetOwner(host_);
    removed->SetOwner(nullptr);
    return removed;
}

void CObjectList::DeleteObject(CPageObject* object) {
    if (!Contains(object))
        return;
    // Erasing goes through the object's owner, which RemoveObject clears, so it has to come first.
    object->EraseFromScreen();
    RemoveObject(object).reset();
}

void CObjectList::ClearObjects() {
    // Detach everything first: an object's detaching may still look at the list.
    Owned doomed;
    doomed.swap(objects_);
    // With objects_ already swapped out, this empties the mirror, so an object being detached sees
    // an empty list and not pointers to objects already deleted.
    Lend();
    for (auto& o : doomed) {
        o->SetOwner(nullptr);
        o.reset();
    }
}

void CObjectList::BringToFront(CPageObject* object) {
    std::unique_ptr<CPageObject> moved = RemoveObject(object);
    if (!moved)
        return;
    AddObject(std::move(moved))->Redraw();
}

void CObjectList::SendToBack(CPageObject* object) {
    std::unique_ptr<CPageObject> moved = RemoveObject(object);
    if (!moved)
        return;
    auto mount = std::find_if(objects_.begin(), objects_.end(),
                              [](const auto& o) { return o->GetKind() == kObjectMount; });
    if (mount == objects_.end())
        objects_.push_back(std::move(moved));
    else
        objects_.insert(mount + 1, std::move(moved));
    Lend();
    // The raw pointer is still good here because the object was only moved between owning
    // pointers. RemoveObject had cleared its owner, and without this call Redraw would do nothing.
    object->SetOwner(host_);
    object->Redraw();
}

int16_t CObjectList::CountPictures() const {
    int16_t n = 0;
    for (CPageObject* o : lent_)
        if (IsPictureKind(o->GetKind()))
            ++n;
    return n;
}

int16_t CObjectList::CountKind(int kind) const {
    int16_t n = 0;
    for (CPageObject* o : lent_)
        if (o->GetKind() == kind)
            ++n;
    return n;
}

// ---- CIdleLists -----------------------------------------------------------

void CIdleLists::AddIdleWorker(CPageObject* object) {
    // Duplicates are not filtered: an object added twice needs two RemoveIdleWorker calls, or one
    // Forget.
    if (object)
        idle_.push_back(object);
}

void CIdleLists::RemoveIdleWorker(CPageObject* object) {
    if (!object)
        return;
    auto it = std::find(idle_.begin(), idle_.end(), object);
    if (it != idle_.end())
        idle_.erase(it);
}

CPageObject* CIdleLists::CurrentIdleWorker() const {
    return idle_.empty() ? nullptr : idle_.back();
}

int32_t CIdleLists::Enrol(Table& table, CPageObject* object) {
    if (!object || std::find(table.begin(), table.end(), object) != table.end())
        return 0;
    // A null entry marks a free slot. With A, null, B in the table, a new C lands in slot 1,
    // between them.
    auto free = std::find(table.begin(), table.end(), nullptr);
    if (free == table.end())
        return 0;
    *free = object;
    return 1;
}

int32_t CIdleLists::Withdraw(Table& table, CPageObject* object) {
    if (!object)
        return 0;
    auto it = std::find(table.begin(), table.end(), object);
    if (it == table.end())
        return 0;
    *it = nullptr;
    return 1;
}

// Withdraw leaves holes and does not close the gap, so a null first slot proves nothing and the
// scan may have to cover the whole table.
bool CIdleLists::HasAnimations() const {
    return std::any_of(animations_.begin(), animations_.end(), [](auto* o) { return o; });
}

bool CIdleLists::HasZooms() const {
    return std::any_of(zooms_.begin(), zooms_.end(), [](auto* o) { return o; });
}

void CIdleLists::ClearTables() {
    animations_.fill(nullptr);
    zooms_.fill(nullptr);
}

void CIdleLists::Forget(CPageObject* object) {
    if (!object)
        return;
    // Unlike RemoveIdleWorker, this drops every occurrence, so no stale pointer stays behind for a
    // worker that was added twice.
    idle_.erase(std::remove(idle_.begin(), idle_.end(), object), idle_.end());
    std::replace(animations_.begin(), animations_.end(), object,
                 static_cast<CPageObject*>(nullptr));
    std::replace(zooms_.begin(), zooms_.end(), object, static_cast<CPageObject*>(nullptr));
}
