/*
 * A date line edit with a calendar button drawn from a strip of state images. TEvDateEdit keeps
 * its value in FDate, with EMPTYDATE meaning no date, and writes text from it through WriteText or
 * SetMask. While it writes, FWritingValue keeps TextChanged from parsing that text back. Gaining
 * the focus puts on the input mask. Losing it checks and normalises the text and then sets FDate;
 * a bad date instead calls DateError, which takes the focus back. Without the focus the edit
 * paints only the date text.
 */
#include "controls/EDateEd.h"

#include "controls/SysColors.h"
#include "controls/WinCanvas.h"
#include "platform/rtl/Convert.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QValidator>

using namespace dateed;

// ---------------------------------------------------------------------------------------------
// TEvBtnDateEdit

TEvBtnDateEdit::TEvBtnDateEdit(QWidget* parent) : QToolButton(parent)
{
    // A click on the button leaves the keyboard focus in the edit, so the click does not trigger
    // the edit's focus-out check.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

void TEvBtnDateEdit::SetGlyph(const QImage& glyph, int numGlyphs)
{
    glyph_ = glyph;
    // At least one image, so the width division in GlyphImage never divides by zero.
    numGlyphs_ = std::max(1, numGlyphs);
    update();
}

// Image 0 is normal, 1 disabled, 2 pressed and 3 checked, each used only when the strip holds that
// many. For example, pressing a two-image strip shows image 0.
int TEvBtnDateEdit::GlyphIndex(bool clicked) const
{
    if (!isEnabled() && numGlyphs_ > 1)
        return 1;
    if (clicked && numGlyphs_ > 2)
        return 2;
    if (isChecked() && numGlyphs_ > 3)
        return 3;
    return 0;
}

QImage TEvBtnDateEdit::GlyphImage(int index) const
{
    // The strip is cut into equal slices. For example, a 52-pixel strip of 4 gives 13-pixel
    // images, and index 2 starts at x 26.
    const int w = glyph_.width() / numGlyphs_;
    return glyph_.copy(index * w, 0, w, glyph_.height());
}

void TEvBtnDateEdit::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    ctl::WinCanvas c(p);
    const ctl::WinRect r = ctl::WinRect::FromQRect(rect());
    const bool down = isDown() || isChecked();
    c.FillRect(r, ctl::SysRgb(ctl::SysColor::BtnFace));
    if (down) {
        ctl::WinRect f = r;
        c.Frame3D(f, ctl::SysRgb(ctl::SysColor::BtnShadow), ctl::SysRgb(ctl::SysColor::BtnHighlight), 1);
    }
    if (!glyph_.isNull()) {
        const QImage g = GlyphImage(GlyphIndex(isDown()));
        // The colour of the bottom-left pixel, without alpha, is the transparent one. In
        // DefaultGlyph that pixel is magenta because row 12 is never painted.
        const ctl::Rgb transparent = glyph_.pixel(0, glyph_.height() - 1) & 0xFFFFFF;
        // The image is centred and moves one pixel right and down while the button is down.
        const int x = (width() - g.width()) / 2 + (down ? 1 : 0);
        const int y = (height() - g.height()) / 2 + (down ? 1 : 0);
        c.DrawTransparent(g, g.rect(), QRect(x, y, g.width(), g.height()), transparent);
    }
    if (!down) {
        // Only at rest: a raised double edge.
        ctl::WinRect f = r;
        c.Frame3D(f, ctl::SysRgb(ctl::SysColor::BtnFace), ctl::SysRgb(ctl::SysColor::WindowFrame), 1);
        c.Frame3D(f, ctl::SysRgb(ctl::SysColor::BtnHighlight), ctl::SysRgb(ctl::SysColor::BtnShadow), 1);
    }
}

// ---------------------------------------------------------------------------------------------
// TEvDateEdit

namespace {

// The year takes four digits also while the edit has no mask (text set by the program): the
// digits beyond the fourth are dropped, as the mask drops them, so a text never shows a year its
// value does not hold.
class YearDigits : public QValidator {
public:
    using QValidator::QValidator;
    // Always accepts. Only the year's extra digits are removed, and the cursor is moved to the
    // length its left part has after the same cut.
    State validate(QString& input, int& pos) const override
    {
        const QChar sep = rtl::DateSeparator();
        const QString cut = CutYearDigits(input, sep);
        if (cut.size() != input.size()) {
            pos = int(CutYearDigits(input.left(pos), sep).size());
            input = cut;
        }
        return Acceptable;
    }
};

}  // namespace

