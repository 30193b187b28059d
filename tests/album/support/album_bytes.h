// Builds album files byte by byte from the layout tables, independently of the
// album writer: every offset and length field here is spelled out as the
// tables give it, so a test can compare the writer's output with it.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "album/album_file.h"

namespace album_bytes {

// Turns album records into the bytes a saved album should hold, in either of two layouts. A
// Builder fixes the layout at construction and its methods nest: File writes the tag, the Header
// block and a Page block for each page, and Page asks Object for each record's entry. All of it
// ends as little-endian appends to a Bytes buffer. Record lengths are formulas written beside the
// fields, while Page measures its finished entries, so a new or resized field needs its formula
// changed for both layouts.
enum class Layout { Current, Legacy };

class Bytes {
public:
    std::vector<uint8_t> data;

    size_t size() const { return data.size(); }
    void U8(uint8_t v) { data.push_back(v); }
    // Low byte first whatever the host's byte order: 0x1234 becomes 34 12. U32 and F64 split their
    // values down to this method, low half first.
    void U16(uint16_t v) {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    void F64(double d) {
        uint64_t bits;
        // Copies the bit pattern, where a cast would convert the number: 0.5 is 0x3FE0000000000000
        // and comes out as 00 00 00 00 00 00 E0 3F.
        std::memcpy(&bits, &d, 8);
        U32(static_cast<uint32_t>(bits));
        U32(static_cast<uint32_t>(bits >> 32));
    }
    void Raw(const std::string& s) { data.insert(data.end(), s.begin(), s.end()); }
    void Append(const Bytes& b) { data.insert(data.end(), b.data.begin(), b.data.end()); }
};

// Field widths of the two layouts: integers, rectangles and the font's integers
// are 16-bit in the legacy one.
class Builder {
public:
    explicit Builder(Layout layout) : legacy_(layout == Layout::Legacy) {}

    bool legacy() const { return legacy_; }

    // Negative values keep their two's complement form: -20 gives EC FF in the legacy layout and
    // EC FF FF FF in the current one. A legacy value must fit 16 bits, since just the low half is
    // written; fields that are 32-bit in both layouts go through U32 instead.
    void Int(Bytes& b, int32_t v) const {
        if (legacy_)
            b.U16(static_cast<uint16_t>(static_cast<int16_t>(v)));
        else
            b.U32(static_cast<uint32_t>(v));
    }
    void Rect(Bytes& b, const RECT& r) const {
        Int(b, r.left);
        Int(b, r.top);
        Int(b, r.right);
        Int(b, r.bottom);
    }
    // The count is 32-bit in both layouts and gives bytes, not characters. No terminator follows,
    // so an empty string is four zero bytes.
    static void Text(Bytes& b, const AnsiString& s) {
        b.U32(static_cast<uint32_t>(s.size()));
        b.Raw(s.bytes());
    }
    static void Trim(Bytes& b, const Trimming& t) {
        b.F64(t.t0);
        b.F64(t.t1);
        b.F64(t.t2);
        b.F64(t.t3);
    }
    void Font(Bytes& b, const LOGFONT& f) const {
        Int(b, f.lfHeight);
        Int(b, f.lfWidth);
        Int(b, f.lfEscapement);
        Int(b, f.lfOrientation);
        Int(b, f.lfWeight);
        for (uint8_t v : {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision,
                          f.lfClipPrecision, f.lfQuality, f.lfPitchAndFamily})
            b.U8(v);
        // The whole name array is written, not just the part up to its terminator, which keeps the
        // font at a fixed size: 20 + 8 + 32 = 60 bytes, legacy 10 + 8 + 32 = 50.
        for (int i = 0; i < LF_FACESIZE; ++i)
            b.U8(static_cast<uint8_t>(f.lfFaceName[i]));
    }

    // Frame attributes: 62 bytes (legacy 54) including the length field.
    void Frame(Bytes& b, uint32_t lengthField, const FrameAttributes& f) const {
        b.U32(lengthField);
        Rect(b, f.rect);
        b.U32(f.frameColor);
        b.U16(static_cast<uint16_t>(f.frameWidth));
        b.U16(static_cast<uint16_t>(f.frameShape));
        b.U16(static_cast<uint16_t>(f.colorEffect));
        Trim(b, f.trimming);
    }

