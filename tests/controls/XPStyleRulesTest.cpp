/*
 * Runs the XP look's pure layout and colour rules, and two of its drawing helpers, on fixed
 * rectangles, sizes and flags, and compares each result with a value worked out by hand. Every
 * rule is a standalone function, so no widget or event loop is needed. The palette read through
 * Pal and changed through ChangeColor is shared module state, so the test that changes it calls
 * ResetPalette before and after. The last two tests draw into a QImage, through GrayBitmap and
 * through the WinCanvas wrapper around a QPainter, and then read back single pixels.
 */
#include "controls/EXPStyleDraw.h"
#include "controls/EXPStyleRules.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace xp;

// MergeColor moves each channel from the first colour toward the second by the percentage and
// truncates. For black to white at 50 that is 0 + 255 * 50 / 100 = 127, and for white to black it
// is 255 - 127 = 128.
TEST(XPStyleRules, MergeAndGrayColours)
{
    // One row of the table: two colours, a percentage and the merge expected from them.
    struct Case {
        Rgb a, b;
        int percent;
        Rgb expected;
    } cases[] = {
        {0x000000, 0xFFFFFF, 50, 0x7F7F7F},   // 127 per channel, truncating
        {0xFFFFFF, 0x000000, 50, 0x808080},   // 255 - 127: truncating toward zero
        {0x123456, 0xABCDEF, 0, 0x123456},
        {0x123456, 0xABCDEF, 100, 0xABCDEF},
        {0x000000, 0xFFFFFF, 150, 0xFFFFFF},  // held at 100 %: no channel runs past the second colour
        {0x959385, 0xECE9D8, 38, 0xB6B3A4},
    };
    // The streamed colours and percentage are printed only when a row fails, so the failing row
    // can be told apart from the others.
    for (const Case& c : cases)
        EXPECT_EQ(MergeColor(c.a, c.b, c.percent), c.expected) << std::hex << c.a << " " << c.b << " " << std::dec << c.percent;
    // GrayColor writes the same value to all three channels, so the expected results have equal
    // red, green and blue.
    EXPECT_EQ(GrayColor(0xFFFFFF, 20), 0xF6F6F6u);  // 255 + 20, at most 246
    EXPECT_EQ(GrayColor(0x0A141E, 20), 0x282828u);  // (10 + 20 + 30) / 3 + 20 = 40
}

// A name is taken only when it is on the changeable list and matches exactly. Each refused call
// leaves the palette as it was, as the Pal checks right after the three refusals show.
TEST(XPStyleRules, ChangeColorTakesOnlyChangeableNamesExactly)
{
    // Puts the shared palette back to its defaults, so a change left by an earlier test cannot
    // decide these results.
    ResetPalette();
    EXPECT_EQ(Pal(clEditBorder), 0x759DC3u);
    EXPECT_FALSE(ChangeColor(QStringLiteral("clArrowIndex"), 0x112233));  // not changeable
    EXPECT_FALSE(ChangeColor(QStringLiteral("cleditborder"), 0x112233));  // letter case counts
    EXPECT_FALSE(ChangeColor(QStringLiteral("claBorderBlue"), 0x112233));  // sets are fixed
    EXPECT_EQ(Pal(clArrowIndex), 0x64A1C9u);
    EXPECT_EQ(Pal(clEditBorder), 0x759DC3u);
    EXPECT_TRUE(ChangeColor(QStringLiteral("clEditBorder"), 0x112233));
    EXPECT_EQ(Pal(clEditBorder), 0x112233u);
    // Resets again so the border colour set here does not reach later tests. Pal of a cla set
    // returns an indexable list of colours, and here its third entry is read.
    ResetPalette();
    EXPECT_EQ(Pal(claBorderOrange)[2], 0xE59700u);
}

