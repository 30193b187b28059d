// Overview files: open, count, and read every entry in both formats.
#include "fuzz_file.h"
#include "vkd/vkdlib.h"

// Selects entries by number, from 1, and sets format and switch before each selection; a failed
// selection skips only that entry.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFile file(data, size);
    HVKDOVERVIEW ov = 0;
    if (file.fd() < 0 || VkdOpenOverview(file.fd(), &ov) != VKD_OK)
        return 0;
    int16_t count = 0;
    char id[35];
    VkdOverviewGetIdentity(ov, id);
    if (VkdOverviewCount(ov, &count) == VKD_OK) {
        // The cap bounds the work whatever count the input claims: 200 gives 64 rounds, while zero
        // or a negative count gives none. Odd entries use RGB24 with switch 1, even ones PAL8 with
        // switch 0.
        for (int n = 1; n <= count && n <= 64; ++n) {
            const int format = (n & 1) ? VKD_FORMAT_RGB24 : VKD_FORMAT_PAL8;
            VkdOverviewSetFormat(ov, format);
            VkdOverviewSetSwitch(ov, format == VKD_FORMAT_PAL8 ? 0 : 1);
            if (VkdOverviewSelect(ov, n) != VKD_OK)
                continue;
            int32_t orientation = 0;
            VkdOverviewGetOrientation(ov, &orientation);
            VkdOverviewSetOption(ov, 0);
            HVKDDIB dib = nullptr;
            VkdOverviewRead(ov, &dib);
            VkdFreeDib(dib);
        }
    }
    VkdCloseOverview(ov);
    return 0;
}
