#pragma once
// AssayData: the one assay record. Capacity is fixed (32 preparations, 32
// replica slots, 32 dilutions) and never reallocated; the counts only say how
// much of it is in use, and data beyond them stays where it is.
#include <cstdint>
#include <string>

#include "assay/CheckedArray.h"
#include "assay/TaggedNum.h"

namespace valorin {

constexpr int MaxPrep = 31;   // preparations 0..31 (0 is the standard)
constexpr int MaxSlot = 32;   // replica slots 1..32
constexpr int MaxDil = 32;    // dilutions 1..32
constexpr int CommWidth = 450; // characters of the comment

struct AssayData {
    // Arrays, in the order the record declares them.
    Array3<float, 0, MaxPrep, 1, MaxSlot, 1, MaxDil> RawDat; // measured responses
    // Transformed responses. Never stored in a file, so laid out for the
    // analysis: dilution fastest, then preparation, then slot.
    Array3<float, 0, MaxPrep, 1, MaxSlot, 1, MaxDil, Order3::CAB> TrDat;
    Array2<float, 0, MaxPrep, 1, MaxDil> DoseMean;           // (preparation, dilution)
    Array1<float, 0, MaxPrep> PrepDiff;
    Array1<float, 0, MaxPrep> LinContr;
    Array1<float, 0, MaxPrep> SmpWeight;
    Array1<float, 0, MaxPrep> PrepMean;
    Array1<float, 1, MaxSlot> RepTotal;
    Array1<TaggedNum, 1, 32> LogPot;
    Array1<TaggedNum, 1, 32> VarTerm;
    Array1<float, 1, 32> HalfWidth;

    // Scalars.
    TaggedNum RepN;
    TaggedNum SmpN;
    TaggedNum DilN;
    TaggedNum CurSmp;
    TaggedNum AssayTyp;  // 1 parallel-line, 2 slope-ratio
    TaggedNum AssayDes;  // 1 completely randomised, 2 randomised blocks, 3 Latin square, 4 cross-over
    std::int16_t LinMode = 0; // 1 none, 2 angular transformation, 3 ln
    TaggedNum LinMin;
    TaggedNum LinMax;
    TaggedNum DilFactor;
    TaggedNum StdPot;

    // Scalar results of the last analysis.
    TaggedNum CorrTerm;
    TaggedNum SSTot;
    float SSPrep = 0.0f;
    TaggedNum SSTreat;
    TaggedNum SSBlock;
    TaggedNum SSReg;
    TaggedNum SSNonPar;
    TaggedNum SSLin;
    TaggedNum ResVar;
    TaggedNum TQuant;
    TaggedNum CFactor;

    // The comment: exactly CommWidth characters once set by a capture or a
    // load (empty before). It belongs with the assay and travels with it to
    // the data file; the main window's comment box is its view.
    std::u32string CommText;
};

// The record as the program's start leaves it: everything 0 or unset, and
// every sample weight 1.
void StartAssay(AssayData& a);

} // namespace valorin
