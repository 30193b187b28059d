// Damaged WAV files: each is refused with its reason before a sample is
// read, never read past its end, and never reaches the sound device.
#include <gtest/gtest.h>

#include <functional>
#include <sys/mman.h>
#include <unistd.h>

#include "render/support/wave_fixture.h"
#include "render/wave_player.h"

using namespace wave_fixture;

namespace {

// The bytes as an open file, the way the player reads them.
class MemFile {
public:
    explicit MemFile(const std::vector<uint8_t>& bytes) {
        fd_ = memfd_create("wav", MFD_CLOEXEC);
        if (fd_ >= 0 && !bytes.empty()) {
            EXPECT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        }
    }
    ~MemFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int fd() const { return fd_; }
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_ = -1;
};

WavError Read(const std::vector<uint8_t>& bytes, WavLayout* out = nullptr) {
    MemFile f(bytes);
    WavLayout layout;
    const WavError e = ReadWavLayout(f.fd(), bytes.size(), layout);
    if (out)
        *out = layout;
    return e;
}

const WaveFormat kFormat = Pcm(22050, 16, 2);

std::vector<uint8_t> WithFormat(std::function<void(WaveFormat&)> change) {
    WaveFormat f = kFormat;
    change(f);
    return Wav(f, Samples(kFormat, 64));
}

void PutU32At(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Offsets in a file of a 16-byte "fmt " chunk followed by the "data" chunk.
constexpr size_t kRiffSize = 4;
constexpr size_t kDataSize = 12 + 24 + 4;

struct Case {
    const char* name;
    std::function<std::vector<uint8_t>()> make;
    WavError expected;
};

const Case kCases[] = {
    {"too short", [] { return std::vector<uint8_t>{'R', 'I', 'F', 'F', 4, 0, 0, 0}; },
     WavError::NotWave},
    {"no RIFF",
     [] {
         auto b = Wav(kFormat, Samples(kFormat, 64));
         b[3] = 'X';
         return b;
     },
     WavError::NotWave},
    {"another form",
     [] {
         auto b = Wav(kFormat, Samples(kFormat, 64));
         b[8] = 'A';
         return b;
     },
     WavError::NotWave},
    {"form past the file",
     [] {
         auto b = Wav(kFormat, Samples(kFormat, 64));
         PutU32At(b, kRiffSize, static_cast<uint32_t>(b.size()));
         return b;
     },
     WavError::BadChunk},
    {"data past the form",
     [] {
         auto b = Wav(kFormat, Samples(kFormat, 64));
         PutU32At(b, kDataSize, 0xFFFFFFF0u);
         return b;
     },
     WavError::BadChunk},
    {"format shorter than 16 bytes",
     [] {
         auto body = FormatBody(kFormat);
         body.resize(14);
         return WavBuilder().Chunk("fmt ", body).Data(Samples(kFormat, 8)).Bytes();
     },
     WavError::ShortFormat},
    {"floating-point samples", [] { return WithFormat([](WaveFormat& f) { f.formatTag = 3; }); },
     WavError::NotPcm},
    {"extensible format", [] { return WithFormat([](WaveFormat& f) { f.formatTag = 0xFFFE; }); },
     WavError::NotPcm},
    {"no channels", [] { return WithFormat([](WaveFormat& f) { f.channels = 0; }); },
     WavError::BadChannels},
    {"three channels", [] { return WithFormat([](WaveFormat& f) { f.channels = 3; }); },
     WavError::BadChannels},
    {"rate 0", [] { return WithFormat([](WaveFormat& f) { f.samplesPerSec = 0; }); },
     WavError::BadRate},
    {"rate too high",
     [] { return WithFormat([](WaveFormat& f) { f.samplesPerSec = kWavMaxRate + 1; }); },
     WavError::BadRate},
    {"24 bits", [] { return WithFormat([](WaveFormat& f) { f.bitsPerSample = 24; }); },
     WavError::BadBits},
    {"block align 0", [] { return WithFormat([](WaveFormat& f) { f.blockAlign = 0; }); },
     WavError::BadBlockAlign},
    {"block align of another frame",
     [] { return WithFormat([](WaveFormat& f) { f.blockAlign = 2; }); }, WavError::BadBlockAlign},
    {"no format", [] { return WavBuilder().Data(Samples(kFormat, 8)).Bytes(); },
     WavError::NoFormat},
    {"data before the format",
     [] { return WavBuilder().Data(Samples(kFormat, 8)).Format(kFormat).Bytes(); },
     WavError::NoData},
    {"no data", [] { return WavBuilder().Format(kFormat).Bytes(); }, WavError::NoData},
    {"empty data", [] { return Wav(kFormat, {}); }, WavError::EmptyData},
    {"less than a frame",
     [] {
         return Wav(kFormat, {1, 2, 3});
     },
     WavError::EmptyData},
    {"nothing but tiny chunks",
     [] {
         WavBuilder b;
         b.Format(kFormat);
         for (int i = 0; i < 5000; ++i)
             b.Chunk("junk", {});
         return b.Data(Samples(kFormat, 8)).Bytes();
     },
     WavError::NoData},
};

TEST(WavReader, EachDamageIsRefusedWithItsReason) {
    for (const Case& c : kCases)
        EXPECT_EQ(Read(c.make()), c.expected) << c.name;
}

TEST(WavReader, OtherChunksAndPaddingAreSteppedOver) {
    const std::vector<uint8_t> data = Samples(kFormat, 10);
    auto body = FormatBody(kFormat);
    body.insert(body.end(), {0, 0}); // a format with its extra size field
    const auto bytes = WavBuilder()
                           .Chunk("LIST", {1, 2, 3}) // odd: padded
                           .Chunk("fmt ", body)
                           .Chunk("fact", {4, 0, 0, 0})
                           .Data(data)
                           .Chunk("junk", {9})
                           .Bytes();
    WavLayout layout;
    ASSERT_EQ(Read(bytes, &layout), WavError::None);
    EXPECT_EQ(layout.format.samplesPerSec, 22050u);
    EXPECT_EQ(layout.dataSize, data.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), bytes.begin() + layout.dataStart));
}

