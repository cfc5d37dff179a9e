#pragma once
// The flat-style painter's arithmetic as plain functions: the palette, colour mixing, gradient
// bands, arrow and check-mark strokes, glyph-and-caption layout, the decision tables of the
// painters, header cells, sort marks and menu measures. The drawing routines (EXPStyleDraw.h) and
// the component (EXPStyle.h) only turn these results into pixels.

#include "controls/WinRect.h"

#include <QPolygon>
#include <array>
#include <QSize>
#include <QString>
#include <QVector>
#include <optional>
#include <utility>
#include <vector>

namespace xp {

using ctl::Rgb;
using ctl::WinRect;

// ---- palette -------------------------------------------------------------------------------

// Four-colour frame sets: outer top-left, inner top-left, outer bottom-right, inner bottom-right.
enum ColorSet {
    claBorderBlue, claBorderOrange, claBorderGray, claSpeedBtnBorderGray, claBorderGrayCheck,
    claArrowBtnBorder, claArrowBtnBorderLight, claArrowBtnBorderShadow, claArrowBtnBorderDisable,
    ColorSetCount
};
// Single colours.
enum Color {
    clEditBorder, clBtnFaceShadow, clBtnFaceLight, clBtnBorder, clBtnGrayText, clBtnFaceSilver,
    clCheckBorder, clCheckMark, clCheckMarkGrayed, clGroupBoxBorder, clGroupBoxTitle, clProgressBorder,
    clProgressBackground, clProgressBar, clArrowBtnBorder, clArrowBtnBorderShadow, clArrowBtnBorderDisable,
    clArrowBtnFace, clArrowBtnFaceLight, clArrowBtnFaceShadow, clArrowBtnFaceDisable, clArrow, clArrowIndex,
    clArrowDisable, clPageControlBorder, clPageControlFace, clPageControlTabBorder, clStatusBarBorder,
    clGridHeaderFace, clGridHeaderBorder, clGridHeaderSelected,
    ColorCount
};
using FrameSet = std::array<Rgb, 4>;

Rgb Pal(Color c);
const FrameSet& Pal(ColorSet s);
// Replaces one of the 30 changeable single colours for the rest of the run, when `id` is exactly
// (letter case included) its name; any other text changes nothing. Returns whether it changed.
bool ChangeColor(const QString& id, Rgb color);
// Back to the built-in colours (for tests).
void ResetPalette();

// ---- colours -------------------------------------------------------------------------------

// Each channel = channel1 + (channel2 - channel1) * percent div 100 (truncating toward zero);
// percent is held within 0..100.
Rgb MergeColor(Rgb c1, Rgb c2, int percent);
// The gray of M = (r + g + b) div 3 + dim, at most 246.
Rgb GrayColor(Rgb c, int dim);

// ---- gradients -----------------------------------------------------------------------------

enum GradientDirection { dgVertical = 1, dgRadial = 2, dgHorizontal = 3 };
// Colour of band i (0..255): begin + i * (end - begin) div 255 per channel.
Rgb GradientColor(Rgb begin, Rgb end, int i);
// The 256 bands of a vertical or horizontal gradient, each clipped to `r` (empty bands left out).
std::vector<std::pair<WinRect, Rgb>> GradientBands(const WinRect& r, GradientDirection direction, Rgb begin, Rgb end);
// The 256 diagonal bands of a radial gradient over a W x H surface at (0, 0).
std::vector<std::pair<QPolygon, Rgb>> RadialBands(int w, int h, Rgb begin, Rgb end);

// ---- strokes -------------------------------------------------------------------------------

enum ArrowOrientation { daArrowDown = 0, daArrowUp = 1, daArrowRight = 2, daArrowLeft = 3 };
enum ArrowStyle { saArrowUpDown = 0, saArrowComboBox = 1 };
// The three open V's of a chevron centred in `r`, each a polyline drawn without its end point.
std::vector<QVector<QPoint>> ArrowLines(const WinRect& r, int orientation, int style);
// The three strokes of the tick in `r`.
std::vector<QVector<QPoint>> CheckMarkLines(const WinRect& r);
// The corner pixels AdjustRoundBorder blends (12, three per corner).
std::vector<QPoint> RoundBorderPixels(const WinRect& r);
// The pixels of a sort mark: direction 0 points down, 1 up; anything else draws nothing. Each
// entry is a row segment from x1 to x2 (inclusive) at y.
struct Segment {
    int x1, x2, y;
};
std::vector<Segment> IndexArrowRows(const WinRect& r, int direction);

// ---- glyph and caption ---------------------------------------------------------------------

enum ButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
struct GlyphTextRects {
    WinRect image, text;
};
// Where the image (bmp) and the one-line caption (its width tw, 0 without text, and height th)
// stand inside `a`.
GlyphTextRects LayoutBitmapText(const WinRect& a, QSize bmp, int tw, int th, int space, ButtonLayout layout,
                                bool down, bool centered);

// ---- decision tables -----------------------------------------------------------------------

struct ArrowButtonLook {
    Rgb brush, pen;
    ColorSet frame;
    Rgb arrow;
};
ArrowButtonLook DecideArrowButton(bool enabled, bool mouseOver, bool pressed);

struct SpeedButtonLook {
    Rgb brush;
    Rgb pen;
    bool face;                       // a face is filled and outlined (the brush is not the back colour)
    std::optional<ColorSet> frame;   // the inner frame set
    enum Corners { None, Border, GrayText } corners;
    bool grayCaption;
};
SpeedButtonLook DecideSpeedButton(Rgb backColor, bool flat, bool enabled, bool down, bool pressed, bool mouseOver);

struct PushButtonLook {
    int gradientTop;                 // rows from the top where the gradient starts
    bool pressedLook;                // silver face, gradient to white
    std::optional<ColorSet> frame;   // inner frame set
};
// `isDefault`: the button is the form's default and the focused control is not a push button.
PushButtonLook DecidePushButton(int height, bool mouseOver, bool lButtonDown, bool pressed, bool focused,
                                bool isDefault);

enum CheckState { csUnchecked, csChecked, csGrayed };
struct CheckBoxLook {
    Rgb brush, pen;
    std::optional<ColorSet> frame;
    std::optional<Rgb> grayedFill;
    std::optional<Rgb> tick;
};
// `btnShadow`: the system's button-shadow colour.
CheckBoxLook DecideCheckBox(bool enabled, bool mouseOver, bool lButtonDown, bool pressed, CheckState state,
                            Rgb window, Rgb btnShadow);

// The two buttons of an up-down in `r` and which one the cursor lights (-1 none): on the middle
// line neither. Vertical: 0 upper, 1 lower; horizontal: 0 left, 1 right.
struct UpDownButtons {
    WinRect first, second;
    int lit;
};
UpDownButtons DecideUpDown(const WinRect& r, bool vertical, const QPoint& cursor);

// The status bar's etched separators: for every panel but the last, its right edge X (panels
// given by their right edges, exclusive): the strip to clear and the two-pixel frame.
struct StatusSeparator {
    WinRect clear, frame;
};
std::vector<StatusSeparator> StatusBarSeparators(const std::vector<int>& panelRights, int k, int h);
// The size grip's six dots: light squares and their shaded twins one pixel up and left.
std::vector<std::pair<WinRect, WinRect>> SizeGripDots(int w, int h);

// ---- header cells --------------------------------------------------------------------------

enum ImagePosition { phNone, phLeft, phRight };
enum TextAlignment { taLeft, taRight, taCenter };
struct HeaderCellLayout {
    QPoint image;   // top-left of the image (when there is one)
    int textX;      // left edge of the title
    int textRight;  // right edge of the title's rectangle
};
// Inside a work bitmap of w x h (the cell one pixel wider and higher); bw x bh the image, tw the
// title's width.
HeaderCellLayout LayoutHeaderCell(int w, int h, QSize bmp, ImagePosition pos, TextAlignment align, int tw);

enum ColumnIndex { cxNone, cxAscending, cxDescending };
// The sort state of a data-grid column over an in-memory data set sorted by `indexFieldNames` (or
// by a named index definition with its fields and direction). An unbound column (no field name)
// is never marked.
ColumnIndex ColumnIndexType(const QString& fieldName, bool clientDataSet, const QString& indexFieldNames,
                            bool hasIndexDef = false, const QString& indexDefFields = QString(),
                            bool indexDefDescending = false);

// ---- menus ---------------------------------------------------------------------------------

constexpr int DM_ICON_WIDHT = 24;
// A drop-down item is 74 pixels wider and 5 higher than measured; a menu-bar item keeps its size.
QSize MeasureMenuItem(bool topLevel, QSize measured);
struct MenuItemRects {
    WinRect icon, text, caption;  // caption: the text rectangle narrowed by 6 on each side
};
MenuItemRects LayoutMenuItem(const WinRect& a, bool topLevel, bool hasImage);

}  // namespace xp
