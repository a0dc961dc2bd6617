#pragma once
// The assay record <-> the bytes of a .vld file (layout in VldLayout.h).
// Pure byte work: no files here (see VldFile.h).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "assay/AssayData.h"

namespace valorin {

// Outcome of a load or save step: ok, or the reason it was refused, in words
// for the user.
struct VldResult {
    bool ok = true;
    std::string reason;
    explicit operator bool() const { return ok; }
    static VldResult Fail(std::string why) { return {false, std::move(why)}; }
};

// Writes the stored fields of the record over image, each at its position:
// SmpN, RepN, DilN, AssayTyp, AssayDes, LinMode, LinMin, LinMax, DilFactor,
// StdPot, the 32 SmpWeight, CommText and all 32768 RawDat elements.
// The image is first grown with zeros to the layout's 132071 bytes if it is
// shorter; a longer image keeps its length. Every byte that no field covers,
// and the tail of a ten-byte slot after a shorter value, keeps what it held.
// A tagged number is written with the type code of the kind it holds (an
// unset one as the bare code 0, which no reader accepts); the comment is
// brought to 450 characters with blanks, and a character that Windows-1252
// cannot hold is stored as '?'.
void EncodeAssay(const AssayData& a, std::vector<std::uint8_t>& image);

// Reads the stored fields of an image into the record. The whole image is
// checked first: at least 132071 bytes, and every tagged slot with a type
// code of 2, 3, 4 or 5. Then everything is taken into the record, or, when
// the check fails, nothing (the record stays as it was) and the reason starts
// with "not a Valorin data file: ". Values are not range-checked: the next
// capture brings counts and codes back into range.
VldResult DecodeAssay(std::span<const std::uint8_t> image, AssayData& a);

} // namespace valorin
