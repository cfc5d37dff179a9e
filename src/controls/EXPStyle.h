#pragma once
// TEvXPStyle: gives every standard control of every window of the application a flat, light look
// (thin blue edit frames, gradient buttons with orange hover frames, light blue arrow buttons,
// painted check boxes and radio buttons, group boxes, tabs, header cells, status bars) and draws
// the menus of the windows it scans. It never subclasses a control: each control gets a small hook
// object (THookWindowProc) that follows the control's mouse, focus and key state and paints over
// the control after the control has painted itself.
//
// The main window carries one; it acts on every window of the program:
//
//     auto* EvXPStyle1 = new TEvXPStyle(this);   // active; scans the open windows once loaded
//     EvXPStyle1->SetSkipTag(99);                // controls (and everything inside them) and menus
//                                                // with the dynamic property Tag 99 keep their look
//
// Windows shown later are queued when they are first shown and hooked at the next change of the
// active window; their menus at the next turn of the event loop.

#include "controls/ControlKinds.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSet>

class QPainter;
class QHeaderView;
class QWidget;
class TEvXPStyle;
namespace ctl {
class WinCanvas;
}

class THookWindowProc : public QObject {
    Q_OBJECT
public:
    THookWindowProc(TEvXPStyle* owner, QWidget* control);
    ~THookWindowProc() override;

    QWidget* Control() const { return FControl; }
    ctl::ControlKind Kind() const { return kind_; }
    bool FLButtonDown = false;  // the left button went down on the control and has not come up
    bool FMouseOver = false;    // the mouse is over the control
    bool FPressed = false;      // the space bar is held down on the control

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ControlEvent(QEvent* event);
    void PartEvent(QWidget* part, QEvent* event);
    QPoint Cursor(QWidget* on) const;
    void Repaint();
    // The painters, each over the finished control (or one of its parts).
    void PaintControls(ctl::WinCanvas& c);
    void PaintEditBox(ctl::WinCanvas& c);
    void PaintComboBox(ctl::WinCanvas& c);
    void PaintDBLookupCombo(ctl::WinCanvas& c);
    void PaintCheckBox(ctl::WinCanvas& c);
    void PaintRadio(ctl::WinCanvas& c);
    void PaintButton(ctl::WinCanvas& c, bool bitmap);
    void PaintSpeedButton(ctl::WinCanvas& c);
    void PaintUpDownButton(ctl::WinCanvas& c);
    void PaintGroupBox(ctl::WinCanvas& c);
    void PaintProgressBar(ctl::WinCanvas& c);
    void PaintPageControl(ctl::WinCanvas& c);
    void PaintTabs(ctl::WinCanvas& c);
    void PaintStatusBar(ctl::WinCanvas& c);
    void PaintListView(ctl::WinCanvas& c);
    void PaintDBGrid(ctl::WinCanvas& c);
    void PaintGridTitles(ctl::WinCanvas& c);
    void PaintGridIndicators(ctl::WinCanvas& c);
    void PaintGridCorner(ctl::WinCanvas& c);
    void DrawHeaderControl(ctl::WinCanvas& c, QHeaderView* header);
    void WatchPart(QWidget* part);

    QPointer<QWidget> FControl;
    ctl::ControlKind kind_;
    QList<QPointer<QWidget>> parts_;  // Qt's children of the control that the hook paints too
    QList<QPointer<QWidget>> popup_;  // a combo box's list: its window, view and viewport
    QPoint lastPos_{-1, -1};          // last mouse position on the control
    QPoint lastPartPos_{-1, -1};      // ... and on the part it was over
    QPointer<QWidget> lastPart_;
    bool partButtonDown_ = false;
};

class TEvXPStyle : public QObject {
    Q_OBJECT
public:
    explicit TEvXPStyle(QObject* owner);
    ~TEvXPStyle() override;

    // Scanning of windows; switching it on scans every open window, switching it off unhooks
    // nothing.
    bool Active() const { return FActive; }
    void SetActive(bool value);
    // The tag that excludes a control (with its children) or a menu; 0 excludes nothing.
    int SkipTag() const { return FSkipTag; }
    void SetSkipTag(int value) { FSkipTag = value; }

    // Replaces one of the 30 changeable palette colours for the rest of the run (all instances
    // share the palette) when `id` is exactly its name; nothing is repainted.
    static void ChangeColor(const QString& id, const QColor& color);

    // Hooks every control inside `control` (its children, depth first), skipping tagged subtrees.
    void InitControls(QWidget* control);
    // Restyles every menu (menu bar or pop-up) the window owns, skipping tagged menus.
    void InitMenus(QWidget* form);

    // The hook of a control (null when it has none).
    static THookWindowProc* HookOf(const QWidget* control);
    // True for the windows the component scans: top-level windows (not pop-ups or tool tips) and
    // the forms inside MDI sub-windows.
    static bool IsForm(const QWidget* w);
    // How many windows the component has seen and still exist.
    int SeenWindows() const { return int(seen_.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ScanForms();
    void NewNotifyFormChange();
    void MainWindowHook();
    void HookControl(QWidget* control);
    void HookMenuItem(QWidget* menu);
    // Adds a window to those already seen; false when it was there.
    bool Remember(QWidget* form);

    bool FActive = true;
    int FSkipTag = 0;
    QList<QPointer<QWidget>> FFormList;
    QList<QPointer<QWidget>> FFormMenuList;
    QSet<const QObject*> seen_;  // windows already queued once, while they exist
    bool menuTurnQueued_ = false;
};
