/*
 * Shows a gauge::GaugeModel as a widget. The model holds the settings and geometry, while the
 * widget keeps the colours and the image. Before each sizing decision the widget copies its client
 * size and whether a layout manages it into the model, then resizes itself to the size the model
 * computes. Painting draws the frames and fills the margin directly on the widget, then builds the
 * content off-screen and copies it inside the borders. Changes to the progress repaint only the
 * content rectangle.
 */
#include "controls/EGauge.h"

#include "controls/SysColors.h"
#include "controls/WinCanvas.h"

#include <QLayout>
#include <QPainter>
#include <QResizeEvent>

TEvGauge::TEvGauge(QWidget* parent) : QWidget(parent)
{
    // The background defaults to the button face and the percentage text to white. The starting
    // size of 200 by 18 matches the model's default Size.
    color_ = ctl::SysColorValue(ctl::SysColor::BtnFace);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    resize(200, 18);
    m_.Size = size();
}

void TEvGauge::SyncSize()
{
    m_.Size = size();
    // Aligned is true when the parent's layout manages the gauge; the model then keeps the width
    // for boxes.
    m_.Aligned = parentWidget() && parentWidget()->layout() && parentWidget()->layout()->indexOf(this) >= 0;
}

void TEvGauge::AdjustSizes()
{
    SyncSize();
    m_.AdjustSizes();
    // Resizing only when the size differs stops the loop of resizeEvent, AdjustSizes and resize
    // after one pass, since the second pass finds the sizes equal.
    if (m_.Size != size())
        resize(m_.Size);
}

void TEvGauge::SetAutoSize(bool value)
{
    if (value == m_.AutoSize)
        return;
    m_.AutoSize = value;
    // Turning AutoSize off leaves the current size as it is.
    if (value)
        AdjustSizes();
}

void TEvGauge::SetBevelStyle(gauge::TEvGaugeBevel value)
{
    if (value == m_.BevelStyle)
        return;
    m_.BevelStyle = value;
    if (m_.AutoSize)
        AdjustSizes();
    update();
}

void TEvGauge::SetBorderStyle(TBorderStyle value)
{
    // The model stores only whether the border is single, so the value is compared in that form.
    if ((value == bsSingle) == m_.BorderSingle)
        return;
    m_.BorderSingle = value == bsSingle;
    if (m_.AutoSize)
        AdjustSizes();
    update();
}

void TEvGauge::SetGaugeStyle(gauge::TEvGaugeStyle value)
{
    if (value == m_.GaugeStyle)
        return;
    m_.GaugeStyle = value;
    if (m_.AutoSize)
        AdjustSizes();
    update();
}

void TEvGauge::SetBoxColor(const QColor& value)
{
    if (value == boxColor_)
        return;
    boxColor_ = value;
    update();
}

void TEvGauge::SetShowPercent(bool value)
{
    if (value == m_.ShowPercent)
        return;
    m_.ShowPercent = value;
    update();
}

void TEvGauge::SetColor(const QColor& value)
{
    // No equality check here: every call repaints.
    color_ = value;
    update();
}

void TEvGauge::SetSizing(bool (gauge::GaugeModel::*setter)(int), int value)
{
    // The model must see the current width first, because SetBoxNumber derives the box count from
    // it when AutoSize is off. A setter that refuses the value (out of range or unchanged) leaves
    // both the size and the painting alone.
    SyncSize();
    if (!(m_.*setter)(value))
        return;
    if (m_.Size != size())
        resize(m_.Size);
    update();
}

void TEvGauge::SetBoxNumber(int value)
{
    SetSizing(&gauge::GaugeModel::SetBoxNumber, value);
}

void TEvGauge::SetBoxSpace(int value)
{
    SetSizing(&gauge::GaugeModel::SetBoxSpace, value);
}

void TEvGauge::SetMargin(int value)
{
    SetSizing(&gauge::GaugeModel::SetMargin, value);
}

void TEvGauge::SetImage(const QImage& value)
{
    image_ = value;
    // A null image has an empty size, which the model reads as "no image"; AdjustSizes then keeps
    // the current size even in the image style.
    m_.ImageSize = value.size();
    if (m_.AutoSize)
        AdjustSizes();
    update();
}

void TEvGauge::SetMaxValue(int value)
{
    // A rejected value (one not above the minimum, or equal to the current one) causes no repaint.
    if (m_.SetMaxValue(value))
        update();
}

void TEvGauge::SetMinValue(int value)
{
    if (m_.SetMinValue(value))
        update();
}

