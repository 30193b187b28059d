/*
 * Checks how Windows paths in CP932 bytes are split, compared and turned into native UTF-8 paths
 * and back. The conversions look up drive letters in DriveTable, one instance shared by the whole
 * program, so a test sets the disc folders before it converts and the fixture clears them
 * afterwards. Real folders are made in a temporary directory where the lookup has to match names
 * on disk.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "platform/drive_table.h"
#include "platform/native_path.h"
#include "platform/win_path.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {
AnsiString A(const char* s) {
    return AnsiString::Ascii(s);
}
} // namespace

TEST(WinPath, SplitPath) {
    struct Case {
        const char* path;
        const char* drive;
        const char* dir;
        const char* fname;
        const char* ext;
    };
    const Case cases[] = {
        {"E:\\ALBUM\\SOUND\\bird.wav", "E:", "\\ALBUM\\SOUND\\", "bird", ".wav"},
        {".\\Sound\\", "", ".\\Sound\\", "", ""},
        {"C:/photo/a.b.bmp", "C:", "/photo/", "a.b", ".bmp"},
        {"name", "", "", "name", ""},
        {"E:", "E:", "", "", ""},
        {"\\dir.x\\file", "", "\\dir.x\\", "file", ""},
    };
    for (const Case& c : cases) {
        // The extension starts at the last dot of the last component: a.b.bmp gives a.b and .bmp,
        // and the dot in dir.x does not count. MakePath must join the parts to the very same text,
        // with slashes as they were.
        const PathParts p = SplitPath(A(c.path));
        EXPECT_EQ(p.drive.bytes(), c.drive) << c.path;
        EXPECT_EQ(p.dir.bytes(), c.dir) << c.path;
        EXPECT_EQ(p.fname.bytes(), c.fname) << c.path;
        EXPECT_EQ(p.ext.bytes(), c.ext) << c.path;
        EXPECT_EQ(MakePath(p).bytes(), c.path);
    }
}

TEST(WinPath, TrailByte5CIsNoSeparator) {
    // "表" is 0x95 0x5C: the 0x5C must not split the name.
    const AnsiString path(std::string("C:\\\x95\x5C.bmp"));
    const PathParts p = SplitPath(path);
    EXPECT_EQ(p.dir.bytes(), "\\");
    EXPECT_EQ(p.fname.bytes(), std::string("\x95\x5C"));
    // The last byte is 0x5C, but it is the second half of a character. Looking at the final byte
    // alone would give the wrong answer.
    EXPECT_FALSE(EndsWithSeparator(AnsiString(std::string("\\\x95\x5C"))));
}

TEST(WinPath, FoldersAndComparisons) {
    EXPECT_EQ(FolderOf(A("E:\\ALBUM\\A.ALB")).bytes(), "E:\\ALBUM\\");
    EXPECT_EQ(FileNameOf(A("E:\\ALBUM\\A.ALB")).bytes(), "A.ALB");
    EXPECT_EQ(WithTrailingSeparator(A("C:\\x")).bytes(), "C:\\x\\");
    EXPECT_EQ(WithoutTrailingSeparator(A("C:\\x\\")).bytes(), "C:\\x");
    // A root keeps its separator: C: alone would mean the current folder of that drive, and a lone
    // backslash would become an empty path.
    EXPECT_EQ(WithoutTrailingSeparator(A("C:\\")).bytes(), "C:\\");
    EXPECT_EQ(WithoutTrailingSeparator(A("\\")).bytes(), "\\");
    EXPECT_TRUE(PathEqualsNoCase(A("e:\\album/sound\\"), A("E:/ALBUM\\SOUND/")));
    EXPECT_TRUE(StartsWithDrive(A("z:x")));
    EXPECT_FALSE(StartsWithDrive(A(".\\x")));
}

TEST(DriveTable, OpticalMountsFromMountTable) {
    std::istringstream mounts("/dev/sda1 / ext4 rw 0 0\n"
                              "/dev/sr0 /media/cd\\040rom iso9660 ro 0 0\n"
                              "/dev/sr1 /mnt/dvd udf ro 0 0\n");
    // \040 is the mount table's octal form of a space and must be decoded, or the folder would not
    // be found. The ext4 entry is left out.
    const std::vector<std::string> got = DriveTable::OpticalMounts(mounts);
    EXPECT_EQ(got, (std::vector<std::string>{"/media/cd rom", "/mnt/dvd"}));
}

class NativePathTest : public ::testing::Test {
protected:
    // Without this, the letters set by one test would still point into its temporary folder when
    // the next one runs.
    void TearDown() override { DriveTable::Instance().SetDiscFolders({}); }
    TempDir tmp;
};

TEST_F(NativePathTest, DiscFoldersTakeLettersFromD) {
    fs::create_directories(tmp.path() / "disc1");
    fs::create_directories(tmp.path() / "disc2");
    DriveTable& drives = DriveTable::Instance();
    // Letters follow the order of the list: disc1 becomes D and disc2 becomes E, which leaves F
    // without a root.
    drives.SetDiscFolders({tmp.file("disc1"), tmp.file("disc2")});
    EXPECT_EQ(drives.TypeOf('C'), DriveType::Fixed);
    EXPECT_EQ(drives.TypeOf('d'), DriveType::CdRom);
    EXPECT_EQ(drives.TypeOf('E'), DriveType::CdRom);
    EXPECT_EQ(drives.TypeOf('F'), DriveType::NoRootDir);
    EXPECT_EQ(ToNativePath(std::string_view("E:\\velkon\\x.vkd")),
              tmp.file("disc2") + "/velkon/x.vkd");
    // A letter with no root gives an empty string, which callers must check for. C stands for the
    // native root, so its paths just lose the letter.
    EXPECT_EQ(ToNativePath(std::string_view("F:\\x")), "");
    EXPECT_EQ(ToNativePath(std::string_view("C:\\tmp")), "/tmp");
}

TEST_F(NativePathTest, EnvironmentNamesDiscFolders) {
    fs::create_directories(tmp.path() / "envdisc");
    setenv("MOBRA_DISC", tmp.file("envdisc").c_str(), 1);
    DriveTable::Instance().Configure({});
    // The variable is removed before RootOf is asked, so the answer has to come from what
    // Configure stored, and later tests do not inherit it.
    unsetenv("MOBRA_DISC");
    EXPECT_EQ(DriveTable::Instance().RootOf('D'), tmp.file("envdisc"));
}

TEST_F(NativePathTest, ComponentsAreFoundWithoutRegardToCase) {
    fs::create_directories(tmp.path() / "VELKON" / "IMAGES");
    std::ofstream(tmp.path() / "VELKON" / "IMAGES" / "IMG0001.VKD") << "x";
    DriveTable::Instance().SetDiscFolders({tmp.path().string()});
    // D: is the temporary folder; velkon is found as VELKON and img0001.vkd as IMG0001.VKD. The
    // native file system may tell case apart, so the spelling on disk has to be returned.
    EXPECT_EQ(ToNativePath(std::string_view("D:\\velkon\\IMAGES\\img0001.vkd")),
              tmp.file("VELKON/IMAGES/IMG0001.VKD"));
    // A file that does not exist yet keeps the rest of its name as given.
    EXPECT_EQ(ToNativePath(std::string_view("d:/velkon/images/new/a.alb")),
              tmp.file("VELKON/IMAGES/new/a.alb"));
}

TEST_F(NativePathTest, DoubleByteNamesBecomeUtf8) {
    // The front part is already a native path without a drive letter. The first 0x5C becomes a
    // slash, while the one inside the character must survive the conversion to UTF-8.
    const std::string native =
        ToNativePath(AnsiString(std::string(tmp.path().string() + "\\\x95\x5C.bmp")));
    EXPECT_EQ(native, tmp.path().string() + "/表.bmp");
}

TEST_F(NativePathTest, NativePathsBackToWindowsForm) {
    fs::create_directories(tmp.path() / "disc");
    DriveTable::Instance().SetDiscFolders({tmp.file("disc")});
    AnsiString out;
    // A path inside a disc folder gets that disc's letter and backslashes.
    ASSERT_TRUE(NativeToWindowsPath(tmp.file("disc/velkon/a.vkd"), out));
    EXPECT_EQ(out.bytes(), "D:\\velkon\\a.vkd");
    // Outside the disc folders there is no letter to give, so the slashes stay and just the
    // characters change from UTF-8 to CP932.
    ASSERT_TRUE(NativeToWindowsPath("/home/x/写真.alb", out));
    EXPECT_EQ(out.bytes(), "/home/x/\x8e\xca\x90\x5e.alb");
}

// A native name that the Windows form would read back as another path: a
// backslash would become a separator, a leading "x:" a drive letter.
TEST_F(NativePathTest, NativeNamesThatWouldChangeMeaningAreNotMisread) {
    DriveTable::Instance().SetDiscFolders({});
    AnsiString out;
    EXPECT_FALSE(NativeToWindowsPath("/home/x/a\\b.alb", out));
    EXPECT_FALSE(NativeToWindowsPath("a\\b.alb", out));
    // This name can be saved, but not as it stands: d: would be read as a drive. The way back
    // gives ./d:x.alb, which still names the same file.
    ASSERT_TRUE(NativeToWindowsPath("d:x.alb", out));
    EXPECT_EQ(ToNativePath(out), "./d:x.alb");
}
