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
    // Writing leaves the file offset at the end of the bytes, so whoever reads through fd() has to
    // read from explicit positions. An empty vector gives an empty file, with no write made.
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
    // Lets code that takes a path open the same bytes. The path works only while this object
    // lives, since the destructor closes the descriptor it names.
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_ = -1;
};

// Returns the reader's verdict; the layout is handed out on a refusal too, so callers look at the
// error first.
WavError Read(const std::vector<uint8_t>& bytes, WavLayout* out = nullptr) {
    MemFile f(bytes);
    WavLayout layout;
    const WavError e = ReadWavLayout(f.fd(), bytes.size(), layout);
    if (out)
        *out = layout;
    return e;
}

// A frame here is 2 channels of 2 bytes, so blockAlign is 4; the sizes in the cases below follow
// from that.
const WaveFormat kFormat = Pcm(22050, 16, 2);

// Changes the header alone: the samples stay 64 frames of kFormat, 256 bytes, and blockAlign isn't
// recomputed. Setting 24 bits, for example, leaves blockAlign at 4 where two channels would need
// 6, and a case that wants a consistent header must set both.
std::vector<uint8_t> WithFormat(std::function<void(WaveFormat&)> change) {
    WaveFormat f = kFormat;
    change(f);
    return Wav(f, Samples(kFormat, 64));
}

