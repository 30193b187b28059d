// Wave output: one sound device that plays a buffer of PCM samples in a loop
// while the program refills it. The player above it (CWavePlayer) prepares
// the buffer in two halves and follows the play position; the device only
// plays, counts the bytes it has played and scales them by its volume.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

// The first 16 bytes of a WAV file's "fmt " chunk.
struct WaveFormat {
    uint16_t formatTag = 1; // 1: PCM
    uint16_t channels = 1;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;

    // What one second of samples takes, from the layout of a frame (the
    // stored average may be wrong without harm to the samples).
    uint32_t BytesPerSecond() const { return samplesPerSec * blockAlign; }
    // The byte that sounds as nothing: unsigned 8-bit samples are silent at
    // 128, signed 16-bit ones at 0.
    uint8_t SilenceByte() const { return bitsPerSample == 8 ? 0x80 : 0x00; }
};

// Scales `len` bytes of samples in `format` by a device volume (left in the
// low 16 bits, right in the high; 0xFFFF leaves a channel as it is).
void ScaleByVolume(const WaveFormat& format, uint8_t* bytes, size_t len, uint32_t volume);

class IWaveOut {
public:
    // Both channels at full volume: left in the low 16 bits, right in the high.
    static constexpr uint32_t kFullVolume = 0xFFFFFFFF;

    virtual ~IWaveOut() = default;
    // Opens the device for the format; false with the device's reason.
    virtual bool Open(const WaveFormat& format, std::string& error) = 0;
    // Plays `length` bytes of `buffer` `loops` times over from its start; the
    // buffer is read while it plays and must outlive the play (or a Reset).
    virtual bool Write(const uint8_t* buffer, size_t length, uint32_t loops) = 0;
    // Bytes played since the last Write or Reset.
    virtual bool GetPosition(uint64_t& bytes) = 0;
    virtual bool GetVolume(uint32_t& volume) = 0;
    virtual bool SetVolume(uint32_t volume) = 0;
    // Stops playing at once; the position goes back to 0.
    virtual void Reset() = 0;
    virtual void Close() = 0;
};

// The device over SDL's audio output (device 0: SDL's default output). The
// volume stays set across sounds, as a sound card's does.
class CSdlWaveOut final : public IWaveOut {
public:
    CSdlWaveOut() = default;
    ~CSdlWaveOut() override;
    CSdlWaveOut(const CSdlWaveOut&) = delete;
    CSdlWaveOut& operator=(const CSdlWaveOut&) = delete;

    bool Open(const WaveFormat& format, std::string& error) override;
    bool Write(const uint8_t* buffer, size_t length, uint32_t loops) override;
    bool GetPosition(uint64_t& bytes) override;
    bool GetVolume(uint32_t& volume) override;
    bool SetVolume(uint32_t volume) override;
    void Reset() override;
    void Close() override;

    bool IsOpen() const { return device_ != 0; }
    // Every byte handed to the output since Open, silence included: the
    // device's own clock.
    uint64_t StreamBytes() const { return stream_.load(std::memory_order_acquire); }
    const WaveFormat& Format() const { return format_; }

private:
    static void Callback(void* self, uint8_t* stream, int len);
    void Fill(uint8_t* out, size_t len);

    uint32_t device_ = 0;
    bool subsystem_ = false; // SDL's audio is started for this device
    WaveFormat format_;
    // Touched by the output thread under the device's lock.
    const uint8_t* buffer_ = nullptr;
    size_t length_ = 0;
    uint64_t total_ = 0;
    bool playing_ = false;
    std::atomic<uint64_t> played_{0};
    std::atomic<uint64_t> stream_{0};
    std::atomic<uint32_t> volume_{kFullVolume};
};

// The program's one sound device.
CSdlWaveOut& ProgramWaveOut();
