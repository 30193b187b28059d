// Reading and writing the largest album (80 pages, each a mount, 20 pictures
// and 40 captions) beside a plain read of the same file's bytes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "album/album_file.h"

namespace {

// Times loading and saving one album filled to its limits, with the size of its file as the common
// scale. SetUp builds the album in memory, writes it once and records the file's size, all before
// a benchmark body runs, since the readers need the file and the rates are computed from that
// size. Two benchmarks read the file, as raw bytes and through the album class; two write the
// album already in memory, to a byte vector and to disk.
void FillLargest(CAlbumFile& album) {
    AlbumSettingsSnapshot s;
    s.soundFolder = AnsiString::Ascii(".\\Sound\\");
    s.bitmapFolder = AnsiString::Ascii(".\\Image\\");
    s.editRect = MakeRect(0, 0, 1024, 768);
    album.BuildHeader(PagesMax, s);
    const AnsiString caption = AnsiString::Literal("夏休みの思い出\r\n海辺にて");
    for (uint32_t n = 1; n <= PagesMax; ++n) {
        auto page = std::make_unique<CAlbumPage>(n);
        MountRecord m;
        m.rect = s.editRect;
        m.pattern = static_cast<int32_t>(n % 12);
        m.soundFile = AnsiString::Ascii("C:\\SOUND\\PAGE" + std::to_string(n));
        page->records.emplace_back(m);
        for (int i = 0; i < PicturesPerPageMax; ++i) {
            PictureRecord p;
            // Each picture lies 40 right of and 30 below the one before, so they overlap yet stay
            // on the page: i = 19 gives 760, 570 to 952, 698 within 1024 x 768.
            p.frame.rect = MakeRect(i * 40, i * 30, i * 40 + 192, i * 30 + 128);
            p.frame.frameWidth = kFrameThin;
            p.imageNumber = static_cast<int16_t>(i + 1);
            page->records.emplace_back(p);
        }
        for (int i = 0; i < CaptionsPerPageMax; ++i) {
            CaptionRecord c;
            c.rect = MakeRect(0, i * 18, 400, i * 18 + 18);
            c.text = caption;
            c.font.lfHeight = -16;
            c.font.lfCharSet = SHIFTJIS_CHARSET;
            page->records.emplace_back(c);
        }
        album.ReplacePage(std::move(page));
    }
}

class LargestAlbum : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        // A folder of its own: opening and saving also look through the
        // album's folder for what killed writers left, and the shared
        // temporary folder may hold thousands of entries.
        folder_ = std::filesystem::temp_directory_path() /
                  ("mobra-album-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        path_ = (folder_ / "largest.alb").string();
        FillLargest(album_);
        album_.SetFilePath(AnsiString::Ascii(path_));
        // Without the file there is neither a size nor anything to read, so a failed write ends
        // the program.
        if (album_.Write() != 0)
            std::abort();
        size_ = static_cast<int64_t>(std::filesystem::file_size(path_));
    }
    void TearDown(const benchmark::State&) override { std::filesystem::remove_all(folder_); }

protected:
    std::filesystem::path folder_;
    std::string path_;
    CAlbumFile album_;
    int64_t size_ = 0;
};

BENCHMARK_F(LargestAlbum, PlainRead)(benchmark::State& state) {
    // Allocated once before the loop, so the time holds the opening and reading but not the
    // buffer's allocation.
    std::vector<char> bytes(static_cast<size_t>(size_));
    for (auto _ : state) {
        std::ifstream in(path_, std::ios::binary);
        in.read(bytes.data(), size_);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * size_);
}

BENCHMARK_F(LargestAlbum, AlbumRead)(benchmark::State& state) {
    // Kept apart from the fixture's album, and reused: from the second iteration on, Read starts
    // on an object that was already read into.
    CAlbumFile album;
    album.SetFilePath(AnsiString::Ascii(path_));
    for (auto _ : state) {
        if (album.Read() != kLoadOk)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(album.Pages().data());
    }
    state.SetBytesProcessed(state.iterations() * size_);
}

// The layout alone, without the file system.
BENCHMARK_F(LargestAlbum, AlbumWriteToBytes)(benchmark::State& state) {
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        album_.WriteToBytes(bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    // The rate counts the saved file's size, not bytes.size(), so it compares directly with the
    // other benchmarks.
    state.SetBytesProcessed(state.iterations() * size_);
}

// The whole save: temporary file, flush to disk, rename.
BENCHMARK_F(LargestAlbum, AlbumWrite)(benchmark::State& state) {
    for (auto _ : state) {
        if (album_.Write() != 0)
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * size_);
}

} // namespace

BENCHMARK_MAIN();
