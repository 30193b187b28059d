/*
 * Lists the picture files of one folder and gives each a small bitmap the first time it is wanted.
 * BuildList brings the list in line with the folder, closing gaps first and then appending new
 * names. Drawing goes through Fetch, which has MakeThumbnail decode the file when the entry has no
 * block yet and then rebuilds a live bitmap from the block. Names, blocks and transparency flags
 * are parallel arrays under one index, so whatever moves or clears an entry has to treat the three
 * together.
 */
#include "imaging/thumbnail_list.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <utility>

#include "album/album_folders.h"
#include "album/program_values.h"
#include "objects/page_host.h"
#include "objects/ui_services.h"
#include "photo/photo_reader.h"
#include "platform/native_path.h"
#include "platform/win_path.h"

namespace {

void PutU32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}
void PutU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
uint32_t GetU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t GetU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// The part of a name after its last separator.
AnsiString BaseName(const AnsiString& name) {
    size_t start = 0;
    // Steps by whole characters, because the second byte of a CP932 character can equal the
    // backslash, and a byte by byte scan would cut the name there.
    for (size_t i = 0; i < name.size(); i += Cp932CharLength(name.bytes(), i))
        if (IsPathSeparator(name.bytes()[i]))
            start = i + 1;
    return name.Mid(start);
}

} // namespace

// With 32 bits per pixel this is 4 * 64 * 48 + 24 = 12312 bytes, the size MakeThumbnail gives
// every block.
CThumbnailList::CThumbnailList()
    : blockSize_(static_cast<size_t>(kScreenBitsPerPixel / 8) * kThumbWidth * kThumbHeight +
                 kDescBytes) {}

CThumbnailList::~CThumbnailList() {
    ClearList();
    currentBitmap_ = QImage();
    currentPalette_.clear();
}

// Resolved anew on each call, so a changed folder value counts from the next call on. Callers
// append a bare file name, hence the separator.
AnsiString CThumbnailList::ListFolder() {
    return WithTrailingSeparator(ResolveFolder(Program().bitmapFolder));
}

int CThumbnailList::FileKind(const AnsiString& name) {
    const AnsiString base = BaseName(name);
    // A full stop cannot be the second byte of a CP932 character, so a plain byte search is enough
    // here. "a.b.vkd" gives ".vkd".
    const size_t dot = base.bytes().rfind('.');
    if (dot == std::string::npos)
        return 0;
    const AnsiString ext = base.Mid(dot);
    if (ext.EqualsNoCase(AnsiString::Ascii(".VKD")))
        return 1;
    // BMP files, then the photos, in the order the reader lists its formats.
    const PhotoFormat format = PhotoFormatOfName(base.bytes());
    // The format's number moves up by one to leave 1 to the disc's files. SearchFolder stops at
    // kLastFileKind, so a format numbered after Tiff would not be listed unless that constant
    // grows too.
    return format == PhotoFormat::None ? 0 : 1 + static_cast<int>(format);
}

