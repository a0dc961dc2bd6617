#include "analysis/RunShape.h"

#include "assay/Checked.h"

namespace valorin {

RunShape ShapeOf(const AssayData& a)
{
    RunShape sh;
    sh.smpN = a.SmpN.toInt();
    sh.dilN = a.DilN.toInt();
    sh.repN = a.RepN.toInt();
    sh.h = a.SmpN.value() + 1;
    sh.d = a.DilN.value();
    sh.n = a.RepN.value();
    sh.latin = a.AssayDes.value() == 3;
    sh.blocks = a.AssayDes.value() != 1;
    // A Latin square's page holds both halves of the layout: 2 x RepN repSlots.
    sh.repSlots = sh.latin ? ToInt32(2 * a.RepN.value()) : sh.repN;
    sh.dil16 = a.DilN.kind() == NumKind::Int16;
    return sh;
}

} // namespace valorin
