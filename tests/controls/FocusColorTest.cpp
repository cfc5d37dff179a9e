#include "controls/EDateEd.h"
#include "controls/EFocCol.h"
#include "controls/SysColors.h"
#include "platform/ui/Tag.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A window with the main window's focus colour: money green, font kept, tag 99 skipped.
struct Window {
    std::unique_ptr<QWidget> form{new QWidget};
    TEvFocusColor* focus = new TEvFocusColor(form.get());
    QLineEdit* edit1 = new QLineEdit(form.get());
    QLineEdit* edit2 = new QLineEdit(form.get());
    QLineEdit* skipped = new QLineEdit(form.get());
    QTreeWidget* tree = new QTreeWidget(form.get());
    QComboBox* combo = new QComboBox(form.get());

    Window()
    {
        focus->SetChangeFont(false);
        focus->SetColor(ctl::clMoneyGreen());
        focus->SetSkipTag(99);
        ui::SetTag(skipped, 99);
        int y = 5;
        for (QWidget* w : {static_cast<QWidget*>(edit1), static_cast<QWidget*>(edit2), static_cast<QWidget*>(skipped),
                           static_cast<QWidget*>(tree), static_cast<QWidget*>(combo)}) {
            w->setGeometry(5, y, 120, 22);
            y += 27;
        }
        combo->addItem(QStringLiteral("01 - Janeiro"));
        form->resize(140, y);
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    static QRgb Middle(QWidget* w)
    {
        const QImage img = w->grab().toImage();
        return img.pixel(img.width() - 10, img.height() / 2) & 0xFFFFFF;
    }
};

}  // namespace

