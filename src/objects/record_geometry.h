// The geometry of records as objects are built from them. An album file may
// hold any 32-bit rectangle, and objects compute with their coordinates, so
// where an object is built its record's rectangles are held to a range far
// beyond any page. The object then keeps the values it was given and the
// record's own, and the record made from it gives the record's values back
// for as long as the object still has the ones it was given: a page shown and
// stored unchanged stays as it was read.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "album/album_records.h"
#include "objects/page_object.h"

// Every coordinate of an object's geometry lies within +-kCoordinateLimit:
// the 16-bit range of the legacy layout, far beyond any page, where sums and
// differences of a few coordinates stay well inside 32 bits.
constexpr int32_t kCoordinateLimit = 32767;

// Each coordinate held to the range.
RECT HeldRect(const RECT& r);
// A box of `width` x `height` at (left, top), cut to the range's size and
// moved in as far as it takes to lie in the range.
RECT HeldBox(int64_t left, int64_t top, int64_t width, int64_t height);

// The rectangles of a record that an object takes as its geometry: every
// rectangle field, in the order of its fields. The mount's is none: its
// object covers the page.
template <typename Record> std::vector<RECT*> RecordRects(Record& record) {
    struct Rects : SkipFields {
        std::vector<RECT*>& out;
        void Rect(const char*, RECT& r) { out.push_back(&r); }
    };
    std::vector<RECT*> rects;
    if constexpr (!std::is_same_v<Record, MountRecord>)
        VisitFields(record, Rects{{}, rects});
    return rects;
}

// Holds the rectangles in place; where that changed one, `object` keeps the
// held and the raw values.
void HoldRects(const std::vector<RECT*>& rects, CPageObject& object);

// The record to build `object` from: its rectangles held to the range.
template <typename Record> Record HeldRecord(Record record, CPageObject& object) {
    HoldRects(RecordRects(record), object);
    return record;
}

// Into a record made from `object`: the raw value of every rectangle that the
// object still has as it was given.
void GiveBackRecordGeometry(const CPageObject& object, ObjectSubRecord& record);
