/*
 * Turns LOGFONT records into QFonts that use installed Japanese fonts, and turns a chosen QFont
 * back into a record. On the way out, the face name bytes become text, the text is classed by
 * family word, and the class picks a preference chain whose first installed font is used. The way
 * back builds the base record's font again and writes just the fields in which the two fonts
 * differ, because several face names can map to one family. Mapped names and the default family
 * are kept for the life of the process, so fonts installed later may go unnoticed.
 */
#include "platform/font_map.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "platform/ansi_string.h"

namespace {

const QString kGothicWords[] = {QStringLiteral("ゴシック"), QStringLiteral("gothic")};
const QString kMinchoWords[] = {QStringLiteral("明朝"), QStringLiteral("mincho")};

// True when `word` occurs in `name` (case-insensitive); `proportional` tells
// whether a P stands right before it (spaces between allowed).
bool FindWord(const QString& name, const QString& word, bool& proportional) {
    // Looks at the first occurrence alone. In "MS Pゴシック" the word is found at index 4 and the P at
    // index 3, so the name is proportional.
    const qsizetype at = name.indexOf(word, 0, Qt::CaseInsensitive);
    if (at < 0)
        return false;
    qsizetype i = at - 1;
    while (i >= 0 && (name[i] == u' ' || name[i] == QChar(0x3000)))
        --i;
    proportional = i >= 0 && (name[i] == u'P' || name[i] == u'p' || name[i] == QChar(0xFF30));
    return true;
}

bool Installed(const QString& family) {
    return QFontDatabase::hasFamily(family);
}

// The list's order is the preference; an empty string means that none is installed.
QString FirstInstalled(const QStringList& families) {
    for (const QString& f : families)
        if (Installed(f))
            return f;
    return QString();
}

// The chains begin with the exact variant, then take the other spacing of the same style before
// the broader Noto faces: a wrong pitch is preferred to a wrong style.
const QStringList& GothicChain() {
    static const QStringList chain{QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic"),
                                   QStringLiteral("Noto Sans Mono CJK JP"),
                                   QStringLiteral("Noto Sans CJK JP")};
    return chain;
}
const QStringList& PGothicChain() {
    static const QStringList chain{QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                                   QStringLiteral("Noto Sans CJK JP")};
    return chain;
}
const QStringList& MinchoChain() {
    static const QStringList chain{QStringLiteral("IPAMincho"), QStringLiteral("IPAPMincho"),
                                   QStringLiteral("Noto Serif CJK JP")};
    return chain;
}
const QStringList& PMinchoChain() {
    static const QStringList chain{QStringLiteral("IPAPMincho"), QStringLiteral("IPAMincho"),
                                   QStringLiteral("Noto Serif CJK JP")};
    return chain;
}

QString FromChain(const QStringList& chain) {
    const QString f = FirstInstalled(chain);
    return f.isEmpty() ? DefaultJapaneseFamily() : f;
}

} // namespace

FaceFamily ClassifyFaceName(const QString& face) {
    const QString name = face.trimmed();
    if (name.isEmpty())
        return FaceFamily::Default;
    bool proportional = false;
    // Gothic words are tried first, so a name holding both family words counts as Gothic. FindWord
    // sets the flag just when it finds the word.
    for (const QString& w : kGothicWords)
        if (FindWord(name, w, proportional))
            return proportional ? FaceFamily::ProportionalGothic : FaceFamily::Gothic;
    for (const QString& w : kMinchoWords)
        if (FindWord(name, w, proportional))
            return proportional ? FaceFamily::ProportionalMincho : FaceFamily::Mincho;
    return FaceFamily::Other;
}

QString DefaultJapaneseFamily() {
    // Worked out on the first call, which needs a running QGuiApplication because it asks the font
    // database.
    static const QString family = [] {
        const QString f = FirstInstalled(GothicChain());
        return f.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont).family() : f;
    }();
    return family;
}

namespace {
QString MapFaceNameUncached(const QString& face) {
    switch (ClassifyFaceName(face)) {
    case FaceFamily::Default:
        return DefaultJapaneseFamily();
    case FaceFamily::Gothic:
        return FromChain(GothicChain());
    case FaceFamily::ProportionalGothic:
        return FromChain(PGothicChain());
    case FaceFamily::Mincho:
        return FromChain(MinchoChain());
    case FaceFamily::ProportionalMincho:
        return FromChain(PMinchoChain());
    case FaceFamily::Other:
        break;
    }
    const QString name = face.trimmed();
    return Installed(name) ? name : DefaultJapaneseFamily();
}
} // namespace

