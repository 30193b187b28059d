// albumtool with the album's image disc: --disc names it, and when its
// pictures cannot be read the drawing commands say so and end with status 3
// instead of writing grey placeholders as a success.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

struct ToolResult {
    int exitCode = -1;
    QString out, err;
};

// Runs a tool with `dataHome` as the place of the remembered discs.
ToolResult Tool(const char* program, const QStringList& args, const QString& dataHome) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("MOBRA_DISC"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    p.setProcessEnvironment(env);
    p.start(QString::fromUtf8(program), args);
    ToolResult r;
    if (!p.waitForFinished(120000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// A disc of two plain photos in `hue`, remembered in the test's data home.
void MakeDisc(const TempDir& dir, const std::string& name, int hue) {
    const QString photos = QString::fromStdString(dir.file(name + "-photos"));
    QDir().mkpath(photos);
    for (int n = 0; n < 2; ++n) {
        QImage photo(600, 400, QImage::Format_RGB32);
        photo.fill(QColor::fromHsv((hue + n * 40) % 360, 200, 200));
        ASSERT_TRUE(photo.save(photos + QStringLiteral("/%1.png").arg(n)));
    }
    ASSERT_EQ(Tool(MOBRA_MKVELKON_PATH, {photos, QString::fromStdString(dir.file(name))},
                   QString::fromStdString(dir.file("data")))
                  .exitCode,
              0);
}

struct AlbumtoolDisc : ::testing::Test {
    static void SetUpTestSuite() {
        dir = new TempDir;
        MakeDisc(*dir, "disc", 0);
        MakeDisc(*dir, "other", 180);
        ASSERT_EQ(Tool(MOBRA_ALBUMTOOL_PATH,
                       {"demo", Disc("disc"), QString::fromStdString(dir->file("demo.alb"))},
                       Nothing())
                      .exitCode,
                  0);
        // The identity the album carries, as dump shows it ("...").
        const QString dump = Tool(MOBRA_ALBUMTOOL_PATH, {"dump", Album()}, Nothing()).out;
        const qsizetype at = dump.indexOf(QStringLiteral("header.disc_identity "));
        ASSERT_GE(at, 0);
        identity = dump.mid(at + 21, dump.indexOf(u'\n', at) - at - 21);
        ASSERT_GT(identity.size(), 2);
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    static QString Disc(const std::string& name) { return QString::fromStdString(dir->file(name)); }
    static QString Album() { return QString::fromStdString(dir->file("demo.alb")); }
    // Where no disc is remembered, and where mkvelkon remembered its discs.
    static QString Nothing() { return QString::fromStdString(dir->file("no-data")); }
    static QString Remembered() { return QString::fromStdString(dir->file("data")); }
    static inline TempDir* dir = nullptr;
    static inline QString identity;
};

TEST_F(AlbumtoolDisc, PicturesThatCannotBeReadEndWithAStatusOfTheirOwn) {
    // A third disc like the first, with one of its pictures gone.
    std::filesystem::copy(dir->file("disc"), dir->file("broken"),
                          std::filesystem::copy_options::recursive);
    std::filesystem::remove(dir->file("broken/velkon/IMAGES/img0002.vkd"));
    const QString png = QString::fromStdString(dir->file("page.png"));
    struct Case {
        const char* name;
        QStringList options;
        QString dataHome;
        int status;
        const char* says; // on stderr
    };
    const std::vector<Case> cases = {
        {"no disc", {}, Nothing(), 3, "no image disc is found"},
        {"its disc", {"--disc", Disc("disc")}, Nothing(), 0, ""},
        {"its disc remembered", {}, Remembered(), 0, ""},
        {"another disc", {"--disc", Disc("other")}, Nothing(), 3, "another one"},
        {"a picture gone", {"--disc", Disc("broken")}, Nothing(), 3, "1 of its 2 pictures"},
        {"placeholders allowed", {"--allow-missing"}, Nothing(), 0, "placeholders are drawn"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(png.toStdString());
        const ToolResult r =
            Tool(MOBRA_ALBUMTOOL_PATH,
                 QStringList{"render"} + c.options + QStringList{Album(), "2", png}, c.dataHome);
        EXPECT_EQ(r.exitCode, c.status) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << c.name;
        // The disc's identity is named: the person knows which disc to find.
        EXPECT_EQ(r.err.contains(identity), c.status == 3 || c.options.contains("--allow-missing"))
            << c.name;
        EXPECT_EQ(std::filesystem::exists(png.toStdString()), c.status == 0) << c.name;
    }
}

TEST_F(AlbumtoolDisc, APdfOfAnAlbumWithoutItsDiscIsNotWritten) {
    const std::string pdf = dir->file("out.pdf");
    const ToolResult r =
        Tool(MOBRA_ALBUMTOOL_PATH, {"pdf", Album(), QString::fromStdString(pdf)}, Nothing());
    EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
    EXPECT_FALSE(std::filesystem::exists(pdf));
    // --disc needs its folder.
    EXPECT_EQ(Tool(MOBRA_ALBUMTOOL_PATH, {"pdf", "--disc"}, Nothing()).exitCode, 1);
}

} // namespace
