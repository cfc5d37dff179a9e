/*
 * Drives TEvDateEdit and its calendar popup through real widgets, focus changes and key and mouse
 * events. Form builds an active dialog holding the edit, a second edit that takes the focus on
 * leaving, and a default OK button, and it counts accepted and rejected. The tests check how text
 * and value follow each other when the program or the keyboard sets them, and what happens on
 * leaving the edit. The calendar tests schedule a zero-delay timer before opening the popup, and
 * the popup is shared and reached with FrmDateEdCal. The checks after ShowCalendar or the button
 * click read values set inside the timer lambda. The lambda must therefore run while the popup is
 * open, and it must close the popup so the call returns.
 */
#include "controls/EDateEd.h"
#include "controls/EDateEdCal.h"
#include "controls/SysColors.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace dateed;

namespace {

// A dialog with a date edit, another edit to move the focus to, and default and cancel buttons.
struct Form {
    // dlg is declared first so it exists when the following initialisers pass dlg.get() as parent.
    // The child widgets are deleted by their parent when the unique_ptr releases it.
    std::unique_ptr<QDialog> dlg{new QDialog};
    TEvDateEdit* edit = new TEvDateEdit(dlg.get());
    QLineEdit* other = new QLineEdit(dlg.get());
    QPushButton* ok = new QPushButton(QStringLiteral("OK"), dlg.get());
    // Incremented only by the accepted and rejected connections made in the constructor.
    int accepted = 0, rejected = 0;

