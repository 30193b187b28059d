// The disc maker as the program and mkvelkon drive it: new discs, discs that
// grow, and runs that fail, are cancelled or find litter of killed runs.
#include <QColor>
#include <QImage>
#include <QString>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "discmaker/disc_folder.h"
#include "discmaker/disc_maker.h"
#include "discmaker/disc_sources.h"
#include "imaging/known_discs.h"
#include "platform/file_io.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace discmaker;

namespace {

// Every file below `dir` with its bytes.
std::map<std::string, std::vector<uint8_t>> Tree(const fs::path& dir) {
    std::map<std::string, std::vector<uint8_t>> files;
    // Keys are paths relative to `dir`, so trees taken at different times compare directly.
    // Folders leave no entry, so an empty one goes unseen; tests that care also check EntryNames.
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file())
            files[fs::relative(e.path(), dir).string()] = ReadAllBytes(e.path().string());
    return files;
}

void SavePhoto(const fs::path& path, QColor colour, int w = 240, int h = 160) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    // White dots down the diagonal give the plain colour some detail. Since x stays below w, x * h
    // / w stays below h: at 240 by 160, x = 238 gives row 158.
    for (int x = 0; x < w; x += 7)
        img.setPixelColor(x, x * h / w, Qt::white);
    ASSERT_TRUE(img.save(QString::fromStdString(path.string())));
}

// Gives each test a folder of three photos, whose name order a, b, c makes them pictures 1, 2 and
// 3, and a disc path that does not exist until a run makes it. Make runs a new CDiscMaker each
// time, so nothing but the files on disk carries over from one run to the next.
class DiscMakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(photos);
        SavePhoto(photos / "a.jpg", Qt::red);
        SavePhoto(photos / "b.png", Qt::green, 160, 240);
        SavePhoto(photos / "c.bmp", Qt::blue);
    }
    MakeResult Make(MakeOptions extra = {}, FileWriter writer = {},
                    std::function<void(CDiscMaker&, const MakeProgress&)> onProgress = {}) {
        // Overwrites whatever folders the options name; a test that needs other folders calls
        // CDiscMaker itself.
        extra.photos = photos.string();
        extra.disc = disc.string();
        CDiscMaker maker(extra);
        if (writer)
            maker.SetFileWriter(writer);
        // The handler is given the maker as well, so a test can cancel from inside a progress
        // call. The captured references hold because Run ends before this method returns.
        if (onProgress)
            maker.SetProgressHandler([&](const MakeProgress& p) { onProgress(maker, p); });
        return maker.Run();
    }
    // Declared first because the two paths below are built from it.
    TempDir tmp;
    fs::path photos = tmp.path() / "photos";
    fs::path disc = tmp.path() / "disc";
};

} // namespace

