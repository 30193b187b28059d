// Conversions between the plain platform records and their Qt forms.
#pragma once

#include <cstdint>

#include <QColor>
#include <QPoint>
#include <QRect>

#include "platform/win_types.h"

// RECT's right and bottom are exclusive; QRect's are inclusive. Built from the
// corners, so that a damaged record wider than an int can count does not
// overflow here.
inline QRect ToQRect(const RECT& r) {
    auto last = [](int32_t edge) { return edge == INT32_MIN ? edge : edge - 1; };
    return QRect(QPoint(r.left, r.top), QPoint(last(r.right), last(r.bottom)));
}
inline RECT ToRECT(const QRect& r) {
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}
inline QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
inline QRgb ToQRgb(COLORREF c) {
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}
inline COLORREF ToCOLORREF(const QColor& c) {
    return RGB(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
               static_cast<uint8_t>(c.blue()));
}
inline QPoint ToQPoint(const POINT& p) {
    return QPoint(p.x, p.y);
}
