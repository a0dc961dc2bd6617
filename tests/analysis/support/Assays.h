#pragma once
// Assay records as a capture leaves them, for the engine's tests.
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "assay/AssayData.h"

// A record at its start state (every weight 1) with the counts captured as
// doubles, parallel-line, the given design, no transformation, dilution
// factor 2, potency of the standard 1. For a Latin square (design 3) RepN is
// k = (smpN + 1) x dilN, as the capture sets it.
std::unique_ptr<valorin::AssayData> NewAssay(int smpN, int repN, int dilN, int design = 1);

// Responses of preparation s, replica by replica: {r1j1, r1j2, ..., r2j1, ...}
// for `reps` replicas of the record's DilN dilutions.
void SetResponses(valorin::AssayData& a, int s, int reps, std::initializer_list<float> values);

// The worked example: completely randomised, one sample, two replicas,
// three dilutions; the standard 12 13 / 18 19 / 25 24, the sample 14 15 /
// 21 20 / 27 28 (replicas of dilutions 1, 2, 3).
std::unique_ptr<valorin::AssayData> WorkedExample();

inline std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }
