/*
 * Places a page on a sheet and draws it, either from a packed copy of the page bitmap or afresh
 * from the album's records. WriteAlbumPdf takes the second way: it hands DrawPdf a function that
 * renders sheet n, and DrawPdf calls it once per sheet and gathers the PDF in memory. Nothing
 * reaches the disk until WritePdfFile is given the finished bytes.
 */
#include "render/page_print.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <new>
#include <span>

#include "album/album_file.h"
#include "platform/file_io.h"
#include "platform/smooth_stretch.h"

QSize PrintSourceSize(const QSize& pageBitmap, const RECT& editRect) {
    return QSize(std::min(pageBitmap.width(), editRect.Width()),
                 std::min(pageBitmap.height(), editRect.Height()));
}

QRect PrintTarget(const QSize& source, const QSize& printable) {
    const int W = source.width(), H = source.height();
    const int HR = printable.width(), VR = printable.height();
    if (W <= 0 || H <= 0 || HR <= 0 || VR <= 0)
        return QRect();
    // A page of 800 x 600 on a printable 2000 x 2800 gets h = 1500 and top = 650; on 2000 x 1000
    // the 1500 is cut to 1000 and top is 0. The product is taken in double and capped before the
    // cast, as HR * H could overflow an int.
    const int h = static_cast<int>(
        std::min(std::trunc(static_cast<double>(HR) * H / W), static_cast<double>(VR)));
    const int top = (VR - h) / 2;
    return QRect(0, top, HR, h);
}

PackedDib MakePageDib(const QImage& page) {
    try {
        return ImageToDib(page, 24);
    } catch (const std::bad_alloc&) {
        // An empty DIB stands for the failure; StretchDibToDevice answers it with 0.
        return {};
    }
}

int StretchDibToDevice(QPainter& painter, const QRect& target, const PackedDib& dib,
                       const QRect& source) {
    if (dib.empty() || target.isEmpty() || source.isEmpty() || !painter.isActive())
        return 0;
    QImage copy;
    QImage stretched;
    try {
        copy = DibToImage(dib);
        if (copy.isNull())
            return 0;
        // The DIB's rows run bottom-up: the source's origin is its bottom row.
        const QRect rows(source.left(), copy.height() - source.top() - source.height(),
                         source.width(), source.height());
        // In a DIB of 600 rows, a source with top 0 and height 200 means image rows 400 to 599. A
        // source reaching past the bitmap is refused, not clipped.
        if (!copy.rect().contains(rows))
            return 0;
        stretched = SmoothScaled(copy, rows, target.size());
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (stretched.isNull())
        return 0;
    painter.drawImage(target.topLeft(), stretched);
    return target.height();
}

PdfSheet DefaultPdfSheet() {
    PdfSheet sheet;
    sheet.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                               QMarginsF(36, 36, 36, 36), QPageLayout::Point);
    return sheet;
}

PdfResult DrawPdf(const PdfSheet& sheet, const QString& title, int sheets,
                  const PdfSheetDrawer& draw, QByteArray& out) {
    out.clear();
    // The sheets gather here and move to `out` at the end, so a stop half way leaves `out` empty.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return PdfResult::NoMemory;
    QPdfWriter writer(&buffer);
    writer.setResolution(sheet.dpi);
    writer.setPageLayout(sheet.layout);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Mobra"));
    QPainter painter;
    if (!painter.begin(&writer))
        return PdfResult::NoMemory;
    for (int n = 1; n <= sheets; ++n) {
        if (n > 1)
            writer.newPage();
        const PdfResult drawn = draw(painter, n, QSize(writer.width(), writer.height()));
        if (drawn != PdfResult::Written) {
            painter.end();
            return drawn;
        }
    }
    // Ending the painter completes the PDF, so it comes before the buffer is closed and the bytes
    // are moved.
    if (!painter.end())
        return PdfResult::NoMemory;
    buffer.close();
    out = std::move(bytes);
    return PdfResult::Written;
}

bool WritePdfFile(const std::string& path, const QByteArray& bytes, std::string* reason) {
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                        static_cast<size_t>(bytes.size()));
    const bool written = WriteFileAtomically(path, data, reason);
    // What an export killed half way left in the folder goes now.
    SweepStaleTemporaryFilesBeside(path);
    return written;
}

PdfResult WriteAlbumPdf(const CAlbumFile& album, uint32_t pageCount, const RECT& pageArea,
                        const QString& title, QByteArray& out,
                        const std::function<bool(uint32_t)>& progress, const PdfSheet& sheet,
                        const CSharpPage::ImageAllocator& allocator) {
    // An album of 0 pages still gives one sheet.
    const int sheets = static_cast<int>(std::max<uint32_t>(pageCount, 1));
    return DrawPdf(
        sheet, title, sheets,
        [&](QPainter& painter, int n, const QSize& printable) {
            const QRect target = PrintTarget(QSize(pageArea.Width(), pageArea.Height()), printable);
            // One page object per sheet: its copies and their decoded images go when the sheet is
            // done.
            CSharpPage page(pageArea);
            page.SetImageAllocator(allocator);
            page.AddAlbumPage(album.FindPage(static_cast<uint32_t>(n)));
            const QImage drawn = page.Render(target.size());
            if (drawn.isNull())
                return PdfResult::NoMemory;
            painter.drawImage(target.topLeft(), drawn);
            // Asked after the sheet is drawn, so a false on the last sheet still cancels the whole
            // PDF.
            if (progress && !progress(static_cast<uint32_t>(n)))
                return PdfResult::Cancelled;
            return PdfResult::Written;
        },
        out);
}