TEST(WavReader, EveryCutIsRefused) {
    const auto bytes = Wav(kFormat, Samples(kFormat, 40));
    ASSERT_EQ(Read(bytes), WavError::None);
    for (size_t n = 0; n < bytes.size(); ++n) {
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
        EXPECT_NE(Read(cut), WavError::None) << "cut at " << n;
    }
}

TEST(WavReader, AFlippedByteIsRefusedOrLeavesTheDataInsideTheFile) {
    const auto bytes =
        WavBuilder().Format(kFormat).Chunk("LIST", {7, 7}).Data(Samples(kFormat, 8)).Bytes();
    for (size_t i = 0; i < bytes.size(); ++i) {
        for (uint8_t mask : {0x01, 0x80, 0xFF}) {
            auto b = bytes;
            b[i] ^= mask;
            WavLayout layout;
            if (Read(b, &layout) != WavError::None)
                continue;
            EXPECT_LE(layout.dataStart + layout.dataSize, b.size()) << i;
            EXPECT_GE(layout.dataSize, layout.format.blockAlign) << i;
        }
    }
}

TEST(WavReader, ARefusedFileNeverOpensTheDevice) {
    SoftWaveOut device;
    CWavePlayer player(device);
    for (const Case& c : kCases) {
        MemFile f(c.make());
        EXPECT_EQ(player.Open(f.path()), kNoWave) << c.name;
        EXPECT_EQ(player.LastError(), c.expected) << c.name;
    }
    EXPECT_EQ(player.Open("/nonexistent/sound.wav"), kNoWave);
    EXPECT_EQ(player.LastError(), WavError::Unreadable);
    EXPECT_EQ(device.opens, 0);
}

} // namespace
