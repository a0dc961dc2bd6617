#pragma once
// The computing steps of an analysis run, from a captured AssayData to the
// results shown. The caller (the analysis command) closes the raw-data
// editor, captures the parameters, then calls RunAnalysisSteps inside its one
// catch of valorin::Failure.
#include "analysis/ResultsSink.h"
#include "analysis/RunDetails.h"
#include "assay/AssayData.h"
#include "assay/NumberText.h"

namespace valorin {

// steps 4 to 16 of the run: transformation ... show. Throws valorin::Failure.
//   4  TrDat                          10 TQuant = TQuantile(ResDf)
//   5  DoseMean, PrepMean, PrepDiff,  11 SSNonPar, then SSLin when d > 2
//      LinContr                       12 slope, LogPot, CFactor, VarTerm, HalfWidth
//   6  SSReg                          13 the grid's layout (sink.LayoutGrid)
//   7  CorrTerm, SSTot, SSPrep,       14 the three validity tests
//      SSTreat                        15 one column per sample
//   8  RepTotal, SSBlock              16 sink.Show()
//   9  ResDf, ResVar
// A failure ends the run at its step; the record fields and the sink cells
// written before it stay written. The run allocates nothing on the heap
// itself (texts short enough for the small-string buffer included).
// `details`, when given, receives the working values as the run forms them.
void RunAnalysisSteps(AssayData& a, ResultsSink& sink, const DisplaySymbols& sym,
                      RunDetails* details = nullptr);

} // namespace valorin
