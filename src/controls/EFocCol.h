#pragma once
// TEvFocusColor: marks the control that holds the keyboard focus, application-wide. The control
// receiving the focus gets the highlight colour (and, with ChangeFont, the highlight font); the one
// losing it gets its own palette and font back. The main window carries one:
//
//     auto* EvFocusColor1 = new TEvFocusColor(this);
//     EvFocusColor1->SetChangeFont(false);
//     EvFocusColor1->SetColor(ctl::clMoneyGreen());
//     EvFocusColor1->SetFont(QFont("Tahoma", ...));   // pixel size 11
//     EvFocusColor1->SetSkipTag(99);                  // controls with the dynamic property Tag 99 are left alone

#include "controls/ControlKinds.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class QWidget;

enum TEvFocusControl { fcEdit, fcMemo, fcComboBox, fcListBox, fcRichEdit, fcTreeView, fcListView };
using TEvFocusControls = unsigned;
constexpr TEvFocusControls FocusSet(std::initializer_list<TEvFocusControl> controls)
{
    TEvFocusControls s = 0;
    for (TEvFocusControl c : controls)
        s |= 1u << c;
    return s;
}
constexpr bool InSet(TEvFocusControls set, TEvFocusControl c) { return (set >> c) & 1u; }

// Whether a control of this kind and class name is highlighted: by its kind when `controls` holds
// that kind, otherwise (kinds without a flag) when the class name is listed, letter case ignored.
bool CanChangeProps(ctl::ControlKind kind, TEvFocusControls controls, const QString& className,
                    const QStringList& specialControls);

class TEvFocusColor : public QObject {
    Q_OBJECT
public:
    // Sender, the control about to be highlighted, and the in-out flag that may veto it.
    using TEvFocusChangingEvent = std::function<void(TEvFocusColor*, QWidget*, bool&)>;

    // The owner is the form the component lies on; its font is the starting highlight font.
    explicit TEvFocusColor(QObject* owner);
    ~TEvFocusColor() override;

    bool ChangeColor() const { return FChangeColor; }
    void SetChangeColor(bool value);
    bool ChangeFont() const { return FChangeFont; }
    void SetChangeFont(bool value);
    QColor Color() const { return FColor; }
    void SetColor(const QColor& value);
    TEvFocusControls Controls() const { return FControls; }
    void SetControls(TEvFocusControls value) { FControls = value; }
    QFont Font() const { return FFont; }
    void SetFont(const QFont& value);
    int SkipTag() const { return FSkipTag; }
    void SetSkipTag(int value) { FSkipTag = value; }
    QStringList SpecialControls() const { return FSpecialControls; }
    void SetSpecialControls(const QStringList& value);
    TEvFocusChangingEvent OnChangeControl;

    // Whether a control qualifies (by its kind, or its class name in SpecialControls).
    bool CanChangeProps(QWidget* control) const;
    // Restores the highlighted control and highlights the one holding the focus now.
    void ChangeFocus();

    // The control highlighted now, application-wide (null when none).
    static QWidget* LastControl();

private:
    bool FChangeColor = true;
    bool FChangeFont = true;
    QColor FColor;
    TEvFocusControls FControls = FocusSet({fcEdit, fcMemo, fcComboBox, fcListBox, fcRichEdit});
    QFont FFont;
    int FSkipTag = 0;
    QStringList FSpecialControls;
};