// GradientBands cuts a rectangle into strips of one colour. For every height, the strips must
// follow each other with no gap or overlap and never reach past Bottom.
TEST(XPStyleRules, GradientBandsStayInsideTheirRectangle)
{
    // The heights lie on both sides of 255 and of 510, as well as at the very small values 1, 7
    // and 10.
    for (int height : {1, 7, 10, 255, 256, 510, 600}) {
        const WinRect r{3, 5, 20, 5 + height};
        const auto bands = GradientBands(r, dgVertical, 0x000000, 0xFFFFFF);
        // next is where the following band has to start, and covered adds up the heights of the
        // bands seen so far.
        int covered = 0, next = r.Top;
        for (const auto& [band, color] : bands) {
            EXPECT_EQ(band.Top, next);
            EXPECT_LE(band.Bottom, r.Bottom);
            EXPECT_EQ(band.Left, r.Left);
            EXPECT_EQ(band.Right, r.Right);
            covered += band.Height();
            next = band.Bottom;
        }
        EXPECT_EQ(covered, height) << height;  // every row once
        // the last band (the end colour itself) would lie wholly below the rectangle
        if (height >= 255) {
            // For a tall rectangle the last band drawn carries gradient step 254, so the end
            // colour itself is never painted.
            EXPECT_EQ(bands.back().second, GradientColor(0x000000, 0xFFFFFF, 254));
        }
    }
    // A rectangle 510 pixels wide gives 255 bands of 2 pixels each, from {0,0,2,4} to
    // {508,0,510,4}. Band i has blue i * 255 / 255, so band 128 has 0x80 and the last band has
    // 0xFE.
    const auto h = GradientBands({0, 0, 510, 4}, dgHorizontal, 0x000000, 0x0000FF);
    ASSERT_EQ(h.size(), 255u);
    EXPECT_EQ(h[0].first, (WinRect{0, 0, 2, 4}));
    EXPECT_EQ(h[0].second, 0x000000u);
    EXPECT_EQ(h[128].second, 0x000080u);  // 128 * 255 / 255
    EXPECT_EQ(h[254].second, 0x0000FEu);
    EXPECT_EQ(h[254].first, (WinRect{508, 0, 510, 4}));
    // For these arguments the radial variant gives 256 bands, one more than the linear one gives
    // above.
    EXPECT_EQ(RadialBands(10, 10, 0, 0xFFFFFF).size(), 256u);
}

// Each arrow has three polylines that widen outward. The down arrow in a 10 by 10 rectangle runs
// from x 4..7 on its first stroke to x 2..9 on its third.
TEST(XPStyleRules, ArrowAndCheckMarkStrokes)
{
    const auto down = ArrowLines({0, 0, 10, 10}, daArrowDown, saArrowUpDown);
    ASSERT_EQ(down.size(), 3u);
    EXPECT_EQ(down[0], (QVector<QPoint>{{4, 4}, {5, 5}, {7, 3}}));
    EXPECT_EQ(down[2], (QVector<QPoint>{{2, 4}, {5, 7}, {9, 3}}));
    // the combo-box style starts one pixel larger
    EXPECT_EQ(ArrowLines({0, 0, 10, 10}, daArrowDown, saArrowComboBox)[0], (QVector<QPoint>{{3, 4}, {5, 6}, {8, 3}}));
    EXPECT_EQ(ArrowLines({0, 0, 10, 10}, daArrowRight, saArrowComboBox)[0], (QVector<QPoint>{{4, 3}, {6, 5}, {3, 8}}));
    // A direction of 7, which is none of the named ones, gives the same strokes as the left arrow.
    EXPECT_EQ(ArrowLines({0, 0, 10, 10}, 7, 0)[0], ArrowLines({0, 0, 10, 10}, daArrowLeft, 0)[0]);
    // The tick's points follow the rectangle's origin (10, 20). Its first stroke sits at offsets
    // (2,4), (4,6) and (9,1), and its third stroke is the same shape two rows lower.
    const auto tick = CheckMarkLines({10, 20, 21, 31});
    ASSERT_EQ(tick.size(), 3u);
    EXPECT_EQ(tick[0], (QVector<QPoint>{{12, 24}, {14, 26}, {19, 21}}));
    EXPECT_EQ(tick[2], (QVector<QPoint>{{12, 26}, {14, 28}, {19, 23}}));
    // Twelve pixels round off the corners of a 10 by 8 rectangle. Entry 3 is (9, 6), so the right
    // and bottom edges at 10 and 8 are exclusive.
    const auto corners = RoundBorderPixels({0, 0, 10, 8});
    EXPECT_EQ(corners.size(), 12u);
    EXPECT_EQ(corners[0], QPoint(0, 1));
    EXPECT_EQ(corners[3], QPoint(9, 6));
}

