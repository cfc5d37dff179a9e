/*
 * Gives the application's windows a flat look by painting over their controls. TEvXPStyle filters
 * every event of the application and hooks the controls of a window shown for the first time on
 * the next focus change or window activation, and its menus on the next turn of the event loop.
 * Turning the component on scans every open window and MDI child at once. Each hooked control gets
 * one THookWindowProc, kept in a file-level table keyed by the control. The hook filters the
 * control's events and those of parts such as tab bars, headers, corner buttons, size grips and a
 * combo box's pop-up, and tracks hover, mouse-button and space-key state. After the control has
 * painted itself, the hook draws the flat frame, button, box or header over it. Menus are given a
 * shared style and get no hook.
 */
#include "controls/EXPStyle.h"

#include "controls/EDateEd.h"
#include "controls/EDateEdCal.h"
#include "controls/EXPStyleDraw.h"
#include "controls/EXPStyleMenu.h"
#include "controls/IDataGrid.h"
#include "controls/SysColors.h"
#include "platform/db/ClientDataSet.h"
#include "platform/ui/Tag.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QGroupBox>
#include <QSet>
#include <QStyleOption>
#include <functional>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

using ctl::ControlKind;
using ctl::Rgb;
using ctl::WinCanvas;
using ctl::WinRect;
using namespace xp;

namespace {

QHash<const QWidget*, QPointer<THookWindowProc>>& Hooks()
{
    // One hook per control: HookOf reads this table, so InitControls never hooks a control twice.
    // A value reads null once its hook is deleted.
    static QHash<const QWidget*, QPointer<THookWindowProc>> hooks;
    return hooks;
}

Rgb ToRgb(const QColor& c)
{
    // The alpha channel is dropped; the drawing code works with plain RGB values.
    return ctl::RGB(c.red(), c.green(), c.blue());
}

Rgb Window()
{
    return ctl::SysRgb(ctl::SysColor::Window);
}

// The control's own colour: the text background of edits and lists, the background of the rest.
Rgb ControlColor(const QWidget* w, ControlKind kind)
{
    switch (kind) {
    case ControlKind::Edit:
    case ControlKind::Memo:
    case ControlKind::RichEdit:
    case ControlKind::ComboBox:
    case ControlKind::ListBox:
    case ControlKind::TreeView:
    case ControlKind::ListView:
    case ControlKind::StringGrid:
    case ControlKind::DataGrid:
    case ControlKind::DBLookupCombo: return ToRgb(w->palette().color(QPalette::Base));
    default: return ToRgb(w->palette().color(w->backgroundRole()));
    }
}

// The colour a control stands on.
Rgb ParentColor(const QWidget* w)
{
    const QWidget* p = w->parentWidget();
    return p ? ToRgb(p->palette().color(p->backgroundRole())) : ToRgb(w->palette().color(QPalette::Window));
}

// A null icon or an empty size gives an empty bitmap. A disabled control gets the icon's disabled
// rendering.
xp::Bitmap IconBitmap(const QIcon& icon, const QSize& size, bool enabled)
{
    xp::Bitmap b;
    if (icon.isNull() || size.isEmpty())
        return b;
    b.image = icon.pixmap(size, enabled ? QIcon::Normal : QIcon::Disabled).toImage();
    return b;
}

bool HasFrame(const QWidget* w, ControlKind kind)
{
    // A combo box always counts as framed. Widgets that are neither line edits nor frames count as
    // unframed, so PaintEditBox draws nothing on them.
    if (kind == ControlKind::ComboBox)
        return true;
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->hasFrame();
    if (auto* f = qobject_cast<const QFrame*>(w))
        return f->frameShape() != QFrame::NoFrame;
    return false;
}

// Whether a control shows its parent's font: neither the program nor a style sheet gave it a font
// or a text colour of its own (a style sheet's font leaves Qt::WA_SetFont unset).
bool TakesParentFont(const QWidget* w)
{
    if (w->testAttribute(Qt::WA_SetFont))
        return false;
    const QWidget* p = w->parentWidget();
    return !p || (w->font() == p->font() &&
                  w->palette().color(QPalette::WindowText) == p->palette().color(QPalette::WindowText));
}

TextAlignment ToTextAlignment(Qt::Alignment a)
{
    // Right wins when both right and centre are set. Anything else, justified text included, reads
    // as left.
    if (a & Qt::AlignRight)
        return taRight;
    if (a & Qt::AlignHCenter)
        return taCenter;
    return taLeft;
}

}  // namespace

// =============================================================================================
// THookWindowProc

