#pragma once
#include <cstdint>

// A rectangle in device units: right and top are the last covered column and row.
struct TRect
{
    int32_t Left = 0, Bottom = 0, Right = 0, Top = 0;
    bool operator==(const TRect &) const = default;
};
