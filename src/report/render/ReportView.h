#pragma once
// The report's pages on screen, one under another on a grey desk, at their
// printed size (96 logical pixels to the inch), scrollable and read-only.
// Each page is drawn once into an image at the screen's pixel density and
// kept while the pages stay the same.
#include <memory>

#include <QScrollArea>

namespace valorin::report {

class ReportPages;

class ReportView : public QScrollArea {
    Q_OBJECT
public:
    explicit ReportView(QWidget* parent = nullptr);
    ~ReportView() override;

    void setPages(std::shared_ptr<const ReportPages> pages);
    const ReportPages* pages() const;

    // The preferred width: a page and the desk around it.
    QSize sizeHint() const override;
};

} // namespace valorin::report
