// The one mapping between the records of a page and its live objects: one
// place sets an object's fields from its record (in the order the presenter
// sets them) and one gives the record back. The presenter, StorePage, the
// modified check, the item commands and the tests all use it; a new kind of
// object touches the record variant, this mapping and the factory.
#pragma once

#include <memory>
#include <optional>

#include "album/album_records.h"

class CPageObject;

// Makes the objects of each kind; nullptr when one cannot be had. The view
// installs the default one; tests may install others.
class IPageObjectFactory {
public:
    virtual ~IPageObjectFactory() = default;
    virtual std::unique_ptr<CPageObject> CreateMount() = 0;
    virtual std::unique_ptr<CPageObject> CreateCaption() = 0;
    // Kinds 2, 4, 6, 7 and 8.
    virtual std::unique_ptr<CPageObject> CreatePicture(int kind) = 0;

    // The object of `kind` by the matching Create*; nullptr for kinds the
    // factory cannot make.
    std::unique_ptr<CPageObject> Create(int kind);
};

// The real kinds.
IPageObjectFactory& DefaultObjectFactory();

// Sets every field of the record on an object of its kind that has not yet
// joined a page, its rectangles held to the coordinate range (the object keeps
// the record's own for MakeObjectRecord, objects/record_geometry.h). A mount
// takes `pageRect` instead of its record's rectangle (it always covers the
// page). An animation's frames and a zoom picture's
// zoomed copy are not set here: the presenter feeds them in later steps
// (ApplyFrames and ApplyZoomCopy do them at once).
void ApplyRecord(CPageObject& object, const MountRecord& record, const RECT& pageRect);
void ApplyRecord(CPageObject& object, const PictureRecord& record);
void ApplyRecord(CPageObject& object, const CaptionRecord& record);
void ApplyRecord(CPageObject& object, const BitmapPictureRecord& record);
void ApplyRecord(CPageObject& object, const AnimationRecord& record);
void ApplyRecord(CPageObject& object, const ZoomPictureRecord& record);
void ApplyRecord(CPageObject& object, const ZoomBitmapPictureRecord& record);
void ApplyRecord(CPageObject& object, const CObjectRecord& record, const RECT& pageRect);
void ApplyFrames(CPageObject& animation, const AnimationRecord& record);
// The zoomed copy of kinds 7 and 8; nothing for the other kinds.
void ApplyZoomCopy(CPageObject& object, const CObjectRecord& record);

// A new object of the record's kind with everything of the record, frames and
// zoomed copy included; not attached to a page. nullptr when it cannot be had.
std::unique_ptr<CPageObject> MakeObjectFromRecord(IPageObjectFactory& factory,
                                                  const CObjectRecord& record,
                                                  const RECT& pageRect);

// The record of a live object; nullopt for objects of no record kind.
// `complete` becomes false when a part of the record could not be had (an
// animation's frame lists), and nullopt comes back.
std::optional<CObjectRecord> MakeObjectRecord(const CPageObject& object, bool* complete = nullptr);
