/*
 * Pins down how CRecordStore and CThumbnailCache behave when full: a new record takes the place of
 * the oldest, and the others can still be read. Both refuse records until Create or Setup has been
 * called. Thumb derives a picture from the entry number, so a bitmap that comes back can be
 * matched to the entry it was put under.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>

#include "imaging/record_store.h"
#include "imaging/thumbnail_cache.h"

namespace {

QImage Thumb(int seed) {
    QImage img(192, 128, QImage::Format_RGB32);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 192; ++x)
            img.setPixel(x, y, qRgb((x + seed) & 0xFF, (y * seed) & 0xFF, seed & 0xFF));
    return img;
}

TEST(RecordStore, AppendOverwritesTheOldestAndWalksAllSlots) {
    CRecordStore store;
    ASSERT_EQ(store.Create(4, 3), 0);
    EXPECT_EQ(store.Create(4, 3), -1) << "exists already";
    for (uint8_t v = 1; v <= 4; ++v) {
        const uint8_t rec[4] = {v, v, v, v};
        ASSERT_EQ(store.Append(rec, sizeof rec), 0);
    }
    // Slot 0 now holds 4 (it overwrote 1); a walk gives every slot once.
    store.Rewind();
    uint8_t buf[4];
    std::vector<int> seen;
    CRecordStore::NextResult r;
    // WentRound arrives together with a record: the third Next returns it along with slot 2. The
    // byte is therefore stored before the result is tested; testing first would lose the 3.
    do {
        r = store.Next(buf, sizeof buf);
        ASSERT_NE(r, CRecordStore::NextResult::Empty);
        seen.push_back(buf[0]);
    } while (r != CRecordStore::NextResult::WentRound);
    EXPECT_EQ(seen, (std::vector<int>{4, 2, 3}));
}

TEST(RecordStore, ShortRecordIsZeroFilledAndEmptyStoreIsEmpty) {
    CRecordStore store;
    // Starts as nines, so that the two zeros expected after the short record cannot be left over
    // from here.
    uint8_t buf[4] = {9, 9, 9, 9};
    EXPECT_EQ(store.Next(buf, sizeof buf), CRecordStore::NextResult::Empty);
    EXPECT_EQ(store.Append(buf, sizeof buf), -1);
    ASSERT_EQ(store.Create(4, 2), 0);
    store.Rewind();
    EXPECT_EQ(store.Next(buf, sizeof buf), CRecordStore::NextResult::Empty);
    const uint8_t rec[2] = {7, 7};
    store.Append(rec, sizeof rec);
    store.Rewind();
    store.Next(buf, sizeof buf);
    EXPECT_EQ(std::memcmp(buf, "\x07\x07\x00\x00", 4), 0);
}

TEST(ThumbnailCache, SizesFollowTheScreenDepth) {
    CThumbnailCache cache;
    ASSERT_EQ(cache.Setup(192, 128, 32), 0);
    // Depth 32 means 4 bytes a pixel: 98304 for the bits, and 98344 for the record with its 40
    // extra bytes.
    EXPECT_EQ(cache.bitsSize(), 4u * 192 * 128);
    EXPECT_EQ(cache.recordSize(), cache.bitsSize() + 40);
}

TEST(ThumbnailCache, SeventhThumbnailOverwritesTheOldest) {
    CThumbnailCache cache;
    ASSERT_EQ(cache.Setup(), 0);
    for (int16_t e = 1; e <= 6; ++e)
        ASSERT_EQ(cache.Put(e, Thumb(e), e == 3 ? 7 : 0), 0);
    for (int16_t e = 1; e <= 6; ++e)
        EXPECT_TRUE(cache.Find(e)) << e;
    // The default setup holds six thumbnails, so this one costs entry 1 its place while 2 to 7
    // stay readable.
    ASSERT_EQ(cache.Put(7, Thumb(7), 4), 0);
    EXPECT_FALSE(cache.Find(1));
    for (int16_t e = 2; e <= 7; ++e) {
        QImage back;
        ASSERT_EQ(cache.MakeBitmap(e, back), 0) << e;
        EXPECT_EQ(back, Thumb(e)) << e;
    }
    // Not a value that was put in, so an orientation left unset would fail the comparison.
    OrientationCode o = -1;
    ASSERT_TRUE(cache.Orientation(3, o));
    EXPECT_EQ(o, 7);
    ASSERT_TRUE(cache.Orientation(7, o));
    EXPECT_EQ(o, 4);
    QImage none;
    EXPECT_EQ(cache.MakeBitmap(1, none), -1);
    EXPECT_TRUE(none.isNull());
}

TEST(ThumbnailCache, EarlierEntriesAreFoundAfterALaterOneWhileNotFull) {
    // A search starts at the slot last read; records in front of it must still
    // be found while empty slots follow.
    CThumbnailCache cache;
    ASSERT_EQ(cache.Setup(), 0);
    for (int16_t e = 1; e <= 3; ++e)
        ASSERT_EQ(cache.Put(e, Thumb(e), 0), 0);
    EXPECT_TRUE(cache.Find(3));
    EXPECT_TRUE(cache.Find(1));
    EXPECT_TRUE(cache.Find(2));
    EXPECT_FALSE(cache.Find(4));
    EXPECT_TRUE(cache.Find(3));
}

TEST(ThumbnailCache, RefusesWhatDoesNotFitAndResetEmpties) {
    CThumbnailCache cache;
    ASSERT_EQ(cache.Setup(), 0);
    EXPECT_EQ(cache.Put(1, QImage(), 0), -1);
    EXPECT_EQ(cache.Put(1, QImage(400, 300, QImage::Format_RGB32), 0), -1);
    EXPECT_FALSE(cache.Find(1));
    // A smaller bitmap fits and comes back whole.
    QImage small = Thumb(5).copy(0, 0, 100, 50);
    ASSERT_EQ(cache.Put(2, small, 0), 0);
    QImage back;
    ASSERT_EQ(cache.MakeBitmap(2, back), 0);
    EXPECT_EQ(back, small);
    // Reset drops the records but keeps the setup, unlike the cache below, which was never set up
    // and refuses even a good thumbnail.
    ASSERT_EQ(cache.Reset(), 0);
    EXPECT_FALSE(cache.Find(2));
    EXPECT_TRUE(cache.IsSetUp());

    CThumbnailCache never;
    EXPECT_EQ(never.Put(1, Thumb(1), 0), -1);
    EXPECT_FALSE(never.Find(1));
}

} // namespace
