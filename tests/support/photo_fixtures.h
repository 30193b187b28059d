// Photos made by the tests with the libraries made for each format: PNG of
// every colour type and depth by libpng, JPEG (CMYK too) by TurboJPEG, HEIC
// and AVIF by libheif, each with the picture it must decode to.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <png.h>
#include <string>
#include <turbojpeg.h>
#include <vector>

#include <libheif/heif.h>

namespace fixtures {

// One kind of PNG: its colour type and depth, a transparent colour (tRNS),
// interlacing.
struct PngKind {
    const char* name;
    int colourType; // PNG_COLOR_TYPE_*
    int depth;
    // For a palette kind this writes an opacity for each palette entry; for the others it names
    // one colour as transparent. PNG allows no tRNS chunk beside an alpha channel, so it stays
    // false for the GA and RGBA types.
    bool transparentColour = false;
    bool interlaced = false;
};

// libpng's write callback. The pointer it fetches is the vector MakePng hands to png_set_write_fn,
// which therefore has to outlive the writing.
inline void AppendBytes(png_structp png, png_bytep data, size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
// Given no flush callback, libpng may fall back on its own, which treats the vector as a FILE*.
inline void NoFlush(png_structp) {}

// A PNG of the kind, w x h, with a pattern of every level its depth has; the
// picture it stands for comes back in `truth` (straight alpha, 8 bits).
inline std::vector<uint8_t> MakePng(const PngKind& k, int w, int h, QImage* truth) {
    const int max = (1 << k.depth) - 1;
    const bool grey = k.colourType == PNG_COLOR_TYPE_GRAY || k.colourType == PNG_COLOR_TYPE_GA;
    const bool alpha = k.colourType & PNG_COLOR_MASK_ALPHA;
    const bool palette = k.colourType == PNG_COLOR_TYPE_PALETTE;
    const int channels = palette ? 1 : (grey ? 1 : 3) + (alpha ? 1 : 0);
    // Scales to 8 bits, rounding to nearest: level 7 of depth 4 gives (1785 + 7) / 15 = 119, and
    // at depth 16 level 128 gives 0 while 129 gives 1.
    auto to8 = [&](int v) { return (v * 255 + max / 2) / max; };
    // The palette: 16 colours, each with its own opacity.
    png_color colours[16];
    png_byte opacity[16];
    for (int i = 0; i < 16; ++i) {
        colours[i] = png_color{png_byte(i * 16), png_byte(255 - i * 12), png_byte((i * 53) & 255)};
        opacity[i] = png_byte(i == 3 ? 0 : 255 - i * 9);
    }
    const int clear = max / 3; // the transparent level of grey or of each of R, G, B
    auto sample = [&](int x, int y, int c) {
        return (x * (7 + 2 * c) + y * (3 + c) + c * 11) % (max + 1);
    };
    *truth = QImage(w, h, QImage::Format_ARGB32);
    std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(h));
    const int bytesPerSample = k.depth == 16 ? 2 : 1;
    for (int y = 0; y < h; ++y) {
        std::vector<uint8_t>& row = rows[size_t(y)];
        // Has to start as zeros, because samples of depths below 8 are ORed in. One byte a sample
        // is more than those depths need.
        row.assign(size_t(w) * channels * bytesPerSample + 8, 0);
        for (int x = 0; x < w; ++x) {
            int v[4] = {0, 0, 0, max};
            // A palette sample is an index from 0 to 15, so a palette kind needs a depth of at
            // least 4.
            for (int c = 0; c < channels; ++c)
                v[c] = palette ? (x + y) % 16 : sample(x, y, c);
            // Puts the clear colour at known places, such as (5, 0) and (3, 1), since the pattern
            // alone may seldom hit it in all three channels at once.
            if (k.transparentColour && !palette && ((x + 2 * y) % 5 == 0)) {
                for (int c = 0; c < (grey ? 1 : 3); ++c)
                    v[c] = clear;
            }
            // Pack the samples.
            for (int c = 0; c < channels; ++c) {
                if (k.depth == 16) {
                    row[size_t(x * channels + c) * 2] = uint8_t(v[c] >> 8);
                    row[size_t(x * channels + c) * 2 + 1] = uint8_t(v[c]);
                } else if (k.depth == 8) {
                    row[size_t(x * channels + c)] = uint8_t(v[c]);
                } else {
                    // The leftmost pixel takes the highest bits: at depth 2, x 5 starts at bit 10,
                    // so it goes into byte 1 shifted left by 4. Counting by x alone is enough
                    // because PNG allows these depths only with one channel.
                    const int bit = x * k.depth;
                    row[size_t(bit / 8)] |= uint8_t(v[c] << (8 - k.depth - bit % 8));
                }
            }
            QRgb p;
            if (palette) {
                const png_color& col = colours[v[0]];
                p = qRgba(col.red, col.green, col.blue, k.transparentColour ? opacity[v[0]] : 255);
            } else if (grey) {
                const int g = to8(v[0]);
                // Compared before the reduction to 8 bits: at depth 16 level 21846 also becomes
                // 85, yet only 21845 is transparent. A clear pixel keeps its grey in `truth`, with
                // alpha 0.
                const bool gone = k.transparentColour && v[0] == clear;
                p = qRgba(g, g, g, gone ? 0 : alpha ? to8(v[1]) : 255);
            } else {
                const bool gone =
                    k.transparentColour && v[0] == clear && v[1] == clear && v[2] == clear;
                p = qRgba(to8(v[0]), to8(v[1]), to8(v[2]), gone ? 0 : alpha ? to8(v[3]) : 255);
            }
            truth->setPixel(x, y, p);
        }
    }
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), k.depth, k.colourType,
                 k.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (palette) {
        png_set_PLTE(png, info, colours, 16);
        if (k.transparentColour)
            png_set_tRNS(png, info, opacity, 16, nullptr);
    } else if (k.transparentColour) {
        png_color_16 c{};
        // libpng reads `gray` for grey kinds and the other three for RGB, so one value serves
        // both. It is a level of the file's own depth, not an 8-bit one.
        c.gray = c.red = c.green = c.blue = png_uint_16(clear);
        png_set_tRNS(png, info, nullptr, 0, &c);
    }
    png_write_info(png, info);
    // png_write_image wants all rows at once and runs the passes of an interlaced file over them
    // itself, so the row buffers must stay put until it returns.
    std::vector<png_bytep> pointers;
    for (auto& r : rows)
        pointers.push_back(r.data());
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The kinds of PNG people have.
inline const std::vector<PngKind>& PngKinds() {
    static const std::vector<PngKind> kinds = {
        {"grey1", PNG_COLOR_TYPE_GRAY, 1},
        {"grey2", PNG_COLOR_TYPE_GRAY, 2},
        {"grey4_trns", PNG_COLOR_TYPE_GRAY, 4, true},
        {"grey8", PNG_COLOR_TYPE_GRAY, 8},
        {"grey16_trns", PNG_COLOR_TYPE_GRAY, 16, true},
        {"grey_alpha8", PNG_COLOR_TYPE_GA, 8},
        {"grey_alpha16", PNG_COLOR_TYPE_GA, 16},
        {"palette4", PNG_COLOR_TYPE_PALETTE, 4},
        {"palette8_trns", PNG_COLOR_TYPE_PALETTE, 8, true},
        {"rgb8_trns", PNG_COLOR_TYPE_RGB, 8, true},
        {"rgb16_trns", PNG_COLOR_TYPE_RGB, 16, true},
        {"rgba8", PNG_COLOR_TYPE_RGBA, 8},
        {"rgba16", PNG_COLOR_TYPE_RGBA, 16},
        {"rgb8_interlaced", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"rgba16_interlaced", PNG_COLOR_TYPE_RGBA, 16, false, true},
    };
    return kinds;
}

// APP1 "Exif": a big-endian TIFF header and one IFD entry, the orientation.
inline std::vector<uint8_t> ExifBlock(int orientation) {
    // The orientation is the low byte of a two-byte value; Exif defines 1 to 8. The block comes to
    // 26 bytes, which WithExif counts into its segment length.
    return {'M',  'M',  0x00, 0x2A, 0, 0, 0, 8, 0, 1,
            0x01, 0x12, 0x00, 0x03, 0, 0, 0, 1, 0, uint8_t(orientation),
            0,    0,    0,    0,    0, 0};
}

// `jpeg` must begin with its two-byte start marker, as the new segment goes in right behind it;
// the empty result of a failed MakeJpeg cannot be passed.
inline std::vector<uint8_t> WithExif(std::vector<uint8_t> jpeg, int orientation) {
    const std::vector<uint8_t> block = ExifBlock(orientation);
    // The length counts itself (2), the Exif name with its two zeros (6) and the block (26), but
    // not the marker: 34. Its high byte is fixed at 0, which limits the block to 247 bytes.
    std::vector<uint8_t> app1 = {0xFF, 0xE1, 0, uint8_t(2 + 6 + block.size()), 'E', 'x', 'i',
                                 'f',  0,    0};
    app1.insert(app1.end(), block.begin(), block.end());
    jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
    return jpeg;
}

// A CMYK JPEG without Adobe's marker, as libjpeg writes one when asked for
// plain CMYK (255 is full ink).
inline std::vector<uint8_t> MakePlainCmykJpeg(const std::vector<uint8_t>& cmyk, int w, int h,
                                              bool progressive) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    // The standard handler ends the process on a libjpeg error, so no failure comes back to the
    // caller. It has to be set before jpeg_create_compress.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* buf = nullptr;
    unsigned long len = 0;
    // With a null buffer libjpeg allocates one and enlarges it as needed. `buf` and `len` are
    // final only after jpeg_finish_compress, and freeing the buffer is left to this function.
    jpeg_mem_dest(&c, &buf, &len);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = 4;
    c.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&c);
    jpeg_set_colorspace(&c, JCS_CMYK);
    // jpeg_set_colorspace turns the marker on for CMYK, so switching it off has to follow that
    // call.
    c.write_Adobe_marker = FALSE;
    jpeg_set_quality(&c, 95, TRUE);
    if (progressive)
        jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&cmyk[size_t(c.next_scanline) * w * 4]);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<uint8_t> out(buf, buf + len);
    std::free(buf);
    return out;
}