TEST_F(DiscMakerTest, GrowingKeepsIdentityAndNumbersAndMakesOnlyNewOrChangedPhotos) {
    const MakeResult first = Make();
    ASSERT_EQ(first.status, MakeStatus::Made) << first.error;
    EXPECT_EQ(first.pictures, 3);
    const auto before = Tree(disc / "velkon" / "IMAGES");
    const ExistingDisc made = ReadExistingDisc(disc.string());

    // New photos sort before and after the old ones; one is removed, one
    // changes in content but not in size, one is only touched.
    SavePhoto(photos / "0-first.jpg", Qt::yellow);
    SavePhoto(photos / "d.jpg", Qt::cyan);
    fs::remove(photos / "b.png");
    // BMP is stored uncompressed, so a new colour leaves the size alone, and the change can't be
    // noticed by size.
    const auto size = fs::file_size(photos / "c.bmp");
    SavePhoto(photos / "c.bmp", Qt::magenta);
    ASSERT_EQ(fs::file_size(photos / "c.bmp"), size);
    // Moves the time back an hour without touching the bytes; the photo must still count as kept.
    fs::last_write_time(photos / "a.jpg",
                        fs::last_write_time(photos / "a.jpg") - std::chrono::hours(1));

    const MakeResult grown = Make();
    ASSERT_EQ(grown.status, MakeStatus::Grown) << grown.error;
    EXPECT_EQ(grown.identity, first.identity);
    // Three old pictures plus two new ones: b keeps its place although its photo is gone. By
    // outcome that is 2 kept (a and b), 1 changed (c) and 2 added.
    EXPECT_EQ(grown.pictures, 5);
    EXPECT_EQ(grown.added, 2);
    EXPECT_EQ(grown.changed, 1);
    EXPECT_EQ(grown.kept, 2);
    const auto after = Tree(disc / "velkon" / "IMAGES");
    EXPECT_EQ(after.at("img0001.vkd"), before.at("img0001.vkd")); // a, touched only
    EXPECT_EQ(after.at("img0002.vkd"), before.at("img0002.vkd")); // b, gone from the folder
    EXPECT_NE(after.at("img0003.vkd"), before.at("img0003.vkd")); // c, changed
    EXPECT_TRUE(after.count("img0005.vkd"));

    // The overview grows in place: the entries of kept pictures as they were,
    // the new photos at the end in the folder's order.
    const ExistingDisc now = ReadExistingDisc(disc.string());
    ASSERT_EQ(now.entries.size(), 5u);
    for (int n : {0, 1})
        EXPECT_EQ(now.entries[n].thumbnail, made.entries[n].thumbnail) << n;
    ASSERT_TRUE(now.hasSources);
    // Index 3 is picture 4. "0-first.jpg" sorts ahead of a.jpg, yet it goes to the end, since
    // putting it first would renumber the old pictures.
    EXPECT_EQ(now.sources.pictures[3].photo, "0-first.jpg");
    EXPECT_EQ(now.sources.pictures[4].photo, "d.jpg");

    // Once more: nothing to do, and the disc is not touched.
    const MakeResult again = Make();
    EXPECT_EQ(again.status, MakeStatus::Unchanged);
    EXPECT_EQ(Tree(disc / "velkon" / "IMAGES"), after);
    EXPECT_EQ(again.kept, 5);
}

TEST_F(DiscMakerTest, ADiscOfAnotherFolderOrFitOrAFreshOneIsMadeAnew) {
    ASSERT_EQ(Make().status, MakeStatus::Made);
    struct Case {
        const char* what;
        MakeOptions options;
        const char* reason;
    };
    MakeOptions crop;
    crop.fit = vkd::FitMode::Crop;
    MakeOptions fresh;
    fresh.fresh = true;
    // The order of the cases counts: crop must meet the disc made with the default fit, whose
    // "--fit pad" the reason names. The fresh case then replaces the crop disc, so that the crop
    // run after the loop again finds a disc of another fit and makes it anew.
    for (const Case& c : {Case{"crop", crop, "--fit pad"}, Case{"fresh", fresh, "new disc"}}) {
        SCOPED_TRACE(c.what);
        const MakeResult r = Make(c.options);
        EXPECT_EQ(r.status, MakeStatus::Made) << r.error;
        EXPECT_NE(r.grownReason.find(c.reason), std::string::npos) << r.grownReason;
    }
    // A crop disc grows with crop when no fit is given.
    ASSERT_EQ(Make(crop).status, MakeStatus::Made);
    SavePhoto(photos / "d.jpg", Qt::cyan);
    // No fit is given here, so the run takes crop from the disc's own record and grows it.
    EXPECT_EQ(Make().status, MakeStatus::Grown);
    EXPECT_EQ(ReadExistingDisc(disc.string()).sources.fit, vkd::FitMode::Crop);
}