THookWindowProc::THookWindowProc(TEvXPStyle* owner, QWidget* control)
    : QObject(owner), FControl(control), kind_(ctl::KindOf(control))
{
    // The hook filters the control's own events and is found again through the table.
    Hooks().insert(control, this);
    control->installEventFilter(this);
    // The hook goes with its control.
    const QWidget* key = control;
    // The key is captured as a plain pointer because the control is already being destroyed when
    // the signal arrives. The hook then removes its entry and deletes itself later.
    connect(control, &QObject::destroyed, this, [this, key] {
        Hooks().remove(key);
        deleteLater();
    });
    switch (kind_) {
    case ControlKind::UpDown:
        // Hover events tell which of the two arrows is under the cursor.
        control->setAttribute(Qt::WA_Hover);
        break;
    case ControlKind::ComboBox: {
        control->setAttribute(Qt::WA_Hover);
        // A press that opens the list is released on the list, never on the combo box.
        QAbstractItemView* view = static_cast<QComboBox*>(control)->view();
        // The pop-up window, the list and its viewport are all watched, because the release or the
        // hiding that ends a press happens there.
        for (QWidget* w : {view->window(), static_cast<QWidget*>(view), view->viewport()}) {
            w->installEventFilter(this);
            popup_ << w;
        }
        break;
    }
    case ControlKind::PageControl: {
        auto* tabs = static_cast<QTabWidget*>(control);
        QPalette pal = tabs->palette();
        // Pal gives a 24-bit value, so the alpha byte is set to keep the page colour opaque.
        pal.setColor(QPalette::Window, QColor(QRgb(0xFF000000 | Pal(clPageControlFace))));
        tabs->setPalette(pal);
        tabs->setAttribute(Qt::WA_Hover);
        tabs->tabBar()->setAttribute(Qt::WA_Hover);
        WatchPart(tabs->tabBar());
        break;
    }
    case ControlKind::ListView:
        WatchPart(static_cast<QTreeView*>(control)->header()->viewport());
        break;
    case ControlKind::DataGrid: {
        auto* grid = static_cast<QTableView*>(control);
        WatchPart(grid->horizontalHeader()->viewport());
        WatchPart(grid->verticalHeader()->viewport());
        // The table's corner button is found by its class name among the direct children.
        for (QAbstractButton* b : grid->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
            if (b->inherits("QTableCornerButton"))
                WatchPart(b);
        break;
    }
    case ControlKind::StatusBar:
        // The size grips are watched only so that their own painting can be suppressed in
        // eventFilter.
        for (QSizeGrip* g : control->findChildren<QSizeGrip*>())
            WatchPart(g);
        break;
    default:
        break;
    }
}

THookWindowProc::~THookWindowProc()
{
    // The control (when it still exists) is left with its own look and no hook.
    for (auto it = Hooks().begin(); it != Hooks().end();) {
        // Entries whose hook is already gone are cleared in the same pass.
        if (it.value() == this || it.value().isNull())
            it = Hooks().erase(it);
        else
            ++it;
    }
    // Once the hook is destroyed, Qt drops its event filters, so this update paints the control
    // with its own look.
    if (FControl)
        FControl->update();
}

void THookWindowProc::WatchPart(QWidget* part)
{
    if (!part)
        return;
    part->installEventFilter(this);
    parts_ << part;
}

QPoint THookWindowProc::Cursor(QWidget* on) const
{
    // Positions from the last events take precedence. An x of -1 marks a cursor that has left; the
    // global cursor position is used then.
    if (on == FControl && lastPos_.x() >= 0)
        return lastPos_;
    if (on == lastPart_ && lastPartPos_.x() >= 0)
        return lastPartPos_;
    return on->mapFromGlobal(QCursor::pos());
}

void THookWindowProc::Repaint()
{
    if (FControl)
        FControl->update();
    for (const auto& p : parts_)
        if (p)
            p->update();
}

bool THookWindowProc::eventFilter(QObject* watched, QEvent* event)
{
    // Events of the control itself go to ControlEvent, which never consumes anything except the
    // paint event.
    if (watched == FControl)
        return ControlEvent(event);
    for (const auto& p : popup_)
        if (p == watched) {
            const bool released = event->type() == QEvent::MouseButtonRelease &&
                                  static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
            // A left release or the pop-up hiding ends the press that opened the list. Pop-up
            // events always pass on to the pop-up.
            if ((released || event->type() == QEvent::Hide) && FLButtonDown) {
                FLButtonDown = false;
                Repaint();
            }
            return false;
        }
    for (const auto& p : parts_)
        if (p == watched) {
            if (event->type() == QEvent::Paint) {
                // The part paints itself first, then the hook paints over it; the status bar's
                // grip is the status bar painter's (its dots show through).
                if (qobject_cast<QSizeGrip*>(p.data()))
                    return true;
                // The event is sent straight to the part so that it paints first. Returning true
                // afterwards keeps it from painting a second time over the hook's drawing.
                static_cast<QObject*>(p.data())->event(event);
                {
                    QPainter painter(p.data());
                    WinCanvas c(painter);
                    c.SetFont(p->font());
                    try {
                        if (kind_ == ControlKind::PageControl)
                            PaintTabs(c);
                        else if (kind_ == ControlKind::ListView)
                            DrawHeaderControl(c, static_cast<QTreeView*>(FControl.data())->header());
                        else if (kind_ == ControlKind::DataGrid) {
                            auto* grid = static_cast<QTableView*>(FControl.data());
                            if (p == grid->horizontalHeader()->viewport())
                                PaintGridTitles(c);
                            else if (p == grid->verticalHeader()->viewport())
                                PaintGridIndicators(c);
                            else
                                PaintGridCorner(c);
                        }
                    } catch (const std::exception&) {
                        // a painting error leaves the part as it painted itself
                    }
                }
                return true;
            }
            // Every other event of a part is only observed: the part still receives it.
            PartEvent(p, event);
            return false;
        }
    return false;
}

void THookWindowProc::PartEvent(QWidget* part, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A press on a grid's header also counts as a press on the grid, so that the title under
        // the cursor is drawn pushed.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            partButtonDown_ = true;
            FLButtonDown = kind_ == ControlKind::DataGrid ? true : FLButtonDown;
        }
        // A press falls through to record the position and repaint, just as a move does.
        [[fallthrough]];
    case QEvent::MouseMove:
        lastPart_ = part;
        lastPartPos_ = static_cast<QMouseEvent*>(event)->position().toPoint();
        part->update();
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            partButtonDown_ = false;
            if (kind_ == ControlKind::DataGrid)
                FLButtonDown = false;
        }
        part->update();
        break;
    case QEvent::HoverMove:
    case QEvent::HoverEnter:
        lastPart_ = part;
        lastPartPos_ = static_cast<QHoverEvent*>(event)->position().toPoint();
        part->update();
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave:
        // An x of -1 turns off the hover and the pushed look on the part, because Cursor and the
        // painters test it.
        lastPartPos_ = QPoint(-1, -1);
        part->update();
        break;
    default:
        break;
    }
}

