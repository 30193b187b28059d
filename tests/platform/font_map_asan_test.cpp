#include <QFont>
#include <climits>
#include <gtest/gtest.h>

#include "platform/font_map.h"

namespace {

// A caption's font comes from the album file as it stands: any 32-bit height,
// width and weight still gives a usable font.
TEST(FontMapAsan, ExtremeFontFieldsGiveAUsableFont) {
    struct Case {
        int32_t height, width, weight;
    };
    const Case cases[] = {
        {INT_MIN, 0, FW_NORMAL},
        {INT_MIN, INT_MAX, INT_MIN},
        {INT_MAX, INT_MAX, INT_MAX},
        {-1, INT_MIN, 0},
    };
    for (const Case& c : cases) {
        LOGFONT f{};
        f.lfHeight = c.height;
        f.lfWidth = c.width;
        f.lfWeight = c.weight;
        const QFont font = FontFromLogFont(f);
        EXPECT_GE(font.pixelSize(), 1) << c.height << " " << c.width;
    }
}

} // namespace
