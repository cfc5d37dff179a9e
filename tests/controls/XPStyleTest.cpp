/*
 * Runs the live XP-look painter TEvXPStyle on real widgets. It attaches a THookWindowProc to each
 * qualifying control, found again through HookOf, and the tests grab a widget or the screen and
 * compare chosen pixels with colours from the rules module's palette. Window builds a shown,
 * active form with SkipTag 99, some tagged controls and a set of common controls. Settle drains
 * the event queue before pixels are read. Other tests build their own form, show it and then call
 * InitControls to hook what it holds. Further tests cover windows shown later, the shared menu
 * style TEvXPMenuStyle, and deleting a control or the painter first.
 */
#include "controls/EDateEd.h"
#include "controls/EGauge.h"
#include "controls/EXPStyle.h"
#include "controls/EXPStyleMenu.h"
#include "controls/EXPStyleRules.h"
#include "controls/IDataGrid.h"
#include "platform/db/ClientDataSet.h"
#include "platform/ui/Tag.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableView>
#include <QTreeWidget>
#include "controls/EDateEdCal.h"
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace xp;

namespace {

// Grabs the whole widget at each call, so every check sees the current painting, and masks off
// alpha so the value compares with the Rgb palette entries.
QRgb At(QWidget* w, int x, int y)
{
    return w->grab().toImage().pixel(x, y) & 0xFFFFFF;
}

// Several rounds are run so that events posted while earlier ones are handled, such as repaints,
// are handled as well.
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// A window like the program's: a painter with SkipTag 99 and a few standard controls.
struct Window {
    // The form owns every control and the painter, so everything is destroyed when the test ends
    // unless a test deletes something first.
    std::unique_ptr<QWidget> form{new QWidget};
    // The painter is a child of the form, which is why a test can delete it before the controls it
    // hooked.
    TEvXPStyle* style = new TEvXPStyle(form.get());
    QLineEdit* edit = new QLineEdit(form.get());
    QLineEdit* skipped = new QLineEdit(form.get());
    QGroupBox* skippedBox = new QGroupBox(QStringLiteral("Fora"), form.get());
    // This edit carries no tag of its own; only the group box it sits in is tagged 99.
    QLineEdit* inSkippedBox = new QLineEdit(skippedBox);
    QCheckBox* check = new QCheckBox(QStringLiteral("Ocultar contas com saldo zerado"), form.get());
    QPushButton* button = new QPushButton(QStringLiteral("&Imprimir"), form.get());
    QComboBox* combo = new QComboBox(form.get());
    TEvGauge* gauge = new TEvGauge(form.get());
    TEvDateEdit* date = new TEvDateEdit(form.get());

    Window()
    {
        // The skip tag and the control tags are set before the form is shown and activated.
        style->SetSkipTag(99);
        ui::SetTag(skipped, 99);
        ui::SetTag(skippedBox, 99);
        edit->setGeometry(10, 10, 120, 22);
        skipped->setGeometry(10, 40, 120, 22);
        skippedBox->setGeometry(140, 10, 150, 60);
        inSkippedBox->setGeometry(10, 25, 120, 22);
        check->setGeometry(10, 70, 250, 20);
        // Checked, so that the check-box test finds the tick painted.
        check->setChecked(true);
        button->setGeometry(10, 100, 90, 30);
        combo->setGeometry(110, 100, 150, 22);
        combo->addItem(QStringLiteral("12 - Dezembro"));
        // With auto size off the gauge keeps the 200 by 18 geometry that the frame tests measure.
        gauge->SetAutoSize(false);
        gauge->setGeometry(10, 140, 200, 18);
        date->setGeometry(10, 170, 120, 22);
        date->SetShowButton(true);
        form->resize(300, 200);
        form->show();
        form->activateWindow();
        // This is EXPECT rather than ASSERT, because a constructor cannot stop the test; a failed
        // wait is reported and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        Settle();
    }
};

// A data grid over an in-memory data set.
class TestGrid : public QTableView, public IDataGrid {
public:
    // The painter reads the data set and the field behind each column through IDataGrid.
    db::ClientDataSet* ds = nullptr;
    QStringList fields;
    const db::DataSet* GridDataSet() const override { return ds; }
    // QStringList::value gives an empty string for a column past the list, which is an unbound
    // column.
    QString ColumnFieldName(int column) const override { return fields.value(column); }
    Qt::Alignment TitleAlignment(int) const override { return Qt::AlignLeft; }
    bool RowSelect() const override { return false; }
};

}  // namespace