TEST_F(DiscMakerTest, AWriteFailureFailsTheRunAndLeavesTheOldDiscByteForByte) {
    ASSERT_EQ(Make().status, MakeStatus::Made);
    const auto old = Tree(disc);
    SavePhoto(photos / "d.jpg", Qt::cyan);
    // A fresh run writes all four pictures again rather than d.jpg alone. Writes 1 to 4 are then
    // pictures, 5 the overview and 6 the sources file.
    MakeOptions fresh;
    fresh.fresh = true;
    // The disk fills at the first picture, the third, the overview or the sources file.
    for (int failAt : {1, 3, 5, 6}) {
        SCOPED_TRACE(failAt);
        // Atomic because the number of jobs is not limited here, and pictures may be written from
        // several threads.
        std::atomic<int> writes{0};
        const MakeResult r = Make(
            fresh, [&](const std::string& path, std::span<const uint8_t> b, std::string* error) {
                if (++writes == failAt) {
                    *error = "cannot write " + path + ": No space left on device";
                    return false;
                }
                return WriteFileAtomically(path, b, error);
            });
        EXPECT_EQ(r.status, MakeStatus::Failed);
        EXPECT_NE(r.error.find("No space left"), std::string::npos) << r.error;
        EXPECT_EQ(Tree(disc), old);
        // The tree comparison does not see empty folders; this shows that no working folder stays
        // beside the disc.
        EXPECT_EQ(EntryNames(disc), std::vector<std::string>{"velkon"});
    }
}

TEST_F(DiscMakerTest, AFailedOrCancelledFirstDiscLeavesNoDiscFolder) {
    const MakeResult failed =
        Make({}, [](const std::string&, std::span<const uint8_t>, std::string* error) {
            *error = "full";
            return false;
        });
    EXPECT_EQ(failed.status, MakeStatus::Failed);
    EXPECT_FALSE(fs::exists(disc));

    MakeOptions one;
    // With one job the photos are finished one by one, so a cancel after the first comes while two
    // are still to do.
    one.jobs = 1;
    const MakeResult cancelled = Make(one, {}, [](CDiscMaker& m, const MakeProgress& p) {
        if (p.done == 1)
            m.Cancel();
    });
    EXPECT_EQ(cancelled.status, MakeStatus::Cancelled);
    EXPECT_FALSE(fs::exists(disc));
}

TEST_F(DiscMakerTest, ProgressCountsEveryPhotoAndCancelLeavesTheOldDisc) {
    ASSERT_EQ(Make().status, MakeStatus::Made);
    const auto old = Tree(disc);
    for (int i = 0; i < 6; ++i)
        SavePhoto(photos / ("n" + std::to_string(i) + ".jpg"), QColor(i * 40, 90, 30));
    std::vector<MakeProgress> seen;
    MakeOptions one;
    // One job makes the order of the progress calls predictable, which the checks on the first and
    // last call need.
    one.jobs = 1;
    const MakeResult r = Make(one, {}, [&](CDiscMaker& m, const MakeProgress& p) {
        seen.push_back(p);
        if (p.done == 5)
            m.Cancel();
    });
    EXPECT_EQ(r.status, MakeStatus::Cancelled);
    EXPECT_EQ(Tree(disc), old);
    EXPECT_EQ(EntryNames(disc), std::vector<std::string>{"velkon"});
    ASSERT_FALSE(seen.empty());
    // The 3 photos already on the disc count along with the 6 new ones. The new names start with
    // n, so a.jpg is still first.
    EXPECT_EQ(seen.front().total, 9u);
    EXPECT_EQ(seen.front().current, "a.jpg");
    // The last call is the one that cancelled: no later photo is reported.
    EXPECT_EQ(seen.back().done, 5u);
    EXPECT_GE(seen.back().secondsLeft, 0);
}

