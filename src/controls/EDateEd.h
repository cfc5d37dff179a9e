#pragma once
// TEvDateEdit: a masked one-line edit for a calendar date (day, month, year with the regional date
// separator), keeping the date as a day serial beside the text, with a small calendar button at its
// right edge. Text set by the program while the edit holds no date stays exactly as set, which is
// how the statement dialogs carry their period:
//
//     auto* DtIni = new TEvDateEdit(dialog);
//     DtIni->setText("01/01/2023");        // DtIni->text() == "01/01/2023", DateValue() == 1 Jan 2023
//
// The rules themselves are plain functions in EDateEdRules.h.

#include "controls/EDateEdRules.h"

#include <QImage>
#include <QLineEdit>
#include <QToolButton>
#include <functional>

class TEvDateEdit;

// The calendar button: a speed button whose glyph strip holds up to four pictures (up, disabled,
// clicked, down); the colour of the strip's bottom-left pixel is transparent.
class TEvBtnDateEdit : public QToolButton {
    Q_OBJECT
public:
    explicit TEvBtnDateEdit(QWidget* parent = nullptr);

    void SetGlyph(const QImage& glyph, int numGlyphs);
    const QImage& Glyph() const { return glyph_; }
    int NumGlyphs() const { return numGlyphs_; }
    // The picture shown now: 1 when disabled, 2 while clicked, 3 while down (when the strip holds
    // them), otherwise 0.
    int GlyphIndex(bool clicked) const;
    QImage GlyphImage(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage glyph_;
    int numGlyphs_ = 1;
};

class TEvDateEdit : public QLineEdit {
    Q_OBJECT
public:
    using Handler = std::function<void(TEvDateEdit*)>;

    explicit TEvDateEdit(QWidget* parent = nullptr);
    ~TEvDateEdit() override;

    // Horizontal alignment of the text (Qt::AlignLeft, AlignRight or AlignHCenter).
    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment alignment);
    // Complete an invalid date on leaving instead of reporting an error.
    bool AssumeDefault() const { return FAssumeDefault; }
    void SetAssumeDefault(bool value) { FAssumeDefault = value; }
    // The calendar closes when it loses activation.
    bool AutoHideCalendar() const { return FAutoHideCalendar; }
    void SetAutoHideCalendar(bool value) { FAutoHideCalendar = value; }
    // Blank character of the edit mask.
    QChar BaseChar() const { return FBaseChar; }
    void SetBaseChar(QChar c);
    // Four-digit (true) or two-digit year.
    bool Century() const { return FCentury; }
    void SetCentury(bool value);
    // Two-digit years above this number belong to the previous century; 0 switches the rule off.
    int OverCentury() const { return FOverCentury; }
    void SetOverCentury(int value);

    // The date as text in the display format ("00/00/0000" when there is none) and as a day serial
    // (EMPTYDATE when there is none; a value set outside the years 1 to 9999 is none).
    QString DateText() const;
    void SetDateText(const QString& text);
    double DateValue() const { return FDate; }
    void SetDateValue(double date);
    bool DateEmpty() const { return FDate == dateed::EMPTYDATE; }

    // The text as the edit holds it: with the mask on, a blank at each unfilled place.
    QString Text() const;

    bool EnabledBtn() const;
    void SetEnabledBtn(bool value);
    // The button's picture; a null image restores the built-in one.
    const QImage& Glyph() const { return FGlyph; }
    void SetGlyph(const QImage& glyph);
    QString HintBtn() const { return FHintBtn; }
    void SetHintBtn(const QString& hint);
    bool ShowButton() const { return FShowButton; }
    void SetShowButton(bool value);

    // Runs in place of the calendar when the button is clicked (or "c" typed).
    Handler OnBtnClick;
    // Runs when the user leaves an invalid date and AssumeDefault is off (else a beep).
    Handler OnDateError;

    // Opens the calendar under the edit (modal); a picked date becomes the edit's value.
    void ShowCalendar();

    TEvBtnDateEdit* Button() const { return FButton; }
    bool HasMask() const { return !inputMask().isEmpty(); }

    // The built-in glyph: two 13 x 13 calendar pictures (the second grey) on magenta.
    static QImage DefaultGlyph();

signals:
    // The text changed (typed or set by the program), except while the edit rewrites its own mask.
    void Changed();
    // The focus left with a valid (or completed) date.
    void Exited();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QChar Separator() const;
    int CurrentYear() const;
    QString FormatStr(const QString& s) const;
    void ButtonClick();
    void ChangeGlyph();
    void SetMask();
    void DateChange();
    void DateError();
    void SetButtonSize();
    void SetClientRect();
    void WriteText(const QString& text);
    void TextChanged();

    Qt::Alignment FAlignment = Qt::AlignLeft;
    bool FAssumeDefault = true;
    bool FAutoHideCalendar = true;
    QChar FBaseChar = u'_';
    TEvBtnDateEdit* FButton = nullptr;
    bool FCentury = true;
    double FDate = dateed::EMPTYDATE;
    bool FFocused = false;
    QImage FGlyph;
    QString FHintBtn;
    bool FSettingMask = false;
    bool FShowButton = false;
    QWidget* FWinBack = nullptr;
    int FOverCentury = 0;
    bool FWritingValue = false;  // the edit writes the text of a value it already holds
    bool FSelectOnClick = false;
};
