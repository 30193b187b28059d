// Drawing of bitmaps kept among the program's resources: the side windows'
// strip background, the bitmap buttons, the editing feedback. A bitmap
// resource `id` is the image ":/images/bitmap_<id>.png" of a resource file
// compiled into the program (resources/core_images.qrc and others).
#pragma once

#include <QImage>
#include <cstdint>

#include "platform/win_types.h"

class QPainter;

// The resource bitmap `id`, or a null image when the program has none.
QImage LoadResourceBitmap(int id);

// The program's logo picture (454 x 319), shown while the program starts.
QImage LoadLogoPicture();

// Draws the bitmap at its own size with its top-left corner at `at`; 0, or -1
// when the resource is missing.
int16_t DrawResourceBitmap(QPainter* dc, int id, const POINT& at);

// Where a w x h bitmap goes to be centred in `dest` (each half truncated
// toward zero).
POINT CentredOrigin(const RECT& dest, int32_t w, int32_t h);

// Draws the bitmap at its own size centred in `dest`; `source` receives
// (0, 0, width - 1, height - 1). 1, or -1 when the resource is missing.
int16_t DrawResourceBitmapCentred(QPainter* dc, const RECT& dest, int id, RECT& source);
