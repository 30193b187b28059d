// CImageBase: the base of every image-bearing object. Its operations open and
// close the disc's files through the image-disc library and turn, copy and
// scale device bitmaps. None of them uses the object's fields, so they are
// static and can be called without an object.
//
// A device context is a QPainter (null means the screen); a device bitmap is
// a QImage in the screen's format (a null image means "no bitmap"), or, for a
// picture with transparent parts, in kDeviceAlphaFormat, which turning,
// copying and scaling keep; a packed DIB is a byte block (platform/dib.h). Out
// bitmaps are replaced: the old one is dropped first, and on failure the out
// bitmap is left empty.
#pragma once

#include <QImage>
#include <QSize>
#include <cstdint>

#include "objects/image_types.h"
#include "objects/page_object.h"
#include "platform/ansi_string.h"
#include "platform/dib.h"
#include "platform/win_types.h"
#include "vkd/vkdlib.h"

class QPainter;

// Bits per pixel of a device context (the screen's for a null one).
int ContextBitsPerPixel(QPainter* dc);

// `from` of `src` stretched into `to` of the bitmap `dst`, replacing what was
// there: smoothly where the original platform stretched nearest-pixel ("colour
// on colour"), a plain copy between rectangles of one size, and no pixel of
// `src` outside `from` is read. False when nothing could be drawn.
bool StretchInto(QImage& dst, const QRectF& to, const QImage& src, const QRect& from);

class CImageBase : public CPageObject {
public:
    CImageBase() = default;
    ~CImageBase() override;

    // The drive of the image disc, as text of two characters ("E:"); see
    // disc_access.h.
    static ImageStatus FindDiscDrive(AnsiString& drive);
    // "<folder>img%04d.vkd": the picture folder ends with its separator.
    static void MakeImagePath(AnsiString& out, int16_t imageNumber, const AnsiString& folder);

    // Opens a picture or overview file and hands it to the library. The file
    // handle is stored even when the open failed. 0 or -1.
    static ImageStatus OpenImageFile(const AnsiString& path, HVKDIMAGE& image, VKDFILE& file);
    static ImageStatus CloseImageFile(HVKDIMAGE image, VKDFILE& file);
    static ImageStatus OpenOverviewFile(const AnsiString& path, HVKDOVERVIEW& overview,
                                        VKDFILE& file);
    static ImageStatus CloseOverviewFile(HVKDOVERVIEW overview, VKDFILE& file);
    // The library's rectangle (top, left, bottom, right) as a RECT.
    static ImageStatus GetImageRect(HVKDIMAGE image, RECT& rect);

    // A device bitmap of w x h from a packed DIB and, for DIBs with a colour
    // table, its palette. The caller owns both.
    static ImageStatus DibToBitmap(QPainter* dc, QImage& bitmap, Palette& palette,
                                   const uint8_t* dib, size_t dibSize, int16_t width,
                                   int16_t height);
    // With `edges`, the pixels along the edges of the part that trimming
    // shows are made from that part alone (see ResampleVisibleEdges).
    static ImageStatus DibToBitmap(QPainter* dc, QImage& bitmap, Palette& palette, HVKDDIB dib,
                                   int16_t width, int16_t height, const Trimming* edges = nullptr);
    // The library's conversion of one of its DIBs into a device bitmap.
    static ImageStatus LibraryDibToBitmap(HVKDDIB dib, QPainter* dc, QImage& bitmap);

    // Turns the bitmap a quarter turn clockwise in place.
    static ImageStatus RotateQuarter(QPainter* dc, QImage& bitmap);
    // A new bitmap with the same pixels.
    static ImageStatus CopyBitmap(QPainter* dc, QImage& out, const QImage& source);
    // Stretches `source` to width x height into `out`, in one pass whatever
    // the factor (no bitmap between, so nothing larger than `out` is made).
    // The source is consumed (left empty) once the work has started, whatever
    // the outcome.
    static ImageStatus ScaleBitmap(QPainter* dc, QImage& out, QImage& source,
                                   const Palette& palette, int16_t width, int16_t height);

    // The visible part of a rectangle under a trimming.
    static void TrimRect(const Trimming& trimming, RECT& rect);
    // The size of the whole picture whose visible part fills `visible`.
    static void FullSize(int16_t& width, int16_t& height, const RECT& visible,
                         const Trimming& trimming);
    // Entries of a DIB's colour table (header of 40 bytes).
    static uint32_t CountColours(const uint8_t* header);
};

// After the whole of `src` was stretched over the whole of `dst`: the pixels
// of `dst` along the edges of the part that `trimming` shows are made again
// from the pixels of `src` wholly inside that part (and inside `readable` of
// `src`), so that nothing beyond a trimmed edge (a photo's padding on the
// disc) blends into what shows. Only pixels inside `limit` of `dst` are
// written (all when null).
void ResampleVisibleEdges(QImage& dst, const QImage& src, const Trimming& trimming,
                          const QRect& readable, const QRect& limit = QRect());

// A double truncated toward zero into a signed 16-bit value, as the original
// platform's conversion did: the low 16 bits of the 32-bit result, and 0 for a
// value that has no 32-bit result (infinite, not a number, out of range).
int16_t TruncToInt16(double value);
