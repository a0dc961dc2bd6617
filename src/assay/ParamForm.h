#pragma once
// ParamForm: the parameter controls of the main window as plain data (box
// texts, option selections, visibility). The main window shows one; the
// transfers below work on it, and so does any tool that must see an assay
// exactly as the main window would. Its start values are the main window's
// start state.
#include <string>

#include "assay/AssayData.h"

namespace valorin {

struct ParamForm {
    // Count boxes.
    std::string TxtSmpN = "1";
    std::string TxtRepN = "2";
    std::string TxtDilN = "3";
    // Option groups: the number of the selected option.
    int Typ = 1; // 1 optTyp1 "Parallel-Line", 2 OptTyp2 "Slope-Ratio"
    int Des = 1; // 1 optDes1, 2 optDes2, 3 OptDes3 "Latin square", 4 optDes4 "Cross-over"
    int Lin = 1; // 1 optLin1 "None", 2 optLin2 "Angular transformation", 3 optLin3 "ln"
    // Real parameters.
    std::string txtMin = "0.000";
    std::string txtMax = "3.000";
    std::string txtDil = "2";
    std::string txtPot = "1";
    // Comment box.
    std::u32string TbxComm;
    // Visibility set by the rules.
    bool FraDesVisible = true;
    bool FraLinVisible = true;
    bool MinMaxVisible = false; // txtMin, txtMax, LabMin, labMax together
};

// The count typed in a box, kept between 1 and limit: the double
// ParseWhole(text) when it lies within 1..limit, otherwise the 16-bit integer
// 1 or limit.
TaggedNum ClampCount(const std::string& text, int limit);

// Everything from the form into the record (for "Analyze" and "Save Data"),
// the Latin-square replica rule last.
void CaptureParams(const ParamForm& form, AssayData& a);

// Only the three counts, with the editor's doubled Latin-square layout (for
// "Edit Data").
void CaptureLayout(const ParamForm& form, AssayData& a);

// Codes, real parameters and comment from the record back into the form (the
// count boxes are not touched). A code outside its range leaves its group.
void RestoreParams(const AssayData& a, ParamForm& form);

// What "Load Data" shows of a loaded record: the three count boxes written
// with NumText, then RestoreParams.
void ShowLoadedAssay(const AssayData& a, ParamForm& form);

// The click rules: after the user clicked an assay-type option, the design
// and linearisation frames show exactly when "Parallel-Line" is selected;
// after a linearisation option, minimum and maximum show exactly when
// "Angular transformation" is selected.
void ClickTyp(ParamForm& form);
void ClickLin(ParamForm& form);

} // namespace valorin
