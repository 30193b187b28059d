#include <QFont>
#include <QImage>
#include <QPainter>
#include <climits>
#include <gtest/gtest.h>

#include "platform/ansi_string.h"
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

// The font engine fails the glyphs of a face stretched to many times its
// height (and then reads a glyph that is not there); a wide font of the file
// must still draw, also scaled down as the miniatures draw it.
TEST(FontMapAsan, FarStretchedFontStillDraws) {
    struct Case {
        int32_t height, width;
        qreal scale;
    };
    const Case cases[] = {
        {-44, 880, 1.0}, {-30, 600, 1.0}, {-63, 1000, 1.0}, {-90, 1800, 0.5}, {-44, INT_MAX, 1.0},
    };
    for (const char* faceUtf8 : {"Ｐゴシック", "明朝"}) {
        const AnsiString face = AnsiString::Literal(faceUtf8);
        for (const Case& c : cases) {
            LOGFONT f{};
            f.lfHeight = c.height;
            f.lfWidth = c.width;
            f.lfWeight = FW_BOLD;
            SetFaceName(f, face.data(), face.size());
            QImage page(1024, 768, QImage::Format_RGB32);
            QPainter painter(&page);
            painter.scale(c.scale, c.scale);
            painter.setFont(FontFromLogFont(f));
            painter.drawText(QPoint(0, 200), QStringLiteral("モブラ デモ ABC"));
            EXPECT_TRUE(painter.end()) << c.height << " " << c.width;
        }
    }
}

} // namespace