bool THookWindowProc::ControlEvent(QEvent* event)
{
    QWidget* w = FControl;
    switch (event->type()) {
    case QEvent::Paint: {
        // A speed button does not paint itself at all; the hook draws all of it.
        const bool alone = kind_ == ControlKind::SpeedButton;
        if (!alone)
            static_cast<QObject*>(w)->event(event);  // the control's own painting first
        if (kind_ == ControlKind::Gauge) {
            // the frame covers the outer two pixels: a paint inside them (the content alone, within
            // a bevel and margin) leaves it as it was; one that reaches them draws it again
            if (w->rect().adjusted(2, 2, -2, -2).contains(static_cast<QPaintEvent*>(event)->rect()))
                return true;
        }
        QPainter painter(w);
        WinCanvas c(painter);
        c.SetFont(w->font());
        try {
            PaintControls(c);
        } catch (const std::exception&) {
            // a painting error leaves the control as it painted itself
        }
        // The event is consumed because the control has already painted through the direct call
        // above.
        return true;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::PaletteChange:
    case QEvent::FontChange:
        Repaint();
        break;
    case QEvent::EnabledChange:
        // Disabling clears the hover, so that a re-enabled control does not show a stale hover
        // look.
        if (!w->isEnabled())
            FMouseOver = false;
        Repaint();
        break;
    case QEvent::Enter:
    case QEvent::HoverEnter:
        if (w->isEnabled()) {
            FMouseOver = true;
            Repaint();
        }
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
        if (w->isEnabled()) {
            FMouseOver = false;
            lastPos_ = QPoint(-1, -1);
            Repaint();
        }
        break;
    case QEvent::HoverMove:
    case QEvent::MouseMove:
        // both carry the position (QMouseEvent derives from QSinglePointEvent, as QHoverEvent does)
        lastPos_ = static_cast<QSinglePointEvent*>(event)->position().toPoint();
        if (w->isEnabled() && (kind_ == ControlKind::UpDown || kind_ == ControlKind::ComboBox ||
                               kind_ == ControlKind::PageControl))
            Repaint();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        lastPos_ = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            FLButtonDown = true;
            Repaint();
        }
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            FLButtonDown = false;
            Repaint();
        }
        break;
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Auto-repeat is ignored, so holding Space triggers one repaint, not one per repeated key
        // event.
        if (ke->key() == Qt::Key_Space && !ke->isAutoRepeat() && !FPressed) {
            FPressed = true;
            Repaint();
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (ke->key() == Qt::Key_Space && !ke->isAutoRepeat()) {
            FPressed = false;
            Repaint();
        }
        break;
    }
    default:
        break;
    }
    // The control still handles all events other than painting itself.
    return false;
}

void THookWindowProc::PaintControls(WinCanvas& c)
{
    switch (kind_) {
    case ControlKind::Edit:
    case ControlKind::Memo:
    case ControlKind::RichEdit:
    case ControlKind::ListBox:
    case ControlKind::TreeView:
    case ControlKind::StringGrid: PaintEditBox(c); break;
    case ControlKind::ListView: PaintListView(c); break;
    case ControlKind::DataGrid: PaintDBGrid(c); break;
    case ControlKind::BitBtn: PaintButton(c, true); break;
    case ControlKind::PushButton: PaintButton(c, false); break;
    case ControlKind::SpeedButton: PaintSpeedButton(c); break;
    case ControlKind::CheckBox: PaintCheckBox(c); break;
    case ControlKind::RadioButton: PaintRadio(c); break;
    case ControlKind::GroupBox: PaintGroupBox(c); break;
    case ControlKind::UpDown: PaintUpDownButton(c); break;
    case ControlKind::Gauge: PaintProgressBar(c); break;
    case ControlKind::DBLookupCombo: PaintDBLookupCombo(c); break;
    case ControlKind::PageControl: PaintPageControl(c); break;
    case ControlKind::ComboBox: PaintComboBox(c); break;
    case ControlKind::StatusBar: PaintStatusBar(c); break;
    default: break;
    }
}

// The outer line takes the border colour and the inner line the control's own colour, covering the
// style's frame. The brush is cleared so that the content stays as the control painted it.
void THookWindowProc::PaintEditBox(WinCanvas& c)
{
    QWidget* w = FControl;
    if (!HasFrame(w, kind_))
        return;
    const WinRect r = WinRect::FromQRect(w->rect());
    c.SetBrushClear();
    c.SetPen(Pal(clEditBorder));
    c.Rectangle(r);
    c.SetPen(ControlColor(w, kind_));
    c.Rectangle(r.Shrunk(1));
}

void THookWindowProc::PaintComboBox(WinCanvas& c)
{
    PaintEditBox(c);
    auto* combo = static_cast<QComboBox*>(FControl.data());
    WinRect r = WinRect::FromQRect(combo->rect()).Shrunk(2);
    // The arrow button is as wide as a scroll bar, at the right inside the 2-pixel frame. On a
    // combo box that is not editable, hovering anywhere lights the arrow.
    r.Left = r.Right - combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
    const bool over = FMouseOver && (r.Contains(Cursor(combo)) || !combo->isEditable());
    DrawArrowButton(c, r, combo->isEnabled(), over, FLButtonDown, daArrowDown, saArrowComboBox, Window());
}

void THookWindowProc::PaintDBLookupCombo(WinCanvas& c)
{
    QWidget* w = FControl;
    PaintEditBox(c);
    // The rectangle is moved, not shrunk, before the arrow takes the right-hand scroll-bar width
    // of it.
    WinRect r = WinRect::FromQRect(w->rect()).Moved(2, 2);
    r.Left = r.Right - w->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w);
    DrawArrowButton(c, r, w->isEnabled(), FMouseOver && r.Contains(Cursor(w)), FLButtonDown, daArrowDown,
                    saArrowComboBox, Window());
}

void THookWindowProc::PaintCheckBox(WinCanvas& c)
{
    auto* box = static_cast<QCheckBox*>(FControl.data());
    const int w = box->width(), h = box->height();
    const bool left = box->layoutDirection() == Qt::LeftToRight;
    // The box column is 13 pixels wide, on the left or the right side by layout direction. Both
    // the column and the style's own indicator are painted over with the control's colour.
    const WinRect column = left ? WinRect{0, 0, 13, h} : WinRect{w - 13, 0, w, h};
    // the column (and the style's own indicator) on the control's colour
    QStyleOptionButton opt;
    opt.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, box);
    const Rgb own = ControlColor(box, kind_);
    c.FillRect(column, own);
    c.FillRect(WinRect::FromQRect(indicator), own);
    // For a height of 17, top is (17 - 13) / 2 - 1 = 1.
    const int top = (h - 13) / 2 - 1;
    WinRect r{column.Left, top, column.Left + 13, top + 13};
    const CheckState state = box->checkState() == Qt::PartiallyChecked ? csGrayed
                             : box->checkState() == Qt::Checked        ? csChecked
                                                                       : csUnchecked;
    // DecideCheckBox turns the state into the brush, the pen and the optional frame, grey fill and
    // tick colours used below.
    const CheckBoxLook look = DecideCheckBox(box->isEnabled(), FMouseOver, FLButtonDown, FPressed, state, Window(),
                                             ctl::SysRgb(ctl::SysColor::BtnShadow));
    c.SetBrush(look.brush);
    c.SetPen(look.pen);
    c.Rectangle(r);
    r = r.Shrunk(1);
    if (look.frame)
        DrawButtonBorder(c, r, Pal(*look.frame));
    if (look.grayedFill)
        c.FillRect(r.Shrunk(2), *look.grayedFill);
    if (look.tick) {
        c.SetPen(*look.tick);
        DrawCheckMark(c, r.Shrunk(1));
    }
}

