#pragma once
// Rectangles and colours as the painters reckon them: left, top, right, bottom with the right and
// bottom edges exclusive, and colours as 0xRRGGBB. Plain values, no display needed.

#include <QPoint>
#include <QRect>
#include <QtGlobal>

namespace ctl {

using Rgb = quint32;  // 0xRRGGBB

constexpr Rgb RGB(int r, int g, int b)
{
    return (Rgb(r & 0xFF) << 16) | (Rgb(g & 0xFF) << 8) | Rgb(b & 0xFF);
}
constexpr int RedOf(Rgb c) { return int((c >> 16) & 0xFF); }
constexpr int GreenOf(Rgb c) { return int((c >> 8) & 0xFF); }
constexpr int BlueOf(Rgb c) { return int(c & 0xFF); }

struct WinRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;

    constexpr WinRect() = default;
    constexpr WinRect(int l, int t, int r, int b) : Left(l), Top(t), Right(r), Bottom(b) {}
    static WinRect FromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
    QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    // Grows by dx on the left and right and by dy at the top and bottom (negative values shrink).
    constexpr WinRect Inflated(int dx, int dy) const { return {Left - dx, Top - dy, Right + dx, Bottom + dy}; }
    constexpr WinRect Shrunk(int d) const { return Inflated(-d, -d); }
    constexpr WinRect Moved(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
    constexpr bool Contains(const QPoint& p) const
    {
        return p.x() >= Left && p.x() < Right && p.y() >= Top && p.y() < Bottom;
    }
    constexpr bool operator==(const WinRect& o) const
    {
        return Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom;
    }
    constexpr bool operator!=(const WinRect& o) const { return !(*this == o); }
};

}  // namespace ctl
