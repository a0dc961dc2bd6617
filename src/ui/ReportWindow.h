#pragma once
// Frm_Report: the report of the last completed run, read-only and
// scrollable, the very pages that "Save Report as PDF..." and "Print
// Report..." put on paper. A modeless top-level window without owner;
// closing it destroys it.
#include <QWidget>

#include "report/Report.h"
#include "report/render/ReportPages.h"

namespace valorin {

namespace report {
class ReportView;
}

class ReportWindow final : public QWidget {
    Q_OBJECT
public:
    ReportWindow();
    // Shows this report (laid out anew).
    void setReport(const report::Report& r, const report::PageOptions& options);
    report::ReportView* view() const { return view_; }

private:
    report::ReportView* view_ = nullptr;
};

} // namespace valorin