void THookWindowProc::PaintRadio(WinCanvas& c)
{
    auto* radio = static_cast<QRadioButton*>(FControl.data());
    const int w = radio->width(), h = radio->height();
    const bool left = radio->layoutDirection() == Qt::LeftToRight;
    const WinRect column = left ? WinRect{0, 0, 14, h} : WinRect{w - 14, 0, w, h};
    QStyleOptionButton opt;
    opt.initFrom(radio);
    const Rgb own = ControlColor(radio, kind_);
    c.FillRect(column, own);
    c.FillRect(WinRect::FromQRect(radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, radio)), own);
    // The shared strip is copied so that recolouring the edge does not change it for other radio
    // buttons.
    QImage strip = RadioStrip().copy();
    // The strip holds 15-pixel-wide frames: one pixel in, plus 30 when hovered and 15 when
    // checked. A hovered, checked radio button uses x = 46.
    const int x = 1 + (FMouseOver ? 30 : 0) + (radio->isChecked() ? 15 : 0);
    // the circle's edge blended into the control's colour
    const Rgb clr = MergeColor(own, 0x215481, 50);
    // Each pair of offsets, (2, 6), (4, 5), (5, 4) and (6, 2), is mirrored into the four quadrants
    // around (x + 6, 7), which recolours 16 pixels of the circle's edge with the blended colour.
    static const int points[5] = {0, 2, 4, 5, 6};  // 1-based
    for (int i = 1; i <= 4; ++i)
        for (int sx : {-1, 1})
            for (int sy : {-1, 1})
                strip.setPixel(x + 6 + sx * points[i], 7 + sy * points[5 - i], 0xFF000000 | clr);
    const int top = (h - 14) / 2;
    // The strip's top-left pixel gives the colour that is left transparent.
    c.DrawTransparent(strip, QRect(x, 1, 14, 14), QRect(column.Left, top, 14, 14), strip.pixel(0, 0) & 0xFFFFFF);
}

void THookWindowProc::PaintButton(WinCanvas& c, bool bitmap)
{
    auto* button = static_cast<QPushButton*>(FControl.data());
    const WinRect client = WinRect::FromQRect(button->rect());
    const Rgb parent = ParentColor(button);
    c.SetFont(button->font());
    WinRect r = client;
    c.SetBrushClear();
    // An outer rectangle in the parent's colour hides what the style drew at the corners, where
    // the rounded border leaves them open.
    c.SetPen(parent);
    c.Rectangle(r);
    const bool focused = button->hasFocus();
    // A default button shows as such only while the focus is not on another push button.
    const bool isDefault = button->isDefault() && !qobject_cast<QPushButton*>(QApplication::focusWidget());
    const PushButtonLook look = DecidePushButton(r.Height(), FMouseOver, FLButtonDown, FPressed, focused, isDefault);
    WinRect rg = r;
    rg.Top = r.Top + look.gradientTop;
    // The pressed look runs silver to white, and the normal look light to silver. Either way the
    // gradient starts look.gradientTop pixels below the top, over a plain fill.
    if (look.pressedLook) {
        c.FillRect(r, Pal(clBtnFaceSilver));
        DrawGradient(c, rg, dgVertical, Pal(clBtnFaceSilver), 0xFFFFFF);
    } else {
        c.FillRect(r, 0xFFFFFF);
        DrawGradient(c, rg, dgVertical, Pal(clBtnFaceLight), Pal(clBtnFaceSilver));
    }
    c.SetBrushClear();
    c.SetPen(Pal(clBtnBorder));
    c.RoundRect(r, 4, 4);
    r = r.Shrunk(1);
    if (look.frame)
        DrawButtonBorder(c, r, Pal(*look.frame));
    AdjustRoundBorder(c, client, Pal(clBtnBorder), parent);
    if (focused)
        c.FocusRect(r.Shrunk(1));
    c.SetFontColor(button->isEnabled() ? ToRgb(button->palette().color(QPalette::ButtonText)) : Pal(clBtnGrayText));
    c.SetBrushClear();
    if (bitmap) {
        // The icon and the text are laid out with the glyph on the left and a spacing of 4. The
        // press state is passed on so that the content can shift while the button is held or Space
        // is down.
        DrawBitmapText(c, client, IconBitmap(button->icon(), button->iconSize(), button->isEnabled()), button->text(),
                       4, blGlyphLeft, FLButtonDown || FPressed, true);
    } else {
        c.DrawText(client.Inflated(-3, 0), button->text(),
                   ctl::dtCenter | ctl::dtVCenter | ctl::dtEllipsis | ctl::dtMnemonic);
    }
}

void THookWindowProc::PaintSpeedButton(WinCanvas& c)
{
    auto* button = static_cast<QToolButton*>(FControl.data());
    c.SetFont(button->font());
    const Rgb back = ParentColor(button);
    // the picture stands on the colour of the button's parent
    xp::Bitmap bmp;
    if (auto* strip = qobject_cast<TEvBtnDateEdit*>(button); strip && !strip->Glyph().isNull()) {
        // a glyph strip: up, disabled, clicked, down; its bottom-left colour shows the back colour
        const QImage& g = strip->Glyph();
        // The strip's bottom-left pixel is the key colour; every pixel of that colour is replaced
        // with the parent's colour.
        const QRgb key = g.pixel(0, g.height() - 1);
        bmp.image = strip->GlyphImage(strip->GlyphIndex(FLButtonDown)).convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < bmp.image.height(); ++y)
            for (int x = 0; x < bmp.image.width(); ++x)
                if (bmp.image.pixel(x, y) == key)
                    bmp.image.setPixel(x, y, 0xFF000000 | back);
    } else if (button->toolButtonStyle() != Qt::ToolButtonTextOnly && !button->icon().isNull()) {
        const QImage icon = IconBitmap(button->icon(), button->iconSize(), button->isEnabled()).image;
        // An icon is composed onto an opaque image filled with the parent's colour.
        bmp.image = QImage(icon.size(), QImage::Format_RGB32);
        bmp.image.fill(QColor(QRgb(0xFF000000 | back)));
        QPainter p(&bmp.image);
        p.drawImage(0, 0, icon);
    }
    const QString text = button->toolButtonStyle() == Qt::ToolButtonIconOnly && !button->icon().isNull()
                             ? QString()
                             : button->text();
    const ButtonLayout layout = button->toolButtonStyle() == Qt::ToolButtonTextUnderIcon ? blGlyphTop : blGlyphLeft;
    // The button shows pressed only while hovered and either the left button is held anywhere or
    // the button reports itself down.
    const bool mouseDown = FMouseOver && (QGuiApplication::mouseButtons() & Qt::LeftButton || button->isDown());
    c.SetFontColor(ToRgb(button->palette().color(QPalette::ButtonText)));
    c.FillRect(WinRect::FromQRect(button->rect()), back);
    DrawSpeedButton(c, WinRect::FromQRect(button->rect()), text, bmp, layout, back, 4, false, button->autoRaise(),
                    button->isEnabled(), button->isChecked(), mouseDown || FPressed, FMouseOver, true, Window());
}