TEST_F(DiscMakerTest, UnreadablePhotosAreNamedWithTheirReasonAndTheRestMade) {
    WriteAllBytes((photos / "broken.jpg").string(), std::vector<uint8_t>(300, 0x42));
    WriteAllBytes((photos / "notes.txt").string(), {'h', 'i'});
    const MakeResult r = Make();
    ASSERT_EQ(r.status, MakeStatus::Made) << r.error;
    EXPECT_EQ(r.pictures, 3);
    // Two separate tallies: notes.txt is merely counted, while broken.jpg has a photo's name but
    // can't be read, and is listed with a reason.
    EXPECT_EQ(r.notPhotos, 1u);
    ASSERT_EQ(r.skipped.size(), 1u);
    EXPECT_EQ(r.skipped[0].photo, "broken.jpg");
    EXPECT_FALSE(r.skipped[0].reason.empty());

    // None usable: a failure, and nothing made.
    const fs::path bad = tmp.path() / "bad";
    fs::create_directories(bad);
    WriteAllBytes((bad / "x.png").string(), {1, 2, 3});
    MakeOptions o;
    o.photos = bad.string();
    o.disc = (tmp.path() / "disc2").string();
    // Runs the maker directly, since Make would put back the usual folders. A folder whose photos
    // all fail gives Failed; one without any gives NoPhotos.
    EXPECT_EQ(CDiscMaker(o).Run().status, MakeStatus::Failed);
    EXPECT_FALSE(fs::exists(tmp.path() / "disc2"));
    o.photos = (tmp.path() / "empty").string();
    fs::create_directories(o.photos);
    EXPECT_EQ(CDiscMaker(o).Run().status, MakeStatus::NoPhotos);
}

TEST_F(DiscMakerTest, APhotoThatVanishesDuringTheWorkIsNamedAndTheRestMade) {
    MakeOptions one;
    // One job, so that c.bmp has been listed but not yet read when it is removed after the first
    // photo. With more jobs it might already be done.
    one.jobs = 1;
    const MakeResult r = Make(one, {}, [&](CDiscMaker&, const MakeProgress& p) {
        if (p.done == 1)
            fs::remove(photos / "c.bmp");
    });
    ASSERT_EQ(r.status, MakeStatus::Made) << r.error;
    EXPECT_EQ(r.pictures, 2);
    ASSERT_EQ(r.skipped.size(), 1u);
    EXPECT_EQ(r.skipped[0].photo, "c.bmp");
    EXPECT_NE(r.skipped[0].reason.find("No such file"), std::string::npos) << r.skipped[0].reason;
}

TEST_F(DiscMakerTest, LitterOfAKilledRunIsSweptAndAnOldDiscPutBack) {
    ASSERT_EQ(Make().status, MakeStatus::Made);
    const auto old = Tree(disc / "velkon");
    // Gets the number of a process that has ended. The child leaves through _exit, so it runs none
    // of the test program's exit handlers, and waitpid is needed because an ended child keeps its
    // process number until it is collected.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0); // its pid now names no process
    const std::string dead = std::to_string(child);
    // Killed while building, and killed between the two renames of a file
    // system without an exchange (the old disc stepped aside).
    fs::create_directories(disc / (".velkon-new-" + dead + "-abcdef") / "IMAGES");
    // The disc now has no "velkon" folder at all. The sweep must rename this one back, and must
    // delete the half-built one.
    fs::rename(disc / "velkon", disc / (".velkon-old-" + dead + "-abcdef"));
    SweepStaleStaging(disc.string());
    EXPECT_EQ(EntryNames(disc), std::vector<std::string>{"velkon"});
    EXPECT_EQ(Tree(disc / "velkon"), old);
    // A live run's folder stays.
    const fs::path live = disc / (".velkon-new-" + std::to_string(getpid()) + "-abcdef");
    fs::create_directories(live);
    SweepStaleStaging(disc.string());
    EXPECT_TRUE(fs::exists(live));
}

