/*
 * Wraps a borrowed QPainter as a pixel-exact canvas in the manner of a Windows GDI canvas.
 * Rectangles are half-open, with Right and Bottom exclusive. Shapes are built from one-pixel fills
 * with antialiasing off, while text stays antialiased. Outlines use pen_, interiors brush_ unless
 * clear_ is set, and text uses fontColor_. LineTo draws from the current position pos_ and leaves
 * it at its end point, so Polyline first places it with MoveTo.
 */
#include "controls/WinCanvas.h"

#include <QFontMetrics>
#include <cstdlib>

namespace ctl {

namespace {

QColor qc(Rgb c)
{
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

}  // namespace

// A lone '&' drops out and keeps the next character, "&&" becomes one literal '&', and a trailing
// '&' vanishes: "Sa&ve" gives "Save", and "A&&B" gives "A&B".
QString StripMnemonic(const QString& text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&')
                out += u'&';
            ++i;
            if (i < text.size() && text[i] != u'&')
                out += text[i];
            continue;
        }
        out += text[i];
    }
    return out;
}

// The painter is not owned, and the hints stay set on it after the canvas is gone.
WinCanvas::WinCanvas(QPainter& painter) : p_(painter)
{
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.setRenderHint(QPainter::TextAntialiasing, true);
}

void WinCanvas::FillRect(const WinRect& r, Rgb color)
{
    if (r.IsEmpty())
        return;
    p_.fillRect(r.ToQRect(), qc(color));
}

// The outline lies on r's own edge pixels: {0,0,4,3} outlines rows 0 and 2 and columns 0 and 3,
// and fills {1,1,3,2} with brush_.
void WinCanvas::Rectangle(const WinRect& r)
{
    if (r.IsEmpty())
        return;
    if (!clear_)
        FillRect(r.Shrunk(1), brush_);
    FillRect({r.Left, r.Top, r.Right, r.Top + 1}, pen_);
    FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, pen_);
    FillRect({r.Left, r.Top, r.Left + 1, r.Bottom}, pen_);
    FillRect({r.Right - 1, r.Top, r.Right, r.Bottom}, pen_);
}

void WinCanvas::RoundRect(const WinRect& r, int a, int b)
{
    if (r.IsEmpty())
        return;
    // The corner is cut in steps of one pixel: k rows (and columns) of the corner left out, k
    // being half the ellipse's smaller diameter; a 2 x 2 ellipse gives a plain rectangle.
    int k = std::min(a, b) / 2;
    // Example: a = b = 6 on a 10 x 10 rectangle gives k = 3, so rows 0, 1 and 2 are inset 3, 2 and
    // 1 pixels, as are rows 9, 8 and 7.
    k = std::min({k, r.Width() / 2, r.Height() / 2});
    if (k <= 1) {
        Rectangle(r);
        return;
    }
    const int h = r.Height();
    auto inset = [&](int row) {  // row counted from the top, 0..h-1
        const int d = std::min(row, h - 1 - row);
        return d < k ? k - d : 0;
    };
    for (int row = 0; row < h; ++row) {
        const int y = r.Top + row;
        const int in = inset(row);
        const int l = r.Left + in, rr = r.Right - in;
        if (row == 0 || row == h - 1) {
            FillRect({l, y, rr, y + 1}, pen_);
            continue;
        }
        // the outline runs from this row's inset to the next row's nearer the edge
        const int prevIn = inset(row < h / 2 ? row - 1 : row + 1);
        const int span = std::max(1, prevIn - in);
        if (!clear_ && rr - l - 2 * span > 0)
            FillRect({l + span, y, rr - span, y + 1}, brush_);
        FillRect({l, y, l + span, y + 1}, pen_);
        FillRect({rr - span, y, rr, y + 1}, pen_);
    }
}

// Each of the `width` rings draws its top-right and bottom-left corner pixels in `bottom`, then
// shrinks r by one. r comes back as the area inside the frame, or as the first empty rectangle
// reached.
void WinCanvas::Frame3D(WinRect& r, Rgb top, Rgb bottom, int width)
{
    for (int i = 0; i < width; ++i) {
        if (r.IsEmpty())
            return;
        FillRect({r.Left, r.Top, r.Right - 1, r.Top + 1}, top);
        FillRect({r.Left, r.Top, r.Left + 1, r.Bottom - 1}, top);
        FillRect({r.Right - 1, r.Top, r.Right, r.Bottom}, bottom);
        FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, bottom);
        r = r.Shrunk(1);
    }
}

void WinCanvas::SetPixel(int x, int y, Rgb color)
{
    p_.fillRect(QRect(x, y, 1, 1), qc(color));
}

