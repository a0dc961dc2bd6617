#pragma once
// The text of a sample weight in the weight box: the look of FmtValue
// ("1.0", "2.5", "0.125": at least one, normally at most three decimals),
// written with "." and no grouping so that ParseNum reads it back under any
// regional symbols ("1000.0"), and with as many further decimals as the
// 32-bit weight needs to read back as the same value ("0.02534").
#include <string>

namespace valorin {

std::string WeightText(float weight);

} // namespace valorin
