#pragma once
// Sizes and positions of the windows are laid out in twips (1/1440 inch);
// 15 twips make one pixel at 96 dpi, and Qt's high-dpi scaling does the rest.
#include <QRect>

namespace valorin {

constexpr int Twips(int twips) { return (twips + 7) / 15; }
inline QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(Twips(left), Twips(top), Twips(width), Twips(height));
}

} // namespace valorin
