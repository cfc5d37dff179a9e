/*
 * Builds the small month calendar a date edit opens under itself, and the two widgets it is made
 * of. TUpDown reports which arrow half was pressed, and the form turns that into a month or year
 * step through CalendarStep, then lays out the page again with MonthChanged. TDateGrid keeps the
 * current cell and signals Click on each change, which the form maps back to a date through
 * FFirst. Return or a double click runs Pick, which writes the date's serial into the owning edit.
 * Execute must run before the grid is used, since it sets the owner, the active date and the first
 * cell; FrmDateEdCal keeps one form for every edit.
 */
#include "controls/EDateEdCal.h"

#include "controls/EDateEd.h"
#include "controls/SysColors.h"
#include "controls/WinCanvas.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>

using namespace dateed;

namespace {

constexpr int kCalWidth = 179, kCalHeight = 131;

}  // namespace

// ---------------------------------------------------------------------------------------------
// TUpDown

TUpDown::TUpDown(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), orientation_(orientation)
{
    // No focus, so pressing an arrow leaves the keyboard focus on the grid.
    setFocusPolicy(Qt::NoFocus);
}

int TUpDown::PartAt(const QPoint& p) const
{
    // Horizontal: the left half is previous, the right half next.
    if (orientation_ == Qt::Horizontal)
        return p.x() < width() / 2 ? btPrev : btNext;
    // Vertical: the upper half is next and the lower half previous; on a control 20 pixels high, y
    // 0 to 9 gives btNext and y 10 to 19 gives btPrev.
    return p.y() < height() / 2 ? btNext : btPrev;
}

void TUpDown::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool horizontal = orientation_ == Qt::Horizontal;
    // The second half takes the remainder, so an odd size leaves no gap: a width of 31 gives
    // halves of 15 and 16.
    const int half = horizontal ? width() / 2 : height() / 2;
    for (int part = 0; part < 2; ++part) {
        // part 0: left (previous) or upper (next) half
        QRect r = horizontal ? QRect(part * half, 0, part ? width() - half : half, height())
                             : QRect(0, part * half, width(), part ? height() - half : half);
        QStyleOption opt;
        opt.initFrom(this);
        opt.rect = r;
        // Must follow PartAt's mapping, so the half drawn sunken is the one the press recorded.
        const int which = horizontal ? (part == 0 ? btPrev : btNext) : (part == 0 ? btNext : btPrev);
        opt.state |= (pressed_ == which) ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &opt, &p, this);
        const QStyle::PrimitiveElement arrow =
            horizontal ? (part == 0 ? QStyle::PE_IndicatorArrowLeft : QStyle::PE_IndicatorArrowRight)
                       : (part == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown);
        style()->drawPrimitive(arrow, &opt, &p, this);
    }
}

void TUpDown::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    // Click fires on the press, not the release; pressed_ only drives the sunken look until the
    // release clears it.
    pressed_ = PartAt(event->position().toPoint());
    update();
    emit Click(Button(pressed_));
}

void TUpDown::mouseReleaseEvent(QMouseEvent*)
{
    // -1 matches neither button, so both halves draw raised.
    pressed_ = -1;
    update();
}

// ---------------------------------------------------------------------------------------------
// TDateGrid

TDateGrid::TDateGrid(QWidget* parent) : QWidget(parent)
{
    // Strong focus, so the arrow, Tab and Return keys reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
}

QRect TDateGrid::CellRect(int col, int row) const
{
    // Rows are 15 pixels with the line under the fixed row; columns carry no lines.
    return QRect(col * ColWidth, row * (RowHeight + 1), ColWidth, RowHeight);
}

void TDateGrid::SetCurrent(int col, int row)
{
    // Row 0 holds the weekday names and never becomes current; a move past an edge stops at the
    // edge instead of wrapping.
    col = std::clamp(col, 0, ColCount - 1);
    row = std::clamp(row, 1, RowCount - 1);
    // No Click for an unchanged cell, so Left in column 0 makes the form do no date work.
    if (col == col_ && row == row_)
        return;
    col_ = col;
    row_ = row;
    update();
    // The form's StrGridClick turns this into a new active date.
    emit Click();
}

void TDateGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ctl::SysColorValue(ctl::SysColor::Window));
    for (int row = 0; row < RowCount; ++row)
        for (int col = 0; col < ColCount; ++col) {
            const QRect r = CellRect(col, row);
            const bool selected = row == row_ && col == col_;
            // The calendar form sets OnDrawCell, so its colours replace the plain centred text.
            if (OnDrawCell)
                OnDrawCell(p, col, row, r, selected, row == 0);
            else
                p.drawText(r, Qt::AlignCenter, cells_[row][col]);
        }
    // One-pixel line in the gap CellRect leaves just below the fixed row, at y = RowHeight.
    p.fillRect(QRect(0, RowHeight, width(), 1), ctl::SysColorValue(ctl::SysColor::BtnShadow));
}

void TDateGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // The row pitch is RowHeight + 1, as in CellRect: y 16 falls in row 1, while y 15 (the line)
    // gives row 0 and is ignored.
    const int col = pos.x() / ColWidth, row = pos.y() / (RowHeight + 1);
    if (event->button() == Qt::LeftButton && row >= 1 && row < RowCount && col < ColCount)
        SetCurrent(col, row);
}

void TDateGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Reports no cell; the press before the double click has already made its cell current.
    if (event->button() == Qt::LeftButton)
        emit DblClick();
}

void TDateGrid::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left: SetCurrent(col_ - 1, row_); return;
    case Qt::Key_Right: SetCurrent(col_ + 1, row_); return;
    case Qt::Key_Up: SetCurrent(col_, row_ - 1); return;
    case Qt::Key_Down: SetCurrent(col_, row_ + 1); return;
    case Qt::Key_Home: SetCurrent(0, row_); return;
    case Qt::Key_End: SetCurrent(ColCount - 1, row_); return;
    case Qt::Key_Return:
    // Return/Enter and Escape leave as character codes 13 and 27, which StrGridKeyPress turns into
    // Pick and reject.
    case Qt::Key_Enter: emit KeyPress(QChar(13)); return;
    case Qt::Key_Escape: emit KeyPress(QChar(27)); return;
    default: QWidget::keyPressEvent(event);
    }
}

bool TDateGrid::focusNextPrevChild(bool next)
{
    // Tab moves between the cells.
    int i = (row_ - 1) * ColCount + col_ + (next ? 1 : -1);
    // Day cells are numbered row by row from 0: column 6 of row 1 is 6, and Tab gives 7, which is
    // column 0 of row 2. The clamp keeps Tab on the last cell, and returning true keeps the focus
    // inside the grid.
    i = std::clamp(i, 0, (RowCount - 1) * ColCount - 1);
    SetCurrent(i % ColCount, i / ColCount + 1);
    return true;
}

// ---------------------------------------------------------------------------------------------
// TFrmDateEdCal

TFrmDateEdCal::TFrmDateEdCal(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmDateEdCal"));
    setWindowTitle(QStringLiteral("..."));
    setFixedSize(kCalWidth, kCalHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x00, 0x00, 0x40));
    setPalette(pal);
    // Without auto-fill the palette's window colour would not be painted behind the children.
    setAutoFillBackground(true);
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);

    // A raised panel covering the whole form carries the caption and the grid and gives the
    // borderless window an edge.
    auto* back = new QFrame(this);
    back->setObjectName(QStringLiteral("PanBack"));
    back->setFrameStyle(QFrame::Panel | QFrame::Raised);
    back->setLineWidth(1);
    back->setGeometry(0, 0, kCalWidth, kCalHeight);
    PanBack = back;

    PanMonth = new QLabel(QStringLiteral("Janeiro/2000"), PanBack);
    PanMonth->setObjectName(QStringLiteral("PanMonth"));
    PanMonth->setGeometry(2, 2, 175, 16);
    PanMonth->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    PanMonth->setIndent(3);
    PanMonth->setAutoFillBackground(true);
    // Starting colours; FormActivate and FormDeactivate swap them later.
    SetPanMonthColors(ctl::SysColorValue(ctl::SysColor::ActiveCaption), ctl::SysColorValue(ctl::SysColor::CaptionText));

    UpDownMonth = new TUpDown(Qt::Horizontal, PanMonth);
    UpDownMonth->setObjectName(QStringLiteral("UpDownMonth"));
    UpDownMonth->setGeometry(127, 2, 30, 13);
    // The modifiers are read at click time (Shift one year, Ctrl ten). The call runs inside
    // ui::Guarded because CalendarStep throws past year 1 or 9999.
    connect(UpDownMonth, &TUpDown::Click, this, [this](TUpDown::Button b) {
        ui::Guarded([&] { UpDownMonthClick(b, QGuiApplication::keyboardModifiers()); });
    });

    BtnClose = new QToolButton(PanMonth);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setGeometry(159, 2, 15, 13);
    BtnClose->setFocusPolicy(Qt::NoFocus);
    {
        // A 9 x 9 black cross on magenta; the mask then cuts the magenta away, so only the cross
        // shows.
        QImage cross(9, 9, QImage::Format_RGB32);
        cross.fill(QColor(255, 0, 255));
        for (int i = 0; i < 9; ++i) {
            cross.setPixel(i, i, qRgb(0, 0, 0));
            cross.setPixel(8 - i, i, qRgb(0, 0, 0));
        }
        QPixmap pm = QPixmap::fromImage(cross);
        pm.setMask(pm.createMaskFromColor(QColor(255, 0, 255)));
        BtnClose->setIcon(QIcon(pm));
        BtnClose->setIconSize(QSize(9, 9));
    }
    // Closing by the cross rejects, so the edit keeps its value.
    connect(BtnClose, &QToolButton::clicked, this, [this] { reject(); });

    StrGrid = new TDateGrid(PanBack);
    StrGrid->setObjectName(QStringLiteral("StrGrid"));
    // 111 pixels is seven rows at the 16-pixel pitch less the last line; 175 is seven 25-pixel
    // columns.
    StrGrid->setGeometry(2, 18, 175, 111);
    StrGrid->OnDrawCell = [this](QPainter& p, int col, int row, const QRect& r, bool selected, bool fixed) {
        StrGridDrawCell(p, col, row, r, selected, fixed);
    };
    connect(StrGrid, &TDateGrid::Click, this, &TFrmDateEdCal::StrGridClick);
    connect(StrGrid, &TDateGrid::DblClick, this, &TFrmDateEdCal::Pick);
    connect(StrGrid, &TDateGrid::KeyPress, this, &TFrmDateEdCal::StrGridKeyPress);
    // The form watches mouse events on the grid and the caption so it can drag itself (see
    // eventFilter).
    StrGrid->installEventFilter(this);
    PanMonth->installEventFilter(this);

    FormCreate();
}

