#pragma once
// A drawing surface over QPainter with the drawing rules the painters are written for: rectangles
// with exclusive right and bottom edges, lines that leave out their end point, one-pixel pens and
// no antialiasing. Pixel-exact, so tests can read the result back.

#include "controls/WinRect.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <QVector>

namespace ctl {

// Text flags of DrawText.
enum TextFlag {
    dtLeft = 0, dtCenter = 1, dtRight = 2,  // horizontal
    dtVCenter = 4,                          // vertical centring (else top)
    dtEllipsis = 8,                         // cut with "..." at the end
    dtMnemonic = 16,                        // '&' marks an underlined accelerator
};

class WinCanvas {
public:
    explicit WinCanvas(QPainter& painter);

    QPainter& Painter() { return p_; }

    void SetPen(Rgb color) { pen_ = color; }
    Rgb Pen() const { return pen_; }
    void SetBrush(Rgb color) { brush_ = color; clear_ = false; }
    void SetBrushClear() { clear_ = true; }
    bool BrushClear() const { return clear_; }
    Rgb Brush() const { return brush_; }
    void SetFont(const QFont& font) { p_.setFont(font); }
    void SetFontColor(Rgb color) { fontColor_ = color; }
    Rgb FontColor() const { return fontColor_; }

    void FillRect(const WinRect& r, Rgb color);
    void FillRect(const WinRect& r) { FillRect(r, brush_); }
    // Outline in the pen, inside filled with the brush (unless clear).
    void Rectangle(const WinRect& r);
    // The same with corners rounded by an a x b ellipse.
    void RoundRect(const WinRect& r, int a, int b);
    // `width` nested one-pixel rings: left and top edges in `top`, right and bottom in `bottom`;
    // `r` shrinks by one on every side after each ring.
    void Frame3D(WinRect& r, Rgb top, Rgb bottom, int width);
    void SetPixel(int x, int y, Rgb color);
    Rgb Pixel(int x, int y) const;  // only on an image surface; 0 elsewhere
    void MoveTo(int x, int y) { pos_ = QPoint(x, y); }
    // A line from the current position in the pen, leaving out its end point.
    void LineTo(int x, int y);
    void Polyline(const QVector<QPoint>& points);
    // The system's dotted focus rectangle (inverts the pixels under it).
    void FocusRect(const WinRect& r);
    // One line of text in `r` with the font colour, on the brush unless it is clear.
    void DrawText(const WinRect& r, const QString& text, int flags);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;
    // Copies `src` (a part of `image`) to `dst` (stretched when the sizes differ), leaving out the
    // pixels of colour `transparent`.
    void DrawTransparent(const QImage& image, const QRect& src, const QRect& dst, Rgb transparent);

private:
    QPainter& p_;
    Rgb pen_ = 0;
    Rgb brush_ = 0xFFFFFF;
    bool clear_ = false;
    Rgb fontColor_ = 0;
    QPoint pos_;
};

// The text with its accelerator marks removed ("&&" stays as one "&").
QString StripMnemonic(const QString& text);

}  // namespace ctl
