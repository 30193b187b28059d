// Conversions between the plain platform records and their Qt forms.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>

#include "platform/win_types.h"

// RECT's right and bottom are exclusive; QRect's width is right - left.
inline QRect ToQRect(const RECT& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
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
