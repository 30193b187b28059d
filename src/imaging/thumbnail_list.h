// CThumbnailList: the picture files of the bitmap folder (".VKD" image files
// of the disc's format, ".BMP" files and the photos the photo reader takes:
// JPEG, PNG, HEIF, AVIF, WebP, TIFF), at most 100, each with a 64 x 48
// thumbnail made when it is first shown. Thumbnails are kept as raw device
// bitmap pixels, so that at most one of them (the current one) is a live
// bitmap. Entries are packed: 0 to n - 1 in the order they were found; an
// entry without name ends the list. Entry indices run from 0.
#pragma once

#include <QImage>
#include <array>
#include <cstdint>
#include <vector>

#include "imaging/image_object.h"
#include "photo/photo_reader.h"

class CThumbnailList : public CImageObject {
public:
    static constexpr int32_t kMaxEntries = 100;
    static constexpr int kThumbWidth = 64;
    static constexpr int kThumbHeight = 48;
    // A name of at most this many bytes (without its terminating zero) is listed.
    static constexpr size_t kMaxNameBytes = 260;
    // The 24-byte description in front of a thumbnail block's pixel rows.
    static constexpr size_t kDescBytes = 24;

    CThumbnailList();
    ~CThumbnailList() override;

    // Refreshes the list from the bitmap folder: gone files leave, new ones
    // are added (".VKD" files first). 0, or -1 when the search failed.
    int32_t BuildList();
    // 1 when a listed file has gone or an unlisted picture file has appeared
    // (and there is room for it), else 0.
    int32_t HasChanged();
    // Frees every entry; the count becomes 0.
    int32_t ClearList();
    // Frees the entry; the count drops by one; later entries stay where they are.
    int32_t RemoveEntry(int32_t index);
    // The number of leading entries that have a name.
    int32_t CountListEntries() const;
    int32_t EntryCount() const { return count_; }
    // 1 and the entry's file name, 0 when it has none, -1 for a bad index.
    int32_t GetName(AnsiString& name, int32_t index) const;
    // 1 and the first entry of exactly this name, else 0.
    int32_t FindByName(const AnsiString& name, int32_t& index) const;
    // The default size of a picture made from the entry's file: 192 x 128 for
    // a ".VKD" file, the stored (for a photo the upright) size of the others.
    // 0, -1 or -2.
    int32_t GetNaturalSize(RECT& rect, int32_t index);
    // Makes the entry's thumbnail current (making it first when needed).
    int32_t SelectThumbnail(QPainter* dc, int32_t index);
    // The entry's thumbnail stretched into `r`; where the picture is
    // transparent, what `r` holds shows through.
    int32_t DrawThumbnail(QPainter* dc, int32_t index, const RECT& r);
    // The same, turned by `orientation` first.
    int32_t DrawThumbnailTurned(QPainter* dc, int32_t index, const RECT& r,
                                OrientationCode orientation);

    const AnsiString& CurrentName() const { return currentName_; }
    const QImage& CurrentBitmap() const { return currentBitmap_; }
    int32_t CurrentEntry() const { return currentEntry_; }
    bool HasThumbnail(int32_t index) const;
    size_t BlockSize() const { return blockSize_; }

    // The folder that is listed: the bitmap folder resolved against the
    // album's folder, with a trailing separator.
    static AnsiString ListFolder();
    // 1 for a ".VKD" name, 2 for ".BMP", then one kind for each format of
    // photo (".JPG", ".PNG", ".HEIC", ...; any letter case), else 0. Listed
    // in this order.
    static int FileKind(const AnsiString& name);
    static constexpr int kLastFileKind = 1 + static_cast<int>(PhotoFormat::Tiff);

private:
    static bool ValidIndex(int32_t index) { return index >= 0 && index < kMaxEntries; }
    // Makes the entry current; 0, -1 or -2.
    int32_t Fetch(QPainter* dc, int32_t index);
    // Decodes the entry's file into a new thumbnail block.
    int32_t MakeThumbnail(QPainter* dc, int32_t index);
    int32_t Stretch(QPainter* dc, const QImage& bitmap, const RECT& r);
    // The picture files of the folder, ".VKD" ones first, each kind in name
    // order; false when the folder cannot be searched.
    static bool SearchFolder(const AnsiString& folder, std::vector<AnsiString>& found);
    static bool FileExists(const AnsiString& path);

    AnsiString currentName_;
    QImage currentBitmap_;
    Palette currentPalette_;
    size_t blockSize_;
    int32_t currentEntry_ = 0;
    int32_t count_ = 0;
    std::array<std::vector<uint8_t>, kMaxEntries> blocks_;
    // The block holds premultiplied alpha (a picture with transparent parts).
    std::array<bool, kMaxEntries> seeThrough_{};
    std::array<AnsiString, kMaxEntries> names_;
};
