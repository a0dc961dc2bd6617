#pragma once
// Frm_Main: the program's first and central window. It shows the assay's
// parameters and comment, owns the one assay record, and offers the four
// commands, each as a button and as a menu entry that run the same slot.
// The bodies of the commands live in files of their own:
// MainWindowEdit.cpp, MainWindowFile.cpp and MainWindowAnalyze.cpp.
#include <memory>

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include "assay/AssayData.h"
#include "assay/ParamForm.h"
#include "ui/toolkit/Seams.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace valorin {

class RawDataEditor;
class ResultsWindow;
class ReportWindow;
struct CompletedRun;
struct DataFileOrigin;
namespace report {
struct Report;
}

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    AssayData& data() { return *data_; }
    const AssayData& data() const { return *data_; }

    // The parameter controls as plain data: box texts, selections and
    // visibility. A line break of the comment box is "\r\n" in the form, the
    // two characters the data file stores, and "\n" in the box.
    ParamForm readForm() const;
    void applyForm(const ParamForm& form);

    // The path last chosen in the file dialog.
    QString FileName;
    // The file dialog's settings (open and save).
    const FileDialogSettings dlgFile{QStringLiteral("Data files (*.vld)|*.vld|All files (*.*)|*.*"),
                                     QStringLiteral("vld"), QString()};

public slots:
    // The four commands, each wired to its button and its menu entry.
    // Virtual so that a test can see which one a trigger reaches.
    virtual void EditRawData();
    virtual void LoadAssayFile();
    virtual void SaveAssayFile();
    virtual void RunAnalysis();

    // "Load Data" of the file at path, as if the open dialog had returned it
    // (the program's FILE argument).
    void OpenAssayFile(const QString& path);

    // The info box: title "Info", the program's name, purpose and a pointer
    // to the README, one line each with a blank line between.
    void ShowInfo();
    // "&Print...": a beep, then the info box; nothing is printed.
    void PrintInfo();
    // Ends the program at once: the other windows go without a close event
    // (so the editor commits nothing) and nothing is saved or asked.
    void EndProgram();
    // Closes the results window if it is open (it is destroyed on close).
    void closeResults();
    // Closes the raw-data editor if it is open; its close commits the page on
    // show. It is destroyed once control is back in the event loop, so the
    // window forgets it now: the next "Edit Data" builds a new one.
    void closeEditor();

    // The "&Report" menu, for the last completed run (MainWindowReport.cpp).
    // Its entries are enabled only while there is one: not at start, not
    // after a failing run, not once the results window was closed.
    void ShowReport();    // "&Show Report": the report window
    void SaveReportPdf(); // "Save Report as &PDF...": file dialog, then a PDF written safely
    void PrintReport();   // "P&rint Report...": the print dialog, then the printer
    void CopyResults();   // "&Copy Results": tests and estimates, tab-separated, to the clipboard

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The report's state: a completed run is kept (and the menu enabled)
    // until a failing run, a closed results window or the next run.
    void keepRun(std::unique_ptr<CompletedRun> run);
    void discardRun();
    // The file just loaded or saved (path in FileName), with the SHA-256 of
    // its bytes, becomes the origin; an empty digest leaves none.
    void rememberDataFile(bool saved, const std::string& sha256);
    report::Report currentReport() const;

    void buildControls();
    void readAssayFile(const QString& path);
    void buildMenus();
    void buildFocusOrder();
    void applyVisibility(const ParamForm& form);
    void onClickTyp();
    void onClickLin();

    std::unique_ptr<AssayData> data_;

    // The other two windows, created by the commands when first used.
    QPointer<RawDataEditor> rawEditor_;
    QPointer<ResultsWindow> resOut_;
    QPointer<ReportWindow> report_;

    std::unique_ptr<CompletedRun> run_;
    std::unique_ptr<DataFileOrigin> origin_;

    QGroupBox* FraTyp = nullptr;
    QRadioButton* optTyp1 = nullptr;
    QRadioButton* OptTyp2 = nullptr;
    QGroupBox* FraDes = nullptr;
    QRadioButton* optDes1 = nullptr;
    QRadioButton* optDes2 = nullptr;
    QRadioButton* OptDes3 = nullptr;
    QRadioButton* optDes4 = nullptr;
    QGroupBox* FraLin = nullptr;
    QRadioButton* optLin1 = nullptr;
    QRadioButton* optLin2 = nullptr;
    QRadioButton* optLin3 = nullptr;
    QLabel* LabMin = nullptr;
    QLabel* labMax = nullptr;
    QLineEdit* txtMin = nullptr;
    QLineEdit* txtMax = nullptr;
    QLineEdit* TxtSmpN = nullptr;
    QLineEdit* TxtRepN = nullptr;
    QLineEdit* TxtDilN = nullptr;
    QLineEdit* txtDil = nullptr;
    QLineEdit* txtPot = nullptr;
    QPlainTextEdit* TbxComm = nullptr;
    QPushButton* Cmd_RawDatIn = nullptr;
    QPushButton* Cmd_Save = nullptr;
    QPushButton* Cmd_Load = nullptr;
    QPushButton* Cmd_Ana = nullptr;

    QAction* mnuOpen = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuEdit = nullptr;
    QAction* mnuAna = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuAbout = nullptr;
    QAction* mnuReportShow = nullptr;
    QAction* mnuReportPdf = nullptr;
    QAction* mnuReportPrint = nullptr;
    QAction* mnuReportCopy = nullptr;
};

} // namespace valorin
