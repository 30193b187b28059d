// A print job to a PDF file through the widget services: the sheet drawn over
// the printer's printable area, and a job that is aborted or cannot be
// written leaves no file behind.
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <filesystem>
#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "ui/widget_ui_services.h"

namespace {

TEST(PrintSheet, ToAPdfFileWholeOrNotAtAll) {
    TempDir dir;
    CWidgetUiServices ui;
    QPrinter& printer = ui.Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);

    QSize printable;
    int dpi = 0;
    PrintRequest request;
    bool drawOk = true;
    request.drawSheet = [&](QPainter& painter, const QSize& size, int resolution) {
        printable = size;
        dpi = resolution;
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::blue);
        return drawOk;
    };

    const std::string good = dir.file("sheet.pdf");
    printer.setOutputFileName(QString::fromStdString(good));
    std::string reason;
    EXPECT_EQ(ui.PrintSheet(printer, request, reason), PrintOutcome::Printed);
    QFile file(QString::fromStdString(good));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    EXPECT_EQ(dpi, 300);
    EXPECT_GT(printable.width(), 2000); // an A4 or letter sheet at 300 dpi
    EXPECT_GT(printable.height(), printable.width());

    // The sheet gave up (no memory even for the screen copy): nothing written.
    drawOk = false;
    const std::string aborted = dir.file("aborted.pdf");
    printer.setOutputFileName(QString::fromStdString(aborted));
    EXPECT_EQ(ui.PrintSheet(printer, request, reason), PrintOutcome::Aborted);
    EXPECT_FALSE(std::filesystem::exists(aborted));

    // A file that cannot be written: the reason, and no file.
    drawOk = true;
    const std::string missing = dir.file("no-such-folder/sheet.pdf");
    printer.setOutputFileName(QString::fromStdString(missing));
    reason.clear();
    EXPECT_EQ(ui.PrintSheet(printer, request, reason), PrintOutcome::Failed);
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.file("no-such-folder")));
}

} // namespace