void TEvGauge::SetProgress(int value)
{
    // Only the content is drawn again: the borders stay.
    if (m_.SetProgress(value))
        update(ContentRect());
}

void TEvGauge::Add(int value)
{
    // repaint paints at once, even when the clamped progress did not change and SetProgress
    // scheduled nothing.
    SetProgress(m_.Progress + value);
    repaint(ContentRect());
}

void TEvGauge::Initialize(int min, int max)
{
    // The minimum is set before the maximum, and each is checked against the other's current
    // value. From 0..100, Initialize(200, 300) refuses 200 as a minimum (it is not below 100),
    // accepts 300 as the maximum, and ends with the range 0..300.
    SetMinValue(min);
    SetMaxValue(max);
    SetProgress(0);
    repaint();
}

QRect TEvGauge::ContentRect() const
{
    // With the defaults (no single border, a lowered bevel and a margin of 1) the border width is
    // 2, so a 200 by 18 gauge has the content rectangle (2, 2, 196, 14).
    const int bw = m_.BorderWidth();
    return QRect(bw, bw, std::max(0, width() - 2 * bw), std::max(0, height() - 2 * bw));
}

void TEvGauge::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The model's size follows every resize, even with AutoSize off, so that later setters compute
    // from the real width.
    SyncSize();
    if (m_.AutoSize)
        AdjustSizes();
}

void TEvGauge::DrawBorders(QPainter& p)
{
    ctl::WinCanvas c(p);
    ctl::WinRect r = ctl::WinRect::FromQRect(rect());
    // The single frame comes first and the bevel after it; a raised bevel only swaps the highlight
    // and shadow colours.
    if (m_.BorderSingle)
        c.Frame3D(r, ctl::SysRgb(ctl::SysColor::WindowFrame), ctl::SysRgb(ctl::SysColor::WindowFrame), 1);
    if (m_.BevelStyle == gauge::bvLowered)
        c.Frame3D(r, ctl::SysRgb(ctl::SysColor::BtnShadow), ctl::SysRgb(ctl::SysColor::BtnHighlight), 1);
    else if (m_.BevelStyle == gauge::bvRaised)
        c.Frame3D(r, ctl::SysRgb(ctl::SysColor::BtnHighlight), ctl::SysRgb(ctl::SysColor::BtnShadow), 1);
    // the margin shows the background
    const QRect inner = r.ToQRect(), content = ContentRect();
    // Whatever part of r lies outside the content rectangle is filled with the background colour.
    // When the two rectangles are equal, nothing is filled.
    if (inner != content) {
        QRegion margin(inner);
        margin -= QRegion(content);
        for (const QRect& m : margin)
            p.fillRect(m, color_);
    }
}

void TEvGauge::PaintProgressBar(QPainter& p)
{
    // Composed off-screen and copied in one piece.
    const QSize cs = m_.ContentSize();
    // When the borders take up the whole widget the content size is empty, and nothing is drawn.
    if (cs.isEmpty())
        return;
    QImage bmp(cs, QImage::Format_RGB32);
    bmp.fill(color_);
    {
        QPainter bp(&bmp);
        for (const QRect& r : m_.FilledRects())
            bp.fillRect(r, boxColor_);
        if (m_.GaugeStyle == gauge::gsImage && !image_.isNull()) {
            const QRect src = m_.ImageSource(), dst = m_.ImageTarget();
            if (!src.isEmpty() && !dst.isEmpty())
                bp.drawImage(dst, image_, src);
        }
        if (m_.ShowPercent) {
            bp.setFont(font());
            bp.setPen(palette().color(QPalette::WindowText));
            const QString text = m_.PercentText();
            const QFontMetrics fm(font());
            // The text is centred on the content in both directions. drawText takes the baseline,
            // hence the ascent is added to y.
            const int x = (cs.width() - fm.horizontalAdvance(text)) / 2;
            const int y = (cs.height() - fm.height()) / 2;
            bp.drawText(QPoint(x, y + fm.ascent()), text);
        }
    }
    const int bw = m_.BorderWidth();
    // The image goes to the content rectangle's origin, so the frames drawn by DrawBorders stay
    // untouched.
    p.drawImage(QPoint(bw, bw), bmp);
}

void TEvGauge::paintEvent(QPaintEvent*)
{
    // Borders are drawn first and the content second, so the content covers everything inside the
    // borders.
    QPainter p(this);
    DrawBorders(p);
    PaintProgressBar(p);
}
