#pragma once
// Frm_RawDatIn, the raw-data editor: one preparation at a time in a grid of
// replicas (across) by dilutions (down), with its sample weight beneath. The
// grid is only a view of the record's RawDat and SmpWeight: a page is
// written back when it is turned and when the window closes, and filled from
// the record when the window opens and after each turn.
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

#include "assay/AssayData.h"

class QLabel;
class QLineEdit;
class QMenu;

namespace valorin {

class Grid;
class SpinButton;
class CellEditor;
struct ParamForm;

class RawDataEditor : public QWidget {
    Q_OBJECT
public:
    using ResponseArray = decltype(AssayData::RawDat);

    explicit RawDataEditor(AssayData& data, QWidget* parent = nullptr);

    // Builds the grid for the record's counts, shows the standard's page and
    // shows the window; what was typed since the last commit is dropped.
    void OpenRawEditor();
    // Commit the page, then show the next / previous preparation; beep and
    // change nothing at the last sample / at the standard.
    void NextPrep();
    void PrevPrep();
    // The response cells of the page on show into / from the array.
    void GridToRawDat(Grid& grid, ResponseArray& raw);
    void RawDatToGrid(Grid& grid, const ResponseArray& raw);
    // Closes the window without committing the page (the end of the program).
    void CloseWithoutCommit();

    // Ctrl+V: the text as a block whose first cell is the current cell (a
    // header cell stands for the first response cell of its row or column),
    // each cell written as its value would be typed, then the grid committed
    // into the record. A block past the page or a cell that is no number
    // refuses the whole paste with a message and changes nothing; false then.
    // An open cell editor is closed as Enter would close it.
    bool PasteText(const QString& text);
    void Paste(); // the clipboard's text
    // Ctrl+C: the selected block, or the page's responses when one cell is
    // selected, one line per dilution, tab between replicas, the regional
    // decimal symbol, empty for 0.
    QString CopyText() const;
    void Copy(); // to the clipboard
    // Ctrl+Z: undoes the last paste while the page is as that paste left it
    // (its texts and the record as before); beeps otherwise.
    bool CanUndoPaste() const;
    void UndoPaste();
    // The grid's right-click menu: mnuCopy, mnuPaste, mnuUndoPaste.
    QMenu* gridMenu() const { return mnuGrid; }

    Grid* grid() const { return TabRawIn; }
    CellEditor* cellEditor() const { return txtEdit; }
    QLineEdit* weightBox() const { return txtSmpWeight; }
    SpinButton* spin() const { return SpButRaw; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void showWeight(int prep);
    void commitWeight();
    int repCount() const;
    int dilCount() const;
    int curSmp() const;
    QStringList pageTexts() const;
    void onGridKey(int keyAscii);
    void onEditorPaste(bool& handled);

    // What a paste changed, to undo it: the page it went to (pageTurns_ at
    // the paste), the page's texts before and after, the record's responses
    // of the page before, and the cell it was pasted at.
    struct PasteUndo {
        int page = 0;
        QStringList before, after;
        std::vector<float> values;
        int row = 0, col = 0;
    };
    std::optional<PasteUndo> undo_;
    int pageTurns_ = 0; // counts openings and page turns
    QMenu* mnuGrid = nullptr;

    AssayData& data_;
    Grid* TabRawIn;
    QLabel* LabWeigh;
    QLineEdit* txtSmpWeight;
    SpinButton* SpButRaw;
    CellEditor* txtEdit;
    bool weightEdited_ = false;
    bool commitOnClose_ = true;
};

// The most replica slots the editor can show (the record's replica slots).
constexpr int EditorMaxSlots = MaxSlot;

// The "Edit Data" command: CaptureLayout, then the editor, created if absent,
// opened on the standard's page. A Latin-square layout wider than the
// record's replica slots is refused with a message and opens nothing.
// Closes nothing itself: the caller closes the results window first.
void EditRawData(QPointer<RawDataEditor>& editor, const ParamForm& form, AssayData& data, QWidget* owner);

} // namespace valorin
