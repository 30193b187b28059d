// Printing the page the view shows (print, print preview, printer setup) and
// writing the whole album as a PDF. The page prints as one sheet, laid across
// the printable width and centred; it is drawn afresh for the sheet's own
// resolution from the page's records (pictures from the disc level the print
// size needs), and when the memory for that is short the page as composed for
// the screen is stretched onto the sheet instead.
#pragma once

#include <QSize>
#include <QString>

#include "objects/ui_services.h"
#include "render/sharp_page.h"

class CDovuView;
class QPainter;

namespace print_msg {
constexpr int kPrintFailed = 2030;
constexpr int kNoMemoryPrint = 2031;
constexpr int kNoMemoryPreview = 2032;
constexpr int kPdfTitle = 3020;
constexpr int kPdfFailed = 3021;
constexpr int kPdfProgress = 3022;
} // namespace print_msg

class CPrintCommands {
public:
    explicit CPrintCommands(CDovuView& view) : view_(view) {}

    // Print and print preview: no page-turn effect in progress, no zoom
    // picture in motion, no picture with image work queued (nor a page still
    // being built).
    bool CanPrint() const;
    void FilePrint();
    void FilePrintPreview();
    void FilePrintSetup();

    // The print job of the shown page: pages 1 to 1 offered.
    PrintRequest OnPreparePrinting(bool preview);
    // Draws the shown page on a sheet; false aborts the job (after message
    // 2031, or 2032 in the preview, when not even the screen copy could be had).
    bool OnPrint(QPainter& sheet, const QSize& printable, bool preview);

    // File > export as PDF: asks for a file and writes every page into it.
    void ExportPdf();
    // Writes the album as a PDF at `nativePath`, in one go once every page is
    // drawn; false (after a message, unless cancelled) when nothing was written.
    bool ExportPdfTo(const QString& nativePath);

    // Makes the images the finer pages are drawn into (tests: none at all).
    void SetSharpAllocator(CSharpPage::ImageAllocator allocator) {
        sharpAllocator_ = std::move(allocator);
    }

private:
    CDovuView& view_;
    CSharpPage::ImageAllocator sharpAllocator_;
};