bool CThumbnailList::FileExists(const AnsiString& path) {
    const std::string native = ToNativePath(path);
    struct stat st {};
    return !native.empty() && ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool CThumbnailList::SearchFolder(const AnsiString& folder, std::vector<AnsiString>& found) {
    found.clear();
    const std::string native = ToNativePath(folder);
    if (native.empty())
        return false;
    const QDir dir(QString::fromStdString(native));
    if (!dir.exists())
        return false;
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // One pass per kind over the same name-sorted list gives the order by kind and, within a kind,
    // by name. A folder without pictures still returns true.
    for (int kind = 1; kind <= kLastFileKind; ++kind) {
        for (const QString& file : files) {
            AnsiString name;
            // A name that has no CP932 form cannot be kept in an album.
            if (!AnsiString::FromQString(file, name))
                continue;
            if (FileKind(name) == kind)
                found.push_back(name);
        }
    }
    return true;
}

// Stops at the first gap: with names at 0, 1 and 3 the result is 2. Only while the entries are
// packed is it the number of names.
int32_t CThumbnailList::CountListEntries() const {
    int32_t n = 0;
    while (n < kMaxEntries && !names_[static_cast<size_t>(n)].empty())
        ++n;
    return n;
}

// The current bitmap and name are not touched, so the thumbnail fetched last outlives the list.
int32_t CThumbnailList::ClearList() {
    for (int32_t i = 0; i < kMaxEntries; ++i) {
        blocks_[static_cast<size_t>(i)] = std::vector<uint8_t>();
        seeThrough_[static_cast<size_t>(i)] = false;
        names_[static_cast<size_t>(i)].clear();
    }
    count_ = 0;
    return 0;
}

// Leaves a gap at the index, which ends the list early for CountListEntries until BuildList packs
// the entries again.
int32_t CThumbnailList::RemoveEntry(int32_t index) {
    if (!ValidIndex(index))
        return -1;
    blocks_[static_cast<size_t>(index)] = std::vector<uint8_t>();
    seeThrough_[static_cast<size_t>(index)] = false;
    names_[static_cast<size_t>(index)].clear();
    if (count_ > 0)
        --count_;
    return 0;
}

int32_t CThumbnailList::BuildList() {
    WaitCursor wait;
    const AnsiString folder = ListFolder();
    // Entries whose files have gone leave; the rest move to the front.
    for (int32_t i = 0; i < kMaxEntries; ++i) {
        const AnsiString& name = names_[static_cast<size_t>(i)];
        if (!name.empty() && !FileExists(folder + name))
            RemoveEntry(i);
    }
    // Packs in place: `to` never passes `from`, so no entry still to be moved is overwritten.
    // Names at 0, 2 and 3 end at 0, 1 and 2. Blocks travel with their names, which saves decoding
    // the files again.
    size_t to = 0;
    for (size_t from = 0; from < static_cast<size_t>(kMaxEntries); ++from) {
        if (names_[from].empty())
            continue;
        if (to != from) {
            names_[to] = std::move(names_[from]);
            names_[from].clear();
            blocks_[to] = std::move(blocks_[from]);
            blocks_[from] = std::vector<uint8_t>();
            seeThrough_[to] = std::exchange(seeThrough_[from], false);
        }
        ++to;
    }
    KeepSoundFed(10);
    int32_t result = 0;
    std::vector<AnsiString> found;
    if (!SearchFolder(folder, found)) {
        result = -1;
    } else {
        for (const AnsiString& name : found) {
            if (name.size() > kMaxNameBytes)
                continue;
            int32_t at = 0;
            // Files already listed keep their places and new ones follow behind them, even a new
            // ".VKD" file behind an old photo.
            if (FindByName(name, at))
                continue;
            // The list is packed here, so the count is also the first free index.
            const int32_t free = CountListEntries();
            if (free >= kMaxEntries)
                break;
            names_[static_cast<size_t>(free)] = name;
        }
    }
    count_ = CountListEntries();
    return result;
}

int32_t CThumbnailList::HasChanged() {
    const AnsiString folder = ListFolder();
    for (int32_t i = 0; i < kMaxEntries; ++i) {
        const AnsiString& name = names_[static_cast<size_t>(i)];
        if (!name.empty() && !FileExists(folder + name))
            return 1;
    }
    if (CountListEntries() >= kMaxEntries)
        return 0;
    std::vector<AnsiString> found;
    if (!SearchFolder(folder, found))
        return 0;
    for (const AnsiString& name : found) {
        int32_t at = 0;
        // The length test has to match BuildList's: a name refused there would otherwise be
        // reported as new on every call.
        if (name.size() <= kMaxNameBytes && !FindByName(name, at))
            return 1;
    }
    return 0;
}

int32_t CThumbnailList::GetName(AnsiString& name, int32_t index) const {
    if (!ValidIndex(index))
        return -1;
    const AnsiString& entry = names_[static_cast<size_t>(index)];
    if (entry.empty())
        return 0;
    name = entry;
    return 1;
}

int32_t CThumbnailList::FindByName(const AnsiString& name, int32_t& index) const {
    for (int32_t i = 0; i < kMaxEntries; ++i) {
        if (!names_[static_cast<size_t>(i)].empty() && names_[static_cast<size_t>(i)] == name) {
            index = i;
            return 1;
        }
    }
    return 0;
}

bool CThumbnailList::HasThumbnail(int32_t index) const {
    return ValidIndex(index) && !blocks_[static_cast<size_t>(index)].empty();
}

int32_t CThumbnailList::GetNaturalSize(RECT& rect, int32_t index) {
    if (!ValidIndex(index))
        return -1;
    const AnsiString& name = names_[static_cast<size_t>(index)];
    switch (name.empty() ? 0 : FileKind(name)) {
    case 1:
        rect = RECT{0, 0, kThumbnailWidth, kThumbnailHeight};
        return 0;
    case 0:
        return -2;
    default: {
        int32_t w = 0;
        int32_t h = 0;
        if (GetBitmapFileSize(w, h, ListFolder() + name) != Img::Ok)
            return -2;
        rect = RECT{0, 0, w, h};
        return 0;
    }
    }
}

// Expects an index that has been checked. The block is stored only at the end, so a failure on the
// way leaves the entry without one and the next Fetch tries the file again.
int32_t CThumbnailList::MakeThumbnail(QPainter* dc, int32_t index) {
    const AnsiString& name = names_[static_cast<size_t>(index)];
    const AnsiString path = ListFolder() + name;
    const int32_t format = kScreenBitsPerPixel == 8 ? kFormatPalette : kFormatTrueColour;
    const RECT size{0, 0, kThumbWidth, kThumbHeight};
    QImage bitmap;
    Palette palette;
    ImageStatus status = Img::Failed;
    {
        WaitCursor wait;
        KeepSoundFed(20);
        switch (FileKind(name)) {
        case 1:
            status = DecodeFile(dc, bitmap, palette, path, format, kResolutionBase16, kOrientation0,
                                size);
            break;
        case 0:
            break;
        default:
            status = LoadBitmapFileAt(dc, bitmap, palette, path, size);
            break;
        }
    }
    if (status != Img::Ok || bitmap.isNull())
        return -2;
    BitmapDesc desc;
    if (!GetBitmapDesc(bitmap, desc))
        return -2;
    // Widened before multiplying, since a large bitmap could overflow 32 bits. At 32 bits per
    // pixel a 64 x 48 thumbnail has 256 * 48 = 12288 bytes, exactly the room behind the
    // description; anything larger is refused.
    const uint64_t pixels = static_cast<uint64_t>(desc.widthBytes) * desc.height * desc.planes;
    if (pixels > blockSize_ - kDescBytes)
        return -2;
    std::vector<uint8_t> block;
    try {
        block.assign(blockSize_, 0);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    PutU32(block.data(), static_cast<uint32_t>(desc.type));
    PutU32(block.data() + 4, static_cast<uint32_t>(desc.width));
    PutU32(block.data() + 8, static_cast<uint32_t>(desc.height));
    PutU32(block.data() + 12, static_cast<uint32_t>(desc.widthBytes));
    PutU16(block.data() + 16, desc.planes);
    PutU16(block.data() + 18, desc.bitsPixel);
    PutU32(block.data() + 20, 0); // the bits address, not used
    if (GetBitmapBits(bitmap, block.data() + kDescBytes, static_cast<size_t>(pixels)) != pixels)
        return -2;
    blocks_[static_cast<size_t>(index)] = std::move(block);
    seeThrough_[static_cast<size_t>(index)] = bitmap.hasAlphaChannel();
    return 0;
}

// Drops the current thumbnail before trying the new one, so after -2 there is no current bitmap or
// name. After -1 the former one is still there. currentEntry_ changes only on success.
int32_t CThumbnailList::Fetch(QPainter* dc, int32_t index) {
    if (!ValidIndex(index))
        return -1;
    currentBitmap_ = QImage();
    currentPalette_.clear();
    currentName_.clear();
    const AnsiString& name = names_[static_cast<size_t>(index)];
    if (name.empty())
        return -2;
    if (blocks_[static_cast<size_t>(index)].empty() && MakeThumbnail(dc, index) != 0)
        return -2;
    const std::vector<uint8_t>& block = blocks_[static_cast<size_t>(index)];
    if (block.size() < kDescBytes)
        return -2;
    BitmapDesc desc;
    desc.type = static_cast<int32_t>(GetU32(block.data()));
    desc.width = static_cast<int32_t>(GetU32(block.data() + 4));
    desc.height = static_cast<int32_t>(GetU32(block.data() + 8));
    desc.widthBytes = static_cast<int32_t>(GetU32(block.data() + 12));
    desc.planes = GetU16(block.data() + 16);
    desc.bitsPixel = GetU16(block.data() + 18);
    QImage bitmap = MakeBitmapFromDesc(desc);
    if (bitmap.isNull())
        return -2;
    // Changes how the pixels are interpreted without converting them: the block's bytes are
    // already premultiplied and go in as they are.
    if (seeThrough_[static_cast<size_t>(index)])
        bitmap.reinterpretAsFormat(kDeviceAlphaFormat);
    // The byte count comes from the rebuilt bitmap, so it is checked against the block before
    // anything is read from it.
    const size_t pixels = static_cast<size_t>(bitmap.sizeInBytes());
    if (pixels > block.size() - kDescBytes ||
        SetBitmapBits(bitmap, block.data() + kDescBytes, pixels) != pixels)
        return -2;
    currentBitmap_ = bitmap;
    currentName_ = name;
    currentEntry_ = index;
    return 0;
}

int32_t CThumbnailList::SelectThumbnail(QPainter* dc, int32_t index) {
    return Fetch(dc, index);
}

// Opaque pictures replace what is in `r`, those with alpha are blended over it. The caller's
// painter settings are restored afterwards.
int32_t CThumbnailList::Stretch(QPainter* dc, const QImage& bitmap, const RECT& r) {
    if (!dc || !dc->isActive() || bitmap.isNull() || r.IsEmpty())
        return -2;
    dc->save();
    dc->setCompositionMode(bitmap.hasAlphaChannel() ? QPainter::CompositionMode_SourceOver
                                                    : QPainter::CompositionMode_Source);
    dc->setRenderHint(QPainter::SmoothPixmapTransform, false);
    dc->drawImage(QRect(r.left, r.top, r.Width(), r.Height()), bitmap);
    dc->restore();
    return 0;
}

int32_t CThumbnailList::DrawThumbnail(QPainter* dc, int32_t index, const RECT& r) {
    const int32_t status = Fetch(dc, index);
    if (status != 0)
        return status;
    return Stretch(dc, currentBitmap_, r);
}

// Turns in quarter steps, two for 180 degrees. The current bitmap itself is turned, so
// CurrentBitmap() gives the turned picture until the next Fetch. The block stays as decoded, which
// is why turns do not add up from call to call.
int32_t CThumbnailList::DrawThumbnailTurned(QPainter* dc, int32_t index, const RECT& r,
                                            OrientationCode orientation) {
    const int32_t status = Fetch(dc, index);
    if (status != 0)
        return status;
    int turns = 0;
    if (orientation == kOrientation90)
        turns = 1;
    else if (orientation == kOrientation180)
        turns = 2;
    else if (orientation == kOrientation270)
        turns = 3;
    for (int i = 0; i < turns; ++i)
        if (RotateImage(dc, currentBitmap_) != Img::Ok)
            return -2;
    return Stretch(dc, currentBitmap_, r);
}
