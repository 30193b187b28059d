// The image-disc library: reads the picture files and the overview file of an
// image disc. C-style calls with small signed statuses (0 success), opaque
// 32-bit handles, and packed DIBs as output. The file layouts are described in
// docs/vkd-format.md.
//
// Typical use (the caller opens and closes the file itself):
//   VKDFILE f = VkdOpenFile("E:\\velkon\\IMAGES\\img0001.vkd");
//   HVKDIMAGE img; VkdOpenImage(f, &img);
//   VkdSetFormat(img, VKD_FORMAT_RGB24); VkdSetResolution(img, 3);
//   VkdSetOrientation(img, 0); VkdSetColorAdjustment(img, adjust);
//   VKDRECT16 r; VkdGetImageRect(img, &r);
//   HVKDDIB dib; VkdReadImage(img, nullptr, &dib);
//   VkdCloseImage(img); VkdCloseFile(f);
//   ... VkdDibBits(dib), VkdDibSize(dib) ...; VkdFreeDib(dib);
//
// All calls may be made from any thread; a single handle must not be used by
// two threads at once.
#pragma once

#include <cstddef>
#include <cstdint>

using VKDSTATUS = int16_t;
using HVKDIMAGE = uint32_t;    // 0 is never a valid handle
using HVKDOVERVIEW = uint32_t; // 0 is never a valid handle
// An open file: a POSIX descriptor opened for reading. The library never
// closes it; it reads with pread, so the file position is not used.
using VKDFILE = int32_t;
constexpr VKDFILE VKD_NO_FILE = -1;

// Statuses. Read failures are passed on by the callers as image statuses, so
// the codes avoid the meanings that callers give to -2, -4 and -8.
constexpr VKDSTATUS VKD_OK = 0;
constexpr VKDSTATUS VKD_E_FAIL = -1;       // bad handle, argument, value or call order
constexpr VKDSTATUS VKD_E_OPEN = -3;       // a file could not be opened (VkdGetDiscId)
constexpr VKDSTATUS VKD_E_RESOLUTION = -5; // the picture has no such level, or bad switch
constexpr VKDSTATUS VKD_E_MEMORY = -6;     // out of memory
constexpr VKDSTATUS VKD_E_DAMAGED = -7;    // the file is not a valid file of its kind
constexpr VKDSTATUS VKD_E_IO = -9;         // reading the file failed

// Output formats.
constexpr int32_t VKD_FORMAT_RGB24 = 11; // 24 bits per pixel, no colour table
constexpr int32_t VKD_FORMAT_PAL8 = 13;  // 8 bits per pixel, 256-entry colour table

// Resolutions (DiscResolution): 1 192x128, 2 384x256, 3 768x512, 4 1536x1024,
// 5 3072x2048. Sizes are for orientation 0 and 3; 7 and 4 swap them.
constexpr int32_t VKD_LEVEL_COUNT = 5;

// Orientation codes: quarter turns clockwise 0 -> 7 -> 3 -> 4.
constexpr int32_t VKD_ORIENT_UP = 0;
constexpr int32_t VKD_ORIENT_CW90 = 7;
constexpr int32_t VKD_ORIENT_180 = 3;
constexpr int32_t VKD_ORIENT_CW270 = 4;

// The number of colour-adjustment values and their meaning (each a signed
// 16-bit value; all zero leaves the picture exactly as decoded):
//   [0] brightness: added to every channel, in levels (-255..255)
//   [1] red, [2] green, [3] blue: colour balance after the saturation step;
//       each channel moves by its value less the mean of the three, in levels
//       (-255..255), so the balance keeps the brightness; the move is whole at
//       mid-grey and weighted by 4 Y (255 - Y) / 255^2 for a pixel of luma Y,
//       so black stays black and white stays white
//   [4] saturation: colour is scaled by 1 + v/200 (-200 grey .. 200 double)
//   [5] contrast: distance from mid-grey is scaled by 1 + v/200 (-200..200)
//   [6] gamma: mid-tones brightened by positive values; out = in^(2^(-v/100))
//       on 0..1 (-200..200)
// Values beyond the ranges are clamped. So (0,0,0,0,-200,0,0) is grey and
// (0,100,30,0,-200,0,0) a warm sepia.
constexpr int VKD_ADJUST_COUNT = 7;

