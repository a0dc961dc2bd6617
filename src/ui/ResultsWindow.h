#pragma once
// Frm_ResOut: the window in which an analysis run shows its results, the
// three validity probabilities at the top and one column of estimates per
// sample below. It is written only by the run, through the ResultsSink
// interface, and never read back. A modeless top-level window without owner;
// closing it destroys it, so the next run creates it afresh.
#include <QColor>
#include <QWidget>

#include "analysis/ResultsSink.h"

class QLabel;
class QLineEdit;

namespace valorin {

class Grid;

class ResultsWindow final : public QWidget, public ResultsSink {
    Q_OBJECT
public:
    // Created in its design state, hidden.
    ResultsWindow();

    void LayoutGrid(int cols) override;
    void ShowNonLinearity(bool visible) override;
    void WriteTest(ValidityTest test, float p, bool fails, const std::string& text) override;
    void WriteCell(int col, int row, double value, const std::string& text) override;
    void Show() override;

    // True once the window was closed: it is then on its way to destruction
    // and a run must create a new one.
    bool Closed() const { return closed_; }

signals:
    // The window was closed (by the user or a command).
    void closed();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void fitRowLabels();
    QLineEdit* box(ValidityTest test) const;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* txtSigReg = nullptr;
    QLineEdit* txtNPar = nullptr;
    QLineEdit* txtNLin = nullptr;
    Grid* TabResOut = nullptr;
    // The boxes' text colour as created: the system's window-text colour.
    QColor normalText_;
    bool closed_ = false;
};

} // namespace valorin
