// Checks of what a person reads on a window: whether a text in a given font fits the client area
// of the control that shows it, how well a text colour stands out from its background, and a
// screenshot of a window with its frame.
#pragma once
#include <windows.h>
#include <string>

// The extent of text in font (null: the font a GetDC of the control starts with) and the client
// rectangle of control; Fits when the text is neither wider nor taller than the rectangle.
struct TextFit {
  SIZE Extent;
  RECT Client;
  bool Fits() const { return Extent.cx <= Client.right && Extent.cy <= Client.bottom; }
};
TextFit TextFitIn(HWND control, const std::string& text, HFONT font);
// The same with the font the control was given (WM_GETFONT), as a dialog's static draws its text.
TextFit TextFitInOwnFont(HWND control, const std::string& text);

// The contrast ratio of two colours by their relative luminance: 1 (none) to 21 (black on white);
// 4.5 and above reads well.
double ContrastRatio(COLORREF a, COLORREF b);

// Saves the whole window, frame and caption, as a BMP artefact of that name; repainted first unless
// what it shows was drawn outside its painting.
void WindowShot(HWND window, const std::string& name, bool repaint = true);
