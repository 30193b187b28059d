// LOGFONT <-> QFont: the album's font records name Windows-era Japanese faces;
// they map to the Japanese fonts installed here and back.
#pragma once

#include <QFont>
#include <QString>

#include "platform/win_types.h"

enum class FaceFamily { Default, Gothic, ProportionalGothic, Mincho, ProportionalMincho, Other };

// How a face name (already converted from CP932) is classed: a name with
// "ゴシック"/"Gothic" is a Gothic face, "明朝"/"Mincho" a Mincho face; a "P"
// (or full-width "Ｐ") right before the family word marks the proportional
// variant. An empty name is Default; anything else is Other.
FaceFamily ClassifyFaceName(const QString& face);

// The installed family used for a face name: Gothic -> IPAGothic, proportional
// Gothic -> IPAPGothic, Mincho -> IPAMincho, proportional Mincho -> IPAPMincho,
// empty -> the default Japanese UI font; another name is kept when installed,
// else the default. Falls back along the installed Japanese fonts.
QString MapFaceName(const QString& face);
// The default Japanese UI font family.
QString DefaultJapaneseFamily();

// The font of a LOGFONT: pixel size |lfHeight| (a 0 height becomes 12), weight
// on the same 1..1000 scale (0 = normal), italic/underline/strike-out, width as
// a horizontal stretch against the natural half-width of height / 2 (at most
// 8 times it; the record keeps its width), and non-antialiased quality. The
// face name bytes are CP932.
QFont FontFromLogFont(const LOGFONT& font);

// The resolution at which a font chooser turns points into pixel heights, as
// the system's screens had it.
constexpr int kFontChooserDpi = 96;

// True when `family` can stand in a LOGFONT face name: it has a CP932 form
// of at most 32 bytes.
bool FaceNameFits(const QString& family);

// The LOGFONT of `font` as a font chooser writes it, made over `base`, the
// record the chooser opened on. What `font` still has of FontFromLogFont(base)
// keeps base's own fields, so an unchanged choice gives `base` back byte for
// byte and a face chosen again keeps the Windows-era name it came from. A
// changed family writes its own name (base's name when it does not fit),
// SHIFTJIS_CHARSET and pitch and family 0; a changed size writes the negative
// pixel height (points at kFontChooserDpi) and width 0; a changed weight,
// italic, underline or strike-out writes the new value. Escapement,
// orientation, precisions and quality are base's.
LOGFONT LogFontFromFont(const QFont& font, const LOGFONT& base);
