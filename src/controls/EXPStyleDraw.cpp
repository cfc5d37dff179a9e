/*
 * Paints the flat look's shapes on a WinCanvas, using geometry and colours from the EXPStyleRules
 * functions (bands, arrow polylines, corner pixels, layouts and Decide* looks) and the shared
 * palette read through Pal. Most routines draw straight on the canvas. The radial gradient,
 * DrawHeaderCell and DrawTab first build an off-screen QImage with their own QPainter and
 * WinCanvas, copying the caller's font and font colour, and then copy that image across. Header
 * cells key out a magenta fill; tabs crop the lower rows of a taller work image. RadioStrip builds
 * its picture once per run.
 */
#include "controls/EXPStyleDraw.h"

#include <QPainter>

namespace xp {

using ctl::WinCanvas;

namespace {

// Does nothing when either the picture or the target is empty. With a transparent colour set,
// DrawTransparent leaves that colour out. Otherwise drawImage blends by the image's own alpha and
// stretches it to `dst`, so callers pass a target of the bitmap's own size.
void CopyBitmap(WinCanvas& c, const Bitmap& bmp, const WinRect& dst)
{
    if (bmp.IsEmpty() || dst.IsEmpty())
        return;
    if (bmp.transparent)
        c.DrawTransparent(bmp.image, bmp.image.rect(), dst.ToQRect(), *bmp.transparent);
    else
        c.Painter().drawImage(dst.ToQRect(), bmp.image);
}

// Key colour for the header cell's work image, matching its QColor(255, 0, 255) fill; with red and
// blue both full it reads the same in either channel order.
constexpr Rgb kMagenta = 0xFF00FF;

}  // namespace

// An empty rectangle draws nothing. Every direction but dgRadial goes to GradientBands, which
// treats any value other than dgVertical as left to right.
void DrawGradient(WinCanvas& c, const WinRect& r, GradientDirection direction, Rgb begin, Rgb end)
{
    if (r.IsEmpty())
        return;
    if (direction == dgRadial) {
        // The image has r's size and starts in `begin`, so a pixel no polygon covers still shows
        // the first colour. Antialiasing is off so the 256 polygons meet with hard edges.
        QImage bmp(r.Width(), r.Height(), QImage::Format_RGB32);
        bmp.fill(QColor(ctl::RedOf(begin), ctl::GreenOf(begin), ctl::BlueOf(begin)));
        QPainter p(&bmp);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        for (const auto& [poly, color] : RadialBands(r.Width(), r.Height(), begin, end)) {
            p.setBrush(QColor(ctl::RedOf(color), ctl::GreenOf(color), ctl::BlueOf(color)));
            p.drawPolygon(poly);
        }
        p.end();
        c.Painter().drawImage(QPoint(r.Left, r.Top), bmp);
        return;
    }
    for (const auto& [band, color] : GradientBands(r, direction, begin, end))
        c.FillRect(band, color);
}

// Strokes each chevron with the canvas's current pen, so callers set the arrow colour first.
void DrawArrow(WinCanvas& c, const WinRect& r, int orientation, int style)
{
    for (const auto& line : ArrowLines(r, orientation, style))
        c.Polyline(line);
}

void DrawCheckMark(WinCanvas& c, const WinRect& r)
{
    for (const auto& line : CheckMarkLines(r))
        c.Polyline(line);
}

void DrawButtonBorder(WinCanvas& c, const WinRect& r, const FrameSet& set)
{
    WinRect f = r;
    c.Frame3D(f, set[0], set[2], 1);
    c.Frame3D(f, set[1], set[3], 1);
}

// Sets each of the twelve pixels beside the four corners to a half-and-half mix of outline and
// surrounding colour, softening the rounded outline.
void AdjustRoundBorder(WinCanvas& c, const WinRect& r, Rgb border, Rgb owner)
{
    const Rgb mix = MergeColor(border, owner, 50);
    for (const QPoint& p : RoundBorderPixels(r))
        c.SetPixel(p.x(), p.y(), mix);
}

void AdjustRectBorder(WinCanvas& c, const WinRect& r, Rgb border, Rgb owner)
{
    const Rgb mix = MergeColor(border, owner, 50);
    c.SetPixel(r.Left, r.Top, mix);
    c.SetPixel(r.Right - 1, r.Top, mix);
    c.SetPixel(r.Left, r.Bottom - 1, mix);
    c.SetPixel(r.Right - 1, r.Bottom - 1, mix);
}

// DecideArrowButton supplies the fill, outline, frame and arrow colours. The body's four corner
// pixels are blended into `window`, then frame and arrow go one pixel inside; `r` is a copy, so
// the caller's rectangle is untouched.
void DrawArrowButton(WinCanvas& c, WinRect r, bool enabled, bool mouseOver, bool pressed, int orientation, int style,
                     Rgb window)
{
    const ArrowButtonLook look = DecideArrowButton(enabled, mouseOver, pressed);
    c.SetBrush(look.brush);
    c.SetPen(look.pen);
    c.RoundRect(r, 2, 2);
    AdjustRectBorder(c, r, look.pen, window);
    r = r.Shrunk(1);
    DrawButtonBorder(c, r, Pal(look.frame));
    c.SetPen(look.arrow);
    DrawArrow(c, r, orientation, style);
}

void DrawBitmapText(WinCanvas& c, const WinRect& r, const Bitmap& bmp, const QString& text, int space,
                    ButtonLayout layout, bool down, bool centered)
{
    const int tw = text.isEmpty() ? 0 : c.TextWidth(text);
    const int th = c.TextHeight(text);
    const GlyphTextRects rects = LayoutBitmapText(r, bmp.Size(), tw, th, space, layout, down, centered);
    CopyBitmap(c, bmp, rects.image);
    if (!text.isEmpty()) {
        // Saves the caller's brush and, unless it was already clear, restores it after the text,
        // so the canvas brush state survives the call.
        const bool wasClear = c.BrushClear();
        const Rgb brush = c.Brush();
        c.SetBrushClear();
        c.DrawText(rects.text, text, ctl::dtCenter | ctl::dtEllipsis | ctl::dtMnemonic);
        if (!wasClear)
            c.SetBrush(brush);
    }
}

void DrawSpeedButton(WinCanvas& c, const WinRect& r, const QString& text, const Bitmap& bmp, ButtonLayout layout,
                     Rgb backColor, int spacing, bool dropDown, bool flat, bool enabled, bool down, bool pressed,
                     bool mouseOver, bool centered, Rgb window)
{
    // The face is painted only when the decided brush differs from backColor, so a flat idle
    // button shows its parent's background.
    const SpeedButtonLook look = DecideSpeedButton(backColor, flat, enabled, down, pressed, mouseOver);
    if (look.face) {
        c.SetBrush(look.brush);
        c.SetPen(look.pen);
        c.RoundRect(r, 4, 4);
    }
    WinRect area = r;
    // A drop-down button gives its right 15 pixels to the arrow, so glyph and caption centre in
    // the rest; the separator appears only under the mouse.
    if (dropDown) {
        if (mouseOver) {
            WinRect sep{r.Right - 14, r.Top + 3, r.Right - 12, r.Bottom - 2};
            c.Frame3D(sep, Pal(clBtnGrayText), window, 1);
        }
        c.SetPen(Pal(clArrow));
        DrawArrow(c, {r.Right - 12, r.Top + 3, r.Right - 4, r.Bottom - 3}, daArrowDown, saArrowUpDown);
        area.Right -= 15;
    }
    if (look.grayCaption)
        c.SetFontColor(Pal(clBtnGrayText));
    DrawBitmapText(c, area, bmp, text, spacing, layout, down || (pressed && mouseOver), centered);
    if (look.frame)
        DrawButtonBorder(c, r.Shrunk(1), Pal(*look.frame));
    if (look.corners == SpeedButtonLook::Border)
        AdjustRoundBorder(c, r, Pal(clBtnBorder), backColor);
    else if (look.corners == SpeedButtonLook::GrayText)
        AdjustRoundBorder(c, r, Pal(clBtnGrayText), backColor);
}

void DrawHeaderCell(WinCanvas& c, const WinRect& r, const Bitmap& bmp, ImagePosition pos, const QString& title,
                    TextAlignment align, bool leftDiv, bool rightDiv, bool down, bool selected, Rgb backColor,
                    Rgb window)
{
    // The work image is one pixel wider and taller than r. Example: an 80 x 20 cell gives w = 81,
    // h = 21. The gradient covers rows 0 to 17, the underline loop fills rows 17 to 19, and row 20
    // keeps the magenta that the final copy leaves out.
    const int w = r.Width() + 1, h = r.Height() + 1;
    if (w <= 1 || h <= 1)
        return;
    QImage bc(w, h, QImage::Format_RGB32);
    bc.fill(QColor(255, 0, 255));
    {
        QPainter p(&bc);
        p.setFont(c.Painter().font());
        WinCanvas cell(p);
        cell.SetFontColor(c.FontColor());
        // A pressed cell starts from a colour half-way to the border colour; the gradient runs
        // from 40 percent toward `window` at the top down to it.
        const Rgb a = down ? MergeColor(backColor, Pal(clGridHeaderBorder), 50) : backColor;
        DrawGradient(cell, {0, 0, w, h - 3}, dgVertical, MergeColor(a, window, 40), a);
        const int tw = title.isEmpty() ? 0 : cell.TextWidth(title);
        const ImagePosition ip = bmp.IsEmpty() ? phNone : pos;
        const HeaderCellLayout l = LayoutHeaderCell(w, h, bmp.Size(), ip, align, tw);
        if (ip != phNone)
            CopyBitmap(cell, bmp, {l.image.x(), l.image.y(), l.image.x() + bmp.Size().width(),
                                   l.image.y() + bmp.Size().height()});
        cell.SetBrushClear();
        cell.DrawText({l.textX, 0, l.textRight, h - 3}, title, ctl::dtLeft | ctl::dtVCenter | ctl::dtEllipsis);
        // Three rows mixing 33, 66 and 99 percent of the border colour (or the selected colour)
        // into the background give a darkening underline.
        for (int i = 1; i <= 3; ++i)
            cell.FillRect({0, h + i - 5, w, h + i - 4},
                          MergeColor(backColor, selected ? Pal(clGridHeaderSelected) : Pal(clGridHeaderBorder), i * 33));
        if (leftDiv) {
            cell.SetPen(MergeColor(Pal(clGridHeaderBorder), window, 90));
            cell.MoveTo(0, 2);
            cell.LineTo(0, h - 5);
        }
        if (rightDiv) {
            cell.SetPen(Pal(clGridHeaderBorder));
            cell.MoveTo(w - 2, 2);
            cell.LineTo(w - 2, h - 5);
        }
    }
    // The work bitmap's last row and column keep the transparent magenta.
    c.DrawTransparent(bc, bc.rect(), QRect(r.Left, r.Top, w, h), kMagenta);
}

void DrawIndexArrow(WinCanvas& c, const WinRect& r, int direction)
{
    // Each segment's x2 is inclusive, hence x2 + 1; the rows are filled in the pen colour.
    for (const Segment& s : IndexArrowRows(r, direction))
        c.FillRect({s.x1, s.y, s.x2 + 1, s.y + 1}, c.Pen());
}

void DrawTab(WinCanvas& c, TabParams t)
{
    WinRect ro = t.ro;
    if (t.tabsStyle)
        ro.Bottom -= 1;
    if (t.active && t.tabsStyle)
        ro = ro.Inflated(2, 0);
    // Tab style adds four rows, so the lower rounded corners fall in the bottom three rows that
    // `src` later crops away. This leaves the tab open toward its page.
    const int bw = ro.Width() + 1, bh = t.tabsStyle ? ro.Height() + 4 : ro.Height();
    if (bw <= 1 || bh <= 1)
        return;
    QImage b(bw, bh, QImage::Format_RGB32);
    b.fill(QColor(ctl::RedOf(t.parentColor), ctl::GreenOf(t.parentColor), ctl::BlueOf(t.parentColor)));
    {
        QPainter p(&b);
        p.setFont(c.Painter().font());
        WinCanvas tc(p);
        tc.SetFontColor(c.FontColor());
        WinRect rt{0, 0, bw - 1, bh - 1};
        tc.SetBrush(t.active ? Pal(clPageControlFace) : Pal(clBtnFaceLight));
        tc.SetPen(Pal(clPageControlTabBorder));
        tc.RoundRect(rt, 4, 4);
        DrawBitmapText(tc, rt, t.image, t.caption, 4, t.tabsAtSide ? blGlyphTop : blGlyphLeft, false, true);
        if (!t.active)
            DrawButtonBorder(tc, {rt.Left + 1, rt.Top + 1, rt.Right - 1, t.tabsStyle ? rt.Bottom - 2 : rt.Bottom - 1},
                             Pal(claBorderGray));
        // Hovered or active tabs get an orange band over their top three rows and corners blended
        // into the page colour; the others blend into the parent colour.
        if (t.mouseOver || t.active) {
            WinRect band{rt.Left + 1, rt.Top, rt.Right - 1, rt.Top + 3};
            tc.FillRect(band, 0xF9B73B);
            tc.Frame3D(band, 0xE59700, 0xFDD889, 1);
            AdjustRoundBorder(tc, rt, 0xE59700, t.pageColor);
        } else {
            AdjustRoundBorder(tc, rt, Pal(clPageControlTabBorder), t.parentColor);
        }
        if (t.active && t.focused)
            tc.FocusRect(rt.Shrunk(3));
    }
    // The active tab then reaches one row lower, and an inactive bottom tab moves one row down,
    // before the source part is drawn into ro.
    if (t.active)
        ro.Bottom += 1;
    else if (t.tabsAtBottom)
        ro = ro.Moved(0, 1);
    const QRect src = t.tabsStyle ? QRect(0, 0, bw, bh - 3) : b.rect();
    c.Painter().drawImage(ro.ToQRect(), b, src);
}

void GrayBitmap(QImage& image, int dim)
{
    if (image.isNull())
        return;
    // ARGB32 gives each pixel a 32-bit word with alpha, which the scan-line loop relies on.
    image = image.convertToFormat(QImage::Format_ARGB32);
    QRgb lastSource = 0, lastGray = 0;
    bool have = false;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb src = line[x] & 0xFFFFFF;
            // Caches the last source colour and its gray, so a run of equal pixels calls GrayColor
            // once.
            if (!have || src != lastSource) {
                lastSource = src;
                lastGray = GrayColor(src, dim);
                have = true;
            }
            line[x] = (line[x] & 0xFF000000) | lastGray;
        }
    }
}

