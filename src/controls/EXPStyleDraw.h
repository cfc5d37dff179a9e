#pragma once
// The flat-style painter's drawing routines: they turn the arithmetic of EXPStyleRules.h into
// pixels on a WinCanvas. Shared by the control painters, the header painters and the menus.

#include "controls/EXPStyleRules.h"
#include "controls/WinCanvas.h"

#include <QImage>
#include <optional>

namespace xp {

// A picture with, optionally, a colour that is left out when it is copied (otherwise its own
// alpha channel decides).
struct Bitmap {
    QImage image;
    std::optional<Rgb> transparent;
    bool IsEmpty() const { return image.isNull() || image.width() == 0; }
    QSize Size() const { return image.isNull() ? QSize(0, 0) : image.size(); }
};

void DrawGradient(ctl::WinCanvas& c, const WinRect& r, GradientDirection direction, Rgb begin, Rgb end);
// With the canvas pen.
void DrawArrow(ctl::WinCanvas& c, const WinRect& r, int orientation, int style);
void DrawCheckMark(ctl::WinCanvas& c, const WinRect& r);
void DrawButtonBorder(ctl::WinCanvas& c, const WinRect& r, const FrameSet& set);
// Blends the corners of a rounded outline, or the four corner pixels of a rectangle, into the
// surrounding colour.
void AdjustRoundBorder(ctl::WinCanvas& c, const WinRect& r, Rgb border, Rgb owner);
void AdjustRectBorder(ctl::WinCanvas& c, const WinRect& r, Rgb border, Rgb owner);
void DrawArrowButton(ctl::WinCanvas& c, WinRect r, bool enabled, bool mouseOver, bool pressed, int orientation,
                     int style, Rgb window);
// An image and a one-line caption (font colour of the canvas, brush clear) laid out in `r`.
void DrawBitmapText(ctl::WinCanvas& c, const WinRect& r, const Bitmap& bmp, const QString& text, int space,
                    ButtonLayout layout, bool down, bool centered);
void DrawSpeedButton(ctl::WinCanvas& c, const WinRect& r, const QString& text, const Bitmap& bmp,
                     ButtonLayout layout, Rgb backColor, int spacing, bool dropDown, bool flat, bool enabled,
                     bool down, bool pressed, bool mouseOver, bool centered, Rgb window);
// One header cell with the canvas font.
void DrawHeaderCell(ctl::WinCanvas& c, const WinRect& r, const Bitmap& bmp, ImagePosition pos, const QString& title,
                    TextAlignment align, bool leftDiv, bool rightDiv, bool down, bool selected, Rgb backColor,
                    Rgb window);
void DrawIndexArrow(ctl::WinCanvas& c, const WinRect& r, int direction);

// One tab of a page control, drawn into `ro` (the tab's rectangle as the control reports it).
struct TabParams {
    WinRect ro;
    bool active = false;
    bool mouseOver = false;
    bool tabsStyle = true;    // tabs (not buttons)
    bool tabsAtBottom = false;
    bool tabsAtSide = false;  // left or right: glyph above the caption
    bool focused = false;     // the page control has the focus
    Bitmap image;
    QString caption;
    Rgb pageColor = 0;        // the page control's colour
    Rgb parentColor = 0;      // its parent's colour
};
void DrawTab(ctl::WinCanvas& c, TabParams t);

// Every pixel turned into GrayColor(pixel, dim) (its alpha kept).
void GrayBitmap(QImage& image, int dim);
// The radio button's picture strip: four 14 x 14 cells at x = 1, 16, 31, 46 (y = 1): unchecked,
// checked, unchecked under the mouse, checked under the mouse; its top-left colour is transparent.
const QImage& RadioStrip();

}  // namespace xp
