#include "datafile/CodePage1252.h"

#include <array>

namespace valorin {

namespace {

// Bytes 0x80..0x9F. The undefined bytes map to their own C1 control code.
constexpr std::array<char32_t, 32> High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
};

} // namespace

char32_t FromCp1252(std::uint8_t b)
{
    if (b >= 0x80 && b <= 0x9F)
        return High[b - 0x80];
    return b; // ASCII and 0xA0..0xFF are Latin-1
}

std::uint8_t ToCp1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<std::uint8_t>(c);
    for (std::size_t i = 0; i < High.size(); ++i)
        if (High[i] == c)
            return static_cast<std::uint8_t>(0x80 + i);
    return '?';
}

} // namespace valorin
