/*
 * Runs the raw-data editor window, a grid that shows one preparation's responses at a time from
 * the shared AssayData record and writes them back to it. Every page change follows the same
 * order: GridToRawDat and commitWeight store the page under the current CurSmp, CurSmp moves, then
 * showWeight and RawDatToGrid fill the page from the record. pageTurns_ counts openings and turns.
 * Together with the page's texts, it decides whether the single stored paste can still be undone.
 * Copy, paste and undo arrive from the grid's keys, the cell editor's Ctrl+V and the right-click
 * menu, and each runs through RunCommand under a caption.
 */
#include "ui/RawDataEditor.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <algorithm>

#include "assay/NumberText.h"
#include "assay/ParamForm.h"
#include "assay/WeightText.h"
#include "ui/CommandGuard.h"
#include "ui/GridEdit.h"
#include "ui/PasteBlock.h"
#include "ui/RegionalSymbols.h"
#include "ui/toolkit/CellEditor.h"
#include "ui/toolkit/FitCaption.h"
#include "ui/toolkit/Grid.h"
#include "ui/toolkit/Seams.h"
#include "ui/toolkit/SpinButton.h"
#include "ui/toolkit/Twips.h"

namespace valorin {

namespace {
QString qs(const std::string& s) { return QString::fromStdString(s); }

// A response as its cell shows it: 0 is an empty cell.
QString cellText(float v) { return v == 0.0f ? QString() : qs(NumTextF(v)); }

// A cell's or the weight box's text as the stored 32-bit value.
float storedValue(const QString& text) { return ToStoredFloat(ParseNum(text.toStdString())); }

QString label(const char* word, long long index) { return QLatin1String(word) + qs(IndexLabel(index)); }

// A response as copied: the cell's digits without the sign position, a zero
// before a leading point, the regional decimal symbol.
QString copiedText(float v, const QString& decimal)
{
    // For example, a text that reads '.5' after trimming becomes '0.5', then '0,5' where the
    // regional decimal symbol is a comma; '-.5' becomes '-0.5'.
    QString t = qs(NumTextF(v)).trimmed();
    if (t.startsWith(QLatin1Char('.')))
        t.prepend(QLatin1Char('0'));
    else if (t.startsWith(QStringLiteral("-.")))
        t.insert(1, QLatin1Char('0'));
    t.replace(QLatin1Char('.'), decimal);
    return t;
}

// The caption under which the editor's own commands report a failure.
const QString EditorCaption = QStringLiteral("Edit Raw Data");
} // namespace

RawDataEditor::RawDataEditor(AssayData& data, QWidget* parent) : QWidget(parent, Qt::Window), data_(data)
{
    setObjectName(QStringLiteral("Frm_RawDatIn"));
    setWindowTitle(QStringLiteral("Edit Raw Data"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(Twips(6585), Twips(5325));
    setFont(LayoutFont(font()));

    TabRawIn = new Grid(this);
    TabRawIn->setObjectName(QStringLiteral("TabRawIn"));
    TabRawIn->setGeometry(TwipsRect(120, 120, 6375, 4695));

    LabWeigh = new QLabel(QStringLiteral("Sample weight"), this);
    LabWeigh->setObjectName(QStringLiteral("LabWeigh"));
    LabWeigh->setGeometry(TwipsRect(240, 4980, 1215, 255));
    FitCaption(LabWeigh);

    txtSmpWeight = new QLineEdit(this);
    txtSmpWeight->setObjectName(QStringLiteral("txtSmpWeight"));
    txtSmpWeight->setGeometry(TwipsRect(1440, 4920, 975, 300));

    SpButRaw = new SpinButton(this);
    SpButRaw->setObjectName(QStringLiteral("SpButRaw"));
    SpButRaw->setGeometry(TwipsRect(4320, 4920, 735, 375));

    txtEdit = new CellEditor(this);
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    txtEdit->setGeometry(TwipsRect(5280, 4920, 975, 285));
    // Starts hidden; PasteText tests its visibility to tell whether a cell edit is open.
    txtEdit->hide();

    ConnectCellEditing(*TabRawIn, *txtEdit);
    // Up shows the next preparation, down the previous one.
    connect(SpButRaw, &SpinButton::spinUp, this, &RawDataEditor::NextPrep);
    connect(SpButRaw, &SpinButton::spinDown, this, &RawDataEditor::PrevPrep);
    // textEdited fires only on user edits, not on setText, so the text showWeight puts in leaves
    // the flag false.
    connect(txtSmpWeight, &QLineEdit::textEdited, this, [this] { weightEdited_ = true; });

    // Copy, paste and undo of a paste: the grid's clipboard keys, Ctrl+V in
    // the cell editor, and the grid's right-click menu.
    connect(TabRawIn, &Grid::keyPress, this, &RawDataEditor::onGridKey);
    connect(txtEdit, &CellEditor::pasteKey, this, &RawDataEditor::onEditorPaste);
    // A block selected by dragging closes the cell editor the press opened.
    connect(TabRawIn, &Grid::selectionChanged, this, [this] {
        if (TabRawIn->BlockSelected())
            TabRawIn->SetFocus();
    });
    mnuGrid = new QMenu(this);
    mnuGrid->setObjectName(QStringLiteral("mnuGrid"));
    // Each menu entry is an action with an object name, wired to a member slot of this editor.
    auto entry = [this](const char* name, const QString& caption, void (RawDataEditor::*slot)()) {
        QAction* a = mnuGrid->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    entry("mnuCopy", QStringLiteral("&Copy\tCtrl+C"), &RawDataEditor::Copy);
    entry("mnuPaste", QStringLiteral("&Paste\tCtrl+V"), &RawDataEditor::Paste);
    QAction* undo = entry("mnuUndoPaste", QStringLiteral("&Undo Paste\tCtrl+Z"), &RawDataEditor::UndoPaste);
    // Computed each time the menu opens, because typing, pasting or turning a page changes whether
    // undo still holds.
    connect(mnuGrid, &QMenu::aboutToShow, this, [this, undo] { undo->setEnabled(CanUndoPaste()); });
    connect(TabRawIn, &Grid::contextMenuRequested, mnuGrid, [this](const QPoint& at) { mnuGrid->popup(at); });
}

// The loops never pass the record's slots nor the grid's cells, whatever the
// counts hold.
int RawDataEditor::repCount() const
{
    // Column 0 holds the dilution labels, so a grid of c columns has c - 1 replicas; for example,
    // RepN 6 with a 5-column grid gives 4.
    return std::min({data_.RepN.toInt(), TabRawIn->Cols() - 1, MaxSlot});
}
int RawDataEditor::dilCount() const
{
    return std::min({data_.DilN.toInt(), TabRawIn->Rows() - 1, MaxDil});
}
int RawDataEditor::curSmp() const { return data_.CurSmp.toInt(); }

void RawDataEditor::showWeight(int prep)
{
    txtSmpWeight->setText(qs(WeightText(data_.SmpWeight(prep))));
    // Reset so that a turn with no typing leaves the stored weight untouched.
    weightEdited_ = false;
}

// A weight that was not edited since it was put on show stays as stored.
void RawDataEditor::commitWeight()
{
    // Writes under curSmp(), so it must run before CurSmp changes.
    if (weightEdited_)
        data_.SmpWeight(curSmp()) = storedValue(txtSmpWeight->text());
}

void RawDataEditor::OpenRawEditor()
{
    Grid& g = *TabRawIn;
    // Clamped here directly rather than through repCount and dilCount, because the grid is being
    // sized to these counts.
    const int repN = std::min(data_.RepN.toInt(), MaxSlot);
    const int dilN = std::min(data_.DilN.toInt(), MaxDil);
    g.SetCols(repN + 1);
    g.SetRows(dilN + 1);
    g.SetCol(0);
    g.SetRow(0);
    g.SetText(QStringLiteral("Standard"));
    // Shows preparation 0's weight to match CurSmp being reset to 0 below; nothing is committed
    // first, so earlier typing is lost.
    showWeight(0);
    for (int i = 1; i <= repN; ++i) {
        g.SetCol(i);
        g.SetText(label("Replica", i));
    }
    g.SetCol(0);
    for (int j = 1; j <= dilN; ++j) {
        g.SetRow(j);
        g.SetText(label("Dilution", j));
    }
    // Set before RawDatToGrid, which reads the page at curSmp(); the turn count also stops any
    // stored paste from being undone.
    data_.CurSmp = TaggedNum::I16(0);
    ++pageTurns_;
    RawDatToGrid(g, data_.RawDat);
    if (isVisible())
        raise(); // an editor opened again comes to the front
    show();
    activateWindow();
    txtEdit->clear();
}

void RawDataEditor::GridToRawDat(Grid& grid, ResponseArray& raw)
{
    const int smp = curSmp(), repN = repCount(), dilN = dilCount();
    for (int i = 1; i <= repN; ++i)
        for (int j = 1; j <= dilN; ++j) {
            grid.SetCol(i);
            grid.SetRow(j);
            raw(smp, i, j) = storedValue(grid.Text());
        }
}

void RawDataEditor::RawDatToGrid(Grid& grid, const ResponseArray& raw)
{
    const int smp = curSmp(), repN = repCount(), dilN = dilCount();
    for (int i = 1; i <= repN; ++i)
        for (int j = 1; j <= dilN; ++j) {
            grid.SetCol(i);
            grid.SetRow(j);
            grid.SetText(cellText(raw(smp, i, j)));
        }
}

void RawDataEditor::NextPrep()
{
    RunCommand(this, EditorCaption, [this] {
        // CurSmp equal to SmpN means the last sample is on show.
        if (data_.CurSmp == data_.SmpN) {
            Seams().Beep();
            return;
        }
        // Order matters: store the page and weight under the old CurSmp, step, then fill the page
        // from the record under the new one.
        GridToRawDat(*TabRawIn, data_.RawDat);
        commitWeight();
        data_.CurSmp = data_.CurSmp + TaggedNum::I16(1);
        ++pageTurns_;
        showWeight(curSmp());
        RawDatToGrid(*TabRawIn, data_.RawDat);
        TabRawIn->SetRow(0);
        TabRawIn->SetCol(0);
        TabRawIn->SetText(label("Sample", curSmp()));
    });
}

void RawDataEditor::PrevPrep()
{
    RunCommand(this, EditorCaption, [this] {
        if (data_.CurSmp.value() == 0) {
            Seams().Beep();
            return;
        }
        GridToRawDat(*TabRawIn, data_.RawDat);
        commitWeight();
        data_.CurSmp = data_.CurSmp - TaggedNum::I16(1);
        ++pageTurns_;
        showWeight(curSmp());
        RawDatToGrid(*TabRawIn, data_.RawDat);
        TabRawIn->SetRow(0);
        TabRawIn->SetCol(0);
        // Returning to preparation 0 restores the Standard caption that OpenRawEditor gave the
        // header cell.
        TabRawIn->SetText(curSmp() == 0 ? QStringLiteral("Standard") : label("Sample", curSmp()));
    });
}

void RawDataEditor::closeEvent(QCloseEvent* e)
{
    // False only after CloseWithoutCommit; either way the widget is then destroyed through
    // WA_DeleteOnClose.
    if (commitOnClose_)
        RunCommand(this, EditorCaption, [this] {
            GridToRawDat(*TabRawIn, data_.RawDat);
            commitWeight();
        });
    e->accept(); // never refused
}

void RawDataEditor::CloseWithoutCommit()
{
    commitOnClose_ = false;
    close();
}

QStringList RawDataEditor::pageTexts() const
{
    QStringList texts;
    // Replica-major with dilution inner, the same order in which PasteText stores record values
    // and UndoPaste walks them; TextAt takes the row first.
    const int repN = repCount(), dilN = dilCount();
    for (int i = 1; i <= repN; ++i)
        for (int j = 1; j <= dilN; ++j)
            texts.append(TabRawIn->TextAt(j, i));
    return texts;
}

void RawDataEditor::onGridKey(int keyAscii)
{
    if (keyAscii == KeyCopy)
        Copy();
    else if (keyAscii == KeyPaste)
        Paste();
    else if (keyAscii == KeyUndo)
        UndoPaste();
}

// Ctrl+V in the cell editor: one value goes into the editor's text; a block
// is pasted as from the grid (the editor closing as Enter would).
void RawDataEditor::onEditorPaste(bool& handled)
{
    // Set before the command runs, so the editor accepts the key and QLineEdit's own paste is
    // skipped whatever the command does.
    handled = true;
    RunCommand(this, QStringLiteral("Paste"), [this] {
        const QString text = QGuiApplication::clipboard()->text();
        QString value;
        // A single value is typed into the open editor; any other text is handled as a block paste
        // from the current cell.
        if (IsSingleValue(text, &value))
            txtEdit->insert(value);
        else
            PasteText(text);
    });
}

bool RawDataEditor::PasteText(const QString& text)
{
    Grid& g = *TabRawIn;
    // A header row or column (index 0) stands for the first response row or column.
    const int row = std::max(g.Row(), 1), col = std::max(g.Col(), 1);
    const PasteBlock block = ReadPasteBlock(text, row, col, dilCount(), repCount(), RegionalSymbols());
    if (!block.accepted()) {
        Seams().Message(this, QStringLiteral("Paste"), QStringLiteral("Nothing was pasted. ") + block.refusal,
                        MsgIcon::Warning);
        return false;
    }
    if (txtEdit->isVisible()) // closed as Enter closes it: its text goes into its cell
        EditKeyCode(g, *txtEdit, 13, 0);

    // The snapshot is taken after the editor has closed, so its committed text is part of the
    // before texts.
    PasteUndo undo;
    undo.page = pageTurns_;
    undo.row = row;
    undo.col = col;
    undo.before = pageTexts();
    // Record values are saved in pageTexts order so UndoPaste can restore texts and values by one
    // index.
    const int smp = curSmp(), repN = repCount(), dilN = dilCount();
    for (int i = 1; i <= repN; ++i)
        for (int j = 1; j <= dilN; ++j)
            undo.values.push_back(data_.RawDat(smp, i, j));

    for (const PastedBlockCell& c : block.cells) {
        g.SetCol(c.rep);
        g.SetRow(c.dil);
        g.SetText(c.typed);
    }
    // The whole page is committed, not only the pasted cells.
    GridToRawDat(g, data_.RawDat);
    g.SetCol(col);
    g.SetRow(row);
    // The anchor returns to the paste's first cell, with the selection reaching the block's last
    // cell, so the pasted block shows selected.
    g.SetSelection(block.lastDil, block.lastRep);
    // Taken last, so CanUndoPaste can tell whether anything has changed the page since.
    undo.after = pageTexts();
    // Replaces any earlier entry: only the last paste can be undone.
    undo_ = std::move(undo);
    return true;
}

void RawDataEditor::Paste()
{
    RunCommand(this, QStringLiteral("Paste"), [this] { PasteText(QGuiApplication::clipboard()->text()); });
}

QString RawDataEditor::CopyText() const
{
    const Grid& g = *TabRawIn;
    int r0 = 1, r1 = dilCount(), c0 = 1, c1 = repCount();
    if (g.BlockSelected()) {
        // The bounds are sorted, so a block dragged up or left copies the same as one dragged
        // down; for example, Row 3 with RowSel 1 gives rows 1 to 3.
        r0 = std::min(g.Row(), g.RowSel());
        r1 = std::max(g.Row(), g.RowSel());
        c0 = std::min(g.Col(), g.ColSel());
        c1 = std::max(g.Col(), g.ColSel());
    }
    const QString decimal = QLocale().decimalPoint();
    QString out;
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            // Every line ends in a newline, and a zero cell leaves an empty field; for example,
            // 1.5, 0, 2 copies as 1.5, tab, tab, 2, newline.
            if (c > c0)
                out += QLatin1Char('\t');
            const float v = storedValue(g.TextAt(r, c));
            if (v != 0.0f)
                out += copiedText(v, decimal);
        }
        out += QLatin1Char('\n');
    }
    return out;
}

void RawDataEditor::Copy()
{
    RunCommand(this, QStringLiteral("Copy"), [this] { QGuiApplication::clipboard()->setText(CopyText()); });
}

bool RawDataEditor::CanUndoPaste() const
{
    // Holds only on the page where the paste happened and only while its texts equal what the
    // paste left; any typing or page turn disables it.
    return undo_ && undo_->page == pageTurns_ && pageTexts() == undo_->after;
}

void RawDataEditor::UndoPaste()
{
    RunCommand(this, QStringLiteral("Undo Paste"), [this] {
        if (!CanUndoPaste()) {
            Seams().Beep();
            return;
        }
        Grid& g = *TabRawIn;
        const int smp = curSmp(), repN = repCount(), dilN = dilCount();
        qsizetype k = 0;
        for (int i = 1; i <= repN; ++i)
            for (int j = 1; j <= dilN; ++j, ++k) {
                g.SetCol(i);
                g.SetRow(j);
                g.SetText(undo_->before[k]);
                data_.RawDat(smp, i, j) = undo_->values[static_cast<std::size_t>(k)];
            }
        g.SetCol(undo_->col);
        g.SetRow(undo_->row);
        // Reset so the same paste cannot be undone twice.
        undo_.reset();
    });
}

void EditRawData(QPointer<RawDataEditor>& editor, const ParamForm& form, AssayData& data, QWidget* owner)
{
    // An editor already open keeps the counts it was built with until a
    // layout it can show replaces them: its page turns and commits rely on them.
    const TaggedNum smpN = data.SmpN, repN = data.RepN, dilN = data.DilN;
    CaptureLayout(form, data);
    const double needed = data.RepN.value();
    // If the layout needs more replica columns than EditorMaxSlots, the old counts come back and
    // the message is shown; no editor is opened or changed.
    if (needed > EditorMaxSlots) {
        data.SmpN = smpN;
        data.RepN = repN;
        data.DilN = dilN;
        Seams().Message(owner, QStringLiteral("Edit Raw Data"),
                        QStringLiteral("This Latin square needs %1 replica columns, but the editor holds at most %2: "
                                       "a Latin square fits only while 2 x (samples + 1) x dilutions <= %2.")
                            .arg(needed)
                            .arg(EditorMaxSlots),
                        MsgIcon::Warning);
        return;
    }
    // The QPointer becomes null once a closed editor is deleted, so a new one is made; an existing
    // one is reused and reopened on the standard's page.
    if (!editor)
        editor = new RawDataEditor(data, owner);
    editor->OpenRawEditor();
}

} // namespace valorin
