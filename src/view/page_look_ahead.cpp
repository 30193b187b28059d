/*
 * Works out which files and resolution levels a page's pictures need and passes them to the
 * library's read-ahead. ReadsOf only builds the list from the records and starts no reading;
 * Prepare cancels the earlier requests and then issues one per entry. The object keeps no requests
 * of its own, so it has nothing to update when they are cancelled.
 */
#include "view/page_look_ahead.h"

#include <algorithm>

#include "album/album_file.h"
#include "album/program_values.h"
#include "imaging/disc_access.h"
#include "imaging/image_base.h"
#include "vkd/vkdlib.h"

namespace {

// Takes the frame width off each side: an outer rectangle of 0, 0, 100, 80 with a width of 5 gives
// 5, 5, 95, 75.
RECT Inner(const FrameAttributes& frame, const RECT& outer) {
    const int32_t w = frame.frameWidth;
    return RECT{outer.left + w, outer.top + w, outer.right - w, outer.bottom - w};
}

} // namespace

CPageLookAhead::~CPageLookAhead() {
    // A read still running stops at its next tile; it is not left running
    // into the program's end, when what it uses goes away.
    Cancel();
    VkdWaitReadAhead(2000);
}

std::vector<CPageLookAhead::Read> CPageLookAhead::ReadsOf(const CAlbumPage& page) {
    AnsiString drive;
    CImageBase::FindDiscDrive(drive);
    const AnsiString folder = PictureFolderOf(drive);
    const DiscResolution limit = Program().discResolutionLimit;
    std::vector<Read> reads;
    auto add = [&](int16_t imageNumber, const RECT& inner, const Trimming& trimming) {
        AnsiString path;
        CImageBase::MakeImagePath(path, imageNumber, folder);
        // Playback refines at the level the shown size needs, whatever the
        // limit of editing says.
        Read read{path.bytes(), ResolutionFor(inner, trimming, true, limit)};
        // Path and level are compared together, so one image needed at two levels stays as two
        // entries, while a repeat at the same level is dropped.
        if (std::find(reads.begin(), reads.end(), read) == reads.end())
            reads.push_back(std::move(read));
    };
    for (const CObjectRecord& record : page.records) {
        const ObjectSubRecord& sub = record.Sub();
        if (const auto* r = std::get_if<PictureRecord>(&sub)) {
            add(r->imageNumber, Inner(r->frame, r->frame.rect), r->frame.trimming);
        } else if (const auto* r = std::get_if<AnimationRecord>(&sub)) {
            const RECT inner = Inner(r->frame, r->frame.rect);
            add(r->imageNumber, inner, r->frame.trimming);
            // Every frame is shown in the same rectangle with the same trimming, so only the image
            // number differs.
            for (const AnimationFrame& f : r->frames)
                add(f.imageNumber, inner, r->frame.trimming);
        } else if (const auto* r = std::get_if<ZoomPictureRecord>(&sub)) {
            add(r->imageNumber, Inner(r->frame, r->frame.rect), r->frame.trimming);
            // A zoom picture is needed at both ends of its zoom; if both come to the same level,
            // this second call adds nothing.
            add(r->imageNumber, Inner(r->frame, r->zoomRect), r->zoomTrimming);
        }
    }
    return reads;
}

void CPageLookAhead::Prepare(uint32_t page) {
    // Cancelled before the lookup, so a page that is not found still ends the requests of the
    // earlier one.
    VkdCancelReadAhead();
    const CAlbumPage* next = album_.FindPage(page);
    if (!next)
        return;
    for (const Read& read : ReadsOf(*next))
        VkdReadAhead(read.path.c_str(), read.resolution);
}

void CPageLookAhead::Cancel() {
    VkdCancelReadAhead();
}
