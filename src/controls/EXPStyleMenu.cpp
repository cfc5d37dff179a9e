/*
 * Implements a QProxyStyle kept as one application-wide instance that restyles menu bars and
 * drop-down menus. sizeFromContents widens drop-down items through MeasureMenuItem and keeps
 * menu-bar items at least as wide as their caption. drawControl fills the empty part of a menu bar
 * white and sends every menu and menu-bar item to DrawMenuItem. DrawMenuItem lays the item out
 * with LayoutMenuItem and paints it with the xp drawing routines. Every other element falls
 * through to the base style.
 */
#include "controls/EXPStyleMenu.h"

#include "controls/EXPStyleDraw.h"
#include "controls/SysColors.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionMenuItem>

using ctl::Rgb;
using ctl::WinCanvas;
using ctl::WinRect;
using namespace xp;

namespace {

constexpr Rgb kNavy = 0x000080, kIconBlue = 0x87ADE4, kBarHot = 0xFFD497, kItemHot = 0xFFEEC2,
              kCheckHot = 0xFE803E, kCheck = 0xFFC06F, kSeparator = 0x6A8CCB, kWhite = 0xFFFFFF;

}  // namespace

TEvXPMenuStyle::TEvXPMenuStyle() : QProxyStyle() {}

// Creates the style on first use and parents it to qApp so it dies with the application. The
// QPointer turns null if the style is deleted, so a later call builds a new one.
TEvXPMenuStyle* TEvXPMenuStyle::Instance()
{
    static QPointer<TEvXPMenuStyle> style;
    if (!style) {
        style = new TEvXPMenuStyle();
        style->setParent(qApp);
    }
    return style;
}

QSize TEvXPMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                       const QWidget* widget) const
{
    const QSize measured = QProxyStyle::sizeFromContents(type, option, size, widget);
    // Only items inside a QMenu grow: MeasureMenuItem adds the icon column plus 50 pixels of width
    // and 5 of height.
    if (type == CT_MenuItem && qobject_cast<const QMenu*>(widget))
        return MeasureMenuItem(false, measured);
    if (type == CT_MenuBarItem) {
        // The item keeps its measured size, but never less than its caption with the 6-pixel
        // margins the drawing leaves on each side.
        if (auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            // Example: a 40-pixel caption needs 40 + 12 + 2 = 54 pixels, so a narrower measured
            // item is widened to 54.
            const int caption = QFontMetrics(item->font).horizontalAdvance(ctl::StripMnemonic(item->text)) + 2 * 6 + 2;
            return QSize(std::max(measured.width(), caption), measured.height());
        }
    }
    return measured;
}

void TEvXPMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    if (element == CE_MenuBarEmptyArea) {
        // the rest of the menu bar, right of its last item
        painter->fillRect(option->rect, QColor(QRgb(0xFF000000 | kWhite)));
        return;
    }
    if (element == CE_MenuItem || element == CE_MenuBarItem) {
        if (auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            DrawMenuItem(item, painter, widget, element == CE_MenuBarItem);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void TEvXPMenuStyle::DrawMenuItem(const QStyleOptionMenuItem* item, QPainter* painter, const QWidget* widget,
                                  bool topLevel) const
{
    // WinCanvas changes the painter's pen, brush and font; save and restore bracket every exit,
    // including the early separator return.
    painter->save();
    WinCanvas c(*painter);
    const Rgb window = ctl::SysRgb(ctl::SysColor::Window);
    const WinRect a = WinRect::FromQRect(item->rect);
    const bool hasImage = !item->icon.isNull();
    const MenuItemRects rects = LayoutMenuItem(a, topLevel, hasImage);
    const bool selected = item->state & State_Selected;
    // A menu-bar item whose menu is open arrives as sunken.
    const bool open = topLevel && (item->state & State_Sunken);
    const bool highlighted = selected || open;
    const bool enabled = item->state & State_Enabled;

    c.FillRect(a, window);
    if (!topLevel)
        DrawGradient(c, rects.icon, dgHorizontal, window, kIconBlue);
    // Highlighted items get a navy outline. Inside it, a hovered menu-bar item gets a
    // window-to-orange gradient, an open one a blue gradient, and a drop-down item a flat pale
    // yellow.
    if (highlighted) {
        c.SetBrushClear();
        c.SetPen(kNavy);
        c.Rectangle(a);
        const WinRect inner = a.Shrunk(1);
        if (topLevel && !open)
            DrawGradient(c, inner, dgVertical, MergeColor(window, kBarHot, 25), kBarHot);
        else if (topLevel)
            DrawGradient(c, inner, dgVertical, MergeColor(window, kIconBlue, 25), kIconBlue);
        else
            c.FillRect(inner, kItemHot);
    }
    if (!topLevel && item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked) {
        WinRect r = rects.icon.Shrunk(3);
        c.SetPen(kNavy);
        c.SetBrush(highlighted ? kCheckHot : kCheck);
        c.Rectangle(r);
        // Shrinks the check box to a roughly 9 x 10 area for the tick. Example: an 18 x 16 box is
        // inflated by -4 and -3, giving 10 x 10.
        r = r.Inflated(-(r.Width() - 9) / 2, -(r.Height() - 10) / 2);
        c.SetPen(0x000000);
        DrawCheckMark(c, r);
    }
    if (hasImage) {
        const int size = proxy()->pixelMetric(PM_SmallIconSize, item, widget);
        Bitmap bmp;
        bmp.image = item->icon.pixmap(QSize(size, size)).toImage();
        if (!enabled)
            GrayBitmap(bmp.image, 20);
        c.SetBrushClear();
        DrawBitmapText(c, rects.icon, bmp, QString(), 0, blGlyphLeft, false, true);
    }
    // A separator is just a line at mid-height from 6 pixels into the text area; no caption is
    // drawn.
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        c.SetPen(kSeparator);
        const int y = (rects.text.Top + rects.text.Bottom) / 2;
        c.MoveTo(rects.text.Left + 6, y);
        c.LineTo(rects.text.Right, y);
        painter->restore();
        return;
    }
    QFont font = item->font;
    font.setBold(item->menuItemType == QStyleOptionMenuItem::DefaultItem);
    c.SetFont(font);
    c.SetBrushClear();
    c.SetFontColor(enabled ? ctl::SysRgb(ctl::SysColor::MenuText) : ctl::SysRgb(ctl::SysColor::GrayText));
    // Text after the first tab character is the shortcut, drawn right-aligned in the same caption
    // rectangle, and only in drop-down menus.
    QString caption = item->text, shortcut;
    const int tab = caption.indexOf(u'\t');
    if (tab >= 0) {
        shortcut = caption.mid(tab + 1);
        caption = caption.left(tab);
    }
    c.DrawText(rects.caption, caption, ctl::dtLeft | ctl::dtVCenter | ctl::dtMnemonic);
    if (!topLevel && !shortcut.isEmpty())
        c.DrawText(rects.caption, shortcut, ctl::dtRight | ctl::dtVCenter);
    // The submenu arrow goes into a 12-pixel strip ending 4 pixels before the right edge and is
    // painted by the proxied style's primitive.
    if (!topLevel && item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        QStyleOption arrow = *item;
        arrow.rect = QRect(a.Right - 16, a.Top, 12, a.Height());
        proxy()->drawPrimitive(PE_IndicatorArrowRight, &arrow, painter, widget);
    }
    painter->restore();
}
