/*
 * Converts LOGFONT to and from its byte records field by field, through a ByteWriter or
 * ByteReader. Both loaders read their five integers first and then share LoadTail, since the two
 * forms differ only in integer width.
 */
#include "platform/win_types.h"

#include "platform/byte_buffer.h"

void StoreLogFont(const LOGFONT& f, uint8_t* out) {
    // Five 4-byte integers, eight single bytes and 32 name bytes make the 60.
    ByteWriter w(out, kLogFontBytes);
    w.PutI32(f.lfHeight);
    w.PutI32(f.lfWidth);
    w.PutI32(f.lfEscapement);
    w.PutI32(f.lfOrientation);
    w.PutI32(f.lfWeight);
    for (uint8_t b : {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision,
                      f.lfClipPrecision, f.lfQuality, f.lfPitchAndFamily})
        w.PutU8(b);
    w.PutBytes(f.lfFaceName, LF_FACESIZE);
}

namespace {
LOGFONT LoadTail(ByteReader& r, LOGFONT f) {
    // This order must match the byte list in StoreLogFont, or stored fonts load with swapped
    // fields.
    uint8_t* bytes[] = {&f.lfItalic,       &f.lfUnderline,     &f.lfStrikeOut, &f.lfCharSet,
                        &f.lfOutPrecision, &f.lfClipPrecision, &f.lfQuality,   &f.lfPitchAndFamily};
    for (uint8_t* b : bytes)
        *b = r.U8();
    r.Bytes(f.lfFaceName, LF_FACESIZE);
    return f;
}
} // namespace

LOGFONT LoadLogFont(const uint8_t* in) {
    ByteReader r(in, kLogFontBytes);
    LOGFONT f;
    f.lfHeight = r.I32();
    f.lfWidth = r.I32();
    f.lfEscapement = r.I32();
    f.lfOrientation = r.I32();
    f.lfWeight = r.I32();
    return LoadTail(r, f);
}

LOGFONT LoadLegacyLogFont(const uint8_t* in) {
    // 5 * 2 + 8 + 32 = 50 bytes.
    ByteReader r(in, kLegacyLogFontBytes);
    LOGFONT f;
    f.lfHeight = r.I16();
    f.lfWidth = r.I16();
    f.lfEscapement = r.I16();
    f.lfOrientation = r.I16();
    f.lfWeight = r.I16();
    return LoadTail(r, f);
}
