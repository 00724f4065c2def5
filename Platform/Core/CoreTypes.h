#pragma once
// Fixed-width integer names, the character type and small macros used throughout the layer.

#include <cstddef>
#include <cstdint>

using int8 = std::int8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
using int64 = std::int64_t;
using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
using uint64 = std::uint64_t;
using SIZE_T = std::size_t;

// Text is 8-bit throughout the layer: every text the game writes is plain ASCII, so a narrow
// character serves where the engine API speaks of its wide character type.
using TCHAR = char;
using ANSICHAR = char;
#define TEXT(x) x

inline constexpr int32 INDEX_NONE = -1;

#define FORCEINLINE inline

template <typename T, SIZE_T N>
constexpr SIZE_T UE_ARRAY_COUNT_HELPER(T (&)[N])
{
    return N;
}
#define UE_ARRAY_COUNT(Array) UE_ARRAY_COUNT_HELPER(Array)

enum class ESearchCase : uint8
{
    CaseSensitive,
    IgnoreCase
};
enum class ESearchDir : uint8
{
    FromStart,
    FromEnd
};