// Reads back only when the painter draws onto a QImage and the point lies inside it; any other
// case gives 0.
Rgb WinCanvas::Pixel(int x, int y) const
{
    if (auto* img = dynamic_cast<QImage*>(p_.device()))
        if (img->rect().contains(x, y))
            return img->pixel(x, y) & 0xFFFFFF;
    return 0;
}

void WinCanvas::LineTo(int x, int y)
{
    // Bresenham from the current position; the end point itself is not drawn.
    int x0 = pos_.x(), y0 = pos_.y();
    const int dx = std::abs(x - x0), dy = -std::abs(y - y0);
    const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
    // Example, from (0,0) to (3,1): dx = 3, dy = -1, err = 2. The pixels plotted are (0,0), (1,0)
    // and (2,1), and the loop stops at (3,1) without plotting it.
    int err = dx + dy;
    while (!(x0 == x && y0 == y)) {
        SetPixel(x0, y0, pen_);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
    pos_ = QPoint(x, y);
}

// Each segment's end pixel is the next segment's start, so only the final point stays undrawn.
void WinCanvas::Polyline(const QVector<QPoint>& points)
{
    if (points.isEmpty())
        return;
    MoveTo(points[0].x(), points[0].y());
    for (int i = 1; i < points.size(); ++i)
        LineTo(points[i].x(), points[i].y());
}

void WinCanvas::FocusRect(const WinRect& r)
{
    if (r.IsEmpty())
        return;
    p_.save();
    // XOR with white inverts the dotted pixels, so drawing the same focus rectangle twice restores
    // them. The sides start at Top + 2 and stop before Bottom - 1, so the top and bottom rows'
    // dots are not inverted again.
    p_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QColor white(255, 255, 255);
    auto dot = [&](int x, int y) { p_.fillRect(QRect(x, y, 1, 1), white); };
    for (int x = r.Left; x < r.Right; x += 2) {
        dot(x, r.Top);
        dot(x, r.Bottom - 1);
    }
    for (int y = r.Top + 2; y < r.Bottom - 1; y += 2) {
        dot(r.Left, y);
        dot(r.Right - 1, y);
    }
    p_.restore();
}

int WinCanvas::TextWidth(const QString& text) const
{
    // Measured without accelerator marks, as DrawText shows the text.
    return QFontMetrics(p_.font()).horizontalAdvance(StripMnemonic(text));
}

int WinCanvas::TextHeight(const QString&) const
{
    return QFontMetrics(p_.font()).height();
}

void WinCanvas::DrawText(const WinRect& r, const QString& text, int flags)
{
    if (r.IsEmpty())
        return;
    if (!clear_)
        FillRect(r, brush_);
    const QFontMetrics fm(p_.font());
    QString shown = text;
    int qtFlags = Qt::TextSingleLine;
    if (flags & dtMnemonic)
        qtFlags |= Qt::TextShowMnemonic;
    // Eliding works on the stripped text, so ampersands in the result are doubled to show
    // literally, and no character is underlined.
    if ((flags & dtEllipsis) && fm.horizontalAdvance(StripMnemonic(text)) > r.Width()) {
        // elide the visible text; the accelerator mark is lost with it
        shown = fm.elidedText(StripMnemonic(text), Qt::ElideRight, r.Width());
        qtFlags &= ~Qt::TextShowMnemonic;
        shown.replace(QStringLiteral("&"), QStringLiteral("&&"));
        qtFlags |= Qt::TextShowMnemonic;
    }
    // Centre takes precedence over right, and right over left; without dtVCenter the text is
    // aligned to the top.
    qtFlags |= (flags & dtCenter) ? Qt::AlignHCenter : (flags & dtRight) ? Qt::AlignRight : Qt::AlignLeft;
    qtFlags |= (flags & dtVCenter) ? Qt::AlignVCenter : Qt::AlignTop;
    p_.save();
    p_.setPen(qc(fontColor_));
    p_.setClipRect(r.ToQRect(), Qt::IntersectClip);
    p_.drawText(r.ToQRect(), qtFlags, shown);
    p_.restore();
}

void WinCanvas::DrawTransparent(const QImage& image, const QRect& src, const QRect& dst, Rgb transparent)
{
    if (image.isNull() || src.isEmpty() || dst.isEmpty())
        return;
    // Only pixels whose RGB equals `transparent` are cleared to full transparency. drawImage then
    // scales the part from src's size to dst.
    QImage part = image.copy(src).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < part.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
        for (int x = 0; x < part.width(); ++x)
            if ((line[x] & 0xFFFFFF) == transparent)
                line[x] = 0;
    }
    p_.drawImage(dst, part);
}

}  // namespace ctl