// Overwrites four bytes in little-endian order; at + 3 must lie inside the vector.
void PutU32At(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Offsets in a file of a 16-byte "fmt " chunk followed by the "data" chunk.
constexpr size_t kRiffSize = 4;
// The form header takes 12 bytes, the format chunk 8 + 16 = 24, and the "data" id 4, which puts
// the size field at offset 40.
constexpr size_t kDataSize = 12 + 24 + 4;

// The file is made by a function, so its bytes are built only when a test asks for them, and anew
// each time.
struct Case {
    const char* name;
    std::function<std::vector<uint8_t>()> make;
    WavError expected;
};

// Shared by three tests: one checks the reason, one its text, and one that the player refuses the
// file without opening the device. A new row is covered by all of them.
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
         // The right value is the file size less 8. For this file of 300 bytes it is 292; writing
         // 300 makes the form end at 308.
         auto b = Wav(kFormat, Samples(kFormat, 64));
         PutU32At(b, kRiffSize, static_cast<uint32_t>(b.size()));
         return b;
     },
     WavError::BadChunk},
    {"data past the form",
     [] {
         // Close enough to the top of 32 bits to wrap: added to the data offset of 44 in 32-bit
         // arithmetic it gives 28, which would seem to lie inside the file.
         auto b = Wav(kFormat, Samples(kFormat, 64));
         PutU32At(b, kDataSize, 0xFFFFFFF0u);
         return b;
     },
     WavError::BadChunk},
    {"format shorter than 16 bytes",
     [] {
         // 14 bytes end just before bitsPerSample.
         auto body = FormatBody(kFormat);
         body.resize(14);
         return WavBuilder().Chunk("fmt ", body).Data(Samples(kFormat, 8)).Bytes();
     },
     WavError::ShortFormat},
    {"A-law", [] { return WithFormat([](WaveFormat& f) { f.formatTag = 6; }); }, WavError::ALaw},
    {"mu-law", [] { return WithFormat([](WaveFormat& f) { f.formatTag = 7; }); }, WavError::MuLaw},
    {"ADPCM", [] { return WithFormat([](WaveFormat& f) { f.formatTag = 2; }); }, WavError::Adpcm},
    {"MPEG", [] { return WithFormat([](WaveFormat& f) { f.formatTag = 0x55; }); },
     WavError::NotPcm},
    {"extensible format without its extension",
     [] { return WithFormat([](WaveFormat& f) { f.formatTag = 0xFFFE; }); }, WavError::ShortFormat},
    {"extensible format of another sub-format",
     [] {
         // The sub-format tag still says PCM; only the last byte of the GUID differs, so the whole
         // GUID has to be compared and not just its tag.
         auto body = ExtensibleBody(kFormat, 1);
         body.back() ^= 1;
         return WavBuilder().Chunk("fmt ", body).Data(Samples(kFormat, 8)).Bytes();
     },
     WavError::NotPcm},
    {"extensible ADPCM",
     [] {
         return WavBuilder()
             .Chunk("fmt ", ExtensibleBody(kFormat, 2))
             .Data(Samples(kFormat, 8))
             .Bytes();
     },
     WavError::Adpcm},
    {"64-bit floats",
     [] {
         // blockAlign is set to 2 * 64 / 8 = 16 so that the sample width is the only thing wrong.
         return WithFormat([](WaveFormat& f) {
             f.formatTag = 3;
             f.bitsPerSample = 64;
             f.blockAlign = 16;
         });
     },
     WavError::BadBits},
    {"no channels", [] { return WithFormat([](WaveFormat& f) { f.channels = 0; }); },
     WavError::BadChannels},
    {"three channels", [] { return WithFormat([](WaveFormat& f) { f.channels = 3; }); },
     WavError::BadChannels},
    {"rate 0", [] { return WithFormat([](WaveFormat& f) { f.samplesPerSec = 0; }); },
     WavError::BadRate},
    {"rate too high",
     [] { return WithFormat([](WaveFormat& f) { f.samplesPerSec = kWavMaxRate + 1; }); },
     WavError::BadRate},
    {"12 bits", [] { return WithFormat([](WaveFormat& f) { f.bitsPerSample = 12; }); },
     WavError::BadBits},
    {"24 bits in a frame of 16",
     [] { return WithFormat([](WaveFormat& f) { f.bitsPerSample = 24; }); },
     WavError::BadBlockAlign},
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
         // Three bytes where a frame takes four: the chunk isn't empty, but holds nothing that can
         // be played.
         return Wav(kFormat, {1, 2, 3});
     },
     WavError::EmptyData},
    {"nothing but tiny chunks",
     [] {
         // The format and the data are both valid, but 5000 empty chunks of 8 bytes stand between
         // them. NoData is expected because the reader must give up before it gets that far, which
         // bounds the work a file can cause.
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

TEST(WavReader, EveryRefusalHasItsWords) {
    for (const Case& c : kCases)
        EXPECT_FALSE(WavErrorText(c.expected).isEmpty()) << c.name;
}

TEST(WavReader, ARiffSizeEightBytesShortIsTakenAsTheFilesEnd) {
    auto b = Wav(kFormat, Samples(kFormat, 64));
    // The file has 300 bytes, so the right size is 292 and this writes 284.
    PutU32At(b, kRiffSize, static_cast<uint32_t>(b.size() - 16));
    WavLayout layout;
    ASSERT_EQ(Read(b, &layout), WavError::None);
    // All 256 bytes of data count, even though the last 8 lie past the end the header states.
    EXPECT_EQ(layout.dataSize, 64u * kFormat.blockAlign);
    PutU32At(b, kRiffSize, static_cast<uint32_t>(b.size() - 17)); // 9 short: damaged
    EXPECT_EQ(Read(b), WavError::BadChunk);
}

TEST(WavReader, WiderSamplesAreGivenToTheDeviceAsSixteenBits) {
    const struct {
        const char* name;
        std::vector<uint8_t> fmt;
        WavSamples stored;
    } rows[] = {
        {"24-bit", FormatBody(Pcm(48000, 24, 2)), WavSamples::S24},
        {"32-bit", FormatBody(Pcm(48000, 32, 1)), WavSamples::S32},
        {"float", FormatBody(Float32(48000, 2)), WavSamples::F32},
        {"extensible 16-bit", ExtensibleBody(Pcm(44100, 16, 2), 1), WavSamples::S16},
        {"extensible 24-bit", ExtensibleBody(Pcm(44100, 24, 1), 1), WavSamples::S24},
        {"extensible float", ExtensibleBody(Float32(44100, 2), 3), WavSamples::F32},
    };
    for (const auto& r : rows) {
        WavLayout layout;
        // Bytes 12 and 13 of a format body are blockAlign, low byte first. It gives the size of a
        // stored frame, so each row gets exactly 10 frames: 60 bytes for 24-bit stereo.
        const uint16_t frame = static_cast<uint16_t>(r.fmt[12] | r.fmt[13] << 8);
        ASSERT_EQ(Read(WavBuilder()
                           .Chunk("fmt ", r.fmt)
                           .Data(std::vector<uint8_t>(frame * 10u, 1))
                           .Bytes(),
                       &layout),
                  WavError::None)
            << r.name;
        EXPECT_EQ(layout.stored, r.stored) << r.name;
        EXPECT_EQ(layout.format.formatTag, 1) << r.name;
        EXPECT_EQ(layout.format.bitsPerSample, 16) << r.name;
        EXPECT_EQ(layout.format.blockAlign, layout.format.channels * 2) << r.name;
        // The frame count is kept while the frame shrinks: 24-bit stereo goes from 60 stored bytes
        // to 10 * 4 = 40 played.
        EXPECT_EQ(layout.PlayedSize(), 10u * layout.format.blockAlign) << r.name;
    }
}

TEST(WavReader, OtherChunksAndPaddingAreSteppedOver) {
    const std::vector<uint8_t> data = Samples(kFormat, 10);
    auto body = FormatBody(kFormat);
    body.insert(body.end(), {0, 0}); // a format with its extra size field
    // The data starts at 12 + 12 + 26 + 12 + 8 = 70. If the padding byte after the 3-byte chunk
    // weren't skipped, the next chunk header would be read one byte too early.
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
    // The header keeps the size of the whole file, so even a cut of the last byte leaves the form
    // ending past the file. A cut at 0 tries the empty file.
    for (size_t n = 0; n < bytes.size(); ++n) {
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
        EXPECT_NE(Read(cut), WavError::None) << "cut at " << n;
    }
}

TEST(WavReader, AFlippedByteIsRefusedOrLeavesTheDataInsideTheFile) {
    const auto bytes =
        WavBuilder().Format(kFormat).Chunk("LIST", {7, 7}).Data(Samples(kFormat, 8)).Bytes();
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The masks flip the lowest bit, the highest bit and the whole byte, so a size field
        // changes by a little and by a lot.
        for (uint8_t mask : {0x01, 0x80, 0xFF}) {
            auto b = bytes;
            b[i] ^= mask;
            WavLayout layout;
            // Either outcome is allowed, as a flip inside a sample damages nothing the reader can
            // see. What is accepted must still end inside the file and hold at least one frame.
            if (Read(b, &layout) != WavError::None)
                continue;
            EXPECT_LE(layout.dataStart + layout.dataSize, b.size()) << i;
            EXPECT_GE(layout.dataSize, layout.format.blockAlign) << i;
        }
    }
}

TEST(WavReader, ARefusedFileNeverOpensTheDevice) {
    SoftWaveOut device;
    // One player takes all the files in turn, so LastError has to be set afresh by each attempt.
    CWavePlayer player(device);
    for (const Case& c : kCases) {
        MemFile f(c.make());
        EXPECT_EQ(player.Open(f.path()), kNoWave) << c.name;
        EXPECT_EQ(player.LastError(), c.expected) << c.name;
    }
    EXPECT_EQ(player.Open("/nonexistent/sound.wav"), kNoWave);
    EXPECT_EQ(player.LastError(), WavError::Unreadable);
    // The device counts an attempt before it decides whether to succeed, so 0 means that Open was
    // not even tried.
    EXPECT_EQ(device.opens, 0);
}

} // namespace
