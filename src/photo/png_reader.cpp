/*
 * Turns PNG bytes held in memory into a QImage, or only into the facts its chunks give. Both entry
 * points first run the same chunk walk, which fills a Layout without touching libpng; the probe
 * stops there. The decode then lets libpng read the same bytes from the start, in two guarded
 * steps: the header with its transformations, then the rows. Between them the size is checked and
 * the picture made. A libpng error leaves its message in a Failure and jumps back into whichever
 * step is running.
 */
#include "photo/png_reader.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include <png.h>

#include "vkd/vkd_jpeg.h"

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// The PNG format's own bound on a chunk's length.
constexpr uint32_t kMaxChunkLength = 0x7FFFFFFFu;
// Ancillary chunks (texts, colour profiles) are never needed whole: libpng
// gives up on one that would take more than this.
constexpr png_alloc_size_t kMaxChunkMemory = 1u << 20;

// PNG stores numbers with the highest byte first: 00 00 01 2C gives 300. Widening before the shift
// keeps a high first byte out of an int's sign bit.
uint32_t Be32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

struct Layout {
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t colourType = 0;
    bool transparentColour = false; // a tRNS chunk
    int exif = 1;
};

void Say(std::string* detail, const char* text) {
    if (detail)
        *detail = text;
}

// The chunks, walked from the signature to the closing chunk.
PhotoFault Walk(const uint8_t* data, size_t size, Layout& layout, std::string* detail) {
    if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0)
        return PhotoFault::NotPhoto;
    // pos never passes size: it starts at 8 in a file of at least 8 bytes and moves only past
    // chunks found to fit, so size - pos cannot wrap.
    size_t pos = sizeof kSignature;
    bool first = true;
    for (;;) {
        // Twelve bytes are the smallest chunk: length, type and checksum of four each around an
        // empty body. The checksum is stepped over, not verified.
        if (size - pos < 12) {
            Say(detail, "the file ends before its closing chunk");
            return PhotoFault::Damaged;
        }
        const uint32_t length = Be32(data + pos);
        const uint8_t* type = data + pos + 4;
        if (length > kMaxChunkLength || length > size - pos - 12) {
            Say(detail, "a chunk runs past the end of the file");
            return PhotoFault::Damaged;
        }
        const uint8_t* body = data + pos + 8;
        if (first) {
            // The exact length of 13 also makes the fixed offsets read below lie inside the body.
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) {
                Say(detail, "the file does not begin with its header");
                return PhotoFault::Damaged;
            }
            layout.width = Be32(body);
            layout.height = Be32(body + 4);
            layout.colourType = body[9];
            first = false;
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            layout.transparentColour = true;
        } else if (std::memcmp(type, "eXIf", 4) == 0) {
            // Stays 1 without such a chunk; with several, the last one counts.
            layout.exif = vkd::ExifBlockOrientation(body, length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            // Whatever follows the closing chunk is ignored.
            return PhotoFault::None;
        }
        // The 13-byte header, for example, moves pos from 8 to 33.
        pos += 12 + size_t{length};
    }
}

struct Source {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

struct Failure {
    char message[160];
};

void ReadBytes(png_structp png, png_bytep out, size_t n) {
    auto* s = static_cast<Source*>(png_get_io_ptr(png));
    // Compared with what is left, not as pos + n, so a huge n cannot overflow. png_error does not
    // return, so the copy runs only when it fits.
    if (n > s->size - s->pos)
        png_error(png, "the file is cut short");
    std::memcpy(out, s->data + s->pos, n);
    s->pos += n;
}

// libpng requires that its error handler never return. The message is copied first, cut to 159
// characters, because the jump abandons the frames that raised it.
void OnError(png_structp png, png_const_charp message) {
    auto* f = static_cast<Failure*>(png_get_error_ptr(png));
    std::snprintf(f->message, sizeof f->message, "%s", message ? message : "libpng failed");
    png_longjmp(png, 1);
}

// Replaces libpng's default handler, which would print warnings to stderr.
void OnWarning(png_structp, png_const_charp) {}

// The two steps that libpng may leave by its error jump hold nothing that
// needs destroying: the picture and its row table are made between them.

// Reads the header chunks and sets the transformations to 8-bit B, G, R, A
// in memory (QImage's 32-bit layout); false on libpng's error.
bool ReadHead(png_structp png, png_infop info) {
    // Each step sets its own jump point, since one set in a function that has returned must not be
    // jumped to.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    png_set_expand(png); // palettes, low grey depths and the transparent colour
    png_set_scale_16(png);
    // Still the file's own colour type, as the transformations count only from
    // png_read_update_info on.
    const png_byte type = png_get_color_type(png, info);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER); // only where there is no alpha
    png_set_interlace_handling(png);
    // Must come after all the settings above: it makes the row size reported later that of the
    // converted rows.
    png_read_update_info(png, info);
    return true;
}