// A JPEG of the picture; CMYK ones as Adobe's programs write them
// (`adobeInverted`: YCCK, 0 is full ink, with Adobe's marker) or plain ones
// (255 is full ink, no marker).
inline std::vector<uint8_t> MakeJpeg(const QImage& picture, bool cmyk = false,
                                     bool adobeInverted = true, bool progressive = false) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const int w = rgb.width(), h = rgb.height();
    std::vector<uint8_t> pixels(size_t(w) * h * (cmyk ? 4 : 3));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* in = rgb.constScanLine(y) + 3 * x;
            if (!cmyk) {
                std::memcpy(&pixels[(size_t(y) * w + x) * 3], in, 3);
                continue;
            }
            // A red of 200 is stored as 200 in the inverted form and as 55 in the plain one, and
            // black as 255 or 0: both mean the same ink.
            uint8_t* out = &pixels[(size_t(y) * w + x) * 4];
            // No black ink: the colour inks alone.
            for (int c = 0; c < 3; ++c)
                out[c] = adobeInverted ? in[c] : uint8_t(255 - in[c]);
            out[3] = adobeInverted ? 255 : 0;
        }
    // TurboJPEG writes CMYK input as YCCK with Adobe's marker, so the plain form goes through
    // libjpeg.
    if (cmyk && !adobeInverted)
        return MakePlainCmykJpeg(pixels, w, h, progressive);
    tjhandle tj = tjInitCompress();
    unsigned char* buf = nullptr;
    unsigned long len = 0;
    const int flags = progressive ? TJFLAG_PROGRESSIVE : 0;
    const int ok = tjCompress2(tj, pixels.data(), w, 0, h, cmyk ? TJPF_CMYK : TJPF_RGB, &buf, &len,
                               TJSAMP_444, 95, flags);
    std::vector<uint8_t> jpeg;
    if (ok == 0)
        jpeg.assign(buf, buf + len);
    tjFree(buf);
    tjDestroy(tj);
    return jpeg;
}

