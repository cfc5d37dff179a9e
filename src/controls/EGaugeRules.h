#pragma once
// The progress gauge's settings and geometry as a plain value: the setters' rules, the border and
// box widths, the fraction done and what the content shows. TEvGauge (EGauge.h) paints it.

#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

namespace gauge {

enum TEvGaugeBevel { bvLowered, bvNone, bvRaised };
enum TEvGaugeStyle { gsBoxes, gsBar, gsImage };

// The framework's rounding: to the nearest whole number, halves to the even neighbour.
int Round(double value);

struct GaugeModel {
    bool AutoSize = true;
    TEvGaugeBevel BevelStyle = bvLowered;
    bool BorderSingle = false;
    int BoxNumber = 20;  // 2..100
    int BoxSpace = 1;    // 1..10
    TEvGaugeStyle GaugeStyle = gsBoxes;
    QSize ImageSize;     // empty: no image
    int Margin = 1;      // 0..9
    int MaxValue = 100;  // always above MinValue
    int MinValue = 0;
    int Progress = 20;
    bool ShowPercent = false;
    QSize Size{200, 18};  // the control's client size
    bool Aligned = false;  // aligned at the top, bottom or client area (boxes keep the width then)

    int BorderWidth() const;
    // ceil of the room for the boxes over their number; never negative (a gauge too small for its
    // borders has boxes of width 0).
    int BoxWidth() const;
    float PercentDone() const;
    // Each setter returns whether it changed anything; out-of-range values are ignored.
    bool SetMinValue(int value);
    bool SetMaxValue(int value);
    bool SetProgress(int value);  // clamped to MinValue..MaxValue
    bool SetBoxNumber(int value);
    bool SetBoxSpace(int value);
    bool SetMargin(int value);
    void Initialize(int min, int max);
    // The size the control gives itself (boxes fill the width exactly; an image sets both sides).
    void AdjustSizes();

    // The off-screen content: its size, the rectangles filled with the box colour (boxes or bar),
    // the shown part of the image and where it goes, and the percentage text.
    QSize ContentSize() const;
    QVector<QRect> FilledRects() const;
    QRect ImageSource() const;
    QRect ImageTarget() const;
    QString PercentText() const;
};

}  // namespace gauge
