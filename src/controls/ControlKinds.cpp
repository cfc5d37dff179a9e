/*
 * Maps Qt widgets onto the control kinds the components distinguish, and tells a control apart
 * from Qt's internal child widgets. IsInternal judges a widget by its parent and grandparent, and
 * OwnerControl climbs through such children to the control that owns them. KindOf checks class
 * names and casts in a fixed order, so the first match decides. ScanChildren tells a walk over a
 * widget tree whether to descend into a widget's children.
 */
#include "controls/ControlKinds.h"

#include "controls/EDateEd.h"
#include "controls/EDateEdCal.h"
#include "controls/EGauge.h"
#include "controls/IDataGrid.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace ctl {

// Qt's meta-object gives the name of the most derived class that declares Q_OBJECT.
QString ClassName(const QWidget* w)
{
    return w ? QString::fromLatin1(w->metaObject()->className()) : QString();
}

// Top-level windows and widgets without a parent are never internal. All children of combo boxes,
// spin boxes, tab bars, menu bars, tool bars and calendars are.
bool IsInternal(const QWidget* w)
{
    if (!w || w->isWindow())
        return false;
    const QWidget* p = w->parentWidget();
    if (!p)
        return false;
    if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
        qobject_cast<const QTabBar*>(p) || qobject_cast<const QMenuBar*>(p) || qobject_cast<const QToolBar*>(p) ||
        qobject_cast<const QCalendarWidget*>(p))
        return true;
    // The date edit is excluded, so its button panel is not treated as one of the line edit's icon
    // buttons.
    if (qobject_cast<const QLineEdit*>(p) && !qobject_cast<const TEvDateEdit*>(p))
        return true;  // the line edit's icon buttons
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(p)) {
        // viewport, scroll-bar containers, corner widget, item-view headers
        if (auto* sa = qobject_cast<const QScrollArea*>(area); sa && sa->widget() == w)
            return false;
        return true;
    }
    // Only the tab bar is internal here; the tab widget's other children, such as its page stack,
    // are not.
    if (qobject_cast<const QTabWidget*>(p))
        return qobject_cast<const QTabBar*>(w) != nullptr;
    if (p->parentWidget() && qobject_cast<const QAbstractScrollArea*>(p->parentWidget()) &&
        !qobject_cast<const QScrollArea*>(p->parentWidget()))
        return true;  // scroll bars inside their containers, the items of a viewport
    return false;
}

// Returns null for null. For example, the line edit of an editable combo box leads to the combo
// box.
QWidget* OwnerControl(QWidget* w)
{
    while (w && IsInternal(w))
        w = w->parentWidget();
    return w;
}

// Name tests come before or alongside the casts, so a widget whose class name matches gets that
// kind whatever Qt class it derives from.
ControlKind KindOf(const QWidget* w)
{
    if (!w)
        return ControlKind::None;
    const QString cls = ClassName(w);
    if (cls == QLatin1String("TEvInternalUpDown") || qobject_cast<const TUpDown*>(w))
        return ControlKind::UpDown;
    if (qobject_cast<const TEvGauge*>(w) || cls == QLatin1String("TEvGauge"))
        return ControlKind::Gauge;
    if (cls == QLatin1String("TDBLookupComboBox"))
        return ControlKind::DBLookupCombo;
    if (qobject_cast<const QTextEdit*>(w))
        return ControlKind::RichEdit;
    if (qobject_cast<const QPlainTextEdit*>(w))
        return ControlKind::Memo;
    if (qobject_cast<const QLineEdit*>(w))
        return ControlKind::Edit;
    if (qobject_cast<const QComboBox*>(w))
        return ControlKind::ComboBox;
    if (qobject_cast<const QListView*>(w))
        return ControlKind::ListBox;
    // A hidden header means a plain tree; a visible header means a report-style list.
    if (auto* tree = qobject_cast<const QTreeView*>(w))
        return tree->isHeaderHidden() ? ControlKind::TreeView : ControlKind::ListView;
    // IDataGrid is tested with dynamic_cast because Qt's qobject_cast only handles QObject classes
    // and registered interfaces.
    if (qobject_cast<const QTableView*>(w))
        return dynamic_cast<const IDataGrid*>(w) ? ControlKind::DataGrid : ControlKind::StringGrid;
    if (auto* pb = qobject_cast<const QPushButton*>(w))
        return pb->icon().isNull() ? ControlKind::PushButton : ControlKind::BitBtn;
    if (qobject_cast<const QToolButton*>(w))
        return ControlKind::SpeedButton;
    if (qobject_cast<const QCheckBox*>(w))
        return ControlKind::CheckBox;
    if (qobject_cast<const QRadioButton*>(w))
        return ControlKind::RadioButton;
    if (qobject_cast<const QGroupBox*>(w))
        return ControlKind::GroupBox;
    if (qobject_cast<const QTabWidget*>(w))
        return ControlKind::PageControl;
    if (qobject_cast<const QStatusBar*>(w))
        return ControlKind::StatusBar;
    return ControlKind::Other;
}

// Null is not scanned. The date edit and QScrollArea are tested first because they derive from
// QLineEdit and QAbstractScrollArea, which the next test excludes.
bool ScanChildren(const QWidget* w)
{
    if (!w)
        return false;
    if (qobject_cast<const TEvDateEdit*>(w) || qobject_cast<const QScrollArea*>(w))
        return true;
    if (qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QMdiSubWindow*>(w) ||
        qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
        qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTabBar*>(w) || qobject_cast<const QMenuBar*>(w) ||
        qobject_cast<const QToolBar*>(w) || qobject_cast<const QAbstractButton*>(w) ||
        qobject_cast<const QCalendarWidget*>(w) || qobject_cast<const QAbstractSlider*>(w))
        return false;
    // These three kinds are matched by class name too, so they are excluded by kind rather than by
    // cast.
    switch (KindOf(w)) {
    case ControlKind::Gauge:
    case ControlKind::UpDown:
    case ControlKind::DBLookupCombo:
        return false;
    default:
        return true;
    }
}

}  // namespace ctl