TEST(XPStyle, EditsGetTheFlatFrameAndTaggedControlsKeepTheirLook)
{
    Window w;
    // HookOf returns the hook attached to a control, or null when it has none.
    ASSERT_NE(TEvXPStyle::HookOf(w.edit), nullptr);
    // Column 0 is the flat border and column 1 the inner ring; the date edit gets the same border.
    EXPECT_EQ(At(w.edit, 0, 10), Pal(clEditBorder));
    EXPECT_EQ(At(w.edit, 1, 10), 0xFFFFFFu);  // the inner ring in the edit's own colour
    EXPECT_EQ(At(w.date, 0, 10), Pal(clEditBorder));
    // tag 99: the control and everything inside it keep the platform's look
    EXPECT_EQ(TEvXPStyle::HookOf(w.skipped), nullptr);
    EXPECT_EQ(TEvXPStyle::HookOf(w.skippedBox), nullptr);
    EXPECT_EQ(TEvXPStyle::HookOf(w.inSkippedBox), nullptr);
    // The tagged edit's outer column is not the XP border colour.
    EXPECT_NE(At(w.skipped, 0, 10), Pal(clEditBorder));
    // Qt's own parts of a control are never hooked on their own
    QComboBox editable(w.form.get());
    editable.setEditable(true);
    editable.show();
    // The editable combo is created after the form was scanned, so a second InitControls hooks the
    // combo but not its internal line edit.
    w.style->InitControls(w.form.get());
    EXPECT_NE(TEvXPStyle::HookOf(&editable), nullptr);
    EXPECT_EQ(TEvXPStyle::HookOf(editable.lineEdit()), nullptr);
}

TEST(XPStyle, ScanningTwiceHooksNoControlTwice)
{
    Window w;
    THookWindowProc* first = TEvXPStyle::HookOf(w.edit);
    // Hooks are children of the painter, so counting them with findChildren measures how many
    // exist.
    const int hooks = int(w.style->findChildren<THookWindowProc*>().size());
    w.style->InitControls(w.form.get());
    w.style->InitControls(w.form.get());
    // After two rescans, the edit keeps the same hook and the number of hooks has not grown.
    EXPECT_EQ(TEvXPStyle::HookOf(w.edit), first);
    EXPECT_EQ(int(w.style->findChildren<THookWindowProc*>().size()), hooks);
}

TEST(XPStyle, CheckBoxTickAndPushButtonFrames)
{
    Window w;
    // The 13-pixel indicator is centred and then moved up one row. The point (4, 6) inside it lies
    // on the tick's first stroke, like (14, 26) in CheckMarkLines's box at (10, 20).
    const int top = (w.check->height() - 13) / 2 - 1;
    EXPECT_EQ(At(w.check, 4, top + 6), 0x21A121u);  // the tick's first stroke
    // The indicator's left column is the check border.
    EXPECT_EQ(At(w.check, 0, top + 6), Pal(clCheckBorder));
    w.check->setEnabled(false);
    EXPECT_NE(At(w.check, 4, top + 6), 0x21A121u);  // disabled: the button-shadow colour

    // a push button at rest has no inner frame; under the mouse the orange one
    const int mid = w.button->height() / 2;
    EXPECT_NE(At(w.button, 1, mid), Pal(claBorderOrange)[0]);
    EXPECT_NE(At(w.button, 1, mid), Pal(claBorderBlue)[0]);
    // Enter and Leave are sent straight to the button, so no real pointer movement is needed.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(w.button, &enter);
    EXPECT_EQ(At(w.button, 1, mid), Pal(claBorderOrange)[0]);
    EXPECT_EQ(At(w.button, 0, mid), Pal(clBtnBorder));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w.button, &leave);
    EXPECT_NE(At(w.button, 1, mid), Pal(claBorderOrange)[0]);
    // focused (or the default button while no push button has the focus): the blue one
    w.button->setDefault(true);
    w.edit->setFocus();
    EXPECT_EQ(At(w.button, 1, mid), Pal(claBorderBlue)[0]);
}