// With the glyph on the left, glyph, spacing and caption are centred as one block: (75 - 16 - 4 -
// 30) div 2 = 12 for the glyph, and the caption starts at 28 + 4 = 32. Vertically, (25 - 16) div 2
// = 4 and (25 - 13) div 2 = 6.
TEST(XPStyleRules, GlyphAndCaptionLayout)
{
    const WinRect a{0, 0, 75, 25};
    auto l = LayoutBitmapText(a, QSize(16, 16), 30, 13, 4, blGlyphLeft, false, true);
    EXPECT_EQ(l.image, (WinRect{12, 4, 28, 20}));
    EXPECT_EQ(l.text, (WinRect{32, 6, 63, 19}));
    l = LayoutBitmapText(a, QSize(16, 16), 30, 13, 4, blGlyphLeft, true, true);  // down: one pixel on
    EXPECT_EQ(l.image, (WinRect{13, 5, 29, 21}));
    l = LayoutBitmapText(a, QSize(16, 16), 30, 13, 4, blGlyphLeft, false, false);
    EXPECT_EQ(l.image.Left, 5);
    // With the glyph on the right, the caption comes first at 12 and ends at 43, and the glyph
    // starts 4 pixels later, at 47.
    l = LayoutBitmapText(a, QSize(16, 16), 30, 13, 4, blGlyphRight, false, true);
    EXPECT_EQ(l.text.Left, 12);
    EXPECT_EQ(l.image.Left, 47);
    // With no caption, the glyph is centred on its own: (75 - 16) div 2 = 29 across and (25 - 16)
    // div 2 = 4 down.
    l = LayoutBitmapText(a, QSize(16, 16), 0, 13, 4, blGlyphTop, false, true);  // no text: no space
    EXPECT_EQ(l.image, (WinRect{29, 4, 45, 20}));
    // The block is 16 + 2 + 13 = 31 high, so it starts at (50 - 31) div 2 = 9 and the caption goes
    // below the glyph and the spacing.
    l = LayoutBitmapText({0, 0, 40, 50}, QSize(16, 16), 10, 13, 2, blGlyphTop, false, true);
    EXPECT_EQ(l.text.Left, 15);  // (40 - 11) div 2 + (40 - 11) mod 2
    EXPECT_EQ(l.text.Top, 9 + 16 + 2);
    // With the glyph at the bottom the order is reversed: the caption is at 9 and the glyph at 9 +
    // 13 + 2 = 24.
    l = LayoutBitmapText({0, 0, 40, 50}, QSize(16, 16), 10, 13, 2, blGlyphBottom, false, true);
    EXPECT_EQ(l.text.Top, 9);
    EXPECT_EQ(l.image.Top, 9 + 13 + 2);
    // a caption wider than the area is held 3 pixels inside it
    l = LayoutBitmapText({0, 0, 20, 10}, QSize(0, 0), 40, 8, 4, blGlyphLeft, false, true);
    // A caption 40 wide in an area 20 wide is held to 3..17.
    EXPECT_EQ(l.text.Left, 3);
    EXPECT_EQ(l.text.Right, 17);
}

// The arguments after the background are flat, enabled, down, pressed and mouse-over, as the row
// comments show. The result gives a face flag, brush, pen, an optional frame colour set and a
// corner style.
TEST(XPStyleRules, SpeedButtonDecisions)
{
    const Rgb back = 0xECE9D8;
    // flat at rest and not under the mouse: no face, no frame, no corners
    auto l = DecideSpeedButton(back, true, true, false, false, false);
    EXPECT_FALSE(l.face);
    EXPECT_FALSE(l.frame.has_value());
    EXPECT_EQ(l.corners, SpeedButtonLook::None);
    l = DecideSpeedButton(back, true, true, false, false, true);  // flat under the mouse
    EXPECT_EQ(l.brush, Pal(clBtnFaceLight));
    EXPECT_EQ(l.pen, Pal(clBtnBorder));
    EXPECT_EQ(*l.frame, claSpeedBtnBorderGray);
    EXPECT_EQ(l.corners, SpeedButtonLook::Border);
    l = DecideSpeedButton(back, true, true, true, false, false);  // flat and down
    EXPECT_EQ(l.brush, Pal(clBtnFaceShadow));
    EXPECT_EQ(l.pen, Pal(clBtnGrayText));
    EXPECT_FALSE(l.frame.has_value());
    EXPECT_EQ(l.corners, SpeedButtonLook::GrayText);
    // A raised button shows the light face and the gray frame even when the mouse is not over it.
    l = DecideSpeedButton(back, false, true, false, false, false);  // raised at rest
    EXPECT_EQ(l.brush, Pal(clBtnFaceLight));
    EXPECT_EQ(*l.frame, claSpeedBtnBorderGray);
    l = DecideSpeedButton(back, false, true, false, false, true);
    EXPECT_EQ(*l.frame, claBorderOrange);
    l = DecideSpeedButton(back, false, true, false, true, true);  // pressed
    EXPECT_EQ(l.brush, MergeColor(Pal(clBtnFaceShadow), Pal(clBtnFaceLight), 50));
    EXPECT_FALSE(l.frame.has_value());
    // When disabled, a flat button shows no face even with the mouse over it, and its caption is
    // drawn gray.
    l = DecideSpeedButton(back, true, false, false, false, true);  // flat, disabled
    EXPECT_FALSE(l.face);
    EXPECT_TRUE(l.grayCaption);
}