void THookWindowProc::PaintUpDownButton(WinCanvas& c)
{
    QWidget* w = FControl;
    WinRect r = WinRect::FromQRect(w->rect());
    c.SetBrushClear();
    c.SetPen(Window());
    c.Rectangle(r);
    bool vertical = true;
    // The internal up-down keeps the whole rectangle and vertical arrows. Any other control takes
    // its orientation from a TUpDown, when it is one, and loses one pixel on each side.
    if (ctl::ClassName(w) != QLatin1String("TEvInternalUpDown")) {
        if (auto* ud = qobject_cast<TUpDown*>(w))
            vertical = ud->Orientation() == Qt::Vertical;
        r = r.Shrunk(1);
    }
    // DecideUpDown splits the rectangle into the two arrows and tells which one (0 or 1) the
    // cursor lights.
    const UpDownButtons b = DecideUpDown(r, vertical, Cursor(w));
    const bool enabled = w->isEnabled();
    DrawArrowButton(c, b.first, enabled, FMouseOver && b.lit == 0, FLButtonDown && b.lit == 0,
                    vertical ? daArrowUp : daArrowLeft, saArrowUpDown, Window());
    DrawArrowButton(c, b.second, enabled, FMouseOver && b.lit == 1, FLButtonDown && b.lit == 1,
                    vertical ? daArrowDown : daArrowRight, saArrowUpDown, Window());
}

void THookWindowProc::PaintGroupBox(WinCanvas& c)
{
    auto* box = static_cast<QGroupBox*>(FControl.data());
    const Rgb own = ControlColor(box, kind_);
    c.SetFont(box->font());
    // the style's own frame and title give way to the flat ones
    c.FillRect(WinRect::FromQRect(box->rect()), own);
    WinRect r = WinRect::FromQRect(box->rect());
    // The frame's top runs through the middle of the title line. A text height of 13 puts it at 5.
    r.Top += c.TextHeight(QStringLiteral("H")) / 2 - 1;
    c.SetBrushClear();
    c.SetPen(own);
    c.Rectangle(r);
    c.Rectangle(r.Shrunk(1));
    c.SetPen(Pal(clGroupBoxBorder));
    c.RoundRect(r.Shrunk(1), 6, 6);
    // The fixed title colour applies only when the box shows its parent's font and text colour.
    c.SetFontColor(TakesParentFont(box) ? Pal(clGroupBoxTitle) : ToRgb(box->palette().color(QPalette::WindowText)));
    const QString title = box->title();
    if (!title.isEmpty()) {
        // The title is drawn 8 pixels in, on the box colour, so it breaks the frame line behind
        // it.
        c.SetBrush(own);
        const int tw = c.TextWidth(title);
        c.DrawText({8, 0, 8 + tw + 1, c.TextHeight(title)}, title, ctl::dtLeft | ctl::dtMnemonic);
    }
}

void THookWindowProc::PaintProgressBar(WinCanvas& c)
{
    QWidget* w = FControl;
    const WinRect r = WinRect::FromQRect(w->rect());
    const Rgb parent = ParentColor(w);
    c.SetBrushClear();
    c.SetPen(parent);
    c.Rectangle(r);
    c.SetPen(Pal(clProgressBorder));
    c.RoundRect(r, 4, 4);
    DrawButtonBorder(c, r.Shrunk(1), Pal(claBorderGrayCheck));
    AdjustRoundBorder(c, r, Pal(clProgressBorder), parent);
}

void THookWindowProc::PaintPageControl(WinCanvas& c)
{
    auto* tabs = static_cast<QTabWidget*>(FControl.data());
    const QRect bar = tabs->tabBar()->geometry();
    // With the tabs on top, the page frame starts 2 pixels above the bar's bottom edge (a bar
    // ending at y 20 gives 19). In any other position top is -2, and the frame starts at 0.
    const int top = (tabs->tabPosition() == QTabWidget::North ? bar.bottom() + 1 : 0) - 2;
    const WinRect client = WinRect::FromQRect(tabs->rect());
    c.SetBrush(Pal(clPageControlFace));
    c.SetPen(Pal(clPageControlBorder));
    c.Rectangle({client.Left, std::max(0, top), client.Right, client.Bottom});
    // The strip above the frame, beside and behind the tabs, shows the parent's colour.
    if (top > 0)
        c.FillRect({client.Left, client.Top, client.Right, top}, ParentColor(tabs));
}

