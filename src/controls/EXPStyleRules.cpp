/*
 * Holds the arithmetic behind the flat look, with no painting of its own. It keeps the palette:
 * fixed four-colour frame sets plus single colours whose defaults can be overridden for the run.
 * It mixes colours and produces gradient bands, arrow and tick polylines, corner pixels,
 * status-bar and size-grip rectangles, and layouts for glyph-and-caption buttons, header cells and
 * menu items. Its Decide* functions turn a control's state flags into the colours and frames the
 * painters use. The drawing routines consume these results and apply them to a canvas.
 */
#include "controls/EXPStyleRules.h"

#include <algorithm>

namespace xp {

using ctl::BlueOf;
using ctl::GreenOf;
using ctl::RedOf;
using ctl::RGB;

namespace {

// Indexed by ColorSet; DrawButtonBorder takes colours 0 and 2 for its first frame and 1 and 3 for
// its second.
const FrameSet kSets[ColorSetCount] = {
    {0xBCD4F6, 0xBCD4F6, 0x6982EE, 0x9DBBEB},  // claBorderBlue
    {0xFEDD95, 0xFDD889, 0xE59700, 0xF9B73B},  // claBorderOrange
    {0xFFFFFF, 0xF5F5EA, 0xD5D0C4, 0xE2DFD6},  // claBorderGray
    {0xFFFFFF, 0xF5F5EA, 0xE4E1D6, 0xF0F0E8},  // claSpeedBtnBorderGray
    {0xE2DFD6, 0xF0F0EA, 0xF5F5EA, 0xF5F5EA},  // claBorderGrayCheck
    {0xC9D8FC, 0xC9D8FC, 0xB2CDFB, 0xB6D1FB},  // claArrowBtnBorder
    {0xDDF0FE, 0xDCEDFD, 0xC2E2FC, 0xC4E8FE},  // claArrowBtnBorderLight
    {0x7CA4F0, 0x83A6F4, 0xA2B2EE, 0x97A7EE},  // claArrowBtnBorderShadow
    {0xF1F1EC, 0xF0F0EA, 0xEBEBE3, 0xECECE4},  // claArrowBtnBorderDisable
};

// ChangeColor matches `name` exactly and case-sensitively; only entries with `changeable` set can
// be altered, which excludes clArrowIndex.
struct Single {
    const char* name;
    Rgb value;
    bool changeable;
};
const Single kSingles[ColorCount] = {
    {"clEditBorder", 0x759DC3, true},         {"clBtnFaceShadow", 0xE3E3DB, true},
    {"clBtnFaceLight", 0xF4F4EE, true},       {"clBtnBorder", 0x003C74, true},
    {"clBtnGrayText", 0xA1A192, true},        {"clBtnFaceSilver", 0xCDCCDF, true},
    {"clCheckBorder", 0x1C5180, true},        {"clCheckMark", 0x21A121, true},
    {"clCheckMarkGrayed", 0x73C172, true},    {"clGroupBoxBorder", 0xACA899, true},
    {"clGroupBoxTitle", 0x284DA6, true},      {"clProgressBorder", 0x686868, true},
    {"clProgressBackground", 0xFFFFFF, true}, {"clProgressBar", 0x16AB0B, true},
    {"clArrowBtnBorder", 0xA5B9E7, true},     {"clArrowBtnBorderShadow", 0x8592D9, true},
    {"clArrowBtnBorderDisable", 0xE5E5DB, true}, {"clArrowBtnFace", 0xC1D3FB, true},
    {"clArrowBtnFaceLight", 0xD2EAFE, true},  {"clArrowBtnFaceShadow", 0x93ACF2, true},
    {"clArrowBtnFaceDisable", 0xEDEDE6, true}, {"clArrow", 0x4D6485, true},
    {"clArrowIndex", 0x64A1C9, false},        {"clArrowDisable", 0xC9C9C2, true},
    {"clPageControlBorder", 0x919B9C, true},  {"clPageControlFace", 0xF8F7F6, true},
    {"clPageControlTabBorder", 0x91A7B4, true}, {"clStatusBarBorder", 0x959385, true},
    {"clGridHeaderFace", 0xE7E5D9, true},     {"clGridHeaderBorder", 0xB3B1A7, true},
    {"clGridHeaderSelected", 0xE59700, true},
};

// The palette of the run, shared by every painter.
Rgb& Current(Color c)
{
    // The first call copies in the defaults, so a ChangeColor made before any Pal call still
    // starts from a loaded palette; all callers share this array.
    static Rgb values[ColorCount] = {};
    static bool loaded = false;
    if (!loaded) {
        for (int i = 0; i < ColorCount; ++i)
            values[i] = kSingles[i].value;
        loaded = true;
    }
    return values[c];
}

int Div(int a, int b)
{
    return a / b;  // C++ division truncates toward zero, as the painters' integer division does
}

}  // namespace

Rgb Pal(Color c)
{
    return Current(c);
}

const FrameSet& Pal(ColorSet s)
{
    return kSets[s];
}

// Returns false for unknown or unchangeable names and leaves the palette alone. The top byte of
// `color` is dropped.
bool ChangeColor(const QString& id, Rgb color)
{
    for (int i = 0; i < ColorCount; ++i)
        if (kSingles[i].changeable && id == QLatin1String(kSingles[i].name)) {
            Current(Color(i)) = color & 0xFFFFFF;
            return true;
        }
    return false;
}

void ResetPalette()
{
    for (int i = 0; i < ColorCount; ++i)
        Current(Color(i)) = kSingles[i].value;
}

// Each channel moves `percent` of the way from c1 to c2, truncated toward c1. Example: channels
// 200 and 100 at 50 give 150. Channels 3 and 0 at 50 give 3 + (-150 / 100) = 2. Percent outside 0
// to 100 is clamped.
Rgb MergeColor(Rgb c1, Rgb c2, int percent)
{
    percent = std::clamp(percent, 0, 100);
    auto mix = [percent](int a, int b) { return a + Div((b - a) * percent, 100); };
    return RGB(mix(RedOf(c1), RedOf(c2)), mix(GreenOf(c1), GreenOf(c2)), mix(BlueOf(c1), BlueOf(c2)));
}

// Example: channels 100, 150 and 200 average 150; with dim 20 this gives gray 170. Results are
// capped at 246.
Rgb GrayColor(Rgb c, int dim)
{
    const int m = std::min(246, (RedOf(c) + GreenOf(c) + BlueOf(c)) / 3 + dim);
    return RGB(m, m, m);
}

// Step i runs from 0 (exactly `begin`) to 255 (exactly `end`).
Rgb GradientColor(Rgb begin, Rgb end, int i)
{
    auto ch = [i](int b, int e) { return b + Div(i * (e - b), 255); };
    return RGB(ch(RedOf(begin), RedOf(end)), ch(GreenOf(begin), GreenOf(end)), ch(BlueOf(begin), BlueOf(end)));
}

// Splits the extent into 256 steps, band i covering i*extent/255 up to (i+1)*extent/255. Short
// extents skip empty bands: for 10 pixels the first drawn band is i = 25. Band 255 always starts
// at the extent and is skipped, so the last row gets colour 254.
std::vector<std::pair<WinRect, Rgb>> GradientBands(const WinRect& r, GradientDirection direction, Rgb begin, Rgb end)
{
    std::vector<std::pair<WinRect, Rgb>> out;
    if (r.IsEmpty())
        return out;
    const bool vertical = direction == dgVertical;
    const int extent = vertical ? r.Height() : r.Width();
    for (int i = 0; i < 256; ++i) {
        int a = i * extent / 255, b = (i + 1) * extent / 255;
        b = std::min(b, extent);  // the last band would end past the rectangle
        if (b <= a)
            continue;
        const WinRect band = vertical ? WinRect{r.Left, r.Top + a, r.Right, r.Top + b}
                                      : WinRect{r.Left + a, r.Top, r.Left + b, r.Bottom};
        out.emplace_back(band, GradientColor(begin, end, i));
    }
    return out;
}

// Steps 0 to 127 cut the top-left triangle into strips between the left and top edges. Steps 128
// to 255 cut the bottom-right triangle between the bottom and right edges. Together the colour
// runs corner to corner across the diagonal.
std::vector<std::pair<QPolygon, Rgb>> RadialBands(int w, int h, Rgb begin, Rgb end)
{
    std::vector<std::pair<QPolygon, Rgb>> out;
    for (int i = 0; i < 256; ++i) {
        QPolygon p;
        if (i < 128) {
            p << QPoint(0, i * h / 128) << QPoint(0, (i + 1) * h / 128) << QPoint((i + 1) * w / 128, 0)
              << QPoint(i * w / 128, 0);
        } else {
            const int j = i - 128;
            p << QPoint(j * w / 128, h) << QPoint((j + 1) * w / 128, h) << QPoint(w, (j + 1) * h / 128)
              << QPoint(w, j * h / 128);
        }
        out.emplace_back(p, GradientColor(begin, end, i));
    }
    return out;
}

// Three nested chevrons, i from style + 1 to style + 3, centred on r; a larger style gives a wider
// arrow. Orientations other than down, up and right fall to the left-pointing case.
std::vector<QVector<QPoint>> ArrowLines(const WinRect& r, int orientation, int style)
{
    const int x = r.Left + Div(r.Right - r.Left, 2), y = r.Top + Div(r.Bottom - r.Top, 2);
    std::vector<QVector<QPoint>> out;
    for (int i = style + 1; i <= style + 3; ++i) {
        switch (orientation) {
        case daArrowDown:
            out.push_back({QPoint(x - i, y - 1), QPoint(x, y - 1 + i), QPoint(x + i + 1, y - 2)});
            break;
        case daArrowUp:
            out.push_back({QPoint(x - i, y + 1), QPoint(x, y + 1 - i), QPoint(x + i + 1, y + 2)});
            break;
        case daArrowRight:
            out.push_back({QPoint(x - 1, y - i), QPoint(x + i - 1, y), QPoint(x - 2, y + i + 1)});
            break;
        default:
            out.push_back({QPoint(x + 1, y - i), QPoint(x - i + 1, y), QPoint(x + 2, y + i + 1)});
            break;
        }
    }
    return out;
}

// Three copies of the same tick, one row apart from Top + 4, make a tick three pixels thick about
// ten pixels wide.
std::vector<QVector<QPoint>> CheckMarkLines(const WinRect& r)
{
    std::vector<QVector<QPoint>> out;
    for (int i = 1; i <= 3; ++i) {
        const int y = r.Top + 3 + i, x = r.Left + 2;
        out.push_back({QPoint(x, y), QPoint(x + 2, y + 2), QPoint(x + 7, y - 3)});
    }
    return out;
}

// Three pixels per corner: the two edge neighbours and the diagonal one, not the corner itself.
// Right and Bottom are exclusive, hence the minus one.
std::vector<QPoint> RoundBorderPixels(const WinRect& r)
{
    static const int ax[3] = {0, 1, 1}, ay[3] = {1, 1, 0};
    std::vector<QPoint> out;
    for (int i = 0; i < 3; ++i) {
        out.emplace_back(r.Left + ax[i], r.Top + ay[i]);
        out.emplace_back(r.Right - ax[i] - 1, r.Top + ay[i]);
        out.emplace_back(r.Left + ax[i], r.Bottom - ay[i] - 1);
        out.emplace_back(r.Right - ax[i] - 1, r.Bottom - ay[i] - 1);
    }
    return out;
}

// Returns nothing for directions other than 0 and 1. Direction 0 widens upward from a one-pixel
// tip, pointing down; direction 1 widens downward. Example: r from y 0 to 20 puts direction 0 on
// rows 12 down to 9 and direction 1 on rows 8 to 11, at most seven pixels wide.
std::vector<Segment> IndexArrowRows(const WinRect& r, int direction)
{
    std::vector<Segment> out;
    const int x = r.Left + Div(r.Right - r.Left, 2);
    if (direction != 0 && direction != 1)
        return out;
    const int y = direction == 0 ? r.Top + 4 + Div(r.Bottom - r.Top - 4, 2) : r.Top + Div(r.Bottom - r.Top - 4, 2);
    const int sign = direction == 0 ? -1 : 1;
    out.push_back({x - 1, x - 1, y});
    for (int i = 1; i <= 3; ++i)
        out.push_back({x - i - 1, x + i - 1, y + sign * i});
    return out;
}

// Text gets width tw + 1 and height th only when tw > 0; spacing is dropped if either image or
// text is missing. Example: a 100 x 24 area at the origin, 16 x 16 image, tw 40, th 13, space 4,
// glyph left, centred. This gives the image at {19, 4, 35, 20} and the text at {39, 5, 80, 18};
// down adds one pixel to both.
GlyphTextRects LayoutBitmapText(const WinRect& a, QSize bmp, int tw, int th, int space, ButtonLayout layout,
                                bool down, bool centered)
{
    const int bw = bmp.isValid() ? bmp.width() : 0, bh = bmp.isValid() ? bmp.height() : 0;
    const int Tw = tw > 0 ? tw + 1 : 0;
    const int Th = tw > 0 ? th : 0;
    if (Tw == 0 || bw == 0)
        space = 0;
    const int cw = a.Width(), ch = a.Height();
    int lb = 0, tb = 0, lt = 0, tt = 0;
    switch (layout) {
    case blGlyphLeft:
        lb = centered ? Div(cw - bw - Tw - space, 2) : 5;
        tb = Div(ch - bh, 2);
        lt = lb + bw + space;
        tt = Div(ch - Th, 2);
        break;
    case blGlyphRight:
        lt = Div(cw - bw - Tw - space, 2);
        lb = lt + Tw + space;
        tb = Div(ch - bh, 2);
        tt = Div(ch - Th, 2);
        break;
    case blGlyphTop:
        lb = Div(cw - bw, 2);
        tb = Div(ch - bh - Th - space, 2);
        // An odd leftover rounds the text's left edge up: cw 100 and Tw 41 give 29 + 1 = 30.
        lt = Div(cw - Tw, 2) + (cw - Tw) % 2;
        tt = tb + bh + space;
        break;
    case blGlyphBottom:
        lb = Div(cw - bw, 2);
        tt = Div(ch - bh - Th - space, 2);
        tb = tt + Th + space;
        lt = Div(cw - Tw, 2);
        break;
    }
    const int d = down ? 1 : 0;
    GlyphTextRects out;
    out.image = WinRect{lb, tb, lb + bw, tb + bh}.Moved(a.Left + d, a.Top + d);
    out.text = WinRect{lt, tt, lt + Tw, tt + Th}.Moved(a.Left + d, a.Top + d);
    // The left limit is the fixed coordinate 3, while the right limit is 3 inside a's right edge.
    out.text.Left = std::max(out.text.Left, 3);
    out.text.Right = std::min(out.text.Right, a.Right - 3);
    return out;
}

// Disabled overrides everything and pressed outranks hover; only hover lightens the face and
// frame.
ArrowButtonLook DecideArrowButton(bool enabled, bool mouseOver, bool pressed)
{
    ArrowButtonLook l{};
    if (!enabled) {
        l.brush = Pal(clArrowBtnFaceDisable);
        l.pen = Pal(clArrowBtnBorderDisable);
        l.frame = claArrowBtnBorderDisable;
        l.arrow = Pal(clArrowDisable);
        return l;
    }
    l.arrow = Pal(clArrow);
    if (pressed) {
        l.brush = Pal(clArrowBtnFaceShadow);
        l.pen = Pal(clArrowBtnBorderShadow);
        l.frame = claArrowBtnBorderShadow;
    } else {
        l.brush = mouseOver ? Pal(clArrowBtnFaceLight) : Pal(clArrowBtnFace);
        l.pen = Pal(clArrowBtnBorder);
        l.frame = mouseOver ? claArrowBtnBorderLight : claArrowBtnBorder;
    }
    return l;
}

SpeedButtonLook DecideSpeedButton(Rgb backColor, bool flat, bool enabled, bool down, bool pressed, bool mouseOver)
{
    SpeedButtonLook l{};
    // Brush precedence: flat and disabled takes the background, then pressed takes the
    // shadow-light mix, then down takes shadow, then hover or non-flat takes light. Anything left
    // keeps the background, which also leaves `face` false.
    if (flat && !enabled)
        l.brush = backColor;
    else if (pressed)
        l.brush = MergeColor(Pal(clBtnFaceShadow), Pal(clBtnFaceLight), 50);
    else if (down)
        l.brush = Pal(clBtnFaceShadow);
    else if (mouseOver || !flat)
        l.brush = Pal(clBtnFaceLight);
    else
        l.brush = backColor;
    if (flat) {
        if (!enabled)
            l.pen = backColor;
        else if (mouseOver)
            l.pen = Pal(clBtnBorder);
        else if (down)
            l.pen = Pal(clBtnGrayText);
        else
            l.pen = backColor;
    } else {
        l.pen = Pal(clBtnBorder);
    }
    l.face = l.brush != backColor;
    l.grayCaption = !enabled;
    // Frames appear only when enabled and neither pressed nor down. Flat hovered or non-flat idle
    // buttons get gray, a non-flat hovered one gets orange, and a flat idle one gets none.
    if (enabled && !pressed && !down) {
        if ((flat && mouseOver) || (!flat && !mouseOver))
            l.frame = claSpeedBtnBorderGray;
        else if (!flat && mouseOver)
            l.frame = claBorderOrange;
    }
    if (!flat || (mouseOver && enabled))
        l.corners = SpeedButtonLook::Border;
    else if (flat && down && enabled)
        l.corners = SpeedButtonLook::GrayText;
    else
        l.corners = SpeedButtonLook::None;
    return l;
}

PushButtonLook DecidePushButton(int height, bool mouseOver, bool lButtonDown, bool pressed, bool focused,
                                bool isDefault)
{
    PushButtonLook l{};
    // Example: a 23-pixel button starts its gradient at 11 when hovered with no button or space
    // held, otherwise at 5.
    l.gradientTop = (mouseOver && !lButtonDown && !pressed) ? Div(height, 2) : Div(height, 4);
    l.pressedLook = (lButtonDown && mouseOver) || pressed;
    if (!lButtonDown && !pressed) {
        if (mouseOver)
            l.frame = claBorderOrange;
        else if (focused || isDefault)
            l.frame = claBorderBlue;
    }
    return l;
}

CheckBoxLook DecideCheckBox(bool enabled, bool mouseOver, bool lButtonDown, bool pressed, CheckState state,
                            Rgb window, Rgb btnShadow)
{
    CheckBoxLook l{};
    if (!enabled)
        l.brush = window;
    else if (lButtonDown || pressed)
        l.brush = Pal(clBtnFaceShadow);
    else
        l.brush = Pal(clBtnFaceLight);
    l.pen = enabled ? Pal(clCheckBorder) : btnShadow;
    if (enabled) {
        if (mouseOver)
            l.frame = claBorderOrange;
        else if (!(lButtonDown || pressed))
            l.frame = claBorderGrayCheck;
    }
    if (state == csGrayed)
        l.grayedFill = mouseOver ? Pal(clCheckMark) : Pal(clCheckMarkGrayed);
    else if (state == csChecked)
        l.tick = enabled ? Rgb(0x21A121) : btnShadow;
    return l;
}

UpDownButtons DecideUpDown(const WinRect& r, bool vertical, const QPoint& cursor)
{
    UpDownButtons b{};
    if (vertical) {
        // Compares the cursor with the half size itself, not with r.Top + h. Example: height 20
        // gives h = 10; cursor y 4 lights the first half, 15 the second, and exactly 10 neither.
        // With an odd height of 21 the halves overlap by one row.
        const int h = Div(r.Bottom - r.Top, 2);
        b.first = {r.Left, r.Top, r.Right, r.Bottom - h};
        b.second = {r.Left, r.Top + h, r.Right, r.Bottom};
        b.lit = cursor.y() < h ? 0 : cursor.y() > h ? 1 : -1;
    } else {
        const int w = Div(r.Right - r.Left, 2);
        b.first = {r.Left, r.Top, r.Right - w, r.Bottom};
        b.second = {r.Left + w, r.Top, r.Right, r.Bottom};
        b.lit = cursor.x() < w ? 0 : cursor.x() > w ? 1 : -1;
    }
    return b;
}

std::vector<StatusSeparator> StatusBarSeparators(const std::vector<int>& panelRights, int k, int h)
{
    std::vector<StatusSeparator> out;
    // One separator per gap, none after the last panel; k insets the inner rectangle from both top
    // and bottom.
    for (size_t i = 0; i + 1 < panelRights.size(); ++i) {
        const int x = panelRights[i];
        out.push_back({{x - 1, 3, x + 3, h - 2}, {x, k + 4, x + 2, h - (k + 3)}});
    }
    return out;
}

std::vector<std::pair<WinRect, WinRect>> SizeGripDots(int w, int h)
{
    std::vector<std::pair<WinRect, WinRect>> out;
    // Six dots in a triangle: three, two and one per row from the bottom, spaced four pixels.
    // Example: w = h = 20 puts the bottom row at y 17 with x 17, 13 and 9. Each dot pairs a 2 x 2
    // square with a copy one pixel up and left.
    for (int i = 3; i >= 1; --i)
        for (int j = 1; j <= i; ++j) {
            const int y = h - 3 - (3 - i) * 4, x = w - 3 - (j - 1) * 4;
            const WinRect light{x, y, x + 2, y + 2};
            out.emplace_back(light, light.Moved(-1, -1));
        }
    return out;
}

HeaderCellLayout LayoutHeaderCell(int w, int h, QSize bmp, ImagePosition pos, TextAlignment align, int tw)
{
    // With phNone the bitmap size is ignored. An image is centred over h - 3, above the three
    // underline rows. A left image pushes the text start to bw + 6, a right image pulls the text
    // end in.
    const int bw = pos == phNone ? 0 : bmp.width(), bh = pos == phNone ? 0 : bmp.height();
    HeaderCellLayout l{};
    int minX = 3;
    switch (pos) {
    case phNone:
        l.textRight = w - 3;
        break;
    case phLeft:
        l.image = QPoint(3, Div(h - 3 - bh, 2));
        minX = bw + 6;
        l.textRight = w - 3;
        break;
    case phRight:
        l.image = QPoint(w - 3 - bw, Div(h - 3 - bh, 2));
        l.textRight = w - bw - 3;
        break;
    }
    switch (align) {
    case taLeft: l.textX = minX; break;
    case taCenter: l.textX = std::max(Div(w - tw, 2), minX); break;
    case taRight: l.textX = std::max((pos == phRight ? w - bw - 4 : w - 4) - tw, minX); break;
    }
    return l;
}

ColumnIndex ColumnIndexType(const QString& fieldName, bool clientDataSet, const QString& indexFieldNames,
                            bool hasIndexDef, const QString& indexDefFields, bool indexDefDescending)
{
    // Compares whole strings ignoring case, so a multi-field list never matches one field name.
    // Outside a client data set the comparison is against an empty string and cannot match a
    // non-empty name.
    if (fieldName.isEmpty())
        return cxNone;
    const QString l = clientDataSet ? indexFieldNames : QString();
    if (fieldName.compare(l, Qt::CaseInsensitive) == 0)
        return cxAscending;
    if (clientDataSet && hasIndexDef && fieldName.compare(indexDefFields, Qt::CaseInsensitive) == 0)
        return indexDefDescending ? cxDescending : cxAscending;
    return cxNone;
}

QSize MeasureMenuItem(bool topLevel, QSize measured)
{
    if (topLevel)
        return measured;
    return QSize(measured.width() + DM_ICON_WIDHT + 50, measured.height() + 5);
}

MenuItemRects LayoutMenuItem(const WinRect& a, bool topLevel, bool hasImage)
{
    // Menu-bar items without an image get no icon column; the caption sits 6 pixels inside the
    // text area on each side.
    const int i = (topLevel && !hasImage) ? 0 : DM_ICON_WIDHT;
    MenuItemRects r;
    r.icon = {a.Left, a.Top, a.Left + i, a.Bottom};
    r.text = {a.Left + i, a.Top, a.Right, a.Bottom};
    r.caption = r.text.Inflated(-6, 0);
    return r;
}

}  // namespace xp