void TFrmDateEdCal::FormCreate()
{
    FChangingCel = false;
    const QStringList days = rtl::ShortDayNames();
    // value() gives an empty string for any name the list lacks.
    for (int c = 0; c < 7; ++c)
        StrGrid->SetCell(c, 0, days.value(c));
}

void TFrmDateEdCal::SetPanMonthColors(const QColor& back, const QColor& text)
{
    QPalette pal = PanMonth->palette();
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::WindowText, text);
    PanMonth->setPalette(pal);
}

QDate TFrmDateEdCal::CellDate(int col, int row) const
{
    // Column 0 of row 1 is FFirst itself; column 3 of row 2 is FFirst + 10 days.
    return FFirst.addDays((row - 1) * 7 + col);
}

void TFrmDateEdCal::MonthChanged()
{
    FFirst = CalendarFirstCell(FActiveDate);
    // Always 42 days (six rows) from the first cell, so the page also shows the end of the
    // previous month and the start of the next. Only the day number is stored; the grey shading is
    // decided at draw time.
    for (int i = 0; i < 42; ++i)
        StrGrid->SetCell(i % 7, i / 7 + 1, QString::number(FFirst.addDays(i).day()));
    // The caption is the long month name, a slash and a four-digit year; a lowercase ASCII first
    // letter is upper-cased.
    QString caption = rtl::LongMonthNames().value(FActiveDate.month() - 1) + u'/' +
                      QStringLiteral("%1").arg(FActiveDate.year(), 4, 10, QChar(u'0'));
    if (!caption.isEmpty() && caption[0] >= u'a' && caption[0] <= u'z')
        caption[0] = caption[0].toUpper();
    PanMonth->setText(caption);
    // With FChangingCel set, StrGridClick ignores the Click that SetCurrent signals here, so the
    // program's own selection is not handled as a user's.
    FChangingCel = true;
    // The active day's offset from the first cell: 10 gives column 3 of row 2.
    const int d = CalendarCellIndex(FFirst, FActiveDate);
    StrGrid->SetCurrent(d % 7, d / 7 + 1);
    FChangingCel = false;
    StrGrid->update();
}

void TFrmDateEdCal::StrGridClick()
{
    if (FChangingCel)
        return;
    const QDate before = FActiveDate;
    FActiveDate = CellDate(StrGrid->Col(), StrGrid->Row());
    // Clicking a grey day of a neighbouring month moves the page to that month; within the month
    // only a repaint is needed.
    if (FActiveDate.month() != before.month())
        MonthChanged();
    else
        StrGrid->update();
}

void TFrmDateEdCal::UpDownMonthClick(TUpDown::Button button, Qt::KeyboardModifiers modifiers)
{
    const int step = button == TUpDown::btNext ? 1 : -1;
    FActiveDate = CalendarStep(FActiveDate, step, modifiers & Qt::ShiftModifier, modifiers & Qt::ControlModifier);
    MonthChanged();
}

