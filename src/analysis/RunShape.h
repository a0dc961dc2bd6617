#pragma once
// The counts of an analysis run as its steps use them: as loop bounds
// (integers, taken from the captured counts by value) and as the numbers h, d
// and n of the formulas (the counts' exact values, in double).
#include <cstddef>

#include "assay/AssayData.h"

namespace valorin {

struct RunShape {
    int smpN = 0;  // preparations 0..smpN (0 is the standard)
    int dilN = 0;  // dilutions 1..dilN
    int repN = 0;  // replicas 1..repN that enter the means (k for a Latin square)
    int repSlots = 0; // replica repSlots transformed and totalled: repN, or 2k for a Latin square
    double h = 0;  // SmpN + 1, the number of preparations
    double d = 0;  // DilN
    double n = 0;  // RepN as the capture leaves it
    bool latin = false;  // design 3: rows in repSlots 1..k, columns in k+1..2k
    bool blocks = false; // any design but 1: slot totals form a sum of squares
    bool dil16 = false;  // DilN held as a 16-bit integer (a clamped count)
};

// True when every index the run's loops can reach lies inside the record
// (preparations 0..31, replica slots 1..32, dilutions 1..32). Then a pass
// over the responses or the dose means may go straight through the storage
// (see ResponseAt, TrAt, DoseAt), in storage order wherever the order of its
// work cannot be observed; otherwise the passes go through the checked
// elements in their loops' own order (preparation outermost, then slot, then
// dilution), so that the first index past the record raises code 9 where
// that order meets it.
inline bool FitsRecord(const RunShape& sh)
{
    return sh.smpN <= MaxPrep && sh.repSlots <= MaxSlot && sh.repN <= MaxSlot && sh.dilN <= MaxDil;
}

// Position of response (s, r, j) in the storage of RawDat (the file's order:
// the preparation varies fastest, then the slot, then the dilution).
constexpr std::size_t ResponseAt(int s, int r, int j) { return decltype(AssayData::RawDat)::Offset(s, r, j); }

// Position of (s, r, j) in the storage of TrDat: the dilution varies fastest,
// then the preparation, then the slot. A slot's responses are one block that
// the transformation fills in one go, and the sums over the responses
// (dilution innermost) read whole rows of dilutions.
constexpr std::size_t TrAt(int s, int r, int j) { return decltype(AssayData::TrDat)::Offset(s, r, j); }

// Position of DoseMean(s, j) in its storage (the preparation fastest).
constexpr std::size_t DoseAt(int s, int j) { return decltype(AssayData::DoseMean)::Offset(s, j); }

// Reads the counts and the design from the record. A count far outside the
// 32-bit range is the overflow failure (code 6).
RunShape ShapeOf(const AssayData& a);

} // namespace valorin
