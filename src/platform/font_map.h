// LOGFONT -> QFont: the album's font records name Windows-era Japanese faces;
// they map to the Japanese fonts installed here.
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
// a horizontal stretch against the natural half-width of height / 2, and
// non-antialiased quality. The face name bytes are CP932.
QFont FontFromLogFont(const LOGFONT& font);