TEST(XPStyle, ComboArrowButtonAndGaugeFrame)
{
    Window w;
    // The arrow button is as wide as the scroll-bar extent and ends 2 pixels in from the right.
    // Three pixels into it, the face colour shows.
    const int extent = w.combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w.combo);
    const int left = w.combo->width() - 2 - extent;
    EXPECT_EQ(At(w.combo, left + 3, w.combo->height() / 2), Pal(clArrowBtnFace));
    EXPECT_EQ(At(w.combo, 0, 5), Pal(clEditBorder));
    // The gauge's column 0 is the progress border and column 1 the first colour of the gray frame
    // set.
    EXPECT_EQ(At(w.gauge, 0, 9), Pal(clProgressBorder));
    EXPECT_EQ(At(w.gauge, 1, 9), Pal(claBorderGrayCheck)[0]);
}

// The press that opens the list is released on the list: the arrow comes up all the same.
TEST(XPStyle, ComboArrowComesUpWhenItsListTakesTheRelease)
{
    Window w;
    w.combo->addItem(QStringLiteral("11 - Novembro"));
    // face is a point on the arrow button's face in combo coordinates, and arrow is the button's
    // centre mapped to the form, because the mouse events go through the form's window.
    const int extent = w.combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, w.combo);
    const QPoint face(w.combo->width() - 2 - extent + 3, w.combo->height() / 2);
    const QPoint arrow = w.combo->mapTo(w.form.get(), QPoint(w.combo->width() - 2 - extent / 2, face.y()));
    QWindow* window = w.form->windowHandle();
    // The press opens the list, and while the button is held the face shows the shadow colour.
    QTest::mousePress(window, Qt::LeftButton, {}, arrow);
    ASSERT_TRUE(w.combo->view()->isVisible());
    EXPECT_EQ(At(w.combo, face.x(), face.y()), Pal(clArrowBtnFaceShadow));  // held down
    // The 50 ms delayed release lands on the open list rather than on the combo, yet the face must
    // come up.
    QTest::mouseRelease(window, Qt::LeftButton, {}, arrow, 50);  // reaches the open list
    EXPECT_NE(At(w.combo, face.x(), face.y()), Pal(clArrowBtnFaceShadow));
    // Closing the list and settling checks that the face stays up once the list has gone.
    w.combo->hidePopup();
    Settle();
    EXPECT_FALSE(w.combo->view()->isVisible());
    EXPECT_NE(At(w.combo, face.x(), face.y()), Pal(clArrowBtnFaceShadow));
}

// The caption is clGroupBoxTitle while the box shows its parent's font; a font or text colour of its
// own, set in code or by a style sheet, keeps its own colour.
TEST(XPStyle, GroupBoxCaptionColourFollowsTheBoxsOwnFont)
{
    // Each case names a set-up for the box and the caption colour expected after it.
    struct Caso {
        const char* what;
        std::function<void(QGroupBox*)> setUp;
        Rgb caption;
    };
    const Caso casos[] = {
        {"the parent's font", [](QGroupBox*) {}, Pal(clGroupBoxTitle)},
        {"a font set in code", [](QGroupBox* b) { QFont f = b->font(); f.setBold(true); b->setFont(f); }, 0x000000},
        {"a style sheet's font", [](QGroupBox* b) { b->setStyleSheet("QGroupBox { font-weight: bold; }"); }, 0x000000},
        {"a style sheet's colour", [](QGroupBox* b) { b->setStyleSheet("QGroupBox { color: #C0DCC0; }"); }, 0xC0DCC0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.what);
        QWidget form;
        // The parent's text colour is set to black, so a font of the box's own shows black
        // captions.
        QPalette pal = form.palette();
        pal.setColor(QPalette::WindowText, Qt::black);
        form.setPalette(pal);
        auto* box = new QGroupBox(QStringLiteral(" Selecione a Entidade(Opcional) "), &form);
        box->setGeometry(5, 5, 321, 50);
        c.setUp(box);
        auto* style = new TEvXPStyle(&form);
        form.resize(340, 60);
        form.show();
        Settle();
        // Hooking happens after show and settle, when the box's font and style sheet are already
        // in effect.
        style->InitControls(&form);
        ASSERT_NE(TEvXPStyle::HookOf(box), nullptr);
        const QImage img = box->grab().toImage();
        // The caption strip (rows 0..13, x 8..199) is counted twice: pixels in the expected
        // colour, which must exceed 20, and pixels in the title colour, which must be absent when
        // another colour is expected.
        int own = 0, title = 0;
        for (int y = 0; y < 14; ++y)
            for (int x = 8; x < 200; ++x) {
                own += (img.pixel(x, y) & 0xFFFFFF) == c.caption;
                title += (img.pixel(x, y) & 0xFFFFFF) == Pal(clGroupBoxTitle);
            }
        EXPECT_GT(own, 20);
        if (c.caption != Pal(clGroupBoxTitle)) {
            EXPECT_EQ(title, 0);
        }
    }
}

