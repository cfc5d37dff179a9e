#include "controls/EGauge.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {
QRgb At(const QImage& img, int x, int y)
{
    return img.pixel(x, y) & 0xFFFFFF;
}
}  // namespace

TEST(Gauge, WaitBoxBarShowsItsProgress)
{
    // The wait box's settings: bar, no bevel, margin 0, green on black.
    TEvGauge g;
    g.SetAutoSize(false);
    g.setGeometry(2, 40, 183, 2);
    g.SetBevelStyle(gauge::bvNone);
    g.SetGaugeStyle(gauge::gsBar);
    g.SetBoxColor(QColor(128, 255, 0));
    g.SetColor(Qt::black);
    g.SetMargin(0);
    g.SetMaxValue(3);
    g.SetProgress(1);
    EXPECT_EQ(g.size(), QSize(183, 2));
    const QImage img = g.grab().toImage();
    EXPECT_EQ(At(img, 0, 0), 0x80FF00u);
    EXPECT_EQ(At(img, 60, 1), 0x80FF00u);
    EXPECT_EQ(At(img, 61, 1), 0x000000u);
    EXPECT_EQ(At(img, 182, 0), 0x000000u);
    g.SetMaxValue(1);
    g.SetProgress(0);
    EXPECT_EQ(At(g.grab().toImage(), 0, 0), 0x000000u);
}

TEST(Gauge, BoxesInsideALoweredBevel)
{
    TEvGauge g;  // defaults: 20 navy boxes, progress 20, lowered bevel, margin 1, auto size
    g.SetProgress(50);
    g.show();
    EXPECT_EQ(g.width(), 203);
    const QImage img = g.grab().toImage();
    // border width 2: the first box starts at x = 2, 9 pixels wide, one pixel apart
    EXPECT_EQ(At(img, 2, 5), 0x000080u);
    EXPECT_EQ(At(img, 10, 5), 0x000080u);
    EXPECT_NE(At(img, 11, 5), 0x000080u);
    EXPECT_EQ(At(img, 12, 5), 0x000080u);
    // ten boxes of twenty: the eleventh is empty
    EXPECT_EQ(At(img, 2 + 9 * 10 + 8, 5), 0x000080u);
    EXPECT_NE(At(img, 2 + 10 * 10 + 4, 5), 0x000080u);
}

TEST(Gauge, PercentTextIsWrittenOverTheBar)
{
    TEvGauge g;
    g.SetAutoSize(false);
    g.SetGaugeStyle(gauge::gsBar);
    g.SetColor(Qt::black);
    g.SetBoxColor(Qt::black);
    g.resize(200, 30);
    const QImage without = g.grab().toImage();
    g.SetShowPercent(true);
    const QImage with = g.grab().toImage();
    EXPECT_NE(without, with);  // white "20%" in the middle
    bool white = false;
    for (int x = 80; x < 120 && !white; ++x)
        for (int y = 5; y < 25 && !white; ++y)
            white = At(with, x, y) == 0xFFFFFFu;
    EXPECT_TRUE(white);
}
