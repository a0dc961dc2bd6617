#pragma once
// The .vld layout: one assay in a file of fixed byte layout, no signature,
// version, length field or checksum. Every field lies at a fixed position;
// the layout ends at byte 132071, the length of every new file.
//
// Offsets below are byte offsets (the first byte of the file is offset 0).
// All numbers are little-endian; floats and doubles are IEEE 754.
//
//   offset  bytes   field       stored as
//        0  4|6|10  SmpN        tagged number (16-bit type code, then value)
//       10  4|6|10  RepN        tagged number
//       20  4|6|10  DilN        tagged number
//       30  4|6|10  AssayTyp    tagged number (code 2 after a capture)
//       40  4|6|10  AssayDes    tagged number (code 2 after a capture)
//       50  2       LinMode     bare 16-bit signed integer
//       52  8       -           never written
//       60  10      LinMin      tagged number (code 5 after a capture)
//       70  10      LinMax      tagged number
//       80  10      DilFactor   tagged number
//       90  10      StdPot      tagged number
//      100  10      -           never written
//      110  128     SmpWeight   32 floats, preparation 0..31
//      238  211     -           never written
//      449  450     CommText    450 characters, one byte each (Windows-1252)
//      899  100     -           never written
//      999  131072  RawDat      32768 floats; preparation fastest, then
//                               replica, then dilution
//
// The ten-byte slots at 0..99 hold the widest value (a double with its code);
// a shorter value leaves the rest of its slot as it was.
#include <cstddef>
#include <cstdint>

#include "assay/AssayData.h"

namespace valorin::vld {

constexpr std::size_t FileSize = 132071;

constexpr std::size_t SmpN = 0;
constexpr std::size_t RepN = 10;
constexpr std::size_t DilN = 20;
constexpr std::size_t AssayTyp = 30;
constexpr std::size_t AssayDes = 40;
constexpr std::size_t LinMode = 50;
constexpr std::size_t LinMin = 60;
constexpr std::size_t LinMax = 70;
constexpr std::size_t DilFactor = 80;
constexpr std::size_t StdPot = 90;
constexpr std::size_t SlotSize = 10;
constexpr std::size_t SmpWeight = 110;
constexpr std::size_t CommText = 449;
constexpr std::size_t CommBytes = 450;
constexpr std::size_t RawDat = 999;
constexpr std::size_t RawDatCount = 32768;

// The byte offset of the response of preparation p (0..31), replica r
// (1..32), dilution d (1..32).
constexpr std::size_t RawDatAt(int p, int r, int d)
{
    return RawDat + 4 * static_cast<std::size_t>(p + 32 * (r - 1) + 1024 * (d - 1));
}

static_assert(RawDat + 4 * RawDatCount == FileSize);
static_assert(RawDatAt(1, 2, 3) == 9324 - 1);
// The record's RawDat keeps its elements in the file's order: the array is
// written and read as one block.
static_assert(RawDatAt(1, 2, 3) == RawDat + 4 * decltype(AssayData::RawDat)::Offset(1, 2, 3));
static_assert(RawDatAt(31, 32, 32) == RawDat + 4 * decltype(AssayData::RawDat)::Offset(31, 32, 32));

} // namespace valorin::vld
