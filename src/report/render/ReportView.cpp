/*
 * Shows a ReportPages as a strip of page images inside a scroll area. ReportView owns a PageStrip
 * as its scrolled widget and passes setPages on to it; the strip sizes itself from the page count
 * and the paper size, and paints only the pages that the exposed area touches. Each page is drawn
 * into a per-page image on its first paint and drawn again only when its pixel size changes;
 * setPages throws the whole cache away.
 */
#include "report/render/ReportView.h"

#include <vector>

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include "report/render/ReportPages.h"

namespace valorin::report {

namespace {

constexpr int Desk = 18; // pixels around and between the pages
const QColor DeskColour(0x8A, 0x8F, 0x96);

// The pages one under another.
class PageStrip final : public QWidget {
public:
    // Opaque painting is possible because paintEvent fills every exposed rectangle with the desk
    // colour first, so Qt need not clear the background.
    explicit PageStrip(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

    void setPages(std::shared_ptr<const ReportPages> pages)
    {
        pages_ = std::move(pages);
        // One empty image per page: an empty image never matches a page's pixel size, so image()
        // draws each page again.
        cache_.assign(pages_ ? std::size_t(pages_->count()) : 0, QImage());
        // The scroll area is not widget-resizable, so this size is exactly the area it scrolls
        // over.
        resize(sizeHint());
        update();
    }
    const ReportPages* pages() const { return pages_.get(); }

    // Logical pixels per dot.
    double scale() const { return logicalDpiX() / ReportPages::DotsPerInch; }
    QSize pageSize() const
    {
        if (!pages_)
            return {};
        const QSizeF s = pages_->paperSize() * scale();
        return QSize(qRound(s.width()), qRound(s.height()));
    }
    QSize sizeHint() const override
    {
        const QSize p = pageSize();
        const int n = pages_ ? pages_->count() : 0;
        // Two pages of 816 x 1056 pixels give 852 x 2166: 816 + 2 * 18 wide, and 2 * (1056 + 18) +
        // 18 high.
        return QSize(p.width() + 2 * Desk, n * (p.height() + Desk) + Desk);
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QPainter p(this);
        p.fillRect(e->rect(), DeskColour);
        if (!pages_)
            return;
        const QSize ps = pageSize();
        const int x = std::max(Desk, (width() - ps.width()) / 2);
        for (int i = 0; i < pages_->count(); ++i) {
            const QRect r(x, Desk + i * (ps.height() + Desk), ps.width(), ps.height());
            // The 3-pixel margin takes in the shadow that is drawn below and to the right of the
            // page.
            if (!r.adjusted(0, 0, 3, 3).intersects(e->rect()))
                continue;
            p.fillRect(r.translated(3, 3), QColor(0, 0, 0, 60)); // a shadow
            p.drawImage(r, image(i, ps));
        }
    }

private:
    const QImage& image(int i, QSize ps)
    {
        const double dpr = devicePixelRatioF();
        QImage& img = cache_[std::size_t(i)];
        const QSize px(qRound(ps.width() * dpr), qRound(ps.height() * dpr));
        // Size is the only cache key: a change of device pixel ratio or logical DPI redraws the
        // page, while the same pages at the same size are reused.
        if (img.size() != px) {
            img = QImage(px, QImage::Format_RGB32);
            img.setDevicePixelRatio(dpr);
            // White comes first because paint() leaves the background as it is.
            img.fill(Qt::white);
            QPainter p(&img);
            p.scale(scale(), scale());
            pages_->paint(p, i);
        }
        return img;
    }

    std::shared_ptr<const ReportPages> pages_;
    std::vector<QImage> cache_;
};

} // namespace

ReportView::ReportView(QWidget* parent) : QScrollArea(parent)
{
    setWidget(new PageStrip(this));
    setWidgetResizable(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundRole(QPalette::Dark);
    QPalette pal = palette();
    pal.setColor(QPalette::Dark, DeskColour);
    setPalette(pal);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(40);
}

ReportView::~ReportView() = default;

void ReportView::setPages(std::shared_ptr<const ReportPages> pages)
{
    // This cast holds only while widget() is the PageStrip set in the constructor.
    static_cast<PageStrip*>(widget())->setPages(std::move(pages));
}

const ReportPages* ReportView::pages() const { return static_cast<const PageStrip*>(widget())->pages(); }

QSize ReportView::sizeHint() const
{
    const QSize strip = widget()->sizeHint();
    return QSize(strip.width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth(), 900);
}

} // namespace valorin::report
