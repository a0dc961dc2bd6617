#include "ui/toolkit/FitCaption.h"

#include <QLabel>
#include <QRadioButton>
#include <QStyle>

namespace valorin {

QFont LayoutFont(QFont f)
{
    f.setPointSize(8);
    return f;
}

// Does a caption fit its control as the layout sizes it?
bool CaptionFits(const QWidget* w)
{
    if (const auto* r = qobject_cast<const QRadioButton*>(w)) {
        const QStyle* s = r->style();
        return r->fontMetrics().horizontalAdvance(r->text()) + s->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, r)
                   + s->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, r)
               <= r->width();
    }
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (!l->wordWrap())
            return l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width();
        return l->heightForWidth(l->width()) <= l->height();
    }
    return true;
}

// The layout was drawn for a narrow system font: a caption wider than its
// control here is set narrower, then smaller, until it fits (the control
// keeps its size).
void FitCaption(QWidget* w)
{
    QFont f = w->font();
    for (int stretch : {int(QFont::SemiCondensed), int(QFont::Condensed)}) {
        if (CaptionFits(w))
            return;
        f.setStretch(stretch);
        w->setFont(f);
    }
    for (int px = QFontInfo(f).pixelSize() - 1; !CaptionFits(w) && px >= 9; --px) {
        f.setPixelSize(px);
        w->setFont(f);
    }
}

} // namespace valorin