// The current rectangle of the picture, or a part of it to read. Picture
// coordinates at the current resolution and orientation; bottom and right are
// exclusive.
struct VKDRECT16 {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

// A packed DIB in one owning block: a 40-byte BITMAPINFOHEADER, the colour
// table (256 entries of blue, green, red, 0 for format 13; none for format 11),
// then the rows bottom-up, each padded to a multiple of 4 bytes.
struct VkdDibBlock;
using HVKDDIB = VkdDibBlock*;

// A device bitmap as the platform's drawing takes it: top-down rows of 32-bit
// pixels 0xFFRRGGBB in native byte order (the layout of QImage's RGB32).
struct VKDBITMAP {
    int32_t width;
    int32_t height;
    int32_t bytesPerLine;
    uint8_t* bits; // owned by the library until VkdFreeBitmap
};

extern "C" {

// Picture files ---------------------------------------------------------------

// Reads and checks the file's header and tables. On success *image is a new
// handle; the file must stay open until VkdCloseImage. Defaults: format 11,
// resolution 3, orientation 0, no colour adjustment.
VKDSTATUS VkdOpenImage(VKDFILE file, HVKDIMAGE* image);
VKDSTATUS VkdCloseImage(HVKDIMAGE image);
VKDSTATUS VkdSetFormat(HVKDIMAGE image, int32_t format);
// VKD_E_RESOLUTION when the file has no such level.
VKDSTATUS VkdSetResolution(HVKDIMAGE image, int32_t resolution);
VKDSTATUS VkdSetOrientation(HVKDIMAGE image, int32_t orientation);
// `values` points at VKD_ADJUST_COUNT values.
VKDSTATUS VkdSetColorAdjustment(HVKDIMAGE image, const int16_t* values);
// The whole picture at the current settings: top 0, left 0, bottom and right
// its turned height and width.
VKDSTATUS VkdGetImageRect(HVKDIMAGE image, VKDRECT16* rect);
// Decodes `rect` (null for the whole picture) at the current settings; only
// the tiles under the rectangle are read. The rectangle must lie inside the
// picture and not be empty. On failure *dib is null.
VKDSTATUS VkdReadImage(HVKDIMAGE image, const VKDRECT16* rect, HVKDDIB* dib);

// DIBs -------------------------------------------------------------------------

// Frees a DIB of the library; a null DIB is accepted.
VKDSTATUS VkdFreeDib(HVKDDIB dib);
const uint8_t* VkdDibBits(HVKDDIB dib); // the packed DIB from its header on
uint32_t VkdDibSize(HVKDDIB dib);       // its length in bytes
// Converts a DIB into a device bitmap. `deviceContext` names the target and is
// not otherwise used: every display here has 32 bits per pixel. Free the
// result with VkdFreeBitmap.
VKDSTATUS VkdDibToBitmap(HVKDDIB dib, const void* deviceContext, VKDBITMAP* bitmap);
void VkdFreeBitmap(VKDBITMAP* bitmap);

// Overview file ------------------------------------------------------------------

VKDSTATUS VkdOpenOverview(VKDFILE file, HVKDOVERVIEW* overview);
VKDSTATUS VkdCloseOverview(HVKDOVERVIEW overview);
VKDSTATUS VkdOverviewCount(HVKDOVERVIEW overview, int16_t* count);
VKDSTATUS VkdOverviewSetFormat(HVKDOVERVIEW overview, int32_t format);
// 0 for palette output (format 13), 1 for true colour (format 11); a switch
// that does not fit the format is refused with VKD_E_RESOLUTION.
VKDSTATUS VkdOverviewSetSwitch(HVKDOVERVIEW overview, int32_t value);
// Entry numbers start at 1.
VKDSTATUS VkdOverviewSelect(HVKDOVERVIEW overview, int32_t entry);
// The selected entry's recorded orientation code (how to turn the stored
// picture to show it upright).
VKDSTATUS VkdOverviewGetOrientation(HVKDOVERVIEW overview, int32_t* orientation);
// Where the selected entry's photo lies in its stored picture (left, top,
// right, bottom in 65535-ths of its width and height); VKD_E_RESOLUTION when
// the file does not record it (the whole picture is the photo).
VKDSTATUS VkdOverviewGetPhotoArea(HVKDOVERVIEW overview, uint16_t area[4]);
// Only option 0 (plain decoding) exists.
VKDSTATUS VkdOverviewSetOption(HVKDOVERVIEW overview, int32_t option);
// The selected entry's 192x128 thumbnail, upright as stored.
VKDSTATUS VkdOverviewRead(HVKDOVERVIEW overview, HVKDDIB* dib);

// The identity of the disc in `drive` ("E:"), read from its overview file
// "<drive>\velkon\overview.vkd". `id` receives a NUL-terminated text of at
// most 34 printable ASCII characters; it must hold 35 bytes.
VKDSTATUS VkdGetDiscId(const char* drive, char* id);

// Platform side and extras (not part of the original call set) ----------------

// Opens a Windows-form path ("E:\velkon\overview.vkd", or a POSIX path) for
// reading; VKD_NO_FILE when it cannot be opened.
VKDFILE VkdOpenFile(const char* path);
// 0, or -1 when the close failed.
int VkdCloseFile(VKDFILE file);
// Bit (n - 1) set for every resolution n the picture file holds.
VKDSTATUS VkdGetLevels(HVKDIMAGE image, uint32_t* levelMask);
// The orientation code recorded in the picture file (as in the overview).
VKDSTATUS VkdGetRecordedOrientation(HVKDIMAGE image, int32_t* orientation);
// The identity stored in an open overview, as VkdGetDiscId gives it (35 bytes).
VKDSTATUS VkdOverviewGetIdentity(HVKDOVERVIEW overview, char* id);
// The conversion of VkdDibToBitmap into rows the caller owns: `target`
// describes them (its size must be the DIB's, its rows at least width * 4
// bytes apart) and keeps them.
VKDSTATUS VkdDibToBitmapInto(HVKDDIB dib, const VKDBITMAP* target);

// Reading ahead -----------------------------------------------------------------

// Decodes the tiles of level `resolution` of the picture file at `path` on a
// worker thread, so that a later VkdReadImage of that level finds them ready.
// Returns at once; a file that cannot be read is simply not read ahead.
VKDSTATUS VkdReadAhead(const char* path, int32_t resolution);
// Drops what is queued and what was read ahead; running reads stop at their
// next tile.
void VkdCancelReadAhead();
// Waits until nothing is queued or being read; 0, or -1 on the timeout.
int VkdWaitReadAhead(int32_t timeoutMs);

} // extern "C"