TEvDateEdit::TEvDateEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new YearDigits(this));
    // The button sits inside this panel at x 1; SetButtonSize places both.
    FWinBack = new QWidget(this);
    FWinBack->setObjectName(QStringLiteral("FWinBack"));
    FButton = new TEvBtnDateEdit(FWinBack);
    FButton->setObjectName(QStringLiteral("FButton"));
    connect(FButton, &QToolButton::clicked, this, &TEvDateEdit::ButtonClick);
    // A null image selects DefaultGlyph.
    SetGlyph(QImage());
    connect(this, &QLineEdit::textChanged, this, &TEvDateEdit::TextChanged);
    // SetClientRect reads the button's width, so the size is set first.
    SetButtonSize();
    SetClientRect();
}

TEvDateEdit::~TEvDateEdit() = default;

QChar TEvDateEdit::Separator() const
{
    return rtl::DateSeparator();
}

int TEvDateEdit::CurrentYear() const
{
    return QDate::currentDate().year();
}

QString TEvDateEdit::FormatStr(const QString& s) const
{
    return FormatStrDate(s, Separator(), FOverCentury, CurrentYear());
}

QString TEvDateEdit::Text() const
{
    // Without a mask the edit's text is returned as it stands.
    if (!HasMask())
        return text();
    // The mask shows the blank character at unfilled places; the edit's text holds a blank there.
    QString t = displayText();
    const QChar sep = Separator();
    // The separator is spared even when the blank character equals it.
    for (QChar& c : t)
        if (c == FBaseChar && c != sep)
            c = u' ';
    return t;
}

void TEvDateEdit::WriteText(const QString& value)
{
    // The flag is restored rather than cleared, so a nested write keeps an outer write's state.
    const bool was = FWritingValue;
    FWritingValue = true;
    setText(value);
    FWritingValue = was;
}

void TEvDateEdit::TextChanged()
{
    // Text the edit writes from a value it holds is not read back: a two-digit year would
    // otherwise move the value to another century.
    if (!FWritingValue)
        FDate = GetDateInStr(FormatStr(Text()), CurrentYear());
    // Text written while focusInEvent sets the mask is not reported as a change.
    if (!FSettingMask)
        emit Changed();
}

void TEvDateEdit::SetAlignment(Qt::Alignment alignment)
{
    if (alignment == FAlignment)
        return;
    FAlignment = alignment;
    // Vertical centring is always added; paintEvent draws with the same alignment.
    setAlignment(alignment | Qt::AlignVCenter);
    if (hasFocus())
        selectAll();
}

void TEvDateEdit::SetBaseChar(QChar c)
{
    // A null character is ignored. A new one rebuilds the mask and rewrites the date under it.
    if (c == FBaseChar || c.isNull())
        return;
    FBaseChar = c;
    SetMask();
    DateChange();
    update();
}

void TEvDateEdit::SetCentury(bool value)
{
    if (value == FCentury)
        return;
    FCentury = value;
    SetMask();
    DateChange();
    update();
}

void TEvDateEdit::SetOverCentury(int value)
{
    // For example, 150 becomes 99 and -5 becomes 0.
    FOverCentury = std::clamp(value, 0, 99);
}

QString TEvDateEdit::DateText() const
{
    return FormatDateValue(FDate, Separator(), FCentury);
}

void TEvDateEdit::SetDateText(const QString& value)
{
    FDate = GetDateInStr(FormatStr(value), CurrentYear());
    DateChange();
}

void TEvDateEdit::SetDateValue(double date)
{
    // A value outside the calendar (NaN included) is no date: the edit holds none rather than a
    // number its text cannot show.
    FDate = SerialToDate(date).isValid() ? date : EMPTYDATE;
    DateChange();
}

bool TEvDateEdit::EnabledBtn() const
{
    return FButton && FButton->isEnabled();
}

void TEvDateEdit::SetEnabledBtn(bool value)
{
    if (FButton)
        FButton->setEnabled(value);
}

void TEvDateEdit::SetGlyph(const QImage& glyph)
{
    FGlyph = glyph.isNull() ? DefaultGlyph() : glyph;
    ChangeGlyph();
}

