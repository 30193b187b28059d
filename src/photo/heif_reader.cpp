/*
 * Recognises HEIF and AVIF files by their brands and reads the primary picture's size, pixels and
 * EXIF block through libheif. ProbeHeif, DecodeHeif and HeifExif each open the data afresh with
 * OpenPrimary, which checks the brands, sets the library up and leaves a context and a handle in a
 * Primary. FaultOf turns the library's errors into PhotoFault values, and the unique_ptr deleters
 * release its objects on whichever return is taken.
 */
#include "photo/heif_reader.h"

#include <cstring>
#include <memory>
#include <mutex>

#include <libheif/heif.h>

namespace {

uint32_t Be32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

bool IsBrand(const uint8_t* p, const char* brand) {
    return std::memcmp(p, brand, 4) == 0;
}

struct ContextFree {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleFree {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageFree {
    void operator()(heif_image* i) const { heif_image_release(i); }
};

// The library is set up once for the program.
void InitLibrary() {
    // Several threads may arrive here first: one runs heif_init and the others wait until it has
    // finished.
    static std::once_flag once;
    std::call_once(once, [] { heif_init(nullptr); });
}

// The message is copied before the code is looked at, so `detail` may be filled on success too;
// callers must go by the returned fault.
PhotoFault FaultOf(const heif_error& e, std::string* detail) {
    if (detail && e.message)
        *detail = e.message;
    switch (e.code) {
    case heif_error_Ok:
        return PhotoFault::None;
    case heif_error_Memory_allocation_error:
        return PhotoFault::NoMemory;
    case heif_error_Unsupported_filetype:
    case heif_error_Unsupported_feature:
    case heif_error_Decoder_plugin_error:
        return PhotoFault::Unsupported;
    default:
        return PhotoFault::Damaged;
    }
}

// The file's primary picture, its context kept alive beside it.
struct Primary {
    // Declared before the handle so that it is destroyed after it, as members go in reverse order.
    std::unique_ptr<heif_context, ContextFree> context;
    std::unique_ptr<heif_image_handle, HandleFree> handle;
};

PhotoFault OpenPrimary(const uint8_t* data, size_t size, Primary& p, std::string* detail) {
    if (HeifFormatOf(data, size) == PhotoFormat::None)
        return PhotoFault::NotPhoto;
    InitLibrary();
    p.context.reset(heif_context_alloc());
    if (!p.context)
        return PhotoFault::NoMemory;
    // Set before the data is read, so that the limit already holds while the file is parsed.
    heif_context_set_maximum_image_size_limit(p.context.get(), kMaxPhotoSide);
    // The library keeps pointing into `data`, so the caller's bytes must stay alive and unchanged
    // as long as `p`.
    PhotoFault f = FaultOf(
        heif_context_read_from_memory_without_copy(p.context.get(), data, size, nullptr), detail);
    if (f != PhotoFault::None)
        return f;
    heif_image_handle* handle = nullptr;
    f = FaultOf(heif_context_get_primary_image_handle(p.context.get(), &handle), detail);
    p.handle.reset(handle);
    if (f == PhotoFault::None && !handle)
        f = PhotoFault::Damaged;
    return f;
}

} // namespace

PhotoFormat HeifFormatOf(const uint8_t* data, size_t size) {
    // The file type box first: its size, "ftyp", the major brand, a minor
    // version and the compatible brands.
    if (size < 16 || !IsBrand(data + 4, "ftyp"))
        return PhotoFormat::None;
    // A box size beyond the data is cut to what is there; one below 16 has no room for the fixed
    // fields and counts as no match.
    const size_t boxEnd = std::min<size_t>(size, Be32(data));
    if (boxEnd < 16)
        return PhotoFormat::None;
    bool heif = false;
    // The first step is 8 to jump over the minor version at offset 12, the later ones 4. A box of
    // 24 bytes is thus looked at in 8, 16 and 20.
    for (size_t at = 8; at + 4 <= boxEnd; at += at == 8 ? 8 : 4) {
        const uint8_t* b = data + at;
        // An AVIF brand decides at once, while a HEIF brand is only remembered, because AVIF files
        // commonly list the general "mif1" as well. With "mif1" at 8 and "avif" at 16 the answer
        // is Avif.
        if (IsBrand(b, "avif") || IsBrand(b, "avis"))
            return PhotoFormat::Avif;
        if (IsBrand(b, "heic") || IsBrand(b, "heix") || IsBrand(b, "hevc") || IsBrand(b, "hevx") ||
            IsBrand(b, "heim") || IsBrand(b, "heis") || IsBrand(b, "hevm") || IsBrand(b, "hevs") ||
            IsBrand(b, "mif1") || IsBrand(b, "msf1"))
            heif = true;
    }
    return heif ? PhotoFormat::Heif : PhotoFormat::None;
}

PhotoFault ProbeHeif(const uint8_t* data, size_t size, PhotoInfo& info, std::string* detail) {
    Primary p;
    const PhotoFault f = OpenPrimary(data, size, p, detail);
    if (f != PhotoFault::None)
        return f;
    info.format = HeifFormatOf(data, size);
    info.width = heif_image_handle_get_width(p.handle.get());
    info.height = heif_image_handle_get_height(p.handle.get());
    info.exif = 1; // the transforms stand; EXIF may repeat them
    info.transparency = heif_image_handle_has_alpha_channel(p.handle.get()) != 0;
    return PhotoFault::None;
}

PhotoFault DecodeHeif(const uint8_t* data, size_t size, QImage& image, std::string* detail) {
    image = QImage();
    Primary p;
    PhotoFault f = OpenPrimary(data, size, p, detail);
    if (f != PhotoFault::None)
        return f;
    heif_image_handle* h = p.handle.get();
    const int w = heif_image_handle_get_width(h);
    const int hh = heif_image_handle_get_height(h);
    if (w <= 0 || hh <= 0)
        return PhotoFault::Damaged;
    // Checked before the decode, which takes the pixel memory. The product is made in 64 bits, as
    // two large sides can overflow an int.
    if (w > kMaxPhotoSide || hh > kMaxPhotoSide || int64_t{w} * hh > kMaxPhotoPixels)
        return PhotoFault::TooLarge;
    const bool alpha = heif_image_handle_has_alpha_channel(h) != 0;
    heif_image* decoded = nullptr;
    f = FaultOf(heif_decode_image(
                    h, &decoded, heif_colorspace_RGB,
                    alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr),
                detail);
    // Taken over before the fault is looked at, so that a picture handed out is released on the
    // early returns too.
    std::unique_ptr<heif_image, ImageFree> picture(decoded);
    if (f != PhotoFault::None)
        return f;
    if (!picture)
        return PhotoFault::Damaged;
    int stride = 0;
    const uint8_t* plane =
        heif_image_get_plane_readonly(picture.get(), heif_channel_interleaved, &stride);
    const int pw = heif_image_get_width(picture.get(), heif_channel_interleaved);
    const int ph = heif_image_get_height(picture.get(), heif_channel_interleaved);
    const int bytes = alpha ? 4 : 3;
    // Rows may be padded, so a stride above w * bytes is fine; a smaller one, or a plane of
    // another size than the handle gave, would send the loop below outside the plane.
    if (!plane || pw != w || ph != hh || stride < w * bytes)
        return PhotoFault::Damaged;
    const bool premultiplied = alpha && heif_image_handle_is_premultiplied_alpha(h) != 0;
    // The loop packs the samples as they come, so the format must say whether the colours are
    // already multiplied by alpha.
    QImage made(w, hh,
                !alpha          ? QImage::Format_RGB32
                : premultiplied ? QImage::Format_ARGB32_Premultiplied
                                : QImage::Format_ARGB32);
    if (made.isNull())
        return PhotoFault::NoMemory;
    for (int y = 0; y < hh; ++y) {
        const uint8_t* in = plane + static_cast<size_t>(y) * static_cast<size_t>(stride);
        QRgb* out = reinterpret_cast<QRgb*>(made.scanLine(y));
        for (int x = 0; x < w; ++x, in += bytes)
            out[x] = qRgba(in[0], in[1], in[2], alpha ? in[3] : 0xFF);
    }
    // Only straight alpha is converted, which needs a second image; a null result here means there
    // was no memory for it.
    image =
        alpha && !premultiplied ? made.convertToFormat(QImage::Format_ARGB32_Premultiplied) : made;
    return image.isNull() ? PhotoFault::NoMemory : PhotoFault::None;
}

std::vector<uint8_t> HeifExif(const uint8_t* data, size_t size) {
    Primary p;
    if (OpenPrimary(data, size, p, nullptr) != PhotoFault::None)
        return {};
    heif_item_id id = 0;
    if (heif_image_handle_get_list_of_metadata_block_IDs(p.handle.get(), "Exif", &id, 1) < 1)
        return {};
    const size_t length = heif_image_handle_get_metadata_size(p.handle.get(), id);
    // Four bytes of offset, then at least a TIFF header; no more than the
    // file holds.
    if (length < 4 + 8 || length > size)
        return {};
    std::vector<uint8_t> block(length);
    if (heif_image_handle_get_metadata(p.handle.get(), id, block.data()).code != heif_error_Ok)
        return {};
    // The offset is big-endian and counts from behind its own four bytes. With "Exif\0\0" in front
    // of the TIFF header it is 6, and 10 bytes are erased. An offset of exactly length - 4 leaves
    // an empty block, which reads as no EXIF.
    const size_t offset =
        size_t(block[0]) << 24 | size_t(block[1]) << 16 | size_t(block[2]) << 8 | size_t(block[3]);
    if (offset > length - 4)
        return {};
    block.erase(block.begin(), block.begin() + 4 + long(offset));
    return block;
}
