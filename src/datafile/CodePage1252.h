#pragma once
// Windows-1252, the 8-bit code page in which the .vld file keeps the comment
// (the files come from Windows machines). One byte per character each way.
#include <cstdint>

namespace valorin {

// The character of a byte. The five bytes that Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) read as the control characters U+0081 etc.,
// as Windows itself reads them, so that every byte survives a load and save.
char32_t FromCp1252(std::uint8_t b);

// The byte of a character. A character that Windows-1252 cannot hold
// becomes '?' (0x3F): the comment keeps its length of 450 bytes.
std::uint8_t ToCp1252(char32_t c);

} // namespace valorin