void TEvDateEdit::ChangeGlyph()
{
    // Square images laid side by side are counted, up to four. For example, 26×13 gives 2; 40×13
    // does not divide evenly and counts as one image.
    int n = 1;
    if (!FGlyph.isNull() && FGlyph.height() > 0 && FGlyph.width() % FGlyph.height() == 0 &&
        FGlyph.width() / FGlyph.height() <= 4)
        n = FGlyph.width() / FGlyph.height();
    FButton->SetGlyph(FGlyph, n);
}

void TEvDateEdit::SetHintBtn(const QString& hint)
{
    if (hint == FHintBtn)
        return;
    FHintBtn = hint;
    FButton->setToolTip(hint);
}

void TEvDateEdit::SetShowButton(bool value)
{
    FShowButton = value;
    SetButtonSize();
    SetClientRect();
    update();
}

void TEvDateEdit::ButtonClick()
{
    // A handler set in OnBtnClick replaces the calendar.
    if (OnBtnClick)
        OnBtnClick(this);
    else
        ShowCalendar();
}

void TEvDateEdit::SetMask()
{
    // The value is saved and restored around the rewrite. The text is cleared before the mask
    // changes, so the old text is not forced into the new mask. An empty date gives an empty
    // masked text.
    const double d = FDate;
    const bool was = FWritingValue;
    FWritingValue = true;
    setText(QString());
    setInputMask(GetEditMask(Separator(), FCentury, FBaseChar));
    setText(d == EMPTYDATE ? QString() : FormatDateValue(d, Separator(), FCentury));
    FWritingValue = was;
    FDate = d;
}

void TEvDateEdit::DateChange()
{
    // With no date the mask is dropped, so the edit holds an empty text instead of blank mask
    // places.
    if (FDate == EMPTYDATE) {
        setInputMask(QString());
        WriteText(QString());
    } else {
        WriteText(FormatDateValue(FDate, Separator(), FCentury));
    }
    if (hasFocus())
        selectAll();
}

void TEvDateEdit::DateError()
{
    // Without an OnDateError handler the error only beeps.
    if (OnDateError)
        OnDateError(this);
    else
        QApplication::beep();
    selectAll();
    // Take the focus back once the move that is under way has finished.
    QTimer::singleShot(0, this, [this] {
        setFocus(Qt::OtherFocusReason);
        selectAll();
    });
}

void TEvDateEdit::focusInEvent(QFocusEvent* event)
{
    // Coming back to the window (or from a pop-up) re-enters nothing; the first focus of a
    // window that opens is an entry.
    const bool back = event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    if (back && FFocused) {
        QLineEdit::focusInEvent(event);
        return;
    }
    FSettingMask = true;
    // The mask is set only on a real entry. After DateError, FFocused is still true, so the text
    // the user typed stays as it is.
    if (!FFocused)
        SetMask();
    QLineEdit::focusInEvent(event);
    selectAll();
    // Only the first entry by mouse arms this. The next left press selects everything after the
    // base class has placed the cursor.
    FSelectOnClick = !FFocused && event->reason() == Qt::MouseFocusReason;
    FFocused = true;
    update();
    FSettingMask = false;
}

void TEvDateEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Leaving the window (or opening a pop-up) is no exit from the edit.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    const QChar sep = Separator();
    const QString s = FormatStr(Text());
    const bool empty = IsEmptyDate(s);
    // Valid and empty texts both end the edit. AssumeDefaultDate normalises only a non-empty text.
    if (IsValidDate(s, CurrentYear()) || empty) {
        if (!empty)
            setText(AssumeDefaultDate(s, sep, FCentury, QDate::currentDate()));
        FFocused = false;
    } else if (FAssumeDefault) {
        setText(AssumeDefaultDate(s, sep, FCentury, QDate::currentDate()));
        FFocused = false;
    } else {
        // FFocused stays true and Exited is not emitted, so the user stays in the edit.
        DateError();
        return;
    }
    // The value comes from the normalised text, so a two-digit year follows the OverCentury rule.
    FDate = GetDateInStr(FormatStr(Text()), CurrentYear());
    update();
    emit Exited();
}

void TEvDateEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        // The form's default (Enter) or cancel (Esc) button acts.
        QWidget* form = window();
        if (form && form != this)
            QCoreApplication::postEvent(form, new QKeyEvent(QEvent::KeyPress, key, event->modifiers()));
        event->accept();
        return;
    }
    const QString t = event->text();
    // The letter c opens the calendar (or OnBtnClick) instead of being typed, and is swallowed
    // even when the button is disabled.
    if (t == QLatin1String("c") || t == QLatin1String("C")) {
        if (EnabledBtn())
            ButtonClick();
        event->accept();
        return;
    }
    const QChar sep = Separator();
    // A typed dot becomes the date separator. For example, with / as separator, 01.02 is entered
    // as 01/02.
    if (t == QLatin1String(".") && sep != u'.') {
        QKeyEvent replaced(QEvent::KeyPress, sep.unicode(), event->modifiers(), QString(sep));
        QLineEdit::keyPressEvent(&replaced);
        event->setAccepted(replaced.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TEvDateEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (FSelectOnClick && event->button() == Qt::LeftButton) {
        selectAll();
        FSelectOnClick = false;
    }
}

void TEvDateEdit::paintEvent(QPaintEvent* event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    // Without the focus the edit shows its date only: with no date it stays blank.
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    if (DateEmpty())
        return;
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
    // The text margins already include the space for the button.
    r = r.marginsRemoved(textMargins()).adjusted(2, 1, -2, -1);
    p.setFont(font());
    p.setPen(isEnabled() ? palette().color(QPalette::Text) : ctl::SysColorValue(ctl::SysColor::GrayText));
    p.setClipRect(r);
    // Text() turns the mask's blank places into spaces.
    p.drawText(r, int(FAlignment | Qt::AlignVCenter) | Qt::TextSingleLine, Text());
}

void TEvDateEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    SetButtonSize();
    SetClientRect();
}

void TEvDateEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        update();
}

void TEvDateEdit::SetButtonSize()
{
    // Guards calls made before the constructor has created the panel.
    if (!FWinBack)
        return;
    if (FShowButton) {
        // The button is a square as tall as the area inside the frame, at the right edge. For
        // example, a 100×24 edit with a 1-pixel frame gives cw 98 and ch 22. The panel goes at x
        // 76 with width 23, and the button is 22 pixels square at x 1 inside it.
        const int fw = hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) : 0;
        const int cw = width() - 2 * fw, ch = height() - 2 * fw;
        FWinBack->setGeometry(fw + cw - ch - 1, fw, ch + 1, ch);
        FButton->setGeometry(1, 0, ch, ch);
    } else {
        FWinBack->setGeometry(0, 0, 0, 0);
        FButton->setGeometry(0, 0, 0, 0);
    }
    FWinBack->setVisible(FShowButton);
}

void TEvDateEdit::SetClientRect()
{
    const int buttonWidth = FShowButton ? FButton->width() : 0;
    // The right margin keeps text clear of the button plus 2 pixels.
    setTextMargins(0, 0, buttonWidth + 2, 0);
}

QImage TEvDateEdit::DefaultGlyph()
{
    // Two small calendar sheets, 13 x 13 each, on magenta (the transparent colour).
    QImage img(26, 13, QImage::Format_RGB32);
    img.fill(QColor(255, 0, 255));
    // Each sheet covers 11×11 pixels starting at x0+1. Its outer edge is the frame colour, rows
    // 2–3 form a band, and pixels with odd x and odd y are dots. The edge rows and columns stay
    // magenta.
    auto sheet = [&img](int x0, QRgb frame, QRgb band, QRgb paper, QRgb dot) {
        for (int y = 1; y <= 11; ++y)
            for (int x = 1; x <= 11; ++x) {
                QRgb c = paper;
                if (x == 1 || x == 11 || y == 1 || y == 11)
                    c = frame;
                else if (y <= 3)
                    c = band;
                else if ((x % 2 == 1) && (y % 2 == 1))
                    c = dot;
                img.setPixel(x0 + x, y, c);
            }
    };
    sheet(0, qRgb(0, 0, 128), qRgb(200, 0, 0), qRgb(255, 255, 255), qRgb(0, 0, 0));
    // The grey second sheet is image 1, which GlyphIndex shows while the button is disabled.
    sheet(13, qRgb(128, 128, 128), qRgb(160, 160, 160), qRgb(224, 224, 224), qRgb(128, 128, 128));
    return img;
}
