// WAV files: the chunk checks, then two passes through the player over a
// device that moves on by a large step at every look. Nothing may crash,
// hang or read past the file, and a file the checks accept must play.
#include <cstdlib>
#include <string>

#include "fuzz_file.h"
#include "render/wave_player.h"

namespace {

class StepOut final : public IWaveOut {
public:
    bool Open(const WaveFormat&, std::string&) override { return true; }
    bool Write(const uint8_t* b, size_t length, uint32_t loops) override {
        buffer_ = b;
        total_ = uint64_t{length} * loops;
        played_ = 0;
        return b != nullptr;
    }
    bool GetPosition(uint64_t& bytes) override {
        if (buffer_)
            played_ = std::min(total_, played_ + 40000);
        bytes = played_;
        return true;
    }
    bool GetVolume(uint32_t& v) override {
        v = kFullVolume;
        return true;
    }
    bool SetVolume(uint32_t) override { return true; }
    void Reset() override {
        buffer_ = nullptr;
        played_ = 0;
    }
    void Close() override { Reset(); }

private:
    const uint8_t* buffer_ = nullptr;
    uint64_t total_ = 0;
    uint64_t played_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFile file(data, size);
    WavLayout layout;
    if (file.fd() < 0 || ReadWavLayout(file.fd(), size, layout) != WavError::None)
        return 0;
    if (layout.dataStart + layout.dataSize > size || layout.dataSize == 0)
        std::abort();
    StepOut out;
    uint32_t clock = 0;
    CWavePlayer player(out, WaveClock{[&clock] { return clock; }, [&clock] { ++clock; }});
    const WaveHandle h = player.Open("/proc/self/fd/" + std::to_string(file.fd()));
    if (h == kNoWave)
        std::abort();
    player.SetPasses(h, 2);
    int services = 0;
    while (player.Service(h) != 0)
        if (++services > 10000)
            std::abort(); // two passes of a small file never take this long
    return 0;
}
