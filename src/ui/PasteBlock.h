#pragma once
// Clipboard text as a block of response cells. Lines end at CR, LF or CR LF
// (a trailing empty line is ignored); a line's cells are separated by tabs,
// or by semicolons when the line holds no tab. Each cell is read by
// ReadPastedCell with the regional symbols. The block is placed with its
// first cell at a given response cell of a page; a cell past the page's
// replicas or dilutions, a cell that is not a number, or one of more than
// 100 characters refuses the whole block, and the reading stops there:
// however long the text, no more than one line past the page and one cell
// past its last replica are looked at. A line shorter than others leaves
// the cells to its right as they were.
#include <QList>
#include <QString>
#include <QStringView>

#include "assay/NumberText.h"

namespace valorin {

struct PastedBlockCell {
    int dil = 0, rep = 0; // 1-based, in the page
    QString typed;        // the cell's text as typed; empty for an empty cell
};

struct PasteBlock {
    QList<PastedBlockCell> cells; // in reading order
    int lastDil = 0, lastRep = 0; // the block's far corner
    QString refusal;              // why nothing is pasted; empty when accepted
    bool accepted() const { return refusal.isEmpty(); }
};

// The block of text whose first cell goes to (dil, rep), on a page of
// dilN dilutions by repN replicas.
PasteBlock ReadPasteBlock(QStringView text, int dil, int rep, int dilN, int repN, const DisplaySymbols& regional);

// True when the text is one value: one line (a trailing line break aside)
// with neither tab nor semicolon. Its cell text is written to *cell.
bool IsSingleValue(QStringView text, QString* cell);

} // namespace valorin
