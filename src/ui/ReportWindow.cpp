/*
 * Shows a report's laid-out pages in a ReportView that fills the window without margins, retitling
 * and sizing the window each time setReport passes in a report.
 */
#include "ui/ReportWindow.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "report/render/ReportView.h"

namespace valorin {

ReportWindow::ReportWindow() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_Report"));
    setWindowTitle(QStringLiteral("Report"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new report::ReportView(this);
    view_->setObjectName(QStringLiteral("ReportView"));
    layout->addWidget(view_);
}

void ReportWindow::setReport(const report::Report& r, const report::PageOptions& options)
{
    // The pages are laid out anew from the report and options, then shared read-only with the
    // view.
    view_->setPages(std::make_shared<const report::ReportPages>(r, options));
    setWindowTitle(QStringLiteral("Report - ") + QString::fromStdString(r.title));
    // A page's width, and as much height as the screen offers.
    QSize size = view_->sizeHint();
    // For example, a hint 800 high on a screen with 1000 available gives min(1000, 900) = 900;
    // without a primary screen the hint's height stays.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size.setHeight(std::min(size.height() + 200, screen->availableGeometry().height() * 9 / 10));
    // A window already on show keeps the size the user gave it.
    if (!isVisible())
        resize(size);
}

} // namespace valorin