// The rounded frame lies on the gauge's outer two pixels: a gauge whose content reaches its edge (no
// bevel, border or margin) gets it too, and keeps it on screen when only its progress is drawn again.
TEST(XPStyle, GaugeFrameWithAndWithoutBevel)
{
    for (bool bevel : {true, false}) {
        SCOPED_TRACE(bevel ? "lowered bevel, margin 1" : "no bevel, border or margin");
        Window w;
        if (!bevel) {
            w.gauge->SetBevelStyle(gauge::bvNone);
            w.gauge->SetMargin(0);
        }
        w.gauge->SetGaugeStyle(gauge::gsBar);
        w.gauge->SetColor(Qt::black);
        Settle();
        EXPECT_EQ(At(w.gauge, 0, 9), Pal(clProgressBorder));
        EXPECT_EQ(At(w.gauge, 1, 9), Pal(claBorderGrayCheck)[0]);
        EXPECT_EQ(At(w.gauge, 100, 0), Pal(clProgressBorder));
        // A change of progress alone redraws the gauge. The screen grab then shows what is
        // actually on screen, where grab() would paint everything fresh.
        w.gauge->SetProgress(60);
        Settle();
        // grabWindow takes form coordinates, so the gauge's origin is mapped into the form.
        const QPoint at = w.gauge->mapTo(w.form.get(), QPoint(0, 0));
        const QImage screen =
            QGuiApplication::primaryScreen()->grabWindow(w.form->winId(), at.x(), at.y(), 200, 18).toImage();
        EXPECT_EQ(screen.pixel(0, 9) & 0xFFFFFF, Pal(clProgressBorder));
        EXPECT_EQ(screen.pixel(100, 0) & 0xFFFFFF, Pal(clProgressBorder));
        // x = 50 lies inside the filled part at 60 % in both set-ups.
        EXPECT_EQ(screen.pixel(50, 9) & 0xFFFFFF, w.gauge->BoxColor().rgb() & 0xFFFFFF);  // the new progress
    }
}

TEST(XPStyle, StatusBarShowsItsSeparators)
{
    QWidget form;
    auto* bar = new QStatusBar(&form);
    bar->setSizeGripEnabled(false);
    bar->setGeometry(0, 0, 400, 24);
    QLabel* panels[3];
    for (int i = 0; i < 3; ++i) {
        panels[i] = new QLabel(QStringLiteral("painel %1").arg(i));
        panels[i]->setFixedWidth(100);
        bar->addPermanentWidget(panels[i]);
    }
    auto* style = new TEvXPStyle(&form);
    form.resize(400, 24);
    form.show();
    Settle();
    style->InitControls(&form);
    const QImage img = bar->grab().toImage();
    // Row 12 at x = 50 is empty bar background, away from the three right-hand panels.
    const Rgb back = img.pixel(50, 12) & 0xFFFFFF;
    // The top row is the border colour and the second row a 38 % merge toward the background.
    EXPECT_EQ(img.pixel(200, 0) & 0xFFFFFF, Pal(clStatusBarBorder));  // the fading top edge
    EXPECT_EQ(img.pixel(200, 1) & 0xFFFFFF, MergeColor(Pal(clStatusBarBorder), back, 38));
    int separators = 0;
    // A separator is a pixel in the 50 % etched colour followed by a white one, counted along the
    // middle row.
    const Rgb etched = MergeColor(Pal(clStatusBarBorder), back, 50);
    for (int x = 1; x + 1 < img.width(); ++x)
        if ((img.pixel(x, 12) & 0xFFFFFF) == etched && (img.pixel(x + 1, 12) & 0xFFFFFF) == 0xFFFFFF)
            ++separators;
    EXPECT_EQ(separators, 2);  // three panels, two separators
    bar->showMessage(QStringLiteral("uma mensagem"));  // a single simple panel: none
    const QImage simple = bar->grab().toImage();
    separators = 0;
    for (int x = 1; x + 1 < simple.width(); ++x)
        if ((simple.pixel(x, 12) & 0xFFFFFF) == etched && (simple.pixel(x + 1, 12) & 0xFFFFFF) == 0xFFFFFF)
            ++separators;
    EXPECT_EQ(separators, 0);
}

