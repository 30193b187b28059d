#include "vkd/vkd_jpeg.h"

#include <cstring>
#include <new>

#include <turbojpeg.h>

namespace vkd {
namespace {

struct Codec {
    tjhandle decoder = nullptr;
    tjhandle encoder = nullptr;
    ~Codec() {
        if (decoder)
            tjDestroy(decoder);
        if (encoder)
            tjDestroy(encoder);
    }
};

Codec& ThreadCodec() {
    thread_local Codec codec;
    return codec;
}

tjhandle Decoder() {
    Codec& c = ThreadCodec();
    if (!c.decoder)
        c.decoder = tjInitDecompress();
    return c.decoder;
}

tjhandle Encoder() {
    Codec& c = ThreadCodec();
    if (!c.encoder)
        c.encoder = tjInitCompress();
    return c.encoder;
}

// A call that failed can leave the handle in its error state, so that every
// later call on it fails too (a bad Huffman table in one picture would spoil
// all the pictures after it): the thread's handle is dropped and made anew.
void DropDecoder() {
    Codec& c = ThreadCodec();
    if (c.decoder)
        tjDestroy(c.decoder);
    c.decoder = nullptr;
}

void DropEncoder() {
    Codec& c = ThreadCodec();
    if (c.encoder)
        tjDestroy(c.encoder);
    c.encoder = nullptr;
}

unsigned Be16(const uint8_t* p) {
    return unsigned(p[0]) << 8 | p[1];
}

// Whether the JPEG carries Adobe's APP14 marker, written by the programs that
// store CMYK inverted (0 for full ink).
bool HasAdobeMarker(const uint8_t* data, size_t size) {
    size_t pos = 2;
    while (pos + 4 <= size && data[pos] == 0xFF) {
        const uint8_t marker = data[pos + 1];
        if (marker == 0xFF) {
            ++pos;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            break;
        const size_t length = Be16(data + pos + 2);
        if (length < 2 || pos + 2 + length > size)
            break;
        if (marker == 0xEE && length >= 2 + 5 && std::memcmp(data + pos + 4, "Adobe", 5) == 0)
            return true;
        pos += 2 + length;
    }
    return false;
}

// A CMYK (or YCCK, which TurboJPEG turns into CMYK) JPEG decoded at w x h and
// turned into RGB by the ink left on white.
JpegResult DecodeCmykAsRgb(tjhandle h, const uint8_t* data, size_t size, int w, int hh,
                           std::vector<uint8_t>* rgb, int* width, int* height) {
    std::vector<uint8_t> cmyk;
    try {
        cmyk.assign(size_t(w) * hh * 4, 0);
        rgb->assign(size_t(w) * hh * 3, 0);
    } catch (const std::bad_alloc&) {
        rgb->clear();
        return JpegResult::Memory;
    }
    if (tjDecompress2(h, data, static_cast<unsigned long>(size), cmyk.data(), w, w * 4, hh,
                      TJPF_CMYK, TJFLAG_STOPONWARNING) != 0) {
        DropDecoder();
        rgb->clear();
        return JpegResult::Damaged;
    }
    const bool inverted = HasAdobeMarker(data, size);
    const uint8_t* in = cmyk.data();
    uint8_t* out = rgb->data();
    for (size_t i = 0, n = size_t(w) * hh; i < n; ++i, in += 4, out += 3) {
        // What is left of each of cyan, magenta and yellow's light under black.
        const unsigned k = inverted ? in[3] : 255u - in[3];
        for (int c = 0; c < 3; ++c) {
            const unsigned v = inverted ? in[c] : 255u - in[c];
            out[c] = static_cast<uint8_t>((v * k + 127) / 255);
        }
    }
    *width = w;
    *height = hh;
    return JpegResult::Ok;
}

} // namespace

bool IsSequentialJpeg(const uint8_t* data, size_t size) {
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    size_t pos = 2;
    while (pos + 4 <= size) {
        if (data[pos] != 0xFF)
            return false;
        const uint8_t marker = data[pos + 1];
        if (marker == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        if (marker == 0xC0 || marker == 0xC1)
            return true;
        // Any other frame type, or scan data before a frame, is not ours.
        if ((marker >= 0xC2 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
             marker != 0xCC) ||
            marker == 0xDA || marker == 0xD9 || marker == 0xD8 ||
            (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)
            return false;
        const unsigned length = Be16(data + pos + 2);
        if (length < 2)
            return false;
        pos += 2 + length;
    }
    return false;
}

bool JpegSize(const uint8_t* data, size_t size, int* width, int* height) {
    tjhandle h = Decoder();
    if (!h || size > 0x7FFFFFFF)
        return false;
    int subsamp = 0, colorspace = 0;
    if (tjDecompressHeader3(h, data, static_cast<unsigned long>(size), width, height, &subsamp,
                            &colorspace) != 0) {
        DropDecoder();
        return false;
    }
    return true;
}

JpegResult DecodeBgr(const uint8_t* data, size_t size, int width, int height, uint8_t* dst,
                     int pitch, bool bottomUp) {
    tjhandle h = Decoder();
    if (!h)
        return JpegResult::Memory;
    if (!IsSequentialJpeg(data, size))
        return JpegResult::Damaged;
    int w = 0, hh = 0;
    if (!JpegSize(data, size, &w, &hh) || w != width || hh != height)
        return JpegResult::Damaged;
    const int flags = TJFLAG_STOPONWARNING | (bottomUp ? TJFLAG_BOTTOMUP : 0);
    if (tjDecompress2(h, data, static_cast<unsigned long>(size), dst, width, pitch, height,
                      TJPF_BGR, flags) != 0) {
        DropDecoder();
        return JpegResult::Damaged;
    }
    return JpegResult::Ok;
}

JpegResult DecodeRgbScaled(const uint8_t* data, size_t size, int minWidth, int minHeight,
                           std::vector<uint8_t>* rgb, int* width, int* height) {
    tjhandle h = Decoder();
    if (!h)
        return JpegResult::Memory;
    if (size > 0x7FFFFFFF)
        return JpegResult::Damaged;
    int w = 0, hh = 0, subsamp = 0, colorspace = 0;
    if (tjDecompressHeader3(h, data, static_cast<unsigned long>(size), &w, &hh, &subsamp,
                            &colorspace) != 0) {
        DropDecoder();
        return JpegResult::Damaged;
    }
    if (w <= 0 || hh <= 0)
        return JpegResult::Damaged;
    const bool cmyk = colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
    int count = 0;
    tjscalingfactor* factors = tjGetScalingFactors(&count);
    int bestW = w, bestH = hh;
    for (int i = 0; factors && i < count; ++i) {
        // Only 1/2, 1/4 and 1/8 have the decoder's fast paths: a reduction
        // to 3/4 takes half as long again as a whole decode.
        const tjscalingfactor f = factors[i];
        if (f.num != 1 || (f.denom != 1 && f.denom != 2 && f.denom != 4 && f.denom != 8))
            continue;
        const int sw = TJSCALED(w, factors[i]);
        const int sh = TJSCALED(hh, factors[i]);
        if (sw >= minWidth && sh >= minHeight && sw <= w &&
            sw * int64_t(sh) < bestW * int64_t(bestH)) {
            bestW = sw;
            bestH = sh;
        }
    }
    if (cmyk)
        return DecodeCmykAsRgb(h, data, size, bestW, bestH, rgb, width, height);
    try {
        rgb->assign(size_t(bestW) * bestH * 3, 0);
    } catch (const std::bad_alloc&) {
        return JpegResult::Memory;
    }
    // A warning is no lesser failure here: a cut or damaged photo "decodes"
    // with a warning into grey or garbage. (Nor can the error code tell the
    // two apart: it says warning for a fatal error after any warning.)
    if (tjDecompress2(h, data, static_cast<unsigned long>(size), rgb->data(), bestW, bestW * 3,
                      bestH, TJPF_RGB, TJFLAG_STOPONWARNING) != 0) {
        DropDecoder();
        rgb->clear();
        return JpegResult::Damaged;
    }
    *width = bestW;
    *height = bestH;
    return JpegResult::Ok;
}

bool EncodeRgb(const uint8_t* rgb, int width, int height, int pitch, int quality, bool fullChroma,
               std::vector<uint8_t>* out) {
    tjhandle h = Encoder();
    if (!h)
        return false;
    unsigned char* buf = nullptr;
    unsigned long len = 0;
    if (tjCompress2(h, rgb, width, pitch, height, TJPF_RGB, &buf, &len,
                    fullChroma ? TJSAMP_444 : TJSAMP_420, quality, 0) != 0) {
        if (buf)
            tjFree(buf);
        DropEncoder();
        return false;
    }
    out->assign(buf, buf + len);
    tjFree(buf);
    return true;
}

int ExifBlockOrientation(const uint8_t* tiff, size_t tiffLen) {
    if (tiffLen < 8)
        return 1;
    const bool le = tiff[0] == 'I' && tiff[1] == 'I';
    if (!le && !(tiff[0] == 'M' && tiff[1] == 'M'))
        return 1;
    auto u16 = [&](size_t o) -> unsigned {
        return le ? unsigned(tiff[o]) | unsigned(tiff[o + 1]) << 8 : Be16(tiff + o);
    };
    auto u32 = [&](size_t o) -> uint32_t {
        return le ? uint32_t(u16(o)) | uint32_t(u16(o + 2)) << 16
                  : uint32_t(u16(o)) << 16 | u16(o + 2);
    };
    const uint32_t ifd = u32(4);
    if (ifd > tiffLen || tiffLen - ifd < 2)
        return 1;
    const unsigned n = u16(ifd);
    for (unsigned i = 0; i < n; ++i) {
        const size_t e = size_t(ifd) + 2 + size_t(i) * 12;
        if (e + 12 > tiffLen)
            return 1;
        if (u16(e) == 0x0112) {
            const unsigned v = u16(e + 8);
            return v >= 1 && v <= 8 ? int(v) : 1;
        }
    }
    return 1;
}

int ExifOrientation(const uint8_t* data, size_t size) {
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return 1;
    size_t pos = 2;
    while (pos + 4 <= size && data[pos] == 0xFF) {
        const uint8_t marker = data[pos + 1];
        if (marker == 0xDA || marker == 0xD9)
            break;
        const size_t length = Be16(data + pos + 2);
        if (length < 2 || pos + 2 + length > size)
            break;
        const uint8_t* seg = data + pos + 4;
        const size_t segLen = length - 2;
        if (marker == 0xE1 && segLen >= 14 && std::memcmp(seg, "Exif\0\0", 6) == 0)
            return ExifBlockOrientation(seg + 6, segLen - 6);
        pos += 2 + length;
    }
    return 1;
}

} // namespace vkd
