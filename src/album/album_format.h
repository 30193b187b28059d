// The byte layout of album files: the reader over a file held in memory and the
// writer into memory. Internal to the album library; CAlbumFile is the API.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "album/album_file.h"

namespace album_format {

struct ParsedAlbum {
    AlbumHeader header;
    std::vector<std::unique_ptr<CAlbumPage>> pages;
    bool legacy = false;
};

// Reads a whole album from the file's content. On any result other than
// kLoadOk `out` is to be thrown away.
LoadResult ReadAlbum(std::span<const uint8_t> file, ParsedAlbum& out);

// Appends the current layout of the album to `out`; false when a text, list
// or block is too long for its length field.
bool WriteAlbum(const AlbumHeader& header, const std::vector<std::unique_ptr<CAlbumPage>>& pages,
                std::vector<uint8_t>& out);

// One object record as a page block of the current layout holds it: its kind,
// then the sub-record with its length field. Appended to `out`; false when a
// text or list is too long for its length field.
bool WriteObjectRecord(const CObjectRecord& record, std::vector<uint8_t>& out);
// Exactly one such record, with the checks of a file read; false for a kind
// without a record, a field past the end, or bytes left over.
bool ReadObjectRecord(std::span<const uint8_t> bytes, CObjectRecord& out);

} // namespace album_format
