// Picture files: open, then read every level whole and in parts, turned and
// in both formats. Nothing may crash, hang or allocate beyond reason.
#include "fuzz_file.h"
#include "vkd/vkdlib.h"

// Takes the input through one image handle: each level that can be selected gets its orientation,
// format and colours before its size is asked for and its pixels read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFile file(data, size);
    HVKDIMAGE img = 0;
    if (file.fd() < 0 || VkdOpenImage(file.fd(), &img) != VKD_OK)
        return 0;
    const int16_t sepia[VKD_ADJUST_COUNT] = {0, 100, 30, 0, -200, 0, 0};
    for (int level = 1; level <= 5; ++level) {
        if (VkdSetResolution(img, level) != VKD_OK)
            continue;
        // Odd levels stay at 0 and even ones take 7, so level 2 is the PAL8 read and level 4 an
        // RGB24 one at 7.
        const int orientation = (level & 1) ? 0 : 7;
        VkdSetOrientation(img, orientation);
        VkdSetFormat(img, level == 2 ? VKD_FORMAT_PAL8 : VKD_FORMAT_RGB24);
        VkdSetColorAdjustment(img, sepia);
        VKDRECT16 r{};
        if (VkdGetImageRect(img, &r) != VKD_OK)
            continue;
        HVKDDIB dib = nullptr;
        if (VkdReadImage(img, nullptr, &dib) == VKD_OK) {
            VKDBITMAP bm{};
            if (VkdDibToBitmap(dib, nullptr, &bm) == VKD_OK)
                VkdFreeBitmap(&bm);
        }
        VkdFreeDib(dib);
        const VKDRECT16 part{int16_t(r.bottom / 3), int16_t(r.right / 5), int16_t(r.bottom / 2 + 1),
                             int16_t(r.right - 1)};
        // Cleared again because the first handle is already freed; a failed read that left it
        // untouched would otherwise free it twice.
        dib = nullptr;
        VkdReadImage(img, &part, &dib);
        VkdFreeDib(dib);
    }
    VkdCloseImage(img);
    return 0;
}