// The gradient starts at half the height (24 / 2 = 12) normally and at a quarter (24 / 4 = 6) when
// pressed. The pressed look needs both the held button and the mouse over it.
TEST(XPStyleRules, PushButtonAndCheckBoxDecisions)
{
    auto p = DecidePushButton(24, true, false, false, false, false);  // under the mouse, up
    EXPECT_EQ(p.gradientTop, 12);
    EXPECT_FALSE(p.pressedLook);
    EXPECT_EQ(*p.frame, claBorderOrange);
    p = DecidePushButton(24, true, true, false, true, false);  // pressed with the mouse over it
    EXPECT_EQ(p.gradientTop, 6);
    EXPECT_TRUE(p.pressedLook);
    EXPECT_FALSE(p.frame.has_value());
    p = DecidePushButton(24, false, true, false, true, false);  // button held, mouse gone
    EXPECT_FALSE(p.pressedLook);
    p = DecidePushButton(24, false, false, false, false, true);  // the default button
    EXPECT_EQ(*p.frame, claBorderBlue);
    p = DecidePushButton(24, false, false, false, false, false);
    EXPECT_FALSE(p.frame.has_value());

    // The check-box arguments are enabled, mouse-over, down, one more flag and the state, followed
    // by the window and shadow colours the caller passes in.
    const Rgb window = 0xFFFFFF, shadow = 0xA0A0A0;
    auto c = DecideCheckBox(true, true, false, false, csGrayed, window, shadow);
    EXPECT_EQ(*c.grayedFill, 0x21A121u);
    EXPECT_EQ(*c.frame, claBorderOrange);
    c = DecideCheckBox(true, false, false, false, csGrayed, window, shadow);
    EXPECT_EQ(*c.grayedFill, 0x73C172u);
    EXPECT_EQ(*c.frame, claBorderGrayCheck);
    // When disabled, the tick and the pen take the shadow colour that was passed in, the brush
    // takes the window colour, and no frame is drawn.
    c = DecideCheckBox(false, false, false, false, csChecked, window, shadow);
    EXPECT_EQ(*c.tick, shadow);
    EXPECT_EQ(c.brush, window);
    EXPECT_EQ(c.pen, shadow);
    EXPECT_FALSE(c.frame.has_value());
    // Held down, the face turns to the button-shadow colour and the frame is dropped, while the
    // tick keeps its green.
    c = DecideCheckBox(true, false, true, false, csChecked, window, shadow);
    EXPECT_EQ(*c.tick, 0x21A121u);
    EXPECT_EQ(c.brush, Pal(clBtnFaceShadow));
    EXPECT_FALSE(c.frame.has_value());
}