const QImage& RadioStrip()
{
    // Built on the first call into a function-local static and reused afterwards. On the magenta
    // background, odd cells (1 and 3) are checked and cells from 2 on are hot, with two orange
    // rings and, when checked, a 5 x 5 green dot.
    static const QImage strip = [] {
        QImage img(61, 16, QImage::Format_RGB32);
        img.fill(QColor(255, 0, 255));
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        const int xs[4] = {1, 16, 31, 46};
        for (int cell = 0; cell < 4; ++cell) {
            const bool checked = cell == 1 || cell == 3, hot = cell >= 2;
            const QRect r(xs[cell], 1, 13, 13);  // a 14 x 14 circle with its one-pixel outline
            QLinearGradient g(r.topLeft(), r.bottomRight());
            g.setColorAt(0, QColor(0xDC, 0xDC, 0xD7));
            g.setColorAt(1, QColor(0xFF, 0xFF, 0xFF));
            p.setBrush(g);
            p.setPen(QColor(0x1C, 0x51, 0x80));
            p.drawEllipse(r);
            if (hot) {
                p.setBrush(Qt::NoBrush);
                p.setPen(QColor(0xF9, 0xB7, 0x3B));
                p.drawEllipse(r.adjusted(1, 1, -1, -1));
                p.setPen(QColor(0xFE, 0xDD, 0x95));
                p.drawEllipse(r.adjusted(2, 2, -2, -2));
            }
            if (checked) {
                p.setPen(QColor(0x21, 0xA1, 0x21));
                p.setBrush(QColor(0x21, 0xA1, 0x21));
                p.drawEllipse(r.adjusted(4, 4, -4, -4));
            }
        }
        return img;
    }();
    return strip;
}

}  // namespace xp
