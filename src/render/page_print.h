// How a page lies on a sheet of paper, the screen copy of the page that the
// printing falls back to, and the album as a PDF of one page per sheet.
#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/dib.h"
#include "platform/win_types.h"
#include "render/sharp_page.h"

class CAlbumFile;
class QImage;
class QPainter;

// The part of the page bitmap that prints: its top-left W x H, each the
// smaller of the bitmap's and the edit rectangle's.
QSize PrintSourceSize(const QSize& pageBitmap, const RECT& editRect);

// Where a page of `source` pixels lands on a sheet whose printable area is
// `printable` device pixels: across the whole printable width from its left
// edge, as high as the page's proportions ask but never higher than the
// printable area (the page is then stretched unevenly to fill it), centred
// vertically. An empty rectangle when either size is empty.
QRect PrintTarget(const QSize& source, const QSize& printable);

// The page bitmap as a packed DIB of 24 bits per pixel, all its rows; empty
// when memory is short or there is no page.
PackedDib MakePageDib(const QImage& page);

// `source` of the DIB (its vertical origin counted from the DIB's bottom row)
// stretched onto `target` of the painter's device. The number of rows drawn:
// 0 on failure, and at once without a DIB.
int StretchDibToDevice(QPainter& painter, const QRect& target, const PackedDib& dib,
                       const QRect& source);

// The sheet of an album's PDF: A4 upright with half an inch around it, at
// 300 pixels to the inch (a print shop's resolution; the margins fall on
// whole pixels).
struct PdfSheet {
    QPageLayout layout;
    int dpi = 300;
};
PdfSheet DefaultPdfSheet();

enum class PdfResult { Written, Cancelled, NoMemory };

// A PDF of `sheets` sheets laid out as `sheet`, drawn in memory: `draw` draws
// sheet n (from 1) onto a painter over the printable area (`printable` device
// pixels) and says how it went; anything but Written stops the work. `out`
// stays empty unless written.
using PdfSheetDrawer = std::function<PdfResult(QPainter& painter, int n, const QSize& printable)>;
PdfResult DrawPdf(const PdfSheet& sheet, const QString& title, int sheets,
                  const PdfSheetDrawer& draw, QByteArray& out);
// Writes a PDF's bytes at `path` whole or not at all; `reason` says why not.
// Stale temporary files of writers that are gone are swept from the folder.
bool WritePdfFile(const std::string& path, const QByteArray& bytes, std::string* reason);

// Every page of the album (numbers 1 to `pageCount`) drawn over `pageArea`
// like the sharp print, one page per sheet laid out as a print lays it, into
// the bytes of a PDF file. `progress` is told each page done (1, 2, ...) and
// stops the work when it gives false. `out` stays empty unless written.
PdfResult WriteAlbumPdf(const CAlbumFile& album, uint32_t pageCount, const RECT& pageArea,
                        const QString& title, QByteArray& out,
                        const std::function<bool(uint32_t done)>& progress = {},
                        const PdfSheet& sheet = DefaultPdfSheet(),
                        const CSharpPage::ImageAllocator& allocator = {});
