// The view's editing tools (EditTool): what a click on an object does. Tool
// 16 has no command and is never set.
#pragma once

#include <cstdint>

using EditTool = int16_t;

namespace tool {
constexpr EditTool Select = 0;
constexpr EditTool Delete = 1;
constexpr EditTool ToFront = 2;
constexpr EditTool ToBack = 3;
constexpr EditTool Square = 4;
constexpr EditTool Rounded = 5;
constexpr EditTool Circle = 6;
constexpr EditTool Heart = 7;
constexpr EditTool Rotate = 8;
constexpr EditTool PictureEffect = 9;
constexpr EditTool Paint = 10;
constexpr EditTool NoFrame = 11;
constexpr EditTool ThinFrame = 12;
constexpr EditTool MediumFrame = 13;
constexpr EditTool ThickFrame = 14;
constexpr EditTool Caption = 15;
constexpr EditTool Animation = 17;
constexpr EditTool Zoom = 18;

// The frame shape a shape tool gives (4-7), -1 for the other tools.
constexpr int16_t ShapeOf(EditTool t) {
    switch (t) {
    case Square:
        return 0;
    case Rounded:
        return 2;
    case Circle:
        return 1;
    case Heart:
        return 3;
    default:
        return -1;
    }
}

// The frame width a frame tool gives (11-14), -1 for the other tools.
constexpr int16_t FrameWidthOf(EditTool t) {
    return t >= NoFrame && t <= ThickFrame ? static_cast<int16_t>(2 * (t - NoFrame)) : -1;
}
} // namespace tool