void TFrmDateEdCal::StrGridDrawCell(QPainter& p, int col, int row, const QRect& rect, bool selected, bool fixed)
{
    using ctl::SysColor;
    QColor text, back;
    if (fixed) {
        text = ctl::SysColorValue(SysColor::ActiveCaption);
        back = ctl::SysColorValue(SysColor::BtnFace);
    } else if (selected) {
        text = ctl::SysColorValue(SysColor::CaptionText);
        back = ctl::SysColorValue(SysColor::ActiveCaption);
    } else {
        text = ctl::SysColorValue(SysColor::WindowText);
        back = ctl::SysColorValue(SysColor::Window);
    }
    // Days outside the active month are grey in any state, the selected cell included.
    if (!fixed && FFirst.isValid() && CellDate(col, row).month() != FActiveDate.month())
        text = ctl::SysColorValue(SysColor::GrayText);
    const QString s = StrGrid->Cell(col, row);
    const QFontMetrics fm(p.font());
    // Centres the text in the ColWidth x RowHeight cell.
    const int x = rect.left() + (TDateGrid::ColWidth - fm.horizontalAdvance(s)) / 2;
    const int y = rect.top() + (TDateGrid::RowHeight - fm.height()) / 2;
    // Save and restore keep this cell's clip and pen from reaching the next cell.
    p.save();
    p.setClipRect(rect);
    p.fillRect(rect, back);
    p.setPen(text);
    p.drawText(QPoint(x, y + fm.ascent()), s);
    p.restore();
}

void TFrmDateEdCal::StrGridKeyPress(QChar key)
{
    if (key == QChar(27))
        reject();
    else if (key == QChar(13))
        Pick();
}

void TFrmDateEdCal::Pick()
{
    // FOnwerEdt is a QPointer, so an edit destroyed while the calendar was open is skipped and the
    // dialog still closes.
    if (FOnwerEdt) {
        FOnwerEdt->SetDateValue(DateToSerial(FActiveDate));
        FOnwerEdt->setFocus(Qt::OtherFocusReason);
        // Selecting the whole text lets the next key typed replace the picked date.
        FOnwerEdt->selectAll();
    }
    accept();
}

void TFrmDateEdCal::FormActivate()
{
    SetPanMonthColors(QColor(0x2B, 0x44, 0x53), Qt::white);
}

void TFrmDateEdCal::FormDeactivate()
{
    SetPanMonthColors(ctl::SysColorValue(ctl::SysColor::InactiveCaption),
                      ctl::SysColorValue(ctl::SysColor::InactiveCaptionText));
    // Losing activation closes the calendar only when the owning edit asks for it and the form is
    // still shown.
    if (isVisible() && FOnwerEdt && FOnwerEdt->AutoHideCalendar())
        reject();
}

bool TFrmDateEdCal::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    else if (event->type() == QEvent::WindowDeactivate)
        FormDeactivate();
    return QDialog::event(event);
}

bool TFrmDateEdCal::eventFilter(QObject* watched, QEvent* event)
{
    // Dragging by the title line or the grid moves the calendar.
    if (watched == StrGrid || watched == PanMonth) {
        if (event->type() == QEvent::MouseButtonPress) {
            // Remembers the press point inside the watched widget.
            FLast = static_cast<QMouseEvent*>(event)->position().toPoint();
        } else if (event->type() == QEvent::MouseMove) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->buttons() & Qt::LeftButton)
                move(pos() + me->position().toPoint() - FLast);
        }
    }
    // The events go on, so the grid still gets its clicks.
    return QDialog::eventFilter(watched, event);
}

void TFrmDateEdCal::Execute(TEvDateEdit* edit)
{
    // origin is the edit's inner top-left on screen; the width passed leaves out both frames, so
    // right alignment lines up with the inner edge.
    const int fw = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
    const QPoint origin = edit->mapToGlobal(QPoint(fw, fw));
    const QScreen* screen = edit->screen() ? edit->screen() : QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->virtualGeometry() : QRect(0, 0, 1024, 768);
    move(CalendarPlacement(origin, QSize(edit->width() - 2 * fw, edit->height()), size(), desktop));
    FOnwerEdt = edit;
    // An empty edit, or a serial QDate can't hold, opens on today.
    FActiveDate = edit->DateEmpty() ? QDate::currentDate() : SerialToDate(edit->DateValue());
    if (!FActiveDate.isValid())
        FActiveDate = QDate::currentDate();
    MonthChanged();
    // Blocks until Pick, the cross, Escape or deactivation closes the form.
    exec();
}

TFrmDateEdCal* FrmDateEdCal()
{
    // The QPointer clears itself if the form is deleted, so the next call builds a new one; having
    // no parent, the form is deleted on aboutToQuit.
    static QPointer<TFrmDateEdCal> calendar;
    if (!calendar) {
        calendar = new TFrmDateEdCal();
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, calendar.data(), &QObject::deleteLater);
    }
    return calendar;
}

void TEvDateEdit::ShowCalendar()
{
    FrmDateEdCal()->Execute(this);
}
