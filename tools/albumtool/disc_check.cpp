// Whether the pictures of an album's image disc can be read before a command
// draws them: a PDF or a page of grey placeholders is no success.
#include <optional>
#include <set>
#include <string>

#include "album/album_file.h"
#include "albumtool_commands.h"
#include "imaging/disc_access.h"
#include "imaging/image_base.h"
#include "platform/drive_table.h"

namespace albumtool {
namespace {

// Every disc picture the album (or its page `only`) shows: pictures,
// animation frames, zooms.
std::set<int16_t> DiscPicturesOf(const CAlbumFile& album, uint32_t only) {
    std::set<int16_t> numbers;
    for (const auto& page : album.Pages()) {
        if (only != 0 && page->number != only)
            continue;
        for (const CObjectRecord& record : page->records) {
            if (const auto* p = record.Get<PictureRecord>())
                numbers.insert(p->imageNumber);
            if (const auto* z = record.Get<ZoomPictureRecord>())
                numbers.insert(z->imageNumber);
            if (const auto* a = record.Get<AnimationRecord>()) {
                numbers.insert(a->imageNumber);
                for (const AnimationFrame& f : a->frames)
                    numbers.insert(f.imageNumber);
            }
        }
    }
    return numbers;
}

// Why the pictures `numbers` cannot be read from the disc the program would
// use; empty when they can.
std::string WhyUnreadable(const std::set<int16_t>& numbers, const AnsiString& identity) {
    // The disc is looked for by its identity first, as the drawing will.
    DiscIdentity() = identity;
    DiscDrive().clear();
    AnsiString drive;
    if (FindDiscDrive(drive) < 0 || !HasOverview(drive))
        return "no image disc is found";
    if (!identity.empty() && !IsSameDisc(drive)) {
        const std::optional<std::string> root =
            DriveTable::Instance().RootOf(drive.empty() ? 'Q' : drive.bytes()[0]);
        return "the disc found is another one" + (root ? " (in " + *root + ")" : std::string());
    }
    size_t unreadable = 0;
    for (const int16_t n : numbers) {
        AnsiString path;
        CImageBase::MakeImagePath(path, n, PictureFolderOf(drive));
        HVKDIMAGE image = 0;
        VKDFILE file = VKD_NO_FILE;
        if (CImageBase::OpenImageFile(path, image, file) < 0)
            ++unreadable;
        else
            CImageBase::CloseImageFile(image, file);
    }
    if (unreadable == 0)
        return std::string();
    return std::to_string(unreadable) + " of its " + std::to_string(numbers.size()) +
           " pictures are missing or damaged on it";
}

} // namespace

int CheckDiscPictures(const CAlbumFile& album, const std::string& file, uint32_t page) {
    const std::set<int16_t> numbers = DiscPicturesOf(album, page);
    if (numbers.empty())
        return kExitOk;
    const AnsiString& identity = album.Header().discIdentity;
    const std::string why = WhyUnreadable(numbers, identity);
    if (why.empty())
        return kExitOk;
    const std::string disc =
        identity.empty() ? std::string("(no identity recorded)") : "\"" + identity.bytes() + "\"";
    if (Options().allowMissing) {
        ReportError(file, "warning: pictures of the disc " + disc + " cannot be read: " + why +
                              "; placeholders are drawn");
        return kExitOk;
    }
    ReportError(file, "pictures of the disc " + disc + " cannot be read: " + why +
                          " (--disc DIR names the disc; --allow-missing draws placeholders)");
    return kExitDiscMissing;
}

} // namespace albumtool
