/*
 * Moves the assay parameters between the form's plain-data controls and the AssayData record, and
 * keeps the form's visibility flags in step with its option groups. CaptureParams and
 * CaptureLayout both clamp the three counts through captureCounts first. CaptureParams then copies
 * the codes, the real parameters and the comment, and overrides the replica count for design 3
 * last. RestoreParams goes the other way, calling ClickTyp or ClickLin after it changes a group.
 * ShowLoadedAssay fills the count boxes before calling RestoreParams.
 */
#include "assay/ParamForm.h"

#include "assay/NumberText.h"

namespace valorin {

TaggedNum ClampCount(const std::string& text, int limit)
{
    // Anything below 1, including 0 and negatives, becomes the int16 1. Only an in-range count
    // keeps the double kind: "0" gives I16(1), "40" with limit 32 gives I16(32), and "5" gives
    // F64(5).
    const double v = ParseWhole(text);
    if (v < 1)
        return TaggedNum::I16(1);
    if (v > limit)
        return TaggedNum::I16(static_cast<std::int16_t>(limit));
    return TaggedNum::F64(v);
}

namespace {

void captureCounts(const ParamForm& form, AssayData& a)
{
    // Samples are capped at 31; replicas and dilutions at 32.
    a.SmpN = ClampCount(form.TxtSmpN, 31);
    a.RepN = ClampCount(form.TxtRepN, 32);
    a.DilN = ClampCount(form.TxtDilN, 32);
}

} // namespace

void CaptureParams(const ParamForm& form, AssayData& a)
{
    captureCounts(form, a);
    // Any type code other than 1 is stored as 2.
    a.AssayTyp = TaggedNum::I16(form.Typ == 1 ? 1 : 2);
    // An out-of-range design or linearisation code leaves the record's earlier value in place.
    if (form.Des >= 1 && form.Des <= 4)
        a.AssayDes = TaggedNum::I16(static_cast<std::int16_t>(form.Des));
    if (form.Lin >= 1 && form.Lin <= 3)
        a.LinMode = static_cast<std::int16_t>(form.Lin);
    a.LinMin = TaggedNum::F64(ParseNum(form.txtMin));
    a.LinMax = TaggedNum::F64(ParseNum(form.txtMax));
    a.DilFactor = TaggedNum::F64(ParseNum(form.txtDil));
    a.StdPot = TaggedNum::F64(ParseNum(form.txtPot));
    a.CommText = FixText(form.TbxComm, CommWidth);
    // This reads the record after the assignment above, so it can act on a design that came from
    // the record rather than the form. The result is not clamped: SmpN 2 and DilN 3 give RepN =
    // (2+1)*3 = 9, and 31 and 32 give 1024.
    if (a.AssayDes.value() == 3) // Latin square: k rows and k columns, not clamped
        a.RepN = (a.SmpN + TaggedNum::I16(1)) * a.DilN;
}

void CaptureLayout(const ParamForm& form, AssayData& a)
{
    captureCounts(form, a);
    // Unlike CaptureParams, this tests the form's code. SmpN 2 and DilN 3 give (2+1)*(2*3) = 18.
    if (form.Des == 3) // the editor shows both halves of the square: 2k slots
        a.RepN = (a.SmpN + TaggedNum::I16(1)) * (TaggedNum::I16(2) * a.DilN);
}

void RestoreParams(const AssayData& a, ParamForm& form)
{
    const double typ = a.AssayTyp.value();
    // Any other code leaves Typ and the frames' visibility unchanged.
    if (typ == 1 || typ == 2) {
        form.Typ = static_cast<int>(typ);
        ClickTyp(form);
    }
    const double des = a.AssayDes.value();
    if (des == 1 || des == 2 || des == 3 || des == 4)
        form.Des = static_cast<int>(des);
    if (a.LinMode >= 1 && a.LinMode <= 3) {
        form.Lin = a.LinMode;
        ClickLin(form);
    }
    form.txtMin = NumText(a.LinMin);
    form.txtMax = NumText(a.LinMax);
    form.txtDil = NumText(a.DilFactor);
    form.txtPot = NumText(a.StdPot);
    form.TbxComm = a.CommText;
}

void ShowLoadedAssay(const AssayData& a, ParamForm& form)
{
    form.TxtSmpN = NumText(a.SmpN);
    form.TxtRepN = NumText(a.RepN);
    form.TxtDilN = NumText(a.DilN);
    RestoreParams(a, form);
}

void ClickTyp(ParamForm& form)
{
    form.FraDesVisible = form.FraLinVisible = (form.Typ == 1);
}

void ClickLin(ParamForm& form)
{
    form.MinMaxVisible = (form.Lin == 2);
}

} // namespace valorin
