#pragma once
// "Changed since it was loaded/saved": the fields of the record that decide
// an analysis (the parameters, the sample weights and the responses), as a
// data file held them when it was last loaded or saved, and the comparison
// of the record with them.
//
// How the program uses it: right after a successful load (the record as the
// file gave it, before anything is captured) or a successful save (the
// record as it was written), keep TakeSnapshot(record) together with the
// file's path and Sha256OfFile(path). When a report is built, the origin is
// Changed when StoredFieldsDiffer(record, snapshot), otherwise Unchanged;
// with no snapshot (nothing loaded or saved yet) it is NotSaved.
//
// Compared: SmpN, RepN, DilN, AssayTyp, AssayDes, LinMode, LinMin, LinMax,
// DilFactor and StdPot by value, whatever their kinds (a count restored
// through its box comes back as a double, which changes nothing); all 32
// weights and all 32768 responses bit for bit, the hidden ones too, since
// the file stores them all. The comment is not compared: it does not enter
// the analysis.
#include <array>
#include <cstdint>
#include <vector>

#include "assay/AssayData.h"

namespace valorin {

struct StoredSnapshot {
    std::array<double, 9> params{}; // SmpN .. StdPot, in the layout's order (LinMode apart)
    std::array<bool, 9> unset{};    // a parameter that was never set
    std::int16_t linMode = 0;
    std::array<std::uint32_t, MaxPrep + 1> weights{};
    std::vector<std::uint32_t> responses; // RawDat's bits, in the record's storage order
};

StoredSnapshot TakeSnapshot(const AssayData& a);

bool StoredFieldsDiffer(const AssayData& a, const StoredSnapshot& s);

} // namespace valorin
