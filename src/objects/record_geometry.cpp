/*
 * Clamps rectangles to the coordinate range and later puts the unclamped values back. HoldRects
 * and GiveBackRecordGeometry pair rectangles by position, so both rely on RecordRects listing a
 * record's fields in the same order.
 */
#include "objects/record_geometry.h"

#include <algorithm>
#include <variant>

namespace {

int32_t Held(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, -kCoordinateLimit, kCoordinateLimit));
}

} // namespace

RECT HeldRect(const RECT& r) {
    return RECT{Held(r.left), Held(r.top), Held(r.right), Held(r.bottom)};
}

// The size is cut first because the upper limit of the position depends on it: width 100 at left
// 40000 gives left 32667 and right 32767.
RECT HeldBox(int64_t left, int64_t top, int64_t width, int64_t height) {
    const int64_t w = std::clamp<int64_t>(width, 0, 2 * int64_t{kCoordinateLimit});
    const int64_t h = std::clamp<int64_t>(height, 0, 2 * int64_t{kCoordinateLimit});
    const int64_t l = std::clamp<int64_t>(left, -kCoordinateLimit, kCoordinateLimit - w);
    const int64_t t = std::clamp<int64_t>(top, -kCoordinateLimit, kCoordinateLimit - h);
    return RECT{Held(l), Held(t), Held(l + w), Held(t + h)};
}

void HoldRects(const std::vector<RECT*>& rects, CPageObject& object) {
    CPageObject::RecordGeometry kept;
    bool held = false;
    for (RECT* r : rects) {
        kept.raw.push_back(*r);
        *r = HeldRect(*r);
        kept.given.push_back(*r);
        held = held || !(kept.raw.back() == *r);
    }
    // One changed rectangle keeps the whole list, so positions still match; with none changed the
    // lists are empty, which GiveBackRecordGeometry takes as nothing to restore.
    object.KeepRecordGeometry(held ? std::move(kept) : CPageObject::RecordGeometry{});
}

void GiveBackRecordGeometry(const CPageObject& object, ObjectSubRecord& record) {
    const CPageObject::RecordGeometry& kept = object.GetRecordGeometry();
    if (kept.given.empty())
        return;
    const std::vector<RECT*> rects = std::visit([](auto& r) { return RecordRects(r); }, record);
    // With a different count, positions no longer correspond.
    if (rects.size() != kept.given.size())
        return;
    for (size_t i = 0; i < rects.size(); ++i)
        if (*rects[i] == kept.given[i])
            *rects[i] = kept.raw[i];
}