void THookWindowProc::PaintTabs(WinCanvas& c)
{
    auto* tabs = static_cast<QTabWidget*>(FControl.data());
    QTabBar* bar = tabs->tabBar();
    const Rgb parent = ParentColor(tabs);
    const WinRect all = WinRect::FromQRect(bar->rect());
    c.FillRect(all, parent);
    if (tabs->tabPosition() == QTabWidget::North) {
        // the page's frame runs under the tab bar's last two rows
        const int y = bar->height() - 2;
        c.SetBrush(Pal(clPageControlFace));
        c.SetPen(Pal(clPageControlBorder));
        // The strip starts at -bar->x() so that it spans the whole tab widget, not just the bar.
        c.Rectangle({-bar->x(), y, tabs->width() - bar->x(), y + 4});
    }
    const QPoint cursor = Cursor(bar);
    const int current = bar->currentIndex();
    auto draw = [&](int i) {
        TabParams t;
        t.ro = WinRect::FromQRect(bar->tabRect(i));
        t.active = i == current;
        // A valid lastPartPos_ is required because Cursor falls back to the global cursor, which
        // would light tabs while the mouse is elsewhere.
        t.mouseOver = lastPartPos_.x() >= 0 && t.ro.Contains(cursor);
        t.tabsAtBottom = tabs->tabPosition() == QTabWidget::South;
        t.tabsAtSide = tabs->tabPosition() == QTabWidget::West || tabs->tabPosition() == QTabWidget::East;
        t.focused = tabs->hasFocus() || bar->hasFocus();
        t.image = IconBitmap(bar->tabIcon(i), tabs->iconSize(), bar->isTabEnabled(i));
        t.caption = bar->tabText(i);
        t.pageColor = Pal(clPageControlFace);
        t.parentColor = parent;
        DrawTab(c, t);
    };
    c.SetFontColor(ToRgb(bar->palette().color(QPalette::WindowText)));
    for (int i = 0; i < bar->count(); ++i)
        if (i != current)
            draw(i);
    // The current tab is drawn last, over its neighbours.
    if (current >= 0)
        draw(current);
}

