#include "controls/EGaugeRules.h"

#include <gtest/gtest.h>

using namespace gauge;

namespace {
GaugeModel Bar(int width, int progress, int min, int max)
{
    GaugeModel m;
    m.AutoSize = false;
    m.GaugeStyle = gsBar;
    m.BevelStyle = bvNone;
    m.Margin = 0;
    m.Size = QSize(width, 2);
    m.MinValue = min;
    m.MaxValue = max;
    m.Progress = progress;
    return m;
}
int FilledWidth(const GaugeModel& m)
{
    const auto rects = m.FilledRects();
    return rects.isEmpty() ? 0 : rects[0].width();
}
}  // namespace

TEST(GaugeRules, DefaultGaugeAndBoxRounding)
{
    GaugeModel m;  // 20 boxes, progress 20 of 0..100
    EXPECT_EQ(m.FilledRects().size(), 4);
    m.MaxValue = 8;
    m.Progress = 5;  // 12.5 boxes: halves to the even neighbour
    EXPECT_EQ(m.FilledRects().size(), 12);
    m.Progress = 7;  // 17.5
    EXPECT_EQ(m.FilledRects().size(), 18);
    EXPECT_EQ(Round(2.5), 2);
    EXPECT_EQ(Round(3.5), 4);
    EXPECT_EQ(Round(-0.5), 0);
}

TEST(GaugeRules, BarWidthAndPercent)
{
    GaugeModel m = Bar(183, 1, 0, 3);
    EXPECT_EQ(FilledWidth(m), 61);
    EXPECT_EQ(m.PercentText(), QStringLiteral("33%"));

    m = Bar(100, 100, 50, 150);
    EXPECT_EQ(FilledWidth(m), 50);
    EXPECT_EQ(m.PercentText(), QStringLiteral("50%"));
    m.SetProgress(10);  // raised to the minimum
    EXPECT_EQ(m.Progress, 50);
    EXPECT_EQ(m.PercentText(), QStringLiteral("0%"));
    m.SetProgress(1000);
    EXPECT_EQ(m.Progress, 150);
    EXPECT_EQ(m.PercentText(), QStringLiteral("100%"));
}

TEST(GaugeRules, SettersKeepTheirRanges)
{
    GaugeModel m;
    m.Initialize(10, 20);  // progress 0 raised to the minimum
    EXPECT_EQ(m.MinValue, 10);
    EXPECT_EQ(m.MaxValue, 20);
    EXPECT_EQ(m.Progress, 10);
    EXPECT_TRUE(m.FilledRects().isEmpty());

    GaugeModel n;
    n.Initialize(200, 300);  // the minimum must be below the maximum of that moment (100)
    EXPECT_EQ(n.MinValue, 0);
    EXPECT_EQ(n.MaxValue, 300);
    // the progress is not re-clamped by later changes of the range
    n.Progress = 250;
    n.SetMaxValue(260);
    n.SetMaxValue(0);  // not above the minimum: ignored
    EXPECT_EQ(n.MaxValue, 260);
    EXPECT_FALSE(n.SetMinValue(260));
    EXPECT_FALSE(n.SetMargin(10));
    EXPECT_EQ(n.Margin, 1);
    EXPECT_FALSE(n.SetBoxNumber(1));
    EXPECT_FALSE(n.SetBoxNumber(101));
    EXPECT_FALSE(n.SetBoxSpace(0));
    EXPECT_FALSE(n.SetBoxSpace(11));
    EXPECT_EQ(n.BoxNumber, 20);
    EXPECT_EQ(n.BoxSpace, 1);
}

TEST(GaugeRules, AutoSizeFitsTheBoxes)
{
    GaugeModel m;  // lowered bevel and margin 1: border width 2
    m.Size = QSize(200, 18);
    EXPECT_EQ(m.BorderWidth(), 2);
    EXPECT_EQ(m.BoxWidth(), 9);  // ceil(177 / 20)
    m.AdjustSizes();
    EXPECT_EQ(m.Size.width(), 203);
    m.AdjustSizes();  // stable
    EXPECT_EQ(m.Size.width(), 203);
    // aligned to the top or the client area it keeps its width
    GaugeModel a;
    a.Aligned = true;
    a.AdjustSizes();
    EXPECT_EQ(a.Size.width(), 200);
    // an image sets both sides
    GaugeModel i;
    i.GaugeStyle = gsImage;
    i.ImageSize = QSize(50, 10);
    i.AdjustSizes();
    EXPECT_EQ(i.Size, QSize(54, 14));
}

TEST(GaugeRules, BoxWidthOfWideAndTinyGauges)
{
    // Wider than a byte holds, and smaller than the borders: both sound.
    GaugeModel m;
    m.AutoSize = false;
    m.Size = QSize(6000, 18);
    EXPECT_EQ(m.BoxWidth(), 299);  // ceil((6000 - 4 - 19) / 20)
    EXPECT_EQ(m.FilledRects().size(), 4);
    EXPECT_EQ(m.FilledRects()[3].left(), 3 * 300);
    m.Size = QSize(10, 18);
    EXPECT_EQ(m.BoxWidth(), 0);
    // a box count recomputed from a width too small for two boxes stays in range
    EXPECT_TRUE(m.SetBoxNumber(50));
    EXPECT_GE(m.BoxNumber, 2);
    m.Size = QSize(200, 18);
    EXPECT_TRUE(m.SetBoxNumber(10));  // box width ceil(187 / 10) = 19: 196 / 20 = 9.8 -> 10 boxes
    EXPECT_EQ(m.BoxNumber, 10);
    m.Size = QSize(205, 18);
    EXPECT_TRUE(m.SetBoxNumber(12));  // box width ceil(190 / 12) = 16: 201 / 17 = 11.8 -> 12
    EXPECT_EQ(m.BoxNumber, 12);
    EXPECT_TRUE(m.SetBoxNumber(3));   // box width ceil(199 / 3) = 67: 201 / 68 = 2.96 -> 3
    EXPECT_EQ(m.BoxNumber, 3);
}
