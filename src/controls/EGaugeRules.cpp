/*
 * Works out the gauge's rules on plain values. The setters accept only in-range, changed values
 * and report whether they changed anything. From the border width, the box width and the fraction
 * done come the rectangles and the text that the painter fills. With AutoSize on, a sizing setter
 * recomputes Size through AdjustSizes at once, and the caller reads Size back.
 */
#include "controls/EGaugeRules.h"

#include <cmath>

namespace gauge {

int Round(double value)
{
    // For example, Round(2.5) gives 2 and Round(3.5) gives 4.
    return int(std::nearbyint(value));  // the default rounding mode: halves to even
}

int GaugeModel::BorderWidth() const
{
    // A single border, a raised bevel and a margin of 3 give 1 + 1 + 3 = 5.
    return (BorderSingle ? 1 : 0) + (BevelStyle != bvNone ? 1 : 0) + Margin;
}

int GaugeModel::BoxWidth() const
{
    // With a width of 200, a border width of 2, a space of 1 and 20 boxes, x is 200 - 4 - 19 =
    // 177. That makes 177 / 20 = 8.85, rounded up to 9.
    const int x = Size.width() - 2 * BorderWidth() - BoxSpace * (BoxNumber - 1);
    if (x <= 0)
        return 0;
    return int(std::ceil(double(x) / BoxNumber));
}

float GaugeModel::PercentDone() const
{
    // The setters keep MaxValue above MinValue, so the divisor is never zero. For example, a
    // progress of 20 in 0..100 gives 0.2.
    return float(Progress - MinValue) / float(MaxValue - MinValue);
}

bool GaugeModel::SetMinValue(int value)
{
    // A minimum that is not below the current maximum is refused, which keeps MinValue < MaxValue.
    if (value == MinValue || value >= MaxValue)
        return false;
    MinValue = value;
    return true;
}

bool GaugeModel::SetMaxValue(int value)
{
    if (value == MaxValue || value <= MinValue)
        return false;
    MaxValue = value;
    return true;
}

bool GaugeModel::SetProgress(int value)
{
    // The value is clamped before it is compared, so a value past the maximum while Progress
    // already equals the maximum reports no change.
    if (value < MinValue)
        value = MinValue;
    else if (value > MaxValue)
        value = MaxValue;
    if (value == Progress)
        return false;
    Progress = value;
    return true;
}

bool GaugeModel::SetBoxNumber(int value)
{
    if (value < 2 || value > 100 || value == BoxNumber)
        return false;
    BoxNumber = value;
    if (AutoSize) {
        AdjustSizes();
    } else {
        // As many boxes of the new width as the control holds, a part box counting as one; kept
        // within the property's range.
        const float f = float(Size.width() - 2 * BorderWidth()) / float(BoxWidth() + BoxSpace);
        int n = int(f);
        if (f > float(n))
            ++n;
        BoxNumber = std::clamp(n, 2, 100);
    }
    return true;
}

bool GaugeModel::SetBoxSpace(int value)
{
    if (value < 1 || value > 10 || value == BoxSpace)
        return false;
    BoxSpace = value;
    if (AutoSize)
        AdjustSizes();
    return true;
}

bool GaugeModel::SetMargin(int value)
{
    if (value < 0 || value > 9 || value == Margin)
        return false;
    Margin = value;
    if (AutoSize)
        AdjustSizes();
    return true;
}

void GaugeModel::Initialize(int min, int max)
{
    SetMinValue(min);
    SetMaxValue(max);
    SetProgress(0);
}

void GaugeModel::AdjustSizes()
{
    const int bw = BorderWidth();
    // For boxes, the width becomes exactly the boxes plus the spaces and borders, and the height
    // stays. With the defaults that is 9 × 20 + 4 + 19 = 203. The bar style never changes the
    // size.
    if (GaugeStyle == gsBoxes) {
        if (!Aligned)
            Size.setWidth(BoxWidth() * BoxNumber + 2 * bw + BoxSpace * (BoxNumber - 1));
    } else if (GaugeStyle == gsImage && !ImageSize.isEmpty()) {
        Size = QSize(ImageSize.width() + 2 * bw, ImageSize.height() + 2 * bw);
    }
}

QSize GaugeModel::ContentSize() const
{
    const int bw = BorderWidth();
    return QSize(std::max(0, Size.width() - 2 * bw), std::max(0, Size.height() - 2 * bw));
}

QVector<QRect> GaugeModel::FilledRects() const
{
    QVector<QRect> out;
    const QSize c = ContentSize();
    const float p = PercentDone();
    if (GaugeStyle == gsBoxes) {
        // The number of filled boxes is rounded: 0.2 of 20 boxes fills 4, at x = 0, 10, 20 and 30,
        // each 9 wide when the box width is 9 and the space is 1.
        const int n = Round(double(p * float(BoxNumber)));
        const int w = BoxWidth();
        for (int i = 0; i < n; ++i)
            out << QRect(i * (w + BoxSpace), 0, w, c.height());
    } else if (GaugeStyle == gsBar) {
        // The bar's width is the same fraction of the content, rounded: 196 × 0.2 = 39.2 gives 39.
        out << QRect(0, 0, Round(double(float(c.width()) * p)), c.height());
    }
    return out;
}

QRect GaugeModel::ImageSource() const
{
    if (GaugeStyle != gsImage || ImageSize.isEmpty())
        return QRect();
    // The source takes the fraction from the image's own width, and the target takes it from the
    // content's width. When the two sizes differ, the shown part is scaled as it is drawn.
    return QRect(0, 0, Round(double(float(ImageSize.width()) * PercentDone())), ImageSize.height());
}

QRect GaugeModel::ImageTarget() const
{
    if (GaugeStyle != gsImage || ImageSize.isEmpty())
        return QRect();
    const QSize c = ContentSize();
    return QRect(0, 0, Round(double(float(c.width()) * PercentDone())), c.height());
}

QString GaugeModel::PercentText() const
{
    // For example, 0.2 gives "20%".
    return QString::number(Round(double(PercentDone() * 100.0f))) + u'%';
}

}  // namespace gauge