QString MapFaceName(const QString& face) {
    // Captions are laid out and drawn often; the font database is asked once
    // per face name.
    // A video export draws captions on a thread of its own.
    static std::mutex mutex;
    static QHash<QString, QString> cache;
    // Held through a miss as well, so two threads can't change the hash at once. The key is the
    // untrimmed name, and the result is copied out before the lock is released.
    const std::lock_guard<std::mutex> lock(mutex);
    auto it = cache.constFind(face);
    if (it == cache.constEnd())
        it = cache.insert(face, MapFaceNameUncached(face));
    return it.value();
}

QFont FontFromLogFont(const LOGFONT& lf) {
    const QString face = AnsiString::FromBytes(lf.lfFaceName, FaceNameLength(lf)).ToQString();
    QFont font;
    const QString family = MapFaceName(face);
    // LogFontFromFont compares the first family, so the mapped one must stay in front; the default
    // behind it supplies glyphs that the first lacks.
    font.setFamilies(QStringList{family, DefaultJapaneseFamily()});
    // Widened first: the height of INT_MIN has no int magnitude.
    const int height = lf.lfHeight == 0
                           ? 12
                           : static_cast<int>(std::min<int64_t>(
                                 std::abs(static_cast<int64_t>(lf.lfHeight)), INT_MAX));
    font.setPixelSize(std::max(1, height));
    // QFont takes weights from 1 to 1000, so zero and negative ones become normal and larger ones
    // are cut.
    int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::min(lf.lfWeight, 1000);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    if (lf.lfWidth > 0) {
        // A Japanese face's half-width glyphs are half the height wide. The
        // font engine fails glyphs of about 1000 pixels (and then crashes);
        // bitmap glyphs go up to 64 pixels high, so 8 times the natural width
        // keeps every glyph at half that or less.
        constexpr int kMaxStretch = 800;
        // Height 16 has a natural width of 8: width 8 gives 100 and sets nothing, width 10 gives
        // 125. The 64-bit product can't overflow, and the lower clamp of 1 matters because 0 means
        // "any stretch" to QFont.
        const int64_t stretch = (200LL * lf.lfWidth) / height;
        if (stretch != 100)
            font.setStretch(static_cast<int>(std::clamp<int64_t>(stretch, 1, kMaxStretch)));
    }
    constexpr uint8_t kNonAntialiased = 3;
    if (lf.lfQuality == kNonAntialiased)
        font.setStyleStrategy(QFont::NoAntialias);
    font.setKerning(false);
    return font;
}

namespace {
// A name of exactly 32 bytes passes, such as 16 double-byte characters, and leaves no room for a
// terminating zero.
bool FaceNameBytes(const QString& family, AnsiString& bytes) {
    return AnsiString::FromQString(family, bytes) && bytes.size() <= LF_FACESIZE;
}
} // namespace

bool FaceNameFits(const QString& family) {
    AnsiString bytes;
    return FaceNameBytes(family, bytes);
}

LOGFONT LogFontFromFont(const QFont& font, const LOGFONT& base) {
    const QFont was = FontFromLogFont(base);
    LOGFONT lf = base;

    // A font may carry no family list; its single family name is used then.
    const QString family = font.families().value(0, font.family());
    AnsiString face;
    if (family != was.families().value(0) && FaceNameBytes(family, face)) {
        SetFaceName(lf, face.data(), face.size());
        lf.lfCharSet = SHIFTJIS_CHARSET;
        lf.lfPitchAndFamily = 0;
    }

    // pixelSize() is -1 for a font sized in points: 12 points become 12 * 96 / 72 = 16 pixels.
    const int pixels = font.pixelSize() > 0 ? font.pixelSize()
                                            : qRound(font.pointSizeF() * kFontChooserDpi / 72.0);
    // Compared with the size as drawn, so a base height of 0 stays 0 when 12 pixels are chosen,
    // and a positive height keeps its sign while the size is unchanged.
    if (pixels > 0 && pixels != was.pixelSize()) {
        lf.lfHeight = -pixels;
        lf.lfWidth = 0; // the face's own width at the new height
    }

    if (font.weight() != was.weight())
        lf.lfWeight = font.weight();
    // Compares truth values, so an unchanged flag keeps its exact byte, even one other than 0 or
    // 1.
    auto flag = [](uint8_t& field, bool now, bool before) {
        if (now != before)
            field = now ? 1 : 0;
    };
    flag(lf.lfItalic, font.italic(), was.italic());
    flag(lf.lfUnderline, font.underline(), was.underline());
    flag(lf.lfStrikeOut, font.strikeOut(), was.strikeOut());
    return lf;
}
