#pragma once
// The windows' layouts were drawn for a narrow 8-point system font. These
// helpers give a window that font and make a caption that is still wider
// than its control narrower, then smaller, until it fits; the control keeps
// its size.
#include <QFont>

class QWidget;

namespace valorin {

// The font the layouts were drawn for: the given font at 8 points.
QFont LayoutFont(QFont f);

// Does the caption of a label or option button fit its control?
bool CaptionFits(const QWidget* w);

// Narrows, then shrinks (down to 9 pixels) the font of a caption that does
// not fit; other controls are left alone.
void FitCaption(QWidget* w);

} // namespace valorin
