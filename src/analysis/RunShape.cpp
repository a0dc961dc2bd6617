#include "analysis/RunShape.h"

#include "assay/Checked.h"

namespace valorin {

namespace {

// A loop bound taken no further than the first index past the record's
// capacity. Every loop of the run touches an array at its own index in
// each pass that does anything, so a loop that gets there fails with code 9
// there just as it would with the full bound, and one whose passes do
// nothing has no effect either way; the cap only keeps the loop counters
// far from the end of the int range.
int bound(std::int32_t v, int capacity) { return v > capacity + 1 ? capacity + 1 : v; }

} // namespace

RunShape ShapeOf(const AssayData& a)
{
    RunShape sh;
    sh.smpN = bound(a.SmpN.toInt(), MaxPrep);
    sh.dilN = bound(a.DilN.toInt(), MaxDil);
    sh.repN = bound(a.RepN.toInt(), MaxSlot);
    sh.h = a.SmpN.value() + 1;
    sh.d = a.DilN.value();
    sh.n = a.RepN.value();
    sh.latin = a.AssayDes.value() == 3;
    sh.blocks = a.AssayDes.value() != 1;
    // A Latin square's page holds both halves of the layout: 2 x RepN repSlots.
    sh.repSlots = sh.latin ? bound(ToInt32(2 * a.RepN.value()), MaxSlot) : sh.repN;
    sh.dil16 = a.DilN.kind() == NumKind::Int16;
    return sh;
}

} // namespace valorin
