#pragma once
// TFrmDateEdCal: the small borderless month calendar a date edit opens under itself. One calendar
// serves every date edit of the application; it is created on first use and kept.

#include <QDate>
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QPainter;
class QToolButton;
class TEvDateEdit;

// Two arrow buttons side by side (or one above the other): previous and next.
class TUpDown : public QWidget {
    Q_OBJECT
public:
    enum Button { btNext, btPrev };
    explicit TUpDown(Qt::Orientation orientation, QWidget* parent = nullptr);
    Qt::Orientation Orientation() const { return orientation_; }

signals:
    void Click(TUpDown::Button button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The button under a point: the first half is "previous" (left or bottom), the second "next".
    int PartAt(const QPoint& p) const;
    Qt::Orientation orientation_;
    int pressed_ = -1;
};

// The calendar's grid of 7 x 7 cells (25 x 15 pixels), the first row fixed (weekday names).
class TDateGrid : public QWidget {
    Q_OBJECT
public:
    explicit TDateGrid(QWidget* parent = nullptr);
    static constexpr int ColCount = 7, RowCount = 7, ColWidth = 25, RowHeight = 15;

    QString Cell(int col, int row) const { return cells_[row][col]; }
    void SetCell(int col, int row, const QString& text) { cells_[row][col] = text; update(); }
    int Col() const { return col_; }
    int Row() const { return row_; }
    // Moves the current cell (rows from 1); signals Click when it changed.
    void SetCurrent(int col, int row);
    QRect CellRect(int col, int row) const;

    // Draws one cell: by default the text centred on the window colour.
    std::function<void(QPainter&, int col, int row, const QRect&, bool selected, bool fixed)> OnDrawCell;

signals:
    void Click();
    void DblClick();
    void KeyPress(QChar key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QString cells_[RowCount][ColCount];
    int col_ = 0, row_ = 1;
};

class TFrmDateEdCal : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDateEdCal(QWidget* parent = nullptr);

    QWidget* PanBack = nullptr;
    QLabel* PanMonth = nullptr;
    TDateGrid* StrGrid = nullptr;
    TUpDown* UpDownMonth = nullptr;
    QToolButton* BtnClose = nullptr;

    // Opens the calendar for `edit` (its date, or today when it has none) and returns when it closes.
    void Execute(TEvDateEdit* edit);

    QDate ActiveDate() const { return FActiveDate; }
    // The day serial carried by a day cell (rows 1..6).
    QDate CellDate(int col, int row) const;
    // Lays out the month of the active date and selects its day.
    void MonthChanged();
    void SetActiveDate(const QDate& date) { FActiveDate = date; }
    // One arrow step (+1 next, -1 previous) with the keyboard modifiers held.
    void UpDownMonthClick(TUpDown::Button button, Qt::KeyboardModifiers modifiers);
    // The active date becomes the edit's value; the calendar closes.
    void Pick();

    static QDate BeginOfMonth(const QDate& date) { return QDate(date.year(), date.month(), 1); }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormActivate();
    void FormDeactivate();
    void StrGridClick();
    void StrGridDrawCell(QPainter& p, int col, int row, const QRect& rect, bool selected, bool fixed);
    void StrGridKeyPress(QChar key);
    void SetPanMonthColors(const QColor& back, const QColor& text);

    QDate FActiveDate;
    QDate FFirst;
    bool FChangingCel = false;
    QPoint FLast;
    QPointer<TEvDateEdit> FOnwerEdt;
};

// The application's one calendar (created on first use).
TFrmDateEdCal* FrmDateEdCal();