// A vertical 15 by 20 control splits at y = 10 into two buttons. lit is 0 for the upper button, 1
// for the lower and -1 on the dividing row.
TEST(XPStyleRules, UpDownStatusBarAndGrip)
{
    const WinRect r{0, 0, 15, 20};
    EXPECT_EQ(DecideUpDown(r, true, {7, 5}).lit, 0);
    EXPECT_EQ(DecideUpDown(r, true, {7, 10}).lit, -1);  // on the middle line neither
    EXPECT_EQ(DecideUpDown(r, true, {7, 15}).lit, 1);
    EXPECT_EQ(DecideUpDown(r, true, {7, 5}).first, (WinRect{0, 0, 15, 10}));
    // A horizontal 30 by 13 control splits at x = 15, so a point at x = 20 lights the second
    // button.
    EXPECT_EQ(DecideUpDown({0, 0, 30, 13}, false, {20, 5}).second, (WinRect{15, 0, 30, 13}));
    EXPECT_EQ(DecideUpDown({0, 0, 30, 13}, false, {20, 5}).lit, 1);

    // Each panel edge except the last gets a separator. The first separator covers x 108..110 on
    // rows 4..17, and its clear rectangle is one pixel larger on every side.
    const auto seps = StatusBarSeparators({108, 468, 578, 618}, 0, 20);
    ASSERT_EQ(seps.size(), 3u);  // four panels, three separators
    EXPECT_EQ(seps[0].frame, (WinRect{108, 4, 110, 17}));
    EXPECT_EQ(seps[0].clear, (WinRect{107, 3, 111, 18}));
    EXPECT_TRUE(StatusBarSeparators({300}, 0, 20).empty());
    // There are six dots, starting at the lower-right corner. Each pair is a square with its twin
    // one pixel up and to the left, and the last dot is 8 rows higher than the first.
    const auto dots = SizeGripDots(200, 20);
    ASSERT_EQ(dots.size(), 6u);
    EXPECT_EQ(dots[0].first, (WinRect{197, 17, 199, 19}));
    EXPECT_EQ(dots[0].second, (WinRect{196, 16, 198, 18}));
    EXPECT_EQ(dots[5].first, (WinRect{197, 9, 199, 11}));
}

// The arguments are width, height, image size, image position, alignment and title width. Centred,
// the title starts at (100 - 40) / 2 = 30. Right-aligned, it starts at 100 - 40 - 4 = 56.
TEST(XPStyleRules, HeaderCellsAndSortMarks)
{
    // without image, a bitmap at most 7 pixels wider than the title starts it at 3
    for (TextAlignment a : {taLeft, taCenter, taRight})
        EXPECT_EQ(LayoutHeaderCell(47, 18, QSize(), phNone, a, 40).textX, 3);
    EXPECT_EQ(LayoutHeaderCell(100, 18, QSize(), phNone, taCenter, 40).textX, 30);
    EXPECT_EQ(LayoutHeaderCell(100, 18, QSize(), phNone, taRight, 40).textX, 56);
    // An image on the right sits at 100 - 3 - 12 = 85, and the title stops where the image starts.
    auto l = LayoutHeaderCell(100, 18, QSize(12, 18), phRight, taLeft, 40);
    EXPECT_EQ(l.image, QPoint(85, -1));  // (18 - 3 - 18) div 2, truncating
    EXPECT_EQ(l.textRight, 85);
    EXPECT_EQ(LayoutHeaderCell(100, 18, QSize(12, 18), phRight, taRight, 40).textX, 44);
    // An image on the left sits at x = 3 and y = (18 - 3 - 10) div 2 = 2. A right-aligned title 95
    // wide would cover it, so it is held at 3 + 12 + 3 = 18.
    l = LayoutHeaderCell(100, 18, QSize(12, 10), phLeft, taRight, 95);
    EXPECT_EQ(l.image, QPoint(3, 2));
    EXPECT_EQ(l.textX, 18);  // never over the image

    // The rows are listed from the tip. The down mark has its tip at y = 14 and its 7-pixel base
    // at 11, the up mark runs the other way from 10 to 13, and direction 2 draws no mark.
    const auto down = IndexArrowRows({1, 2, 12, 22}, 0);
    ASSERT_EQ(down.size(), 4u);
    EXPECT_EQ(down[0].x1, 5);
    EXPECT_EQ(down[0].y, 14);
    EXPECT_EQ(down[3].x2 - down[3].x1 + 1, 7);  // 7, 5, 3, 1 pixels from the top
    EXPECT_EQ(down[3].y, 11);
    const auto up = IndexArrowRows({1, 2, 12, 22}, 1);
    EXPECT_EQ(up[0].y, 10);
    EXPECT_EQ(up[3].y, 13);
    EXPECT_TRUE(IndexArrowRows({1, 2, 12, 22}, 2).empty());

    // The arguments are the column's field, whether the data set is in memory, the index field
    // names, whether a default index exists, its fields and its descending flag. The first row
    // shows that index field names match a field with a different letter case.
    struct Case {
        const char* field;
        bool cds;
        const char* index;
        bool def;
        const char* defFields;
        bool desc;
        ColumnIndex expected;
    } cases[] = {
        {"CONTA", true, "conta", false, "", false, cxAscending},
        {"CONTA", true, "BANCO", false, "", false, cxNone},
        {"CONTA", true, "", true, "CONTA", true, cxDescending},
        {"CONTA", true, "", true, "CONTA", false, cxAscending},
        {"CONTA", false, "CONTA", false, "", false, cxNone},  // not an in-memory data set
        {"", false, "", false, "", false, cxNone},            // an unbound column is never marked
        {"", true, "", false, "", false, cxNone},
    };
    // On failure the field and index names are printed to identify the row.
    for (const Case& c : cases)
        EXPECT_EQ(ColumnIndexType(QString::fromLatin1(c.field), c.cds, QString::fromLatin1(c.index), c.def,
                                  QString::fromLatin1(c.defFields), c.desc),
                  c.expected)
            << c.field << "/" << c.index;
}

