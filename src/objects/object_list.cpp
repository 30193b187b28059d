#include "objects/object_list.h"

#include <algorithm>
#include <new>

#include "objects/page_object.h"

// ---- CObjectList ----------------------------------------------------------

CObjectList::~CObjectList() {
    ClearObjects();
}

bool CObjectList::Contains(const CPageObject* object) const {
    return object && std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

CPageObject* CObjectList::FirstOfKind(int kind) const {
    for (CPageObject* o : objects_)
        if (o->GetKind() == kind)
            return o;
    return nullptr;
}

int32_t CObjectList::AddObject(CPageObject* object) {
    if (!object)
        return 0;
    objects_.push_back(object);
    object->SetOwner(view_);
    return 1;
}

int32_t CObjectList::RemoveObject(CPageObject* object) {
    auto it = std::find(objects_.begin(), objects_.end(), object);
    if (!object || it == objects_.end())
        return 0;
    objects_.erase(it);
    object->SetOwner(nullptr);
    return 1;
}

int32_t CObjectList::ReplaceObject(CPageObject* old, CPageObject* replacement) {
    auto it = std::find(objects_.begin(), objects_.end(), old);
    if (!old || !replacement || it == objects_.end())
        return 0;
    *it = replacement;
    replacement->SetOwner(view_);
    old->SetOwner(nullptr);
    return 1;
}

void CObjectList::DeleteObject(CPageObject* object) {
    if (!object)
        return;
    object->EraseFromScreen();
    RemoveObject(object);
    delete object;
}

void CObjectList::ClearObjects() {
    // Detach everything first: an object's detaching may still look at the list.
    std::vector<CPageObject*> doomed;
    doomed.swap(objects_);
    for (CPageObject* o : doomed) {
        o->SetOwner(nullptr);
        delete o;
    }
}

void CObjectList::BringToFront(CPageObject* object) {
    if (!RemoveObject(object))
        return;
    AddObject(object);
    object->Redraw();
}

void CObjectList::SendToBack(CPageObject* object) {
    if (!RemoveObject(object))
        return;
    auto mount = std::find_if(objects_.begin(), objects_.end(),
                              [](CPageObject* o) { return o->GetKind() == kObjectMount; });
    if (mount == objects_.end())
        objects_.push_back(object);
    else
        objects_.insert(mount + 1, object);
    object->SetOwner(view_);
    object->Redraw();
}

int16_t CObjectList::CountPictures() const {
    int16_t n = 0;
    for (CPageObject* o : objects_)
        if (IsPictureKind(o->GetKind()))
            ++n;
    return n;
}

int16_t CObjectList::CountKind(int kind) const {
    int16_t n = 0;
    for (CPageObject* o : objects_)
        if (o->GetKind() == kind)
            ++n;
    return n;
}

// ---- CIdleLists -----------------------------------------------------------

void CIdleLists::AddIdleWorker(CPageObject* object) {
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
    idle_.erase(std::remove(idle_.begin(), idle_.end(), object), idle_.end());
    std::replace(animations_.begin(), animations_.end(), object,
                 static_cast<CPageObject*>(nullptr));
    std::replace(zooms_.begin(), zooms_.end(), object, static_cast<CPageObject*>(nullptr));
}

// ---- records from live objects ---------------------------------------------

namespace {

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

bool FramesOf(const CPageObject& o, std::vector<AnimationFrame>& frames) {
    const int32_t n = o.GetFrameCount();
    if (n <= 0)
        return true;
    try {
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

} // namespace

std::optional<CObjectRecord> MakeObjectRecord(const CPageObject& o, bool* complete) {
    if (complete)
        *complete = true;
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
            if (complete)
                *complete = false;
            return std::nullopt;
        }
        return CObjectRecord(std::move(r));
    }
    case kObjectZoomPicture: {
        ZoomPictureRecord r;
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