void THookWindowProc::PaintStatusBar(WinCanvas& c)
{
    auto* sb = static_cast<QStatusBar*>(FControl.data());
    const int w = sb->width(), h = sb->height(), k = 0;
    const Rgb bar = ToRgb(sb->palette().color(sb->backgroundRole()));
    // Three frames on a rectangle 3 pixels wider on each side and one taller than the bar, blended
    // from the border colour towards the bar's colour at 0, 38 and 76 percent.
    WinRect r{-3, 0, w + 3, h + 1};
    for (int i = 0; i <= 2; ++i) {
        const Rgb m = MergeColor(Pal(clStatusBarBorder), bar, i * 38);
        c.Frame3D(r, m, m, 1);
    }
    c.FillRect({k, 3, k + 1, h - 2}, bar);
    // Separators are drawn only while no temporary message is shown. They follow the right edges
    // of the visible panels taken from left to right.
    if (sb->currentMessage().isEmpty()) {
        QList<QWidget*> panels;
        for (QWidget* child : sb->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible() && !qobject_cast<QSizeGrip*>(child) && !child->isWindow())
                panels << child;
        std::sort(panels.begin(), panels.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
        std::vector<int> rights;
        for (QWidget* p : panels)
            rights.push_back(p->x() + p->width());
        const Rgb mix = MergeColor(Pal(clStatusBarBorder), bar, 50);
        for (const StatusSeparator& s : StatusBarSeparators(rights, k, h)) {
            c.FillRect(s.clear, bar);
            WinRect f = s.frame;
            c.Frame3D(f, mix, Window(), 1);
        }
    }
    const QWidget* form = sb->window();
    // The size grip is drawn only when it is enabled and the window can be resized: the window has
    // a frame and its minimum size differs from its maximum.
    const bool sizeable = form && !(form->windowFlags() & Qt::FramelessWindowHint) &&
                          form->minimumSize() != form->maximumSize();
    if (sb->isSizeGripEnabled() && sizeable) {
        c.FillRect({w - 16, 3, w, h - 2}, bar);
        const Rgb mix = MergeColor(Pal(clStatusBarBorder), bar, 50);
        for (const auto& [light, shade] : SizeGripDots(w, h)) {
            c.FillRect(light, Window());
            c.FillRect(shade, mix);
        }
    }
}

void THookWindowProc::PaintListView(WinCanvas& c)
{
    PaintEditBox(c);
    auto* tree = static_cast<QTreeView*>(FControl.data());
    if (tree->isHeaderHidden())
        return;
    const QRect rh = tree->header()->rect();
    c.SetPen(Pal(clGridHeaderFace));
    // The line in the header face colour runs around the header area, 1 pixel in from the
    // control's edge.
    c.Polyline({{1, rh.height() + 1}, {1, 1}, {rh.width() + 2, 1}, {rh.width() + 2, rh.height() + 2}});
}

void THookWindowProc::DrawHeaderControl(WinCanvas& c, QHeaderView* header)
{
    QAbstractItemModel* model = header->model();
    const int count = header->count();
    const QPoint cursor = Cursor(header->viewport());
    const bool buttonHeld = QGuiApplication::mouseButtons() & Qt::LeftButton || partButtonDown_;
    const int h = header->viewport()->height();
    c.SetFont(header->font());
    c.SetFontColor(ToRgb(header->palette().color(QPalette::ButtonText)));
    int drawn = 0, right = 0;
    // Sections go in visual order; each visual position is mapped to its logical section, and
    // hidden ones are skipped.
    for (int v = 0; v < count; ++v) {
        const int logical = header->logicalIndex(v);
        if (header->isSectionHidden(logical))
            continue;
        const int x = header->sectionViewportPosition(logical);
        const WinRect r{x, 0, x + header->sectionSize(logical), h};
        xp::Bitmap bmp;
        QString text;
        Qt::Alignment align = Qt::AlignLeft;
        if (model) {
            text = model->headerData(logical, header->orientation(), Qt::DisplayRole).toString();
            const QVariant deco = model->headerData(logical, header->orientation(), Qt::DecorationRole);
            if (deco.canConvert<QIcon>())
                bmp = IconBitmap(deco.value<QIcon>(), QSize(16, 16), true);
            const QVariant a = model->headerData(logical, header->orientation(), Qt::TextAlignmentRole);
            if (a.isValid())
                align = Qt::Alignment(a.toInt());
        }
        // A section shows pushed while the left button is held and the cursor lies inside it, 8
        // pixels in from each side.
        const bool down = buttonHeld && r.Inflated(-8, 0).Contains(cursor) && lastPartPos_.x() >= 0;
        DrawHeaderCell(c, r, bmp, bmp.IsEmpty() ? phNone : phLeft, text, ToTextAlignment(align), drawn > 0, true, down,
                       false, Pal(clGridHeaderFace), Window());
        ++drawn;
        right = std::max(right, r.Right);
    }
    // A gap of more than 2 pixels to the right of the last section gets an empty cell.
    const int width = header->viewport()->width();
    if (width - right > 2)
        DrawHeaderCell(c, {right, 0, width, h}, {}, phNone, QString(), taCenter, drawn > 0, false, false, false,
                       Pal(clGridHeaderFace), Window());
}

void THookWindowProc::PaintDBGrid(WinCanvas& c)
{
    PaintEditBox(c);
    auto* grid = static_cast<QTableView*>(FControl.data());
    const QScrollBar* hbar = grid->horizontalScrollBar();
    const QScrollBar* vbar = grid->verticalScrollBar();
    // The square where both scroll bars meet is filled with the header face colour.
    if (hbar->isVisible() && vbar->isVisible()) {
        const int f = grid->frameWidth(), w = grid->width(), h = grid->height();
        c.FillRect({w - vbar->width() - f, h - hbar->height() - f, w - f, h - f}, Pal(clGridHeaderFace));
    }
}

void THookWindowProc::PaintGridTitles(WinCanvas& c)
{
    auto* grid = static_cast<QTableView*>(FControl.data());
    auto* info = dynamic_cast<IDataGrid*>(grid);
    QHeaderView* header = grid->horizontalHeader();
    QAbstractItemModel* model = grid->model();
    const int offset = grid->verticalHeader()->isVisible() ? 1 : 0;
    const int h = header->viewport()->height();
    const QPoint cursor = Cursor(header->viewport());
    c.SetFont(header->font());
    c.SetFontColor(ToRgb(header->palette().color(QPalette::ButtonText)));
    const db::DataSet* ds = info ? info->GridDataSet() : nullptr;
    const auto* cds = dynamic_cast<const db::ClientDataSet*>(ds);
    int right = 0;
    for (int v = 0; v < header->count(); ++v) {
        const int col = header->logicalIndex(v);
        if (header->isSectionHidden(col))
            continue;
        const int x = header->sectionViewportPosition(col);
        const WinRect r{x, 0, x + header->sectionSize(col), h};
        const bool down = FLButtonDown && r.Inflated(-4, 0).Contains(cursor) && lastPartPos_.x() >= 0;
        // The current column shows as selected only when the grid does not select whole rows.
        const bool selected = grid->currentIndex().isValid() && grid->currentIndex().column() == col && info &&
                              !info->RowSelect();
        ColumnIndex sort = cxNone;
        // ColumnIndexType decides from the column's field name, and for a client data set from its
        // index field names, whether the column shows an ascending or descending arrow.
        if (ds && info)
            sort = ColumnIndexType(info->ColumnFieldName(col), cds != nullptr, cds ? cds->IndexFieldNames() : QString());
        xp::Bitmap bmp;
        if (sort != cxNone) {
            // The arrow goes on a 12-pixel-wide image filled with magenta, the colour marked
            // transparent.
            bmp.image = QImage(12, r.Height(), QImage::Format_RGB32);
            bmp.image.fill(QColor(255, 0, 255));
            bmp.transparent = 0xFF00FF;
            QPainter bp(&bmp.image);
            WinCanvas bc(bp);
            bc.SetPen(Pal(clArrowIndex));
            DrawIndexArrow(bc, {1, 2, 12, r.Height()}, sort == cxAscending ? 0 : 1);
        }
        const Qt::Alignment align = info ? info->TitleAlignment(col) : Qt::AlignLeft;
        const TextAlignment ta = ToTextAlignment(align);
        const QString title = model ? model->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
        // The arrow sits left of right-aligned titles and right of the others. With the indicator
        // column visible, column 0 also counts as a following cell.
        DrawHeaderCell(c, r, bmp, ta == taRight ? phLeft : phRight, title, ta, col + offset > 0, true, down, selected,
                       Pal(clGridHeaderFace), Window());
        right = std::max(right, r.Right);
    }
    const int width = header->viewport()->width();
    if (width - right > 2)
        DrawHeaderCell(c, {right, 0, width, h}, {}, phNone, QString(), taLeft, true, false, false, false,
                       Pal(clGridHeaderFace), Window());
}

void THookWindowProc::PaintGridCorner(WinCanvas& c)
{
    // the title cell of the row-indicator column
    auto* grid = static_cast<QTableView*>(FControl.data());
    QWidget* corner = nullptr;
    for (const auto& p : parts_)
        if (p && p->inherits("QTableCornerButton"))
            corner = p;
    // Nothing is drawn while the row indicators are hidden.
    if (!corner || !grid->verticalHeader()->isVisible())
        return;
    DrawHeaderCell(c, WinRect::FromQRect(corner->rect()), {}, phNone, QString(), taLeft, false, true, false, false,
                   Pal(clGridHeaderFace), Window());
}

void THookWindowProc::PaintGridIndicators(WinCanvas& c)
{
    auto* grid = static_cast<QTableView*>(FControl.data());
    QHeaderView* header = grid->verticalHeader();
    const int w = header->viewport()->width();
    const int current = grid->currentIndex().isValid() ? grid->currentIndex().row() : -1;
    const Rgb face = Pal(clGridHeaderFace), mix = MergeColor(face, Window(), 50);
    int bottom = -1;
    for (int v = 0; v < header->count(); ++v) {
        const int row = header->logicalIndex(v);
        if (header->isSectionHidden(row))
            continue;
        const int y = header->sectionViewportPosition(row);
        WinRect r{0, y, w, y + header->sectionSize(row)};
        // Rows scrolled out of view are not drawn but still count for bottom. The space below the
        // last row is filled with the grid's Base colour.
        bottom = std::max(bottom, r.Bottom);
        if (r.Bottom < 0 || r.Top > header->viewport()->height())
            continue;
        if (row == current)
            DrawGradient(c, r, dgRadial, Window(), mix);
        else
            DrawGradient(c, r, dgRadial, mix, face);
        WinRect f = r;
        c.Frame3D(f, face, Pal(clGridHeaderBorder), 1);
        if (row == current) {
            c.SetPen(Pal(clArrow));
            DrawArrow(c, r.Moved(-1, 0), daArrowRight, saArrowComboBox);
        }
    }
    if (bottom >= 0 && bottom < header->viewport()->height())
        c.FillRect({0, bottom, w, header->viewport()->height()}, ToRgb(grid->palette().color(QPalette::Base)));
}

// =============================================================================================
// TEvXPStyle

TEvXPStyle::TEvXPStyle(QObject* owner) : QObject(owner)
{
    // The application-wide filter sees every window's first Show. A change of focus flushes the
    // queued windows.
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this] { NewNotifyFormChange(); });
    // Once the window that carries the component is built: scan every open window.
    QTimer::singleShot(0, this, [this] {
        if (FActive)
            ScanForms();
    });
}