TEST(XPStyleRules, MenuMeasures)
{
    // A drop-down item measured at 100 by 20 becomes 174 by 25, while the first flag set keeps the
    // platform's size.
    EXPECT_EQ(MeasureMenuItem(false, QSize(100, 20)), QSize(174, 25));
    EXPECT_EQ(MeasureMenuItem(true, QSize(40, 20)), QSize(40, 20));
    // The icon column is 24 wide, and the caption runs from 30 to 168, which is 6 pixels in from
    // the item's right edge.
    auto m = LayoutMenuItem({0, 0, 174, 25}, false, false);
    EXPECT_EQ(m.icon, (WinRect{0, 0, 24, 25}));
    EXPECT_EQ(m.caption.Left, 30);  // 24 + 6
    EXPECT_EQ(m.caption.Right, 168);
    // With the first flag set, the item has no icon column unless the second flag is set as well.
    EXPECT_EQ(LayoutMenuItem({0, 0, 40, 20}, true, false).icon.Width(), 0);
    EXPECT_EQ(LayoutMenuItem({0, 0, 40, 20}, true, true).icon.Width(), 24);
}

// Each opaque pixel goes through GrayColor with the same offset, so the numbers match the
// GrayColor checks above (40 and 246), and the alpha channel is kept.
TEST(XPStyleDraw, GrayBitmapTurnsPixelsGray)
{
    QImage img(3, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgba(10, 20, 30, 255));
    img.setPixel(1, 0, qRgba(255, 255, 255, 255));
    img.setPixel(2, 0, qRgba(255, 255, 255, 0));  // transparent stays transparent
    GrayBitmap(img, 20);
    EXPECT_EQ(img.pixel(0, 0), qRgba(40, 40, 40, 255));
    EXPECT_EQ(img.pixel(1, 0), qRgba(246, 246, 246, 255));
    EXPECT_EQ(qAlpha(img.pixel(2, 0)), 0);
}

// WinCanvas treats right and bottom as exclusive. The outline of {1,1,6,6} covers 1..5 and leaves
// 6 white, LineTo leaves out its end point, and Frame3D paints the top-left and bottom-right edges
// in its two colours and then shrinks the rectangle by the frame width.
TEST(XPStyleDraw, CanvasDrawsWithExclusiveEdges)
{
    QImage img(12, 12, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        ctl::WinCanvas c(p);
        c.SetPen(0xFF0000);
        c.SetBrush(0x00FF00);
        c.Rectangle({1, 1, 6, 6});  // outline on 1..5, inside 2..4
        c.SetPen(0x0000FF);
        c.MoveTo(0, 10);
        c.LineTo(5, 10);  // the end point is left out
        WinRect r{7, 1, 11, 5};
        c.Frame3D(r, 0x111111, 0x222222, 1);
        EXPECT_EQ(r, (WinRect{8, 2, 10, 4}));
    }
    auto at = [&](int x, int y) { return img.pixel(x, y) & 0xFFFFFF; };
    EXPECT_EQ(at(1, 1), 0xFF0000u);
    EXPECT_EQ(at(5, 5), 0xFF0000u);
    EXPECT_EQ(at(6, 6), 0xFFFFFFu);
    EXPECT_EQ(at(3, 3), 0x00FF00u);
    EXPECT_EQ(at(4, 10), 0x0000FFu);
    EXPECT_EQ(at(5, 10), 0xFFFFFFu);
    EXPECT_EQ(at(7, 1), 0x111111u);   // top-left edges
    EXPECT_EQ(at(10, 1), 0x222222u);  // the last column is the bottom-right colour
    EXPECT_EQ(at(7, 4), 0x222222u);   // the last row too
}