    Form()
    {
        edit->setGeometry(10, 10, 121, 21);
        other->setGeometry(10, 40, 121, 21);
        ok->setGeometry(10, 70, 75, 25);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, dlg.get(), &QDialog::accept);
        QObject::connect(dlg.get(), &QDialog::accepted, [this] { ++accepted; });
        QObject::connect(dlg.get(), &QDialog::rejected, [this] { ++rejected; });
        dlg->resize(200, 110);
        dlg->show();
        dlg->activateWindow();
        // Focus, and with it the edit's mask and its leaving rules, only work in an active window.
        // If activation fails, the test reports it here.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    }
    void Type(const QString& keys)
    {
        // The focus is moved in first so the key clicks reach the edit and its focus-in handling
        // has already run.
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(edit, keys);
    }
    void Leave()
    {
        // Events are processed so the edit's leaving handling has finished before the caller's
        // checks.
        other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
};

double Serial(int y, int m, int d)
{
    return DateToSerial(QDate(y, m, d));
}

}  // namespace

TEST(DateEdit, StoredEmptyDateLeavesNoMaskAndNoText)
{
    TEvDateEdit e;
    e.SetDateText(QStringLiteral("00/00/0000"));
    // -693594 is one day before serial -693593, which DateEdRules maps to 1 January of year 1.
    // Like the all-zero text, it leaves the edit without a date, even with the button shown.
    e.SetDateValue(-693594.0);
    e.SetShowButton(true);
    EXPECT_TRUE(e.DateEmpty());
    EXPECT_FALSE(e.HasMask());
    EXPECT_EQ(e.text(), QString());
    EXPECT_EQ(e.DateText(), QStringLiteral("00/00/0000"));
}

TEST(DateEdit, ProgramTextStaysAsSetAndGivesTheValue)
{
    TEvDateEdit e;
    int changes = 0;
    QObject::connect(&e, &TEvDateEdit::Changed, [&] { ++changes; });
    e.setText(QStringLiteral("01/01/2023"));
    EXPECT_EQ(e.text(), QStringLiteral("01/01/2023"));
    EXPECT_EQ(e.DateValue(), Serial(2023, 1, 1));
    EXPECT_FALSE(e.HasMask());
    e.setText(QStringLiteral("31/12/2023"));
    EXPECT_EQ(e.text(), QStringLiteral("31/12/2023"));
    EXPECT_EQ(e.DateValue(), Serial(2023, 12, 31));
    // One Changed signal for each program setText.
    EXPECT_EQ(changes, 2);
    // Not a date: the text stays, the value is none.
    e.setText(QStringLiteral("abc"));
    EXPECT_EQ(e.text(), QStringLiteral("abc"));
    EXPECT_TRUE(e.DateEmpty());
    // The value written by the program rewrites the text.
    e.SetDateValue(Serial(2024, 2, 29));
    EXPECT_EQ(e.text(), QStringLiteral("29/02/2024"));
}

TEST(DateEdit, YearTakesFourDigitsAlsoWithoutTheMask)
{
    // Text and value tell the same year: a fifth digit never reaches the text.
    TEvDateEdit e;
    // Without focus there is no mask, yet the year is still cut to four digits.
    e.setText(QStringLiteral("23/02/20229"));
    EXPECT_EQ(e.text(), QStringLiteral("23/02/2022"));
    EXPECT_EQ(e.DateValue(), Serial(2022, 2, 23));

    Form f;
    f.Type(QStringLiteral("230220229"));
    EXPECT_EQ(f.edit->Text(), QStringLiteral("23/02/2022"));
    // The program clears the date while the edit has the focus: the mask goes, typing goes on.
    f.edit->SetDateValue(EMPTYDATE);
    ASSERT_FALSE(f.edit->HasMask());
    QTest::keyClicks(f.edit, QStringLiteral("1/3/20249"));
    // After the mask is removed the text stays as typed, unpadded, but the value is already
    // derived from it.
    EXPECT_EQ(f.edit->text(), QStringLiteral("1/3/2024"));
    EXPECT_EQ(f.edit->DateValue(), Serial(2024, 3, 1));
    f.Leave();
    // Leaving pads the day and month to two digits.
    EXPECT_EQ(f.edit->text(), QStringLiteral("01/03/2024"));
}

TEST(DateEdit, ValueOutsideTheCalendarIsNoDate)
{
    TEvDateEdit e;
    const double outside[] = {std::nan(""), INFINITY, 1e300, 2958466.0};
    for (double value : outside) {
        // A real date is set first, so each round proves the out-of-range value actually clears
        // it.
        e.SetDateValue(Serial(2023, 1, 1));
        e.SetDateValue(value);
        EXPECT_TRUE(e.DateEmpty()) << value;
        EXPECT_EQ(e.text(), QString()) << value;
        EXPECT_EQ(e.DateText(), QStringLiteral("00/00/0000")) << value;
    }
}

TEST(DateEdit, InvalidDateOnLeavingIsCompletedOrReported)
{
    {
        Form f;
        f.Type(QStringLiteral("31022023"));
        EXPECT_TRUE(f.edit->HasMask());
        f.Leave();
        // With AssumeDefault on, an impossible day is cut to the month's last day and the focus
        // leaves normally.
        EXPECT_EQ(f.edit->text(), QStringLiteral("28/02/2023"));
        EXPECT_EQ(f.edit->DateValue(), Serial(2023, 2, 28));
        EXPECT_TRUE(f.other->hasFocus());
    }
    {
        Form f;
        f.edit->SetAssumeDefault(false);
        int errors = 0, exits = 0;
        f.edit->OnDateError = [&](TEvDateEdit* sender) {
            EXPECT_EQ(sender, f.edit);
            ++errors;
        };
        QObject::connect(f.edit, &TEvDateEdit::Exited, [&] { ++exits; });
        f.Type(QStringLiteral("31022023"));
        f.Leave();
        QApplication::processEvents();
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(exits, 0);
        // With AssumeDefault off, OnDateError runs once and Exited is not emitted. The focus stays
        // in the edit with the typed text unchanged.
        EXPECT_TRUE(f.edit->hasFocus());
        EXPECT_EQ(f.edit->Text(), QStringLiteral("31/02/2023"));
    }
}

TEST(DateEdit, OnlyTheDayTypedTakesTodaysMonthAndYear)
{
    Form f;
    f.Type(QStringLiteral("15"));
    EXPECT_EQ(f.edit->Text(), QStringLiteral("15/  /    "));
    f.Leave();
    const QDate today = QDate::currentDate();
    // The day 15 exists in every month, so this holds whatever today's date is.
    EXPECT_EQ(f.edit->DateValue(), Serial(today.year(), today.month(), 15));
}

TEST(DateEdit, DotActsAsSeparatorAndCOpensTheCalendar)
{
    Form f;
    int clicks = 0;
    f.edit->OnBtnClick = [&](TEvDateEdit*) { ++clicks; };
    f.Type(QStringLiteral("1.2.2024"));
    // The dot jumps to the next section and leaves its second position blank in the mask.
    EXPECT_EQ(f.edit->Text(), QStringLiteral("1 /2 /2024"));
    f.Leave();
    EXPECT_EQ(f.edit->text(), QStringLiteral("01/02/2024"));
    // "c" clicks the button even while it is hidden, but not when it is disabled.
    EXPECT_FALSE(f.edit->ShowButton());
    f.Type(QStringLiteral("c"));
    EXPECT_EQ(clicks, 1);
    f.edit->SetEnabledBtn(false);
    f.Type(QStringLiteral("C"));
    // Disabling the button stops the key in either case, and neither "c" nor "C" enters the text.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(f.edit->text(), QStringLiteral("01/02/2024"));
}

TEST(DateEdit, TwoDigitYearKeepsItsCenturyOnLeaving)
{
    // The value is derived once, with the OverCentury rule; the shown two-digit year is not read
    // back into the current century.
    Form f;
    f.edit->SetCentury(false);
    f.edit->SetOverCentury(50);
    f.Leave();
    f.Type(QStringLiteral("010180"));
    EXPECT_EQ(f.edit->Text(), QStringLiteral("01/01/80"));
    // 80 is above OverCentury 50, so the year is 1980. GetDateInStr alone would read "01/01/80" as
    // 2080.
    EXPECT_EQ(f.edit->DateValue(), Serial(1980, 1, 1));
    f.Leave();
    EXPECT_EQ(f.edit->text(), QStringLiteral("01/01/80"));
    EXPECT_EQ(f.edit->DateValue(), Serial(1980, 1, 1));
    // A value set by the program keeps its century too.
    f.edit->SetOverCentury(0);
    f.edit->SetDateValue(Serial(1975, 6, 1));
    EXPECT_EQ(f.edit->text(), QStringLiteral("01/06/75"));
    // With OverCentury 0, typing 75 would give 2075, but the program's value keeps 1975 behind the
    // two-digit text.
    EXPECT_EQ(f.edit->DateValue(), Serial(1975, 6, 1));
}

TEST(DateEdit, EnterAndEscReachTheDialogsButtons)
{
    {
        Form f;
        f.Type(QStringLiteral("01012023"));
        QTest::keyClick(f.edit, Qt::Key_Return);
        QApplication::processEvents();
        // The edit lets Return through to the default button, so the dialog is accepted once.
        EXPECT_EQ(f.accepted, 1);
    }
    {
        Form f;
        f.edit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.edit, Qt::Key_Escape);
        QApplication::processEvents();
        // Escape likewise reaches the dialog and rejects it.
        EXPECT_EQ(f.rejected, 1);
    }
}

