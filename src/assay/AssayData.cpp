/*
 * Resets the assay record to its start state, with every weight 1.
 */
#include "assay/AssayData.h"

namespace valorin {

void StartAssay(AssayData& a)
{
    a = AssayData{};
    a.SmpWeight.fill(1.0f);
}

} // namespace valorin