TEST(FocusColorRules, CanChangePropsByKindAndClassName)
{
    using ctl::ControlKind;
    const TEvFocusControls defaults = FocusSet({fcEdit, fcMemo, fcComboBox, fcListBox, fcRichEdit});
    const QStringList special{QStringLiteral("TEVGAUGE")};
    struct Case {
        ControlKind kind;
        const char* cls;
        TEvFocusControls set;
        bool expected;
    } cases[] = {
        {ControlKind::None, "", defaults, false},
        {ControlKind::Edit, "TEvDateEdit", defaults, true},
        {ControlKind::Memo, "QPlainTextEdit", defaults, true},
        {ControlKind::ComboBox, "QComboBox", defaults, true},
        {ControlKind::DBLookupCombo, "TDBLookupComboBox", FocusSet({fcListBox}), true},
        {ControlKind::TreeView, "QTreeView", defaults, false},
        {ControlKind::ListView, "QTreeWidget", defaults, false},
        {ControlKind::ListView, "QTreeWidget", FocusSet({fcListView}), true},
        {ControlKind::Edit, "QLineEdit", FocusSet({fcMemo}), false},
        {ControlKind::Gauge, "TEvGauge", 0, true},  // listed by class name, any letter case
        {ControlKind::Other, "QSlider", defaults, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanChangeProps(c.kind, c.set, QString::fromLatin1(c.cls), special), c.expected) << c.cls;
}

TEST(FocusColor, FocusedEditTurnsMoneyGreenAndGetsItsColourBack)
{
    Window w;
    const QRgb own = Window::Middle(w.edit2);
    w.edit2->setFocus();
    EXPECT_EQ(Window::Middle(w.edit2), 0xC0DCC0u);
    EXPECT_EQ(TEvFocusColor::LastControl(), w.edit2);
    const QFont font = w.edit2->font();
    w.edit1->setFocus();
    EXPECT_EQ(Window::Middle(w.edit2), own);
    EXPECT_EQ(w.edit2->font(), font);
    EXPECT_EQ(Window::Middle(w.edit1), 0xC0DCC0u);
    // a combo box qualifies too
    w.combo->setFocus();
    EXPECT_EQ(Window::Middle(w.edit1), own);
    EXPECT_EQ(w.combo->palette().color(QPalette::Base), ctl::clMoneyGreen());
}

TEST(FocusColor, SkippedAndUnqualifiedControlsStayAsTheyAre)
{
    Window w;
    w.edit1->setFocus();
    w.skipped->setFocus();  // tag 99: the previous control is restored, nothing highlighted
    EXPECT_NE(Window::Middle(w.edit1), 0xC0DCC0u);
    EXPECT_NE(Window::Middle(w.skipped), 0xC0DCC0u);
    EXPECT_EQ(TEvFocusColor::LastControl(), nullptr);
    w.tree->setFocus();  // a tree or list view is not highlighted by default
    EXPECT_EQ(TEvFocusColor::LastControl(), nullptr);
    w.focus->SetSpecialControls({QStringLiteral("qtreewidget")});  // a kind of its own: not listed
    EXPECT_EQ(TEvFocusColor::LastControl(), nullptr);
    // a control of another kind is highlighted when its class name is listed, any letter case
    auto* slider = new QSlider(Qt::Horizontal, w.form.get());
    slider->setFocusPolicy(Qt::StrongFocus);
    slider->show();
    slider->setFocus();
    EXPECT_EQ(TEvFocusColor::LastControl(), nullptr);
    w.focus->SetSpecialControls({QStringLiteral("qslider")});  // re-runs for the current focus
    EXPECT_EQ(TEvFocusColor::LastControl(), slider);
}

TEST(FocusColor, VetoAndSwitchedOffSettings)
{
    Window w;
    w.edit1->setFocus();
    int asked = 0;
    w.focus->OnChangeControl = [&](TEvFocusColor* sender, QWidget* control, bool& change) {
        EXPECT_EQ(sender, w.focus);
        EXPECT_EQ(control, w.edit2);
        ++asked;
        change = false;
    };
    w.edit2->setFocus();
    EXPECT_EQ(asked, 1);
    EXPECT_NE(Window::Middle(w.edit1), 0xC0DCC0u);  // restored all the same
    EXPECT_NE(Window::Middle(w.edit2), 0xC0DCC0u);
    w.focus->OnChangeControl = nullptr;
    w.edit1->setFocus();
    EXPECT_EQ(Window::Middle(w.edit1), 0xC0DCC0u);
    w.focus->SetChangeColor(false);  // re-run: restored, nothing highlighted
    EXPECT_NE(Window::Middle(w.edit1), 0xC0DCC0u);
    w.focus->SetChangeColor(true);
    EXPECT_EQ(Window::Middle(w.edit1), 0xC0DCC0u);
    // a new colour shows at once on the focused edit
    w.focus->SetColor(QColor(255, 0, 0));
    EXPECT_EQ(Window::Middle(w.edit1), 0xFF0000u);
}

TEST(FocusColor, HighlightFontWhenAsked)
{
    Window w;
    QFont big = w.edit1->font();
    big.setPixelSize(20);
    w.focus->SetFont(big);
    w.focus->SetChangeFont(true);
    w.edit1->setFocus();
    EXPECT_EQ(w.edit1->font().pixelSize(), 20);
    w.edit2->setFocus();
    EXPECT_NE(w.edit1->font().pixelSize(), 20);
}

TEST(FocusColor, DeactivationAndDestroyedControlsAreSafe)
{
    Window w;
    w.edit1->setFocus();
    // no new focus (the window deactivated): nothing changes
    emit qApp->focusChanged(w.edit1, nullptr);
    EXPECT_EQ(TEvFocusColor::LastControl(), w.edit1);
    delete w.edit1;  // the highlighted control goes
    EXPECT_EQ(TEvFocusColor::LastControl(), nullptr);
    w.edit2->setFocus();
    EXPECT_EQ(Window::Middle(w.edit2), 0xC0DCC0u);
    // the component goes first: later focus changes call nothing
    delete w.focus;
    w.skipped->setFocus();
    w.tree->setFocus();
    SUCCEED();
}

TEST(FocusColor, DateEditQualifiesAsAnEdit)
{
    Window w;
    auto* date = new TEvDateEdit(w.form.get());
    date->setGeometry(5, 140, 120, 22);
    date->setText(QStringLiteral("01/01/2023"));
    date->show();
    date->setFocus();
    EXPECT_EQ(TEvFocusColor::LastControl(), date);
    w.edit1->setFocus();  // unfocused, the date edit paints its own text on its own colour
    EXPECT_NE(Window::Middle(date), 0xC0DCC0u);
}