TEST(DateEdit, GlyphStripGivesOneToFourPictures)
{
    TEvDateEdit e;
    EXPECT_EQ(e.Button()->NumGlyphs(), 2);  // the built-in picture: enabled and grey
    // As these checks show, a strip 39 wide and 13 high gives three pictures. A width of 40 gives
    // one, and 65, five squares, also gives one.
    e.SetGlyph(QImage(39, 13, QImage::Format_RGB32));
    EXPECT_EQ(e.Button()->NumGlyphs(), 3);
    e.SetGlyph(QImage(40, 13, QImage::Format_RGB32));
    EXPECT_EQ(e.Button()->NumGlyphs(), 1);
    e.SetGlyph(QImage(65, 13, QImage::Format_RGB32));  // five would be too many
    EXPECT_EQ(e.Button()->NumGlyphs(), 1);
    e.SetGlyph(QImage());
    // An empty image brings back the built-in strip, two 13-pixel pictures 26 wide.
    EXPECT_EQ(e.Glyph().size(), QSize(26, 13));
}

TEST(DateEdit, UnfocusedEditShowsNothingWithoutADate)
{
    Form f;
    f.edit->setText(QStringLiteral("texto"));
    const QImage withText = f.edit->grab().toImage();
    f.edit->setText(QString());
    const QImage blank = f.edit->grab().toImage();
    // The grabs compare whole painted images, so any pixel drawn for the non-date text would make
    // them differ.
    EXPECT_EQ(withText, blank);  // "texto" is no date: nothing is painted
    f.edit->setText(QStringLiteral("01/01/2023"));
    EXPECT_NE(f.edit->grab().toImage(), blank);
}

