// albumtool pdf of the demo album, read back with poppler's own tools: one A4
// sheet per page, and each sheet's page, scaled to the page's pixels, close
// to what albumtool render composes for the screen.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <cmath>
#include <gtest/gtest.h>

#include "render/page_print.h"
#include "support/temp_dir.h"

namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Runs `program` with MOBRA_DISC set; its exit code, -1 when it did not end.
int RunTool(const QString& program, const QStringList& args, const QString& disc,
            QByteArray* out = nullptr) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MOBRA_DISC", disc);
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(120000))
        return -1;
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// A photograph-like picture: soft gradients and a few shapes.
QImage Photo(int n) {
    QImage img(1536, 1024, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, 1024);
    sky.setColorAt(0, QColor::fromHsv((n * 70) % 360, 120, 230));
    sky.setColorAt(1, QColor::fromHsv((n * 70 + 120) % 360, 160, 90));
    p.fillRect(img.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        p.setBrush(QColor::fromHsv((n * 50 + i * 40) % 360, 200, 200));
        p.drawEllipse(QPointF(200 + i * 220, 300 + (i * 97 * n) % 500), 120, 90);
    }
    return img;
}

double Psnr(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const double dr = qRed(p) - qRed(q), dg = qGreen(p) - qGreen(q),
                         db = qBlue(p) - qBlue(q);
            sum += dr * dr + dg * dg + db * db;
        }
    const double mse = sum / (3.0 * a.width() * a.height());
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

TEST(AlbumtoolPdf, TheDemoAlbumAsSheetsThatPopplerReadsAsTheScreenShowsThem) {
    const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdfinfo.isEmpty() || pdftoppm.isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed (scripts/setup installs it)";
    TempDir dir;
    const QString photos = Q(dir.file("photos")), disc = Q(dir.file("disc"));
    const QString album = Q(dir.file("demo.alb")), pdf = Q(dir.file("demo.pdf"));
    QDir().mkpath(photos);
    for (int n = 1; n <= 4; ++n)
        ASSERT_TRUE(Photo(n).save(photos + QStringLiteral("/%1.png").arg(n)));
    const QString albumtool = QString::fromUtf8(MOBRA_ALBUMTOOL_PATH);
    ASSERT_EQ(RunTool(QString::fromUtf8(MOBRA_MKVELKON_PATH), {photos, disc}, disc), 0);
    ASSERT_EQ(RunTool(albumtool, {"demo", disc, album}, disc), 0);
    ASSERT_EQ(RunTool(albumtool, {"pdf", album, pdf}, disc), 0);

    QByteArray info;
    ASSERT_EQ(RunTool(pdfinfo, {pdf}, disc, &info), 0);
    EXPECT_TRUE(info.contains("Pages:           7")) << info.toStdString();
    EXPECT_TRUE(info.contains("595 x 842 pts (A4)")) << info.toStdString();

    // At 300 pixels to the inch the sheet is 2480 x 3508, half an inch of
    // margin around it; the 800 x 600 page lies across the printable width.
    // The sheets of the title page and a page of pictures.
    ASSERT_EQ(RunTool(pdftoppm,
                      {"-r", "300", "-f", "1", "-l", "2", "-png", pdf, Q(dir.file("sheet"))}, disc),
              0);
    const QRect target =
        PrintTarget(QSize(800, 600), QSize(2480 - 300, 3508 - 300)).translated(150, 150);
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        const QImage sheet(Q(dir.file("sheet-" + std::to_string(page) + ".png")));
        ASSERT_EQ(sheet.width(), 2480);
        ASSERT_NEAR(sheet.height(), 3508, 1); // A4 is 841.89 points high
        EXPECT_EQ(sheet.pixel(target.center().x(), target.top() - 4), qRgb(255, 255, 255));
        // Scaled to the page's pixels; the sheet's rounding to whole points
        // may move the page by a device pixel.
        auto printedAt = [&](int dx, int dy) {
            return sheet.copy(target.translated(dx, dy))
                .scaled(800, 600, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32);
        };
        const QString png = Q(dir.file("page.png"));
        ASSERT_EQ(RunTool(albumtool, {"render", album, QString::number(page), png}, disc), 0);
        const QImage shown = QImage(png).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), QSize(800, 600));
        double best = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                best = std::max(best, Psnr(printedAt(dx, dy), shown));
        EXPECT_GT(best, 30.0);
    }
}

TEST(AlbumtoolPdf, ATargetThatCannotBeWrittenLeavesNothing) {
    TempDir dir;
    const QString album = Q(dir.file("empty.alb"));
    // A sample album of the tool's own.
    ASSERT_EQ(RunTool(QString::fromUtf8(MOBRA_ALBUMTOOL_PATH), {"sample", album}, QString()), 0);
    const std::string target = dir.file("missing/out.pdf");
    EXPECT_NE(
        RunTool(QString::fromUtf8(MOBRA_ALBUMTOOL_PATH), {"pdf", album, Q(target)}, QString()), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

} // namespace
