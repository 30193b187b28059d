// The discs the user has, and how an album's disc is found among them.
#include <filesystem>
#include <gtest/gtest.h>

#include "imaging/disc_access.h"
#include "imaging/known_discs.h"
#include "imaging/support/disc_fixture.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Each test starts with no file of remembered discs and with the drive and the identity cleared.
// Both are program-wide, so TearDown clears them again; otherwise a disc found here would carry
// over into the next test.
class KnownDiscsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove(KnownDiscsFile());
        DiscDrive().clear();
        DiscIdentity().clear();
    }
    void TearDown() override {
        DiscDrive().clear();
        DiscIdentity().clear();
    }
    // Makes a one-entry disc in the temp folder and returns its root. Calling it again with the
    // same name, once the old folder is removed, puts another identity at the same path.
    fs::path Disc(const std::string& name, const std::string& identity) {
        disc_fixture::DiscLayout layout;
        layout.identity = identity;
        layout.entries = 1;
        disc_fixture::MakeDisc(tmp.path() / name, layout);
        return tmp.path() / name;
    }
    TempDir tmp;
    disc_fixture::DiscDrives drives{{}};
};

std::vector<std::string> Identities(const std::vector<KnownDisc>& list) {
    std::vector<std::string> ids;
    for (const KnownDisc& d : list)
        ids.push_back(d.identity);
    return ids;
}

} // namespace

TEST_F(KnownDiscsTest, LatestFirstAndTheGoneOnesDropped) {
    const fs::path a = Disc("a", "DISC-A"), b = Disc("b", "DISC-B"), c = Disc("c", "DISC-C");
    std::string id;
    // a is remembered twice: the second time moves it to the front instead of adding an entry, so
    // a, b, c, a reads back as A, C, B.
    for (const fs::path& p : {a, b, c, a})
        ASSERT_TRUE(RememberDiscFolder(p.string(), &id));
    EXPECT_EQ(id, "DISC-A");
    EXPECT_EQ(Identities(RecentDiscs()), (std::vector<std::string>{"DISC-A", "DISC-C", "DISC-B"}));
    EXPECT_EQ(Identities(RecentDiscs(2)), (std::vector<std::string>{"DISC-A", "DISC-C"}));

    // Gone: skipped quietly and no longer in the file; made anew in the same
    // place: the new identity.
    fs::remove_all(c);
    fs::remove_all(b);
    Disc("b", "DISC-B2");
    EXPECT_EQ(FindKnownDisc("DISC-C"), std::nullopt);
    EXPECT_EQ(FindKnownDisc("DISC-B2"), b.string());
    // Read only after the lookups above, as it is during them that the entry of the missing folder
    // is dropped from the file.
    const std::vector<uint8_t> bytes = ReadAllBytes(KnownDiscsFile());
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.find("DISC-C"), std::string::npos) << text;

    std::string error;
    EXPECT_FALSE(RememberDiscFolder((tmp.path() / "nothing").string(), nullptr, &error));
    EXPECT_NE(error.find("no image disc"), std::string::npos) << error;
}

TEST_F(KnownDiscsTest, TheAlbumsDiscIsLookedForInTheDrivesThenAmongTheRemembered) {
    const fs::path other = Disc("other", "OTHER"), own = Disc("own", "OWN"),
                   copy = Disc("copy", "OWN");
    ASSERT_TRUE(RememberDiscFolder(own.string()));
    // Only OTHER is in a drive, D:. OWN is known from the remembered list alone, so finding it has
    // to give its folder the next letter, E:.
    drives.Set({other.string()});

    DiscIdentity() = AnsiString::Ascii("OWN");
    AnsiString drive;
    ASSERT_EQ(FindDiscDrive(drive), 0);
    EXPECT_EQ(drive.bytes(), "E:");
    EXPECT_EQ(DriveTable::Instance().RootOf('E'), own.string());

    // A drive that holds the disc comes before the remembered one.
    DiscDrive().clear();
    // copy has the same identity as the remembered own, so the letter alone cannot tell which was
    // chosen; the root of E: does.
    drives.Set({other.string(), copy.string()});
    ASSERT_EQ(FindDiscOf(AnsiString::Ascii("OWN"), drive), 0);
    EXPECT_EQ(drive.bytes(), "E:");
    EXPECT_EQ(DriveTable::Instance().RootOf('E'), copy.string());

    // An identity nowhere: the first drive, as before.
    DiscDrive().clear();
    DiscIdentity() = AnsiString::Ascii("NOWHERE");
    ASSERT_EQ(FindDiscDrive(drive), 0);
    EXPECT_EQ(drive.bytes(), "D:");
}

TEST_F(KnownDiscsTest, ADiscUsedOrOpenedIsRemembered) {
    const fs::path used = Disc("used", "USED"), opened = Disc("opened", "OPENED");
    drives.Set({used.string()});
    AnsiString drive;
    ASSERT_EQ(FindDiscDrive(drive), 0);
    // The disc of the drive just found enters the list here, without RememberDiscFolder being
    // called by the test.
    ASSERT_EQ(RememberDiscIdentity(drive), 0);
    EXPECT_EQ(FindKnownDisc("USED"), used.string());

    ASSERT_EQ(OpenDiscFolder(opened.string(), drive), 0);
    EXPECT_EQ(drive.bytes(), "E:");
    EXPECT_EQ(DiscDrive().bytes(), "E:");
    EXPECT_EQ(Identities(RecentDiscs()), (std::vector<std::string>{"OPENED", "USED"}));
    std::string error;
    // A folder without a disc gives -2 and leaves the drive in use as it was, still E:.
    EXPECT_EQ(OpenDiscFolder((tmp.path() / "none").string(), drive, &error), -2);
    EXPECT_EQ(DiscDrive().bytes(), "E:");
}