TEST(Calendar, OpensOnTheEditsMonthNavigatesAndPicks)
{
    Form f;
    f.edit->SetShowButton(true);
    f.edit->SetDateValue(Serial(2023, 1, 31));
    QString title, afterNext, header;
    QDate selected;
    QTimer::singleShot(0, [&] {
        TFrmDateEdCal* cal = FrmDateEdCal();
        title = cal->PanMonth->text();
        header = cal->StrGrid->Cell(0, 0);
        cal->UpDownMonthClick(TUpDown::btNext, Qt::NoModifier);
        afterNext = cal->PanMonth->text();
        // The grid's current cell after paging: 31 January becomes 28 February.
        selected = cal->CellDate(cal->StrGrid->Col(), cal->StrGrid->Row());
        // a click on a grey day of the next month turns the page
        QTest::mouseClick(cal->StrGrid, Qt::LeftButton, {}, cal->StrGrid->CellRect(6, 5).center());
        // Pick closes the popup and writes the clicked date into the edit.
        cal->Pick();
    });
    QTest::mouseClick(f.edit->Button(), Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("Janeiro/2023"));
    EXPECT_TRUE(header.startsWith(QStringLiteral("dom")));
    EXPECT_EQ(afterNext, QStringLiteral("Fevereiro/2023"));
    EXPECT_EQ(selected, QDate(2023, 2, 28));
    // February 2023's page starts on 29 January: cell (6, 5) is 4 March.
    EXPECT_EQ(f.edit->DateValue(), Serial(2023, 3, 4));
    EXPECT_EQ(f.edit->text(), QStringLiteral("04/03/2023"));
    // The shared popup outlives the call, hidden after Pick.
    EXPECT_FALSE(FrmDateEdCal()->isVisible());
}

TEST(Calendar, EscClosesWithoutChangingTheEdit)
{
    Form f;
    QDate active;
    QTimer::singleShot(0, [&] {
        TFrmDateEdCal* cal = FrmDateEdCal();
        active = cal->ActiveDate();
        QTest::keyClick(cal->StrGrid, Qt::Key_Right);
        QTest::keyClick(cal->StrGrid, Qt::Key_Escape);
    });
    f.edit->ShowCalendar();
    EXPECT_EQ(active, QDate::currentDate());  // no date: today
    // The Right key moved the selection, but Escape discards it and the edit stays empty.
    EXPECT_TRUE(f.edit->DateEmpty());
}

TEST(Calendar, DeactivationGreysTheTitleAndClosesOnlyWithAutoHide)
{
    Form f;
    f.edit->SetAutoHideCalendar(false);
    bool openAfter = false;
    QColor title;
    QTimer::singleShot(0, [&] {
        TFrmDateEdCal* cal = FrmDateEdCal();
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(cal, &deactivate);
        openAfter = cal->isVisible();
        title = cal->PanMonth->palette().color(QPalette::Window);
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(cal, &activate);
        // Activation restores the title colour 0x2B4453.
        EXPECT_EQ(cal->PanMonth->palette().color(QPalette::Window), QColor(0x2B, 0x44, 0x53));
        cal->reject();
    });
    f.edit->ShowCalendar();
    EXPECT_TRUE(openAfter);
    // With AutoHide off, deactivation keeps the popup open and greys its title to the system's
    // inactive caption colour.
    EXPECT_EQ(title, ctl::SysColorValue(ctl::SysColor::InactiveCaption));

    f.edit->SetAutoHideCalendar(true);
    QTimer::singleShot(0, [&] {
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(FrmDateEdCal(), &deactivate);
        openAfter = FrmDateEdCal()->isVisible();
        // reject runs only if the popup stayed open, so ShowCalendar returns even when the check
        // fails.
        if (openAfter)
            FrmDateEdCal()->reject();
    });
    f.edit->ShowCalendar();
    EXPECT_FALSE(openAfter);
}
