/*
 * Checks how a LOGFONT becomes a QFont and how a font, perhaps changed in a chooser, is written
 * back. FontFromLogFont picks an installed family from the face name and sets size, weight, style
 * and stretch. LogFontFromFont takes the font together with the record it came from, so whatever
 * did not change keeps the record's bytes and just the changed parts are written anew. The tests
 * need the IPA fonts to be installed.
 */
#include <QFontInfo>
#include <QStringList>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

#include "platform/ansi_string.h"
#include "platform/font_map.h"

namespace {

// The record starts zeroed and the copy is capped at LF_FACESIZE, so a shorter name ends in zeros.
// EXPECT is used because the ASSERT macros of gtest need a function that returns void.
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
        // families() holds the name that was asked for, while QFontInfo reports the font that was
        // really matched. With an IPA font missing, this check could still pass and the next one
        // would fail.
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
    // A negative height gives the character height, so its magnitude is the pixel size.
    EXPECT_EQ(font.pixelSize(), 24);
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_TRUE(font.italic());
    EXPECT_TRUE(font.underline());
    EXPECT_FALSE(font.strikeOut());
    // Width 0 asks for the natural width, so no stretch is set.
    EXPECT_EQ(font.stretch(), QFont::AnyStretch);

    f.lfWeight = 0; // don't care: normal
    f.lfWidth = 24; // twice the natural half-width
    f.lfHeight = 0;
    font = FontFromLogFont(f);
    // Height 0 falls back to 12 pixels. The natural half-width is then 6, and 24 is four times
    // that, hence a stretch of 400 percent.
    EXPECT_EQ(font.weight(), QFont::Normal);
    EXPECT_EQ(font.pixelSize(), 12);
    EXPECT_EQ(font.stretch(), 400);
}

// Starts from WithFace, so the character set is Shift-JIS unless a test changes it.
LOGFONT AlbumFont(const QString& face, int32_t height, int32_t width, int32_t weight) {
    LOGFONT f = WithFace(face);
    f.lfHeight = height;
    f.lfWidth = width;
    f.lfWeight = weight;
    return f;
}

// Whatever a chooser leaves as it was keeps the record's own bytes, also
// those the font does not carry (precisions, pitch) and odd flag values.
TEST(FontMap, AnAlbumsOwnLogFontSurvivesTheRoundTrip) {
    LOGFONT mincho = AlbumFont(QStringLiteral("ＸＸ 明朝"), -24, 0, FW_BOLD);
    // A QFont keeps italic as yes or no, so the value 0xFF can come back only from the record
    // passed along as the base.
    mincho.lfItalic = 0xFF;
    mincho.lfUnderline = 1;
    mincho.lfStrikeOut = 1;
    mincho.lfCharSet = 0;
    mincho.lfOutPrecision = 3;
    mincho.lfQuality = 3;
    mincho.lfPitchAndFamily = 0x31;
    LOGFONT caption = AlbumFont(QString(), 36, 18, FW_NORMAL);
    caption.lfOutPrecision = 5;
    caption.lfClipPrecision = 1;
    caption.lfQuality = 2;
    LOGFONT longName = AlbumFont(QString(), 20, 0, 0);
    std::memset(longName.lfFaceName, 'x', LF_FACESIZE); // 32 bytes, no terminator
    const LOGFONT cases[] = {
        caption,
        mincho,
        AlbumFont(QStringLiteral("ＸＸ Ｐゴシック"), 0, 0, 0),
        AlbumFont(QStringLiteral("No Such Face"), 13, 30, 550),
        longName,
        LOGFONT{},
    };
    for (const LOGFONT& f : cases) {
        // The record goes in twice, once as the source of the font and once as the base. Comparing
        // the font with the installed family's name alone would rewrite faces such as the unknown
        // one, which is shown in IPAGothic.
        const LOGFONT back = LogFontFromFont(FontFromLogFont(f), f);
        EXPECT_EQ(back, f) << f.lfHeight << " " << FontFromLogFont(f).family().toStdString();
    }
}

TEST(FontMap, AChosenChangeIsWrittenAsAFontChooserWritesIt) {
    LOGFONT base = AlbumFont(QStringLiteral("ＸＸ 明朝"), 24, 12, FW_BOLD);
    base.lfItalic = 1;
    base.lfCharSet = 0;
    base.lfPitchAndFamily = 0x31;
    base.lfQuality = 3;
    // Each change edits the font, and expect makes the matching edit on a copy of base, so a field
    // that expect leaves out is checked to be unchanged. An empty expect means the whole record
    // must stay: a name of 33 bytes does not fit the 32 of the field and must not be cut short.
    struct Case {
        const char* what;
        std::function<void(QFont&)> change;
        std::function<void(LOGFONT&)> expect;
    } cases[] = {
        {"another family: its name, Shift-JIS, no pitch",
         [](QFont& f) { f.setFamilies({QStringLiteral("IPAGothic")}); },
         [](LOGFONT& lf) {
             // Nine is the length of the name without its terminator. The character set and pitch
             // go with it, since the old values described the old face.
             SetFaceName(lf, "IPAGothic", 9);
             lf.lfCharSet = SHIFTJIS_CHARSET;
             lf.lfPitchAndFamily = 0;
         }},
        {"a family with no CP932 name keeps the face",
         [](QFont& f) { f.setFamilies({QString::fromUtf8("Face \xF0\x9F\x98\x80")}); },
         [](LOGFONT&) {}},
        {"a family name over 32 bytes keeps the face",
         [](QFont& f) { f.setFamilies({QString(33, u'F')}); }, [](LOGFONT&) {}},
        {"a pixel size: negative height, natural width", [](QFont& f) { f.setPixelSize(30); },
         [](LOGFONT& lf) {
             // The old width of 12 belonged to the old height of 24. Keeping it at 30 pixels would
             // squeeze the text, so it returns to 0, the natural width.
             lf.lfHeight = -30;
             lf.lfWidth = 0;
         }},
        {"a point size at 96 per inch", [](QFont& f) { f.setPointSize(15); },
         [](LOGFONT& lf) {
             // 15 points at 96 per inch are 15 * 96 / 72 = 20 pixels.
             lf.lfHeight = -20;
             lf.lfWidth = 0;
         }},
        {"style and effects",
         [](QFont& f) {
             f.setWeight(QFont::Normal);
             f.setItalic(false);
             f.setUnderline(true);
         },
         [](LOGFONT& lf) {
             // The base is bold and italic, so these edits also show that a style can be taken
             // away, not just added.
             lf.lfWeight = FW_NORMAL;
             lf.lfItalic = 0;
             lf.lfUnderline = 1;
         }},
    };
    for (const Case& c : cases) {
        // A fresh font for each case keeps one change from carrying over into the next.
        QFont font = FontFromLogFont(base);
        c.change(font);
        LOGFONT expected = base;
        c.expect(expected);
        EXPECT_EQ(LogFontFromFont(font, base), expected) << c.what;
    }
}

} // namespace
