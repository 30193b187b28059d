#include <QFontInfo>
#include <QStringList>
#include <cstring>
#include <gtest/gtest.h>

#include "platform/ansi_string.h"
#include "platform/font_map.h"

namespace {

LOGFONT WithFace(const QString& face) {
    LOGFONT f{};
    f.lfHeight = 36;
    f.lfWidth = 18;
    f.lfWeight = FW_NORMAL;
    f.lfCharSet = SHIFTJIS_CHARSET;
    AnsiString bytes;
    EXPECT_TRUE(AnsiString::FromQString(face, bytes));
    std::memcpy(f.lfFaceName, bytes.data(), std::min<size_t>(bytes.size(), LF_FACESIZE));
    return f;
}

TEST(FontMap, FaceNamesMapToInstalledJapaneseFonts) {
    struct Case {
        QString face;
        FaceFamily kind;
        QString family;
    };
    const Case cases[] = {
        {QString(), FaceFamily::Default, QStringLiteral("IPAGothic")},
        {QStringLiteral("ゴシック"), FaceFamily::Gothic, QStringLiteral("IPAGothic")},
        {QStringLiteral("ＸＸ ゴシック"), FaceFamily::Gothic, QStringLiteral("IPAGothic")},
        {QStringLiteral("ＸＸ Ｐゴシック"), FaceFamily::ProportionalGothic,
         QStringLiteral("IPAPGothic")},
        {QStringLiteral("XX UI Gothic"), FaceFamily::Gothic, QStringLiteral("IPAGothic")},
        {QStringLiteral("ＸＸ 明朝"), FaceFamily::Mincho, QStringLiteral("IPAMincho")},
        {QStringLiteral("ＸＸ Ｐ明朝"), FaceFamily::ProportionalMincho,
         QStringLiteral("IPAPMincho")},
        {QStringLiteral("Mincho"), FaceFamily::Mincho, QStringLiteral("IPAMincho")},
        {QStringLiteral("No Such Face"), FaceFamily::Other, QStringLiteral("IPAGothic")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyFaceName(c.face), c.kind) << c.face.toStdString();
        const QFont font = FontFromLogFont(WithFace(c.face));
        EXPECT_EQ(font.families().value(0), c.family) << c.face.toStdString();
        EXPECT_EQ(QFontInfo(font).family(), c.family) << c.face.toStdString();
    }
}

TEST(FontMap, LogFontFields) {
    LOGFONT f = WithFace(QString());
    f.lfHeight = -24;
    f.lfWidth = 0;
    f.lfWeight = FW_BOLD;
    f.lfItalic = 1;
    f.lfUnderline = 1;
    QFont font = FontFromLogFont(f);
    EXPECT_EQ(font.pixelSize(), 24);
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_TRUE(font.italic());
    EXPECT_TRUE(font.underline());
    EXPECT_FALSE(font.strikeOut());
    EXPECT_EQ(font.stretch(), QFont::AnyStretch);

    f.lfWeight = 0; // don't care: normal
    f.lfWidth = 24; // twice the natural half-width
    f.lfHeight = 0;
    font = FontFromLogFont(f);
    EXPECT_EQ(font.weight(), QFont::Normal);
    EXPECT_EQ(font.pixelSize(), 12);
    EXPECT_EQ(font.stretch(), 400);
}

} // namespace