TEST_F(DiscMakerTest, RecursiveTakesSubfoldersInNameOrderAndSkipsTheDiscInside) {
    fs::create_directories(photos / "b-sub" / "deeper");
    fs::create_directories(photos / "a-sub");
    fs::create_directories(photos / ".hidden");
    SavePhoto(photos / "b-sub" / "deeper" / "z.jpg", Qt::gray);
    SavePhoto(photos / "b-sub" / "y.jpg", Qt::gray);
    SavePhoto(photos / "a-sub" / "x.png", Qt::gray);
    SavePhoto(photos / ".hidden" / "h.jpg", Qt::gray);
    WriteAllBytes((photos / "a-sub" / "clip.mov").string(), {0});
    PhotoListing flat, deep;
    std::string error;
    ASSERT_TRUE(ListPhotos(photos.string(), false, "", &flat, &error));
    // Nothing from the subfolders, and clip.mov is not counted either, because it lies in one of
    // them.
    EXPECT_EQ(flat.photos, (std::vector<std::string>{"a.jpg", "b.png", "c.bmp"}));
    EXPECT_EQ(flat.notPhotos, 0u);
    ASSERT_TRUE(ListPhotos(photos.string(), true, "", &deep, &error));
    // A folder's own files come before its subfolders: b-sub/y.jpg precedes b-sub/deeper/z.jpg.
    // The photo in .hidden is left out.
    EXPECT_EQ(deep.photos, (std::vector<std::string>{"a.jpg", "b.png", "c.bmp", "a-sub/x.png",
                                                     "b-sub/y.jpg", "b-sub/deeper/z.jpg"}));
    EXPECT_EQ(deep.notPhotos, 1u);

    // A disc made inside the photo folder is not taken as photos.
    MakeOptions o;
    o.photos = photos.string();
    o.disc = (photos / "disc").string();
    o.recursive = true;
    ASSERT_EQ(CDiscMaker(o).Run().status, MakeStatus::Made);
    SavePhoto(photos / "d.jpg", Qt::cyan);
    const MakeResult grown = CDiscMaker(o).Run();
    EXPECT_EQ(grown.status, MakeStatus::Grown);
    // Just d.jpg is new. Had the walk entered the disc folder, its files would show in one of
    // these counts; clip.mov alone makes up the 1 below.
    EXPECT_EQ(grown.added, 1);
    EXPECT_EQ(grown.notPhotos, 1u);
}

TEST_F(DiscMakerTest, TheDiscMadeIsRemembered) {
    const MakeResult r = Make();
    ASSERT_EQ(r.status, MakeStatus::Made);
    // Looked up by identity after the maker is gone, so the run itself must have recorded the
    // folder.
    EXPECT_EQ(FindKnownDisc(r.identity), disc.string());
}

