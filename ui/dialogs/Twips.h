// Window measures: the windows are designed in twips, 15 to a pixel at 96 DPI, and converted
// at the edge.
#pragma once

constexpr int TwipsPerPixel = 15;
inline int TwipsToPixels(int twips) {
    return (twips + TwipsPerPixel / 2) / TwipsPerPixel;
}
inline int PixelsToTwips(int pixels) {
    return pixels * TwipsPerPixel;
}

// What a window's outer height spends on its caption and borders; the dialogs are designed by
// outer height and size their inner area to the rest.
constexpr int CaptionAndBordersTwips = 455;