    // One object entry: kind, then the sub-record.
    Bytes Object(const CObjectRecord& rec) const {
        Bytes b;
        Int(b, rec.Kind());
        // Get gives null for a record of another type, so at most one branch runs. A record that
        // matches none leaves an entry of its kind alone.
        if (const auto* m = rec.Get<MountRecord>()) {
            const uint32_t L = static_cast<uint32_t>(m->soundFile.size());
            b.U32(legacy_ ? 28 + L : 38 + L);
            Rect(b, m->rect);
            b.U32(m->backgroundColor);
            Int(b, m->pattern);
            Text(b, m->soundFile);
            Int(b, m->soundOn);
            b.U16(static_cast<uint16_t>(m->effect));
            Int(b, m->soundLoop);
        } else if (const auto* p = rec.Get<PictureRecord>()) {
            // The 62 frame bytes plus 2 and 4 make 68; legacy 54 + 2 + 2 = 58. Frame writes the
            // length itself, so the caller passes the size of the whole sub-record, not of the
            // frame.
            Frame(b, legacy_ ? 58 : 68, p->frame);
            b.U16(static_cast<uint16_t>(p->imageNumber));
            Int(b, p->orientation);
        } else if (const auto* c = rec.Get<CaptionRecord>()) {
            const uint32_t L = static_cast<uint32_t>(c->text.size());
            // Fixed part: 4 length + 16 rectangle + 12 colours and flag + 4 text count + 60 font =
            // 96; legacy 4 + 8 + 10 + 4 + 50 = 76.
            b.U32(legacy_ ? 76 + L : 96 + L);
            Rect(b, c->rect);
            b.U32(c->textColor);
            b.U32(c->backgroundColor);
            Int(b, c->backgroundOn);
            Text(b, c->text);
            Font(b, c->font);
        } else if (const auto* bp = rec.Get<BitmapPictureRecord>()) {
            const uint32_t L = static_cast<uint32_t>(bp->path.size());
            Frame(b, legacy_ ? 68 + L : 86 + L, bp->frame);
            Text(b, bp->path);
            Int(b, bp->orientation);
            Rect(b, bp->extent);
        } else if (const auto* a = rec.Get<AnimationRecord>()) {
            const uint32_t n = static_cast<uint32_t>(a->frames.size());
            // Each frame costs 2 + 4 bytes, legacy 2 + 2. Three frames give 74 + 18 = 92, legacy
            // 62 + 12 = 74.
            Frame(b, legacy_ ? 62 + 4 * n : 74 + 6 * n, a->frame);
            b.U16(static_cast<uint16_t>(a->imageNumber));
            b.U16(static_cast<uint16_t>(a->speed));
            Int(b, static_cast<int32_t>(n));
            Int(b, a->orientation);
            // Two lists one after the other, all image numbers and then all orientations, not
            // pairs; joining the loops would change the format.
            for (const AnimationFrame& f : a->frames)
                b.U16(static_cast<uint16_t>(f.imageNumber));
            for (const AnimationFrame& f : a->frames)
                Int(b, f.orientation);
        } else if (const auto* z = rec.Get<ZoomPictureRecord>()) {
            Frame(b, legacy_ ? 102 : 120, z->frame);
            b.U16(static_cast<uint16_t>(z->imageNumber));
            Int(b, z->orientation);
            b.U16(static_cast<uint16_t>(z->zoomSpeed));
            Rect(b, z->zoomRect);
            b.U16(static_cast<uint16_t>(z->zoomColorEffect));
            Trim(b, z->zoomTrimming);
        } else if (const auto* zb = rec.Get<ZoomBitmapPictureRecord>()) {
            const uint32_t L = static_cast<uint32_t>(zb->path.size());
            // A bitmap picture's 86 + L plus 52 bytes of zoom fields (2 + 16 + 2 + 32); legacy 68
            // + L plus 44.
            Frame(b, legacy_ ? 112 + L : 138 + L, zb->frame);
            Text(b, zb->path);
            Int(b, zb->orientation);
            Rect(b, zb->extent);
            b.U16(static_cast<uint16_t>(zb->zoomSpeed));
            Rect(b, zb->zoomRect);
            b.U16(static_cast<uint16_t>(zb->zoomColorEffect));
            Trim(b, zb->zoomTrimming);
        }
        return b;
    }

    // Header block with its length field (116 + L1 + L2 + L3, legacy 104 + ...).
    Bytes Header(const AlbumHeader& h) const {
        Bytes b;
        // Text lengths in bytes. Folders of 8 and 15 bytes and an identity of 6 give 29, so the
        // length field is 145, legacy 133.
        const uint32_t L = static_cast<uint32_t>(h.soundFolder.size() + h.bitmapFolder.size() +
                                                 h.discIdentity.size());
        b.U32(legacy_ ? 104 + L : 116 + L);
        Text(b, h.soundFolder);
        Text(b, h.bitmapFolder);
        Text(b, h.discIdentity);
        for (COLORREF c : h.customColors)
            b.U32(c);
        Int(b, static_cast<int32_t>(h.pageCount));
        b.U32(h.waitNextPage);
        b.U32(h.waitZoom);
        b.U32(h.waitAnimation);
        Rect(b, h.editRect);
        Int(b, h.discResolutionLimit);
        return b;
    }

    // Page block: u32 length (12 + entries; legacy 8 + entries), number, count, entries.
    Bytes Page(const CAlbumPage& page) const {
        Bytes entries;
        // Entries are built first because the length that precedes them depends on their size. A
        // page without records still has a block, of 12 or 8 bytes.
        for (const CObjectRecord& rec : page.records)
            entries.Append(Object(rec));
        Bytes b;
        b.U32(static_cast<uint32_t>((legacy_ ? 8 : 12) + entries.size()));
        Int(b, static_cast<int32_t>(page.number));
        Int(b, static_cast<int32_t>(page.records.size()));
        b.Append(entries);
        return b;
    }

    // A whole file with the given tag.
    Bytes File(const std::string& tag, const AlbumHeader& h,
               const std::vector<const CAlbumPage*>& pages) const {
        Bytes b;
        b.Raw(tag);
        b.Append(Header(h));
        // Counted from the list, while the header carries its own pageCount; the caller keeps the
        // two equal. Blocks follow list order, whatever the page numbers.
        Int(b, static_cast<int32_t>(pages.size()));
        for (const CAlbumPage* p : pages)
            b.Append(Page(*p));
        return b;
    }

private:
    bool legacy_;
};

} // namespace album_bytes
