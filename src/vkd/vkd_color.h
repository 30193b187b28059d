// Colour adjustment of decoded pixels and the fixed palette of 8-bit output.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vkd {

// The seven adjustment values (their meaning is documented in vkdlib.h).
class ColorAdjuster {
public:
    explicit ColorAdjuster(const int16_t values[7]);
    bool IsIdentity() const { return identity_; }
    // Adjusts `count` pixels of 3 bytes in blue, green, red order in place.
    void ApplyBgr(uint8_t* pixels, size_t count) const;

private:
    bool identity_ = true;
    int saturation256_ = 256; // colour scale in 1/256
    uint8_t pre_[256];        // brightness and contrast
    int16_t tone_[3][256];    // balance per channel (blue, green, red) by luma
    uint8_t post_[256];       // gamma
};

// Palette of format 13: a 6x6x6 colour cube (entries 0..215, index
// 36 r + 6 g + b with levels 0, 51, ..., 255) then a ramp of 40 greys.
// Writes 256 entries of blue, green, red, 0.
void WriteFixedPalette(uint8_t* table);

// Reduces top-down BGR pixels (rows srcPitch apart) to palette indices with
// Floyd-Steinberg error diffusion. Destination rows are dstPitch apart and may
// run backwards (a negative pitch, for bottom-up DIBs).
void DitherToPalette(const uint8_t* bgr, int width, int height, ptrdiff_t srcPitch, uint8_t* dst,
                     ptrdiff_t dstPitch);

} // namespace vkd
