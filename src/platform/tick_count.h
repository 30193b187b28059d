#pragma once

#include <cstdint>

// Milliseconds of a monotonic clock, 32-bit and wrapping like the original
// tick count; compare with unsigned subtraction.
uint32_t GetTickCount();