TEST(XPStyle, DestroyingAHookedControlOrThePainterFirstIsSafe)
{
    Window w;
    // Once a hooked control is deleted its hook is forgotten, and focus moves afterwards run the
    // painter with no hook left over.
    delete w.edit;
    Settle();
    EXPECT_EQ(TEvXPStyle::HookOf(w.edit), nullptr);
    w.skipped->setFocus();
    w.combo->setFocus();
    // the painter goes first: the controls paint as before, with no hook
    delete w.style;
    Settle();
    EXPECT_EQ(TEvXPStyle::HookOf(w.combo), nullptr);
    EXPECT_NE(At(w.date, 0, 10), Pal(clEditBorder));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(w.button, &enter);
    w.button->grab();
    SUCCEED();
}

TEST(XPStyle, LaterWindowsAreHookedOnceActiveAndTheirMenusRestyled)
{
    Window w;
    // The dialog is created after the painter and is hooked only once it becomes active.
    QDialog dlg;
    auto* edit = new QLineEdit(&dlg);
    edit->setGeometry(10, 10, 100, 22);
    auto* bar = new QMenuBar(&dlg);
    QMenu* file = bar->addMenu(QStringLiteral("&Arquivo"));
    file->addAction(QStringLiteral("&Abrir"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    QMenu* skipped = new QMenu(&dlg);
    ui::SetTag(skipped, 99);
    QMenu* skippedSub = skipped->addMenu(QStringLiteral("Sub"));
    skipped->addAction(QStringLiteral("&Abrir"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    dlg.resize(200, 100);
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    Settle();
    EXPECT_NE(TEvXPStyle::HookOf(edit), nullptr);
    // Menus and the menu bar get the single shared menu style, while the tagged menu and the
    // submenu under it keep their own.
    EXPECT_EQ(file->style(), TEvXPMenuStyle::Instance());
    EXPECT_EQ(bar->style(), TEvXPMenuStyle::Instance());
    EXPECT_NE(skipped->style(), TEvXPMenuStyle::Instance());
    EXPECT_NE(skippedSub->style(), TEvXPMenuStyle::Instance());
    // a drop-down item is 74 pixels wider and 5 higher than the platform measures it
    EXPECT_EQ(file->sizeHint().width(), skipped->sizeHint().width() + 74);
}

// Every window shown is remembered so that it is queued once; a window destroyed is forgotten.
TEST(XPStyle, DestroyedWindowsAreForgotten)
{
    Window w;
    // Each live dialog adds one to SeenWindows, and the unique_ptr destroys it at the end of each
    // pass, so the count falls back every time.
    const int before = w.style->SeenWindows();
    for (int i = 0; i < 20; ++i) {
        auto dlg = std::make_unique<QDialog>();
        auto* edit = new QLineEdit(dlg.get());
        dlg->show();
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        Settle();
        ASSERT_NE(TEvXPStyle::HookOf(edit), nullptr);
        EXPECT_EQ(w.style->SeenWindows(), before + 1);
    }
    // After twenty dialogs have come and gone, no entry is left behind.
    EXPECT_EQ(w.style->SeenWindows(), before);
}

TEST(XPStyle, MenuItemsAreOwnerDrawn)
{
    Window w;
    QMenu menu;
    QAction* checked = menu.addAction(QStringLiteral("&Marcado"));
    checked->setCheckable(true);
    checked->setChecked(true);
    menu.addSeparator();
    menu.addAction(QStringLiteral("&Sair"));
    // The menu style is set straight on a menu that has no parent, so no window scan is involved.
    menu.setStyle(TEvXPMenuStyle::Instance());
    menu.popup(QPoint(0, 0));
    Settle();
    const QImage img = menu.grab().toImage();
    const QRect first = menu.actionGeometry(checked);
    // the icon column's gradient starts white and the check box is orange with a navy frame
    EXPECT_EQ(img.pixel(first.left() + 3, first.center().y()) & 0xFFFFFF, 0x000080u);
    EXPECT_EQ(img.pixel(first.left() + 5, first.top() + 4) & 0xFFFFFF, 0xFFC06Fu);
    const QRect sep = menu.actionGeometry(menu.actions()[1]);
    // The separator line is read 10 pixels past the 24-pixel icon column, on the separator's
    // middle row.
    EXPECT_EQ(img.pixel(sep.left() + 24 + 10, (sep.top() + sep.bottom() + 1) / 2) & 0xFFFFFF, 0x6A8CCBu);
    menu.close();
}

TEST(XPStyle, DataGridTitlesCarryTheSortMark)
{
    QWidget form;
    db::ClientDataSet ds;
    ds.AddFieldDef(QStringLiteral("BANCO"), db::FieldType::String, 3);
    ds.AddFieldDef(QStringLiteral("CONTA"), db::FieldType::String, 12);
    ds.CreateDataSet();
    // The data set is indexed on CONTA, and grid column 1 maps to CONTA, so only that title should
    // carry the mark.
    ds.SetIndexFieldNames(QStringLiteral("CONTA"));
    auto* grid = new TestGrid;
    grid->setParent(&form);
    grid->ds = &ds;
    grid->fields = {QStringLiteral("BANCO"), QStringLiteral("CONTA")};
    QStandardItemModel model(3, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("BANCO"), QStringLiteral("CONTA")});
    grid->setModel(&model);
    grid->setGeometry(0, 0, 300, 150);
    // Row 1, column 0 is current, which makes column 0 the current column and row 1 the current
    // row.
    grid->setCurrentIndex(model.index(1, 0));
    auto* style = new TEvXPStyle(&form);
    form.resize(300, 150);
    form.show();
    Settle();
    style->InitControls(&form);
    ASSERT_NE(TEvXPStyle::HookOf(grid), nullptr);
    QHeaderView* header = grid->horizontalHeader();
    const QImage titles = header->viewport()->grab().toImage();
    // Looks for any pixel in the index-arrow colour within the section's width.
    auto hasMark = [&](int col) {
        const int x0 = header->sectionViewportPosition(col);
        for (int x = x0; x < x0 + header->sectionSize(col); ++x)
            for (int y = 0; y < titles.height(); ++y)
                if ((titles.pixel(x, y) & 0xFFFFFF) == Pal(clArrowIndex))
                    return true;
        return false;
    };
    EXPECT_TRUE(hasMark(1));   // sorted by CONTA
    EXPECT_FALSE(hasMark(0));
    // the current column's bottom lines turn toward orange
    const int x = header->sectionViewportPosition(0) + 10;
    // The current column's bottom title line is a 99 % merge from the header face toward the
    // selected colour.
    EXPECT_EQ(titles.pixel(x, titles.height() - 1) & 0xFFFFFF,
              MergeColor(Pal(clGridHeaderFace), Pal(clGridHeaderSelected), 99));
    // the current row's indicator carries the arrow
    QHeaderView* rows = grid->verticalHeader();
    const QImage ind = rows->viewport()->grab().toImage();
    // Scans the current row's section of the vertical header for the arrow colour.
    bool arrow = false;
    const int y0 = rows->sectionViewportPosition(1);
    for (int y = y0; y < y0 + rows->sectionSize(1); ++y)
        for (int xx = 0; xx < ind.width(); ++xx)
            arrow = arrow || (ind.pixel(xx, y) & 0xFFFFFF) == Pal(clArrow);
    EXPECT_TRUE(arrow);
}

TEST(XPStyle, UpDownLightsTheButtonUnderTheCursor)
{
    QWidget form;
    auto* ud = new TUpDown(Qt::Horizontal, &form);
    ud->setGeometry(0, 0, 31, 13);
    auto* style = new TEvXPStyle(&form);
    form.resize(40, 20);
    form.show();
    Settle();
    style->InitControls(&form);
    ASSERT_NE(TEvXPStyle::HookOf(ud), nullptr);
    // inside the one-pixel ring two buttons, (1, 1, 15, 12) and (15, 1, 30, 12); the middle line is x = 14;
    // their faces show beside the arrows
    auto faceAt = [&](int x) { return At(ud, x, 5); };
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(ud, &enter);
    // The hover points fall in the left button, the right button and on the middle line, where
    // neither button is lit, like DecideUpDown's -1.
    QHoverEvent left(QEvent::HoverMove, QPointF(5, 6), QPointF(5, 6), QPointF(5, 6));
    QApplication::sendEvent(ud, &left);
    EXPECT_EQ(faceAt(4), Pal(clArrowBtnFaceLight));
    EXPECT_EQ(faceAt(26), Pal(clArrowBtnFace));
    QHoverEvent right(QEvent::HoverMove, QPointF(25, 6), QPointF(25, 6), QPointF(25, 6));
    QApplication::sendEvent(ud, &right);
    EXPECT_EQ(faceAt(4), Pal(clArrowBtnFace));
    EXPECT_EQ(faceAt(26), Pal(clArrowBtnFaceLight));
    QHoverEvent middle(QEvent::HoverMove, QPointF(14, 6), QPointF(14, 6), QPointF(14, 6));
    QApplication::sendEvent(ud, &middle);
    EXPECT_EQ(faceAt(4), Pal(clArrowBtnFace));
    EXPECT_EQ(faceAt(26), Pal(clArrowBtnFace));
}

TEST(XPStyle, ListViewHeaderCells)
{
    QWidget form;
    auto* list = new QTreeWidget(&form);
    list->setHeaderLabels({QStringLiteral("Quadro"), QStringLiteral("Descrição")});
    list->setGeometry(0, 0, 300, 120);
    auto* style = new TEvXPStyle(&form);
    form.resize(300, 120);
    form.show();
    Settle();
    style->InitControls(&form);
    ASSERT_NE(TEvXPStyle::HookOf(list), nullptr);
    // A QTreeWidget counts as the ListView kind, so it gets the list-view header drawing.
    EXPECT_EQ(ctl::KindOf(list), ctl::ControlKind::ListView);
    QHeaderView* header = list->header();
    const QImage img = header->viewport()->grab().toImage();
    const int h = img.height();
    // The pixels are read in the middle of the first section, on the bottom rows.
    const int x = header->sectionSize(0) / 2;
    // three bottom lines toward the border colour; the face a light gradient ending in the face
    EXPECT_EQ(img.pixel(x, h - 1) & 0xFFFFFF, MergeColor(Pal(clGridHeaderFace), Pal(clGridHeaderBorder), 99));
    EXPECT_EQ(img.pixel(x, h - 3) & 0xFFFFFF, MergeColor(Pal(clGridHeaderFace), Pal(clGridHeaderBorder), 33));
    // the right divider of the first item
    EXPECT_EQ(img.pixel(header->sectionSize(0) - 1, h / 2) & 0xFFFFFF, Pal(clGridHeaderBorder));
}

TEST(XPStyle, SizeGripOnlyOnASizeableWindow)
{
    for (bool sizeable : {true, false}) {
        QWidget form;
        auto* bar = new QStatusBar(&form);
        bar->setSizeGripEnabled(true);
        bar->setGeometry(0, 0, 200, 22);
        auto* style = new TEvXPStyle(&form);
        // A fixed-size window counts as not sizeable.
        if (sizeable)
            form.resize(200, 22);
        else
            form.setFixedSize(200, 22);
        form.show();
        Settle();
        style->InitControls(&form);
        const QImage img = bar->grab().toImage();
        const Rgb back = img.pixel(100, 12) & 0xFFFFFF;
        // the lowest dot: a light square with its shaded twin one pixel up and left over it
        const Rgb light = img.pixel(200 - 2, 22 - 2) & 0xFFFFFF;
        const Rgb shade = img.pixel(200 - 4, 22 - 4) & 0xFFFFFF;
        if (sizeable) {
            EXPECT_EQ(light, 0xFFFFFFu);
            EXPECT_EQ(shade, MergeColor(Pal(clStatusBarBorder), back, 50));
        } else {
            // On a fixed-size window no grip is drawn, so the twin's pixel is not the etched
            // colour.
            EXPECT_NE(shade, MergeColor(Pal(clStatusBarBorder), back, 50));
        }
    }
}