TEvXPStyle::~TEvXPStyle()
{
    // The hooks are children of the component: they go with it, and with them their event filters.
    qApp->removeEventFilter(this);
}

void TEvXPStyle::SetActive(bool value)
{
    if (value == FActive)
        return;
    FActive = value;
    // Turning the component off does not remove hooks that already exist; it only stops new
    // windows from being queued.
    if (value)
        ScanForms();
}

void TEvXPStyle::ChangeColor(const QString& id, const QColor& color)
{
    xp::ChangeColor(id, ToRgb(color));
}

THookWindowProc* TEvXPStyle::HookOf(const QWidget* control)
{
    return Hooks().value(control);
}

bool TEvXPStyle::IsForm(const QWidget* w)
{
    if (!w)
        return false;
    // The content of an MDI child counts as a window. Among top-level widgets, only the plain
    // window, dialog, sheet and tool types do; pop-ups and tooltips do not.
    if (qobject_cast<const QMdiSubWindow*>(w->parentWidget()))
        return true;
    if (!w->isWindow())
        return false;
    switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

void TEvXPStyle::ScanForms()
{
    QList<QWidget*> forms;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (IsForm(w))
            forms << w;
    // The loop runs over a copy, because the MDI children found are appended to forms itself.
    for (QWidget* w : QList<QWidget*>(forms))
        for (QMdiArea* area : w->findChildren<QMdiArea*>())
            for (QMdiSubWindow* sub : area->subWindowList())
                if (sub->widget())
                    forms << sub->widget();
    for (QWidget* f : forms) {
        InitControls(f);
        InitMenus(f);
        Remember(f);
    }
}

bool TEvXPStyle::Remember(QWidget* form)
{
    // Returns true only the first time for each window; a destroyed window is removed, so a new
    // one at the same address counts again.
    if (seen_.contains(form))
        return false;
    seen_.insert(form);
    // a window is forgotten when it goes: the list stays as long as the open windows
    connect(form, &QObject::destroyed, this, [this](QObject* gone) { seen_.remove(gone); });
    return true;
}

bool TEvXPStyle::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && FActive && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (IsForm(w) && Remember(w)) {
            // A window shown for the first time waits for the next change of the active window;
            // its menus for the next turn of the event loop.
            FFormList << w;
            FFormMenuList << w;
            // However many windows are shown in one turn, a single deferred call hooks all their
            // menus.
            if (!menuTurnQueued_) {
                menuTurnQueued_ = true;
                QTimer::singleShot(0, this, [this] { MainWindowHook(); });
            }
        }
    } else if (event->type() == QEvent::WindowActivate) {
        NewNotifyFormChange();
    }
    return QObject::eventFilter(watched, event);
}

void TEvXPStyle::NewNotifyFormChange()
{
    while (!FFormList.isEmpty()) {
        // Windows destroyed while they waited read null and are skipped.
        QPointer<QWidget> f = FFormList.takeFirst();
        if (f)
            InitControls(f);
    }
}

void TEvXPStyle::MainWindowHook()
{
    menuTurnQueued_ = false;
    while (!FFormMenuList.isEmpty()) {
        QPointer<QWidget> f = FFormMenuList.takeFirst();
        if (f)
            InitMenus(f);
    }
}

void TEvXPStyle::InitControls(QWidget* control)
{
    if (!control)
        return;
    // Only direct children are handled here; descent continues where ScanChildren allows it,
    // internal controls included. Child windows are left to their own scan.
    for (QObject* o : control->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (!child || child->isWindow())
            continue;
        if (FSkipTag != 0 && ui::Tag(child) == FSkipTag)
            continue;
        // update makes the new hook paint over the control at once.
        if (!ctl::IsInternal(child) && !HookOf(child)) {
            HookControl(child);
            child->update();
        }
        if (ctl::ScanChildren(child))
            InitControls(child);
    }
}

void TEvXPStyle::HookControl(QWidget* control)
{
    switch (ctl::KindOf(control)) {
    case ControlKind::None:
    case ControlKind::Other:
        return;
    default:
        // The hook is a QObject child of the component and goes with it.
        new THookWindowProc(this, control);
    }
}

void TEvXPStyle::InitMenus(QWidget* form)
{
    if (!form)
        return;
    // The menus the form owns, from the menu bars and pop-ups down; a skipped menu keeps its
    // sub-menus with it.
    QList<QWidget*> menus;
    // findChildren searches the whole tree, so nested menu bars and pop-ups are found as well.
    for (QMenuBar* bar : form->findChildren<QMenuBar*>())
        menus << bar;
    for (QMenu* menu : form->findChildren<QMenu*>())
        menus << menu;
    QSet<QWidget*> skipped;
    // Skipping marks every sub-menu reachable through the actions, so a tagged menu takes all its
    // sub-menus with it, and a menu that is reached twice is marked once.
    std::function<void(QWidget*)> skip = [&](QWidget* m) {
        if (skipped.contains(m))
            return;
        skipped.insert(m);
        for (QAction* a : m->actions())
            if (a->menu())
                skip(a->menu());
    };
    for (QWidget* m : menus)
        if (FSkipTag != 0 && ui::Tag(m) == FSkipTag)
            skip(m);
    for (QWidget* m : menus)
        if (!skipped.contains(m))
            HookMenuItem(m);
}

void TEvXPStyle::HookMenuItem(QWidget* menu)
{
    // A menu that already has the shared style is left alone, which also ends the recursion on
    // menus that lead back to each other.
    if (!menu || menu->style() == TEvXPMenuStyle::Instance())
        return;
    menu->setStyle(TEvXPMenuStyle::Instance());
    for (QAction* a : menu->actions())
        if (a->menu())
            HookMenuItem(a->menu());
    if (qobject_cast<QMenuBar*>(menu)) {
        // the bar measures its items again
        menu->updateGeometry();
        menu->update();
    }
}
