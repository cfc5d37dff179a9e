/*
 * Highlights whichever control holds the keyboard focus, for the whole application. A file-level
 * record keeps the highlighted control with the palette and font it had before, and a file-level
 * pointer names the one component that reacts to focus changes. The first component made while an
 * application object exists connects the application's focusChanged signal once, and each focus
 * change calls ChangeFocus on the current component. ChangeFocus first restores the recorded
 * control. Then, if the new focus owner qualifies by kind or class name and neither the skip tag
 * nor the handler vetoes it, it saves that control's palette and font and applies the highlight.
 */
#include "controls/EFocCol.h"

#include "controls/SysColors.h"
#include "platform/ui/Tag.h"

#include <QApplication>
#include <QComboBox>
#include <QWidget>

namespace {

// The one highlighted control of the application, with the palette and font it had before. The
// unit owns this state; the components only use it.
struct Highlighted {
    // A QPointer reads null once the control is destroyed, so Restore never touches a deleted
    // widget.
    QPointer<QWidget> control;
    QPalette palette;
    QFont font;
};

Highlighted& Last()
{
    static Highlighted last;
    return last;
}

// The component that follows the focus: the one created last (a later one replaces an earlier one,
// and a destroyed one is never called).
QPointer<TEvFocusColor>& Current()
{
    static QPointer<TEvFocusColor> current;
    return current;
}

// Gives the recorded control its saved palette and font back and forgets it. When the control is
// already gone, it only clears the record.
void Restore()
{
    Highlighted& last = Last();
    if (last.control) {
        last.control->setPalette(last.palette);
        last.control->setFont(last.font);
        last.control->update();
    }
    last.control = nullptr;
}

}  // namespace

// ListBox and DBLookupCombo share the fcListBox flag, and None never qualifies. Any kind without
// its own case is judged by the class-name list alone. For example, a TreeView is refused under
// the default set, because fcTreeView is not in it.
bool CanChangeProps(ctl::ControlKind kind, TEvFocusControls controls, const QString& className,
                    const QStringList& specialControls)
{
    using ctl::ControlKind;
    switch (kind) {
    case ControlKind::None: return false;
    case ControlKind::RichEdit: return InSet(controls, fcRichEdit);
    case ControlKind::Memo: return InSet(controls, fcMemo);
    case ControlKind::Edit: return InSet(controls, fcEdit);
    case ControlKind::ComboBox: return InSet(controls, fcComboBox);
    case ControlKind::ListBox:
    case ControlKind::DBLookupCombo: return InSet(controls, fcListBox);
    case ControlKind::TreeView: return InSet(controls, fcTreeView);
    case ControlKind::ListView: return InSet(controls, fcListView);
    default: return specialControls.contains(className, Qt::CaseInsensitive);
    }
}

TEvFocusColor::TEvFocusColor(QObject* owner) : QObject(owner)
{
    // The highlight colour starts as the system InfoBk colour.
    FColor = ctl::SysColorValue(ctl::SysColor::InfoBk);
    if (auto* form = qobject_cast<QWidget*>(owner))
        FFont = form->font();
    else
        FFont = QApplication::font();
    // A new component takes over without restoring anything: the record starts empty, and from now
    // on the focus signal calls this component.
    Last().control = nullptr;
    Current() = this;
    // One connection for the application, whichever component is current.
    static bool connected = false;
    // With no application object, nothing is connected and the flag stays false, so a later
    // component tries again.
    if (!connected && qApp) {
        connected = true;
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
            // No new focus: the window was deactivated; nothing changes.
            if (now && Current())
                Current()->ChangeFocus();
        });
    }
}

TEvFocusColor::~TEvFocusColor()
{
    // The record is cleared here without giving the control its palette and font back.
    Last().control = nullptr;
    if (Current() == this)
        Current() = nullptr;
}

QWidget* TEvFocusColor::LastControl()
{
    return Last().control;
}

void TEvFocusColor::SetChangeColor(bool value)
{
    // An unchanged value returns early, so nothing is reapplied. SetFont and SetSpecialControls
    // have no such check and always reapply.
    if (value == FChangeColor)
        return;
    FChangeColor = value;
    ChangeFocus();
}

void TEvFocusColor::SetChangeFont(bool value)
{
    if (value == FChangeFont)
        return;
    FChangeFont = value;
    ChangeFocus();
}

void TEvFocusColor::SetColor(const QColor& value)
{
    if (value == FColor)
        return;
    FColor = value;
    ChangeFocus();
}

void TEvFocusColor::SetFont(const QFont& value)
{
    FFont = value;
    ChangeFocus();
}

void TEvFocusColor::SetSpecialControls(const QStringList& value)
{
    FSpecialControls = value;
    ChangeFocus();
}

bool TEvFocusColor::CanChangeProps(QWidget* control) const
{
    return ::CanChangeProps(ctl::KindOf(control), FControls, ctl::ClassName(control), FSpecialControls);
}

void TEvFocusColor::ChangeFocus()
{
    // The previous control is restored first, so its highlight goes even when the new focus owner
    // does not qualify or both ChangeColor and ChangeFont are off.
    Restore();
    QWidget* a = ctl::OwnerControl(QApplication::focusWidget());
    if (!a || !CanChangeProps(a) || !(FChangeColor || FChangeFont))
        return;
    // A SkipTag of 0 skips nothing. With SkipTag 99, a control whose Tag is 99 gets neither the
    // handler call nor the highlight.
    bool change = !(FSkipTag != 0 && ui::Tag(a) == FSkipTag);
    // The handler is asked only for controls that would change, and it can set the flag false to
    // veto the highlight.
    if (change && OnChangeControl)
        OnChangeControl(this, a, change);
    if (!change)
        return;
    Highlighted& last = Last();
    last.control = a;
    // The originals are saved before anything is changed, so that Restore can undo exactly this
    // highlight.
    last.palette = a->palette();
    last.font = a->font();
    if (FChangeColor) {
        QPalette pal = a->palette();
        pal.setColor(QPalette::Base, FColor);
        // A combo box also takes the colour on its Button role, not only on Base.
        if (qobject_cast<QComboBox*>(a))
            pal.setColor(QPalette::Button, FColor);
        a->setPalette(pal);
    }
    if (FChangeFont)
        a->setFont(FFont);
    a->update();
}
