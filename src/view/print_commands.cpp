/*
 * Prints the page in the view as one sheet and writes the whole album as a PDF. The print and
 * preview commands pass through CanPrint, store the page and hand the user interface a request
 * whose callback leads to OnPrint. OnPrint tries a fresh drawing at the target's size first and
 * falls back on the composed screen page. The PDF is built wholly in memory, and the file is
 * written only when that has succeeded. The CDovuView methods at the end pass the commands on to
 * the print object, while SharpPage draws by itself.
 */
#include "view/print_commands.h"

#include <QFile>
#include <QPainter>
#include <cmath>

#include "album/program_values.h"
#include "platform/native_path.h"
#include "platform/string_table.h"
#include "platform/win_path.h"
#include "render/page_print.h"
#include "view/dovu_view.h"

bool CPrintCommands::CanPrint() const {
    return !view_.IsEffectInProgress() && !view_.IsZoomInMotion() &&
           !view_.IdleLists().HasIdleWorkers();
}

PrintRequest CPrintCommands::OnPreparePrinting(bool preview) {
    PrintRequest request;
    // The album prints as one sheet: the page in the view.
    request.firstPage = 1;
    request.lastPage = 1;
    // The callback keeps this pointer and the preview flag, so the request must not be used after
    // this object is gone. The sheet number is ignored, as there is only one sheet.
    request.drawSheet = [this, preview](QPainter& sheet, const QSize& printable, int) {
        return OnPrint(sheet, printable, preview);
    };
    return request;
}

bool CPrintCommands::OnPrint(QPainter& sheet, const QSize& printable, bool preview) {
    const QImage& page = view_.Compositor().Page();
    const QSize source = PrintSourceSize(page.size(), view_.EditRect());
    const QRect target = PrintTarget(source, printable);
    if (!target.isEmpty()) {
        CSharpPage sharp(RECT{0, 0, source.width(), source.height()});
        sharp.SetImageAllocator(sharpAllocator_);
        sharp.AddShownObjects(view_.PageObjects());
        const QImage drawn = sharp.Render(target.size());
        if (!drawn.isNull()) {
            sheet.drawImage(target.topLeft(), drawn);
            return true;
        }
    }
    // Too little memory for a finer page: the page as the screen shows it.
    const PackedDib dib = MakePageDib(page);
    if (dib.empty())
        ShowStringMessage(preview ? print_msg::kNoMemoryPreview : print_msg::kNoMemoryPrint,
                          MsgButtons::Ok, MsgIcon::Stop);
    // The offset is the number of rows by which the page image is taller than the source: 768 less
    // 600 gives 168. In a DIB whose rows count from the bottom up, this picks the top 600 rows.
    const QRect from(0, page.height() - source.height(), source.width(), source.height());
    return StretchDibToDevice(sheet, target, dib, from) != 0;
}

void CPrintCommands::FilePrint() {
    if (!CanPrint())
        return;
    view_.StorePage();
    std::string reason;
    // Only the outcome Failed brings up a message, with the reason that the dialog filled in; any
    // other outcome ends the command quietly.
    if (Ui().PrintDialog(OnPreparePrinting(false), reason) == PrintOutcome::Failed)
        ShowFileMessage(print_msg::kPrintFailed, reason, MsgButtons::Ok, MsgIcon::Stop);
}

void CPrintCommands::FilePrintPreview() {
    if (!CanPrint())
        return;
    view_.StorePage();
    Ui().PrintPreview(OnPreparePrinting(true));
}

void CPrintCommands::FilePrintSetup() {
    Ui().PrinterSetup();
}

// Playback is stopped before the dialog opens. The writing itself is left to ExportPdfTo, which
// needs no dialog and takes just a path.
void CPrintCommands::ExportPdf() {
    view_.StopPlayback();
    view_.StorePage();
    FileDialogOptions options;
    options.title = LoadString(print_msg::kPdfTitle);
    options.filter = QStringLiteral("PDF (*.pdf)");
    options.folder = QString::fromStdString(ToNativePath(Program().albumFolder));
    // The offered name is the album's own without its extension: an album file Trip.alb gives
    // Trip.pdf, and an album without a path gives album.pdf.
    const AnsiString name = SplitPath(view_.Document().AlbumPath()).fname;
    options.initialName =
        (name.empty() ? QStringLiteral("album") : name.ToQString()) + QStringLiteral(".pdf");
    options.defaultSuffix = QStringLiteral("pdf");
    options.save = true;
    QString chosen;
    if (Ui().GetSaveFileName(options, chosen))
        ExportPdfTo(chosen);
}

bool CPrintCommands::ExportPdfTo(const QString& nativePath) {
    view_.StorePage();
    // An album that counts no pages is still written as one page, which also keeps the progress
    // range from being zero.
    const uint32_t pages = std::max<uint32_t>(view_.Document().PageCount(), 1);
    QByteArray bytes;
    PdfResult result;
    {
        // The inner block destroys the progress display before a message box below can come up.
        std::unique_ptr<IProgress> progress =
            Ui().BeginProgress(LoadString(print_msg::kPdfProgress), static_cast<int>(pages));
        result = WriteAlbumPdf(
            view_.Document().Album(), pages, view_.EditRect(), view_.Document().Title(), bytes,
            [&](uint32_t done) {
                // WriteAlbumPdf returns only when it is done, so the sound is serviced from its
                // callback. The answer of Step goes back to the writer.
                view_.ServiceSound(10);
                return progress->Step(static_cast<int>(done));
            },
            DefaultPdfSheet(), sharpAllocator_);
    }
    if (result == PdfResult::Cancelled)
        return false;
    if (result == PdfResult::NoMemory) {
        ShowStringMessage(print_msg::kNoMemoryPrint, MsgButtons::Ok, MsgIcon::Stop);
        return false;
    }
    std::string reason;
    if (!WritePdfFile(QFile::encodeName(nativePath).toStdString(), bytes, &reason)) {
        ShowFileMessage(print_msg::kPdfFailed, reason, MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    return true;
}

// ---- the view's names ----

bool CDovuView::CanPrint() const {
    return print_->CanPrint();
}
void CDovuView::FilePrint() {
    print_->FilePrint();
}
void CDovuView::FilePrintPreview() {
    print_->FilePrintPreview();
}
void CDovuView::FilePrintSetup() {
    print_->FilePrintSetup();
}
void CDovuView::ExportPdf() {
    print_->ExportPdf();
}

// The edit rectangle is used where it lies, not moved to the origin as in OnPrint. Each side is
// rounded to the nearest pixel, halves upwards: 645 x 401 at a scale of 1.5 gives 968 x 602.
QImage CDovuView::SharpPage(double scale) {
    const RECT& edit = EditRect();
    CSharpPage sharp(edit);
    sharp.SetEditingLimit(true);
    sharp.AddShownObjects(PageObjects());
    return sharp.Render(QSize(static_cast<int>(std::lround(edit.Width() * scale)),
                              static_cast<int>(std::lround(edit.Height() * scale))));
}
