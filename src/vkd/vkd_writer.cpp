/*
 * Builds in memory the two kinds of file a disc holds: a picture file with a pyramid of tiled JPEG
 * levels, and an overview file of thumbnails. A photo is fitted to the largest level it fills,
 * halved down to level 1 and cut into tiles, and the tiles are compressed before the file is laid
 * out, because the tables in front need each tile's offset, length and checksum. The overview is
 * laid out the same way from thumbnails the caller hands in. A failure returns false with a
 * message in `*error`.
 */
#include "vkd/vkd_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "vkd/crc32.h"
#include "vkd/vkd_format.h"
#include "vkd/vkd_jpeg.h"

namespace vkd {

bool EncodePicture(const RgbImage& top, int topResolution, int32_t orientation,
                   const WriterOptions& options, EncodedPicture* out, std::string* error) {
    // The exact size matters because the lower levels come from repeated halving, and Halve needs
    // even dimensions.
    if (topResolution < 1 || topResolution > 5 || top.width != LevelWidth(topResolution) ||
        top.height != LevelHeight(topResolution) || !IsOrientationCode(orientation) ||
        options.tileWidth < 16 || options.tileHeight < 16) {
        *error = "picture does not have the size of its level";
        return false;
    }
    // The smaller levels by halving; the top one is used where it is.
    std::vector<RgbImage> smaller(size_t(topResolution - 1));
    // Slot r - 1 of `smaller` holds resolution r; the top level is handed out by reference, so the
    // largest picture is not copied.
    auto level = [&](int r) -> const RgbImage& {
        return r == topResolution ? top : smaller[size_t(r - 1)];
    };
    // From large to small, as each level is made from the next larger one. With topResolution 4,
    // level 3 comes from `top`, 2 from 3 and 1 from 2.
    for (int r = topResolution - 1; r >= 1; --r)
        smaller[size_t(r - 1)] = Halve(level(r + 1));

    ImageLayout layout;
    layout.orientation = orientation;
    std::vector<std::vector<uint8_t>> tiles;
    for (int r = 1; r <= topResolution; ++r) {
        const RgbImage& img = level(r);
        LevelRecord l;
        l.resolution = r;
        l.width = img.width;
        l.height = img.height;
        // The two small levels are one tile each: a strip of them costs less
        // than the set-up of several tiles.
        const bool single = r <= 2;
        l.tileWidth = single ? img.width : std::min(options.tileWidth, img.width);
        l.tileHeight = single ? img.height : std::min(options.tileHeight, img.height);
        // Rounded up, so a partial tile at the edge counts: a width of 1000 in tiles of 300 gives
        // 4 columns, the last one 100 wide.
        l.columns = (l.width + l.tileWidth - 1) / l.tileWidth;
        l.rows = (l.height + l.tileHeight - 1) / l.tileHeight;
        // Index into the one tile list shared by the levels. The reader adds row * columns +
        // column to it, so the loops below must go row by row.
        l.firstTile = uint32_t(tiles.size());
        for (int ty = 0; ty < l.rows; ++ty)
            for (int tx = 0; tx < l.columns; ++tx) {
                const int x0 = tx * l.tileWidth, y0 = ty * l.tileHeight;
                const int w = std::min(l.tileWidth, l.width - x0);
                const int h = std::min(l.tileHeight, l.height - y0);
                std::vector<uint8_t> jpeg;
                // Small levels keep their colour detail; they are small anyway.
                if (!EncodeRgb(img.Row(y0) + size_t(x0) * 3, w, h, img.width * 3, options.quality,
                               r <= 3, &jpeg)) {
                    *error = "JPEG encoding failed";
                    return false;
                }
                tiles.push_back(std::move(jpeg));
            }
        layout.levels.push_back(l);
    }
    // Offsets count from the start of the file. The size of the tables depends only on the two
    // counts, so the first tile's place is known before the tables are written.
    size_t pos = ImageTablesSize(layout.levels.size(), tiles.size());
    layout.tiles.resize(tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i) {
        layout.tiles[i] = {uint32_t(pos), uint32_t(tiles[i].size()),
                           Crc32(0, tiles[i].data(), tiles[i].size())};
        pos += tiles[i].size();
    }
    // `pos` only grows, so this one check also covers the offsets cut to 32 bits in the loop
    // above.
    if (pos > UINT32_MAX) {
        *error = "picture file too large";
        return false;
    }
    layout.fileLength = uint32_t(pos);
    // The tables come first, then the tiles in table order. The offsets hold only if the
    // serialized tables are exactly ImageTablesSize bytes long.
    out->file = SerializeImageLayout(layout);
    out->file.reserve(pos);
    for (const auto& t : tiles)
        out->file.insert(out->file.end(), t.begin(), t.end());
    const RgbImage& first = level(1);
    if (!EncodeRgb(first.pixels.data(), first.width, first.height, first.width * 3, options.quality,
                   true, &out->thumbnail)) {
        *error = "JPEG encoding failed";
        return false;
    }
    out->orientation = orientation;
    // The lowest topResolution bits: 4 gives binary 1111, for resolutions 1 to 4.
    out->levelMask = (1u << topResolution) - 1;
    return true;
}

namespace {

// `release`, when given, is `upright` itself, dropped once it is fitted.
bool EncodeUpright(const RgbImage& upright, RgbImage* release, FitMode mode,
                   const WriterOptions& options, EncodedPicture* out, std::string* error) {
    if (upright.Empty()) {
        *error = "empty picture";
        return false;
    }
    // Copied now because `release` may empty the very picture `upright` refers to, and the size is
    // needed again for the padded area.
    const int w = upright.width, h = upright.height;
    const int top = TopResolutionFor(w, h, mode);
    bool turned = false;
    const RgbImage fitted = FitToLevel(upright, mode, LevelWidth(top), LevelHeight(top), &turned);
    if (release)
        *release = RgbImage();
    // A portrait photo lies turned anticlockwise; a quarter turn clockwise shows it upright.
    if (!EncodePicture(fitted, top, turned ? 7 : 0, options, out, error))
        return false;
    // Only padding leaves margins to record; after a crop `out->area` stays as it was.
    if (mode == FitMode::Pad) {
        uint16_t a[4];
        PaddedPhotoArea(w, h, LevelWidth(top), LevelHeight(top), a);
        out->area = PhotoArea{a[0], a[1], a[2], a[3]};
    }
    return true;
}

} // namespace

bool EncodePhoto(const RgbImage& upright, FitMode mode, const WriterOptions& options,
                 EncodedPicture* out, std::string* error) {
    return EncodeUpright(upright, nullptr, mode, options, out, error);
}

// Passes the picture both as the source and as the thing to empty, so the caller's pixels are gone
// even when the encoding after the fit fails.
bool EncodePhoto(RgbImage&& upright, FitMode mode, const WriterOptions& options,
                 EncodedPicture* out, std::string* error) {
    return EncodeUpright(upright, &upright, mode, options, out, error);
}

// `*out` is first written after the last check, so a refused call leaves it as it was.
bool EncodeOverview(const std::string& identity, const std::vector<OverviewPicture>& pictures,
                    std::vector<uint8_t>* out, std::string* error) {
    if (!IsValidIdentity(identity)) {
        *error = "the disc identity must be 1 to 34 printable ASCII characters";
        return false;
    }
    if (pictures.size() > size_t(kMaxOverviewEntries)) {
        *error = "too many pictures for one disc";
        return false;
    }
    OverviewLayout layout;
    layout.identity = identity;
    // One picture with an area makes the whole table carry areas. Entries without one then get a
    // default PhotoArea, which must itself pass the left < right and top < bottom test below.
    bool withAreas = false;
    for (const OverviewPicture& p : pictures)
        withAreas = withAreas || p.area.has_value();
    size_t pos = OverviewTablesSize(pictures.size(), withAreas);
    for (const OverviewPicture& p : pictures) {
        const PhotoArea area = p.area.value_or(PhotoArea{});
        if (!IsOrientationCode(p.orientation) || p.thumbnail.empty() || area.left >= area.right ||
            area.top >= area.bottom) {
            *error = "bad overview entry";
            return false;
        }
        layout.entries.push_back({p.orientation, uint32_t(pos), uint32_t(p.thumbnail.size()),
                                  Crc32(0, p.thumbnail.data(), p.thumbnail.size()), withAreas,
                                  area});
        pos += p.thumbnail.size();
    }
    if (pos > UINT32_MAX) {
        *error = "overview file too large";
        return false;
    }
    layout.fileLength = uint32_t(pos);
    *out = SerializeOverviewLayout(layout);
    out->reserve(pos);
    for (const OverviewPicture& p : pictures)
        out->insert(out->end(), p.thumbnail.begin(), p.thumbnail.end());
    return true;
}

} // namespace vkd