bool ReadRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    return true;
}

} // namespace

PhotoFault ProbePng(const uint8_t* data, size_t size, PhotoInfo& info, std::string* detail) {
    Layout layout;
    const PhotoFault fault = Walk(data, size, layout, detail);
    if (fault != PhotoFault::None)
        return fault;
    info.format = PhotoFormat::Png;
    // A stored size may use all 32 bits. Clamping keeps 0x80000000 from turning negative as an
    // int, so it still looks too large to a bounds check.
    info.width = static_cast<int>(std::min<uint32_t>(layout.width, 0x7FFFFFFF));
    info.height = static_cast<int>(std::min<uint32_t>(layout.height, 0x7FFFFFFF));
    info.exif = layout.exif;
    info.transparency = layout.transparentColour || (layout.colourType & PNG_COLOR_MASK_ALPHA);
    return PhotoFault::None;
}

PhotoFault DecodePng(const uint8_t* data, size_t size, QImage& image, std::string* detail) {
    image = QImage();
    Layout layout;
    PhotoFault fault = Walk(data, size, layout, detail);
    if (fault != PhotoFault::None)
        return fault;
    Failure failure{};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, OnError, OnWarning);
    if (!png)
        return PhotoFault::NoMemory;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return PhotoFault::NoMemory;
    }
    // Starts at 0 again because libpng reads the signature itself.
    Source source{data, size, 0};
    png_set_read_fn(png, &source, ReadBytes);
    png_set_user_limits(png, kMaxPhotoSide, kMaxPhotoSide);
    png_set_chunk_malloc_max(png, kMaxChunkMemory);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // Damaged checksums are let through, so that fuzzing reaches what lies behind them.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#endif
    // Every way out from here passes through this, so libpng's structures are freed once and a
    // refused file leaves a null image.
    auto done = [&](PhotoFault f) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (f != PhotoFault::None && detail && failure.message[0])
            *detail = failure.message;
        if (f != PhotoFault::None)
            image = QImage();
        return f;
    };
    if (!ReadHead(png, info))
        return done(PhotoFault::Damaged);
    const png_uint_32 w = png_get_image_width(png, info);
    const png_uint_32 h = png_get_image_height(png, info);
    // The sides alone would allow about 2^30 pixels, so the product is bounded too: 8192 x 8192 is
    // exactly 2^26 and passes, 8193 x 8192 does not.
    if (w == 0 || h == 0 || w > kMaxPhotoSide || h > kMaxPhotoSide ||
        int64_t{w} * h > kMaxPhotoPixels)
        return done(PhotoFault::TooLarge);
    // libpng writes this many bytes through each row pointer, and a 32-bit QImage row has room for
    // four per pixel.
    if (png_get_rowbytes(png, info) != size_t{w} * 4)
        return done(PhotoFault::Unsupported);
    const bool alpha = layout.transparentColour || (layout.colourType & PNG_COLOR_MASK_ALPHA);
    QImage made(static_cast<int>(w), static_cast<int>(h),
                alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    std::vector<png_bytep> rows;
    try {
        rows.resize(h);
    } catch (const std::bad_alloc&) {
        return done(PhotoFault::NoMemory);
    }
    if (made.isNull())
        return done(PhotoFault::NoMemory);
    // The pointers go straight into the pixels of `made`. It must not be copied before the rows
    // are read, or a later scanLine call could detach it and leave them pointing elsewhere.
    for (png_uint_32 y = 0; y < h; ++y)
        rows[y] = made.scanLine(static_cast<int>(y));
    if (!ReadRows(png, rows.data()))
        return done(PhotoFault::Damaged);
    // libpng delivers colours not multiplied by alpha, hence the conversion. It allocates a second
    // picture, so it can fail as well.
    image = alpha ? made.convertToFormat(QImage::Format_ARGB32_Premultiplied) : made;
    if (image.isNull())
        return done(PhotoFault::NoMemory);
    return done(PhotoFault::None);
}
