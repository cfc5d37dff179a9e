#pragma once
// The kinds of control the focus colour and the flat-style painter tell apart, and how a Qt widget
// maps onto them. Qt's internal child widgets (a combo box's line edit, a scroll area's viewport
// and scroll bars, a tab bar's scroll buttons) belong to their control and are never a control of
// their own.

#include <QString>

class QWidget;

namespace ctl {

enum class ControlKind {
    None,
    Edit,           // QLineEdit (the date edit included)
    Memo,           // QPlainTextEdit
    RichEdit,       // QTextEdit
    ComboBox,       // QComboBox
    ListBox,        // QListView, QListWidget
    TreeView,       // QTreeView without a visible header
    ListView,       // QTreeView with a visible header (report view)
    StringGrid,     // QTableView
    DataGrid,       // QTableView that implements IDataGrid
    PushButton,     // QPushButton without an icon
    BitBtn,         // QPushButton with an icon
    SpeedButton,    // QToolButton
    CheckBox,       // QCheckBox
    RadioButton,    // QRadioButton
    GroupBox,       // QGroupBox
    UpDown,         // TUpDown, class name "TEvInternalUpDown"
    Gauge,          // TEvGauge
    DBLookupCombo,  // class name "TDBLookupComboBox"
    PageControl,    // QTabWidget
    StatusBar,      // QStatusBar
    Other,
};

// The kind of a widget (None for a null widget; Other for anything not listed).
ControlKind KindOf(const QWidget* w);
// The widget's class name as the components compare it.
QString ClassName(const QWidget* w);
// True for Qt's internal children of a control.
bool IsInternal(const QWidget* w);
// The control an internal child belongs to (the widget itself otherwise).
QWidget* OwnerControl(QWidget* w);
// Whether scanning goes on into the widget's children (containers do; controls whose children
// are their own parts do not).
bool ScanChildren(const QWidget* w);

}  // namespace ctl