inline heif_error WriteHeifBytes(heif_context*, const void* data, size_t size, void* userdata) {
    auto* out = static_cast<std::vector<uint8_t>*>(userdata);
    const auto* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

// A HEIC (HEVC) or AVIF (AV1) file of the picture, losslessly where the
// encoder can, with the orientation stored as the format's own transforms
// and `exif` (a TIFF structure) as its Exif item when given.
inline std::vector<uint8_t> MakeHeif(const QImage& picture, bool avif, int orientation = 1,
                                     const std::vector<uint8_t>& exif = {}) {
    const bool alpha = picture.hasAlphaChannel();
    const QImage src =
        picture.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    heif_context* ctx = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_context_get_encoder_for_format(ctx, avif ? heif_compression_AV1 : heif_compression_HEVC,
                                        &encoder);
    std::vector<uint8_t> out;
    // The encoder stays null when libheif has none for this format; the caller then gets an empty
    // vector.
    if (!encoder) {
        heif_context_free(ctx);
        return out;
    }
    heif_encoder_set_lossy_quality(encoder, 95);
    heif_image* image = nullptr;
    heif_image_create(src.width(), src.height(), heif_colorspace_RGB,
                      alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, src.width(), src.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    const size_t rowBytes = size_t(src.width()) * (alpha ? 4 : 3);
    // Row by row, because the two sides may pad differently: an RGB row 5 pixels wide is 15 bytes,
    // which QImage pads to 16.
    for (int y = 0; y < src.height(); ++y)
        std::memcpy(plane + size_t(y) * size_t(stride), src.constScanLine(y), rowBytes);
    heif_encoding_options* options = heif_encoding_options_alloc();
    // The values are those of Exif, 1 to 8, and are not checked here. The pixels are stored as
    // given, and the reader has to apply the turn.
    options->image_orientation = static_cast<heif_orientation>(orientation);
    heif_image_handle* handle = nullptr;
    heif_error e = heif_context_encode_image(ctx, image, encoder, options, &handle);
    // Needs the handle of the encoded image. Its error replaces `e`, so a file whose Exif could
    // not be added is not written at all.
    if (e.code == heif_error_Ok && !exif.empty())
        e = heif_context_add_exif_metadata(ctx, handle, exif.data(), int(exif.size()));
    if (handle)
        heif_image_handle_release(handle);
    heif_encoding_options_free(options);
    heif_image_release(image);
    heif_encoder_release(encoder);
    if (e.code == heif_error_Ok) {
        heif_writer writer{1, WriteHeifBytes};
        heif_context_write(ctx, &writer, &out);
    }
    heif_context_free(ctx);
    return out;
}

} // namespace fixtures