TEST_F(DiscMakerTest, PhotosFromElsewhereAreAddedAtTheEndKeepingEveryPicture) {
    const MakeResult first = Make();
    ASSERT_EQ(first.status, MakeStatus::Made) << first.error;
    const auto before = Tree(disc / "velkon" / "IMAGES");
    // A folder elsewhere (with a subfolder), a single file, a photo of the
    // disc's own folder, a copy of a photo already on it, and a file that
    // is not a photo.
    const fs::path other = tmp.path() / "other";
    fs::create_directories(other / "sub");
    SavePhoto(other / "e.jpg", Qt::yellow);
    SavePhoto(other / "sub" / "f.jpg", Qt::darkGreen);
    SavePhoto(tmp.path() / "single.png", Qt::darkBlue);
    SavePhoto(photos / "g.jpg", Qt::darkRed);
    // Byte for byte the same as a.jpg but with another name and folder, so it can only be
    // recognised by its content.
    fs::copy_file(photos / "a.jpg", other / "copy-of-a.jpg");
    WriteAllBytes((other / "readme.txt").string(), {'x'});

    MakeOptions add;
    add.add = {other.string(), (tmp.path() / "single.png").string(), (photos / "g.jpg").string(),
               (tmp.path() / "gone.jpg").string()};
    add.recursive = true;
    const MakeResult r = Make(add);
    ASSERT_EQ(r.status, MakeStatus::Grown) << r.error;
    EXPECT_EQ(r.identity, first.identity);
    // Added are e, f, single and g. The copy of a.jpg counts as already on the disc, the text file
    // as no photo, and the missing path is skipped by name.
    EXPECT_EQ(r.added, 4);
    EXPECT_EQ(r.kept, 3);
    EXPECT_EQ(r.alreadyOnDisc, 1u);
    EXPECT_EQ(r.notPhotos, 1u);
    ASSERT_EQ(r.skipped.size(), 1u);
    EXPECT_NE(r.skipped[0].photo.find("gone.jpg"), std::string::npos);
    const auto after = Tree(disc / "velkon" / "IMAGES");
    for (const char* kept : {"img0001.vkd", "img0002.vkd", "img0003.vkd"})
        EXPECT_EQ(after.at(kept), before.at(kept)) << kept;
    EXPECT_EQ(after.size(), 7u);

    // Each photo of the run with the picture that holds it, in the order given.
    std::map<std::string, int> placed;
    // Keyed by bare file name, which works because no two photos of this run share one.
    for (const PlacedPhoto& p : r.placed)
        placed[fs::path(p.path).filename().string()] = p.number;
    EXPECT_EQ(
        placed,
        (std::map<std::string, int>{
            {"copy-of-a.jpg", 1}, {"e.jpg", 4}, {"f.jpg", 5}, {"single.png", 6}, {"g.jpg", 7}}));

    // A photo of the disc's folder is recorded by its place there, so that
    // making the disc again from the folder keeps it; the others by their path.
    const ExistingDisc now = ReadExistingDisc(disc.string());
    ASSERT_TRUE(now.hasSources);
    EXPECT_EQ(now.sources.pictures[6].photo, "g.jpg");
    // canonical resolves links in the temporary path, since the disc records the resolved form.
    EXPECT_EQ(now.sources.pictures[3].photo, fs::canonical(other / "e.jpg").string());
    // A plain run without the added paths: the photos from elsewhere are not in the folder, yet
    // their pictures stay, which makes 3 + 4 = 7.
    const MakeResult again = Make();
    EXPECT_EQ(again.status, MakeStatus::Unchanged) << again.error;
    EXPECT_EQ(again.pictures, 7);
}

TEST_F(DiscMakerTest, PhotosAreNotAddedToADiscThatIsMissingOrRecordsNoSources) {
    MakeOptions add;
    add.add = {(photos / "a.jpg").string()};
    const MakeResult none = Make(add);
    EXPECT_EQ(none.status, MakeStatus::Failed);
    // With no disc to add to, the run must not start one.
    EXPECT_FALSE(fs::exists(disc));

    ASSERT_EQ(Make().status, MakeStatus::Made);
    fs::remove(disc / "velkon" / kSourcesFileName);
    // Taken after the sources file is removed, so the comparison at the end shows that the refused
    // run neither wrote that file again nor changed another.
    const auto old = Tree(disc);
    const MakeResult bare = Make(add);
    EXPECT_EQ(bare.status, MakeStatus::Failed);
    EXPECT_NE(bare.error.find("does not record"), std::string::npos) << bare.error;
    EXPECT_EQ(Tree(disc), old);
}

TEST(ContentHash, DependsOnTheBytesNotOnThePieces) {
    std::vector<uint8_t> bytes(1000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7);
    ContentHash whole;
    whole.Add(bytes.data(), bytes.size());
    // The cuts fall just before, at and just after 32 bytes, and one byte from either end.
    for (size_t split : {1, 31, 32, 33, 999}) {
        ContentHash parts;
        parts.Add(bytes.data(), split);
        parts.Add(bytes.data() + split, bytes.size() - split);
        // Finish is called on `whole` in each round, so it has to give the same value every time.
        EXPECT_EQ(parts.Finish(), whole.Finish()) << split;
    }
    // A single flipped bit in the middle must change the hash.
    bytes[500] ^= 1;
    ContentHash other;
    other.Add(bytes.data(), bytes.size());
    EXPECT_NE(other.Finish(), whole.Finish());
    ContentHash shorter;
    // Takes the first 999 of the same changed bytes, so it differs from `other` by the missing
    // last byte alone.
    shorter.Add(bytes.data(), 999);
    EXPECT_NE(shorter.Finish(), other.Finish());
}
