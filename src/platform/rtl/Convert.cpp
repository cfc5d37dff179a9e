#include "platform/rtl/Convert.h"

#include "platform/rtl/Exceptions.h"

#include <QHash>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace rtl {

namespace {

bool parseInt64(const QString& text, qint64& value)
{
    // Strict: an optional sign and digits, nothing around them.
    if (text.isEmpty())
        return false;
    int i = 0;
    if (text[0] == u'-' || text[0] == u'+')
        i = 1;
    if (i >= text.size())
        return false;
    for (int k = i; k < text.size(); ++k)
        if (text[k] < u'0' || text[k] > u'9')
            return false;
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok;
}

QString localeDateFormat()
{
    return QLocale().dateFormat(QLocale::ShortFormat);
}

}  // namespace

CNumericScope::CNumericScope()
{
    // Only the numeric category changes: texts keep the thread's character conventions.
    const locale_t current = uselocale(locale_t(0));
    const locale_t base = duplocale(current);
    if (base == locale_t(0))
        return;
    c_ = newlocale(LC_NUMERIC_MASK, "C", base);
    if (c_ == locale_t(0)) {
        freelocale(base);
        return;
    }
    previous_ = uselocale(c_);
}

CNumericScope::~CNumericScope()
{
    if (c_ == locale_t(0))
        return;
    uselocale(previous_);
    freelocale(c_);
}

namespace {

// The default locale's two separators, read again only when the default locale changes: every
// formatted amount asks for them.
struct Separators {
    QLocale locale;
    QChar decimal;
    QChar thousand;
};

const Separators& separators()
{
    thread_local Separators cached{QLocale::c(), QChar(), QChar()};
    const QLocale current;
    if (cached.decimal.isNull() || !(current == cached.locale)) {
        const QString d = current.decimalPoint();
        const QString t = current.groupSeparator();
        cached = {current, d.isEmpty() ? QChar(u'.') : d[0], t.isEmpty() ? QChar(u',') : t[0]};
    }
    return cached;
}

}  // namespace

QChar DecimalSeparator()
{
    return separators().decimal;
}

QChar ThousandSeparator()
{
    return separators().thousand;
}

QChar DateSeparator()
{
    for (QChar c : localeDateFormat())
        if (!c.isLetter() && c != u'\'')
            return c;
    return u'/';
}

QStringList ShortDayNames()
{
    const QLocale loc;
    QStringList out;
    out << loc.dayName(7, QLocale::ShortFormat);  // Qt counts Monday as 1, Sunday as 7
    for (int d = 1; d <= 6; ++d)
        out << loc.dayName(d, QLocale::ShortFormat);
    return out;
}

QStringList LongMonthNames()
{
    const QLocale loc;
    QStringList out;
    for (int m = 1; m <= 12; ++m)
        out << loc.monthName(m, QLocale::LongFormat);
    return out;
}

int StrToInt(const QString& text)
{
    qint64 v = 0;
    if (!parseInt64(text, v) || v < INT_MIN || v > INT_MAX)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return int(v);
}

qint64 StrToInt64(const QString& text)
{
    qint64 v = 0;
    if (!parseInt64(text, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}

bool TryStrToInt(const QString& text, int& value)
{
    qint64 v = 0;
    if (!parseInt64(text, v) || v < INT_MIN || v > INT_MAX)
        return false;
    value = int(v);
    return true;
}

int StrToIntDef(const QString& text, int fallback)
{
    int v = 0;
    return TryStrToInt(text, v) ? v : fallback;
}

bool TryStrToFloat(const QString& text, double& value)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    QString c;
    c.reserve(t.size());
    const QChar dec = DecimalSeparator();
    for (QChar ch : t) {
        if (ch == dec)
            c += u'.';
        else if ((ch >= u'0' && ch <= u'9') || ch == u'-' || ch == u'+' || ch == u'e' || ch == u'E')
            c += ch;
        else
            return false;
    }
    bool ok = false;
    value = QLocale::c().toDouble(c, &ok);
    return ok;
}

double StrToFloat(const QString& text)
{
    double v = 0;
    if (!TryStrToFloat(text, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

QString FloatToStr(double value)
{
    QString s = QString::number(value, 'g', 15);
    if (s.contains(u'e')) {
        // keep the plain form for the magnitudes amounts have
        if (std::fabs(value) < 1e15 && std::fabs(value) >= 1e-4)
            s = QString::number(value, 'f', 15 - int(std::floor(std::log10(std::fabs(value)))) - 1);
    }
    if (s.contains(u'.') && !s.contains(u'e')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    s.replace(u'.', DecimalSeparator());
    return s;
}

namespace {

struct Section {
    QString prefix, suffix;     // literals before the first and after the last placeholder
    int intZeros = 0;           // '0' placeholders before the decimal point
    int minDecimals = 0;        // up to the last '0' after the decimal point
    int maxDecimals = 0;        // '0' and '#' after the decimal point
    bool grouping = false;      // ',' in the integer part
    bool hasDigits = false;
    bool hasPoint = false;
};

QStringList splitSections(const QString& format)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            cur += c;
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            cur += c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

Section parseSection(const QString& sec)
{
    Section s;
    QString literal;
    bool afterPoint = false;
    bool seenDigit = false;
    QChar quote;
    QString pending;  // literals met after a placeholder: suffix if no placeholder follows
    for (int i = 0; i < sec.size(); ++i) {
        const QChar c = sec[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (seenDigit ? pending : s.prefix) += c;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        if (c == u'0' || c == u'#') {
            seenDigit = true;
            s.hasDigits = true;
            pending.clear();
            if (afterPoint) {
                ++s.maxDecimals;
                if (c == u'0')
                    s.minDecimals = s.maxDecimals;
            } else if (c == u'0') {
                ++s.intZeros;
            }
            continue;
        }
        if (c == u'.' && !afterPoint) {
            afterPoint = true;
            s.hasPoint = true;
            continue;
        }
        if (c == u',' && !afterPoint) {
            s.grouping = true;
            continue;
        }
        (seenDigit ? pending : s.prefix) += c;
    }
    s.suffix = pending;
    return s;
}

// The 15 significant digits of |value| and the exponent of the first one, as the 'e' form with 14
// decimals writes them. Returns false for the rare exact ties at the 16th digit, which that form
// rounds up and the general conversion rounds to even: the caller asks the locale's form then.
bool significantDigits(double a, char digits[15], int& exp)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 20);
    if (r.ec != std::errc())
        return false;
    // d.dddddddddddddddddddde±x: digits 16 to 21 "500000" may be an exact tie
    if (std::memcmp(buf + 16, "500000", 6) == 0)
        return false;
    r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
    if (r.ec != std::errc())
        return false;
    digits[0] = buf[0];
    std::memcpy(digits + 1, buf + 2, 14);
    const char* e = buf + 16;  // 'e'
    int v = 0;
    for (const char* p = e + 2; p < r.ptr; ++p)
        v = v * 10 + (*p - '0');
    exp = e[1] == '-' ? -v : v;
    return true;
}

// Decimal digits of |value| rounded half away from zero at `decimals` places, through a
// 15-significant-digit decimal form (so 2.675 rounds to 2.68 as it reads).
void roundedDigits(double value, int decimals, QString& intPart, QString& fracPart)
{
    char mant[15];
    int exp = 0;
    if (!significantDigits(std::fabs(value), mant, exp)) {
        const QString e = QLocale::c().toString(std::fabs(value), 'e', 14);  // d.dddddddddddddde±xx
        const int epos = e.indexOf(u'e');
        QString m = e.left(epos);
        m.remove(u'.');
        for (int k = 0; k < 15; ++k)
            mant[k] = char(m.at(k).unicode());
        exp = e.mid(epos + 1).toInt();
    }
    // digits of the number: mant with the point after (exp + 1) digits
    thread_local std::vector<char> d;
    d.clear();
    d.reserve(size_t(std::max(0, -exp) + 15 + std::max(0, exp) + decimals + 2));
    int pointPos = exp + 1;  // number of integer digits
    if (pointPos <= 0) {
        d.assign(size_t(-pointPos + 1), 0);  // the first zero is the integer digit
        pointPos = 1;
        for (char c : mant)
            d.push_back(char(c - '0'));
    } else {
        for (char c : mant)
            d.push_back(char(c - '0'));
        while (int(d.size()) < pointPos)
            d.push_back(0);
    }
    const int keep = pointPos + decimals;
    while (int(d.size()) < keep + 1)
        d.push_back(0);
    const bool up = d[size_t(keep)] >= 5;
    d.resize(size_t(keep));
    if (up) {
        int k = keep - 1;
        while (k >= 0) {
            if (++d[size_t(k)] < 10)
                break;
            d[size_t(k)] = 0;
            --k;
        }
        if (k < 0) {
            d.insert(d.begin(), 1);
            ++pointPos;
        }
    }
    // without the leading zeros of the integer part
    int nz = 0;
    while (nz < pointPos - 1 && d[size_t(nz)] == 0)
        ++nz;
    intPart.resize(pointPos - nz);
    QChar* ip = intPart.data();
    for (int k = nz; k < pointPos; ++k)
        *ip++ = QChar(u'0' + d[size_t(k)]);
    fracPart.resize(int(d.size()) - pointPos);
    QChar* fp = fracPart.data();
    for (int k = pointPos; k < int(d.size()); ++k)
        *fp++ = QChar(u'0' + d[size_t(k)]);
}

bool allZero(const QString& a, const QString& b)
{
    for (QChar c : a)
        if (c != u'0')
            return false;
    for (QChar c : b)
        if (c != u'0')
            return false;
    return true;
}

QString applySection(const Section& s, const QString& intDigits, const QString& fracDigits, bool minus)
{
    qsizetype digits = intDigits.size();
    if (intDigits == QLatin1String("0"))
        digits = 0;
    const qsizetype width = std::max<qsizetype>(digits, s.intZeros);
    qsizetype frac = fracDigits.size();
    while (frac > s.minDecimals && fracDigits[frac - 1] == u'0')
        --frac;
    const QChar sep = s.grouping && width > 3 ? ThousandSeparator() : QChar();
    QString out;
    out.reserve(s.prefix.size() + 1 + width + width / 3 + 1 + frac + s.suffix.size());
    out += s.prefix;
    if (minus)
        out += u'-';
    for (qsizetype k = 0; k < width; ++k) {
        out += k < width - digits ? QChar(u'0') : intDigits[k - (width - digits)];
        const qsizetype left = width - k - 1;
        if (!sep.isNull() && left > 0 && left % 3 == 0)
            out += sep;
    }
    if (frac > 0) {
        out += DecimalSeparator();
        out += QStringView(fracDigits).left(frac);
    }
    out += s.suffix;
    return out;
}

// The sections of a display format, parsed once: statements format every amount with a handful of
// formats.
struct ParsedFormat {
    QStringList texts;
    Section sections[3];
    bool valid = false;  // quotes closed, at most three sections, digits in the first
};

const ParsedFormat& parsedFormat(const QString& format)
{
    // A report formats each of its columns with the very same text again and again: the last few
    // are recognised by their characters' address (the kept copies hold them, so an address cannot
    // have been reused for another text), without hashing.
    struct Recent {
        QString text;
        std::shared_ptr<const ParsedFormat> parsed;
    };
    thread_local Recent recent[4];
    thread_local unsigned next = 0;
    for (const Recent& r : recent)
        if (r.parsed && format.constData() == r.text.constData() && format.size() == r.text.size())
            return *r.parsed;
    thread_local QHash<QString, std::shared_ptr<const ParsedFormat>> cache;
    auto it = cache.constFind(format);
    if (it == cache.constEnd()) {
        if (cache.size() > 256)
            cache.clear();
        auto p = std::make_shared<ParsedFormat>();
        p->texts = splitSections(format);
        for (int i = 0; i < std::min<qsizetype>(3, p->texts.size()); ++i)
            p->sections[i] = parseSection(p->texts[i]);
        QChar quote;
        for (QChar c : format) {
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'\'' || c == u'"') {
                quote = c;
            }
        }
        p->valid = quote.isNull() && p->texts.size() <= 3 && p->sections[0].hasDigits;
        it = cache.insert(format, std::move(p));
    }
    Recent& slot = recent[next++ % 4];
    slot = {format, *it};
    return *slot.parsed;
}

// The digits of a value through the format's sections: the negative section (when there is one)
// for a negative value, the zero section (or the positive one) when the shown digits are all zero.
// `digits` gives the integer and decimal digits of the magnitude rounded at a number of decimals;
// `plain` the value's own text, for a format whose section shows no digits and no text.
template <class Digits, class Plain>
QString formatSections(const ParsedFormat& parsed, bool negative, const Digits& digits, const Plain& plain)
{
    const QStringList& secs = parsed.texts;
    int idx = 0;
    bool autoMinus = negative;
    if (negative && secs.size() >= 2 && !secs[1].isEmpty()) {
        idx = 1;
        autoMinus = false;
    }
    const Section* s = &parsed.sections[idx];
    if (!s->hasDigits && idx == 0 && secs[0].isEmpty())
        return plain();
    QString ip, fp;
    digits(s->maxDecimals, ip, fp);
    if (allZero(ip, fp)) {
        if (secs.size() >= 3 && !secs[2].isEmpty())
            s = &parsed.sections[2];
        else if (idx != 0)
            s = &parsed.sections[0];
        if (s != &parsed.sections[idx]) {
            ip = QStringLiteral("0");
            fp = QString(s->maxDecimals, u'0');
        }
        autoMinus = false;
    }
    if (!s->hasDigits)
        return s->prefix + s->suffix;
    return applySection(*s, ip, fp, autoMinus);
}

// Decimal digits of a whole number (at least "0").
QString wholeDigits(unsigned __int128 v)
{
    char buf[40];
    int n = 0;
    do {
        buf[n++] = char('0' + int(v % 10));
        v /= 10;
    } while (v != 0);
    QString out(n, Qt::Uninitialized);
    for (int k = 0; k < n; ++k)
        out[k] = QChar(u'0' + (buf[n - 1 - k] - '0'));
    return out;
}

// Digits of magnitude / 10^scale rounded half away from zero at `decimals` places, worked out on the
// whole number itself: every digit of it is kept, however many.
void scaledDigits(unsigned __int128 magnitude, int scale, int decimals, QString& intPart, QString& fracPart)
{
    if (decimals >= scale) {
        const unsigned __int128 p = Pow10(scale);
        intPart = wholeDigits(magnitude / p);
        fracPart = scale > 0 ? wholeDigits(magnitude % p).rightJustified(scale, u'0') : QString();
        fracPart += QString(decimals - scale, u'0');
        return;
    }
    const unsigned __int128 drop = Pow10(scale - decimals);
    unsigned __int128 q = magnitude / drop;
    if (2 * (magnitude % drop) >= drop)
        ++q;
    const unsigned __int128 p = Pow10(decimals);
    intPart = wholeDigits(q / p);
    fracPart = decimals > 0 ? wholeDigits(q % p).rightJustified(decimals, u'0') : QString();
}

}  // namespace

QString FormatFloat(const QString& format, double value)
{
    if (format.isEmpty())
        return FloatToStr(value);
    if (!std::isfinite(value))
        return FloatToStr(value);
    return formatSections(
        parsedFormat(format), value < 0,
        [&](int decimals, QString& ip, QString& fp) { roundedDigits(value, decimals, ip, fp); },
        [&] { return FloatToStr(value); });
}

unsigned __int128 Pow10(int n)
{
    unsigned __int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

QString FormatScaled(const QString& format, __int128 value, int scale)
{
    scale = std::clamp(scale, 0, 38);  // 10^38 still fits the 128 bits
    const bool negative = value < 0;
    const unsigned __int128 magnitude = Magnitude(value);
    // the plain form: every decimal the value has, trailing zeros left out
    const auto plain = [&] {
        QString ip, fp;
        scaledDigits(magnitude, scale, scale, ip, fp);
        while (fp.endsWith(u'0'))
            fp.chop(1);
        QString s = negative ? QStringLiteral("-") + ip : ip;
        if (!fp.isEmpty())
            s += DecimalSeparator() + fp;
        return s;
    };
    if (format.isEmpty())
        return plain();
    return formatSections(
        parsedFormat(format), negative,
        [&](int decimals, QString& ip, QString& fp) { scaledDigits(magnitude, scale, decimals, ip, fp); }, plain);
}

void CheckFloatFormat(const QString& format)
{
    if (!parsedFormat(format).valid)
        throw EConvertError(QStringLiteral("'%1' is not a valid display format").arg(format));
}

QString DateToStr(const QDate& date)
{
    if (!date.isValid())
        return QString();
    return QLocale().toString(date, localeDateFormat());
}

QString TimeToStr(const QTime& time)
{
    return QLocale().toString(time, QLocale().timeFormat(QLocale::LongFormat).contains(u't')
                                        ? QStringLiteral("HH:mm:ss")
                                        : QLocale().timeFormat(QLocale::LongFormat));
}

QString DateTimeToStr(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return QString();
    if (dateTime.time() == QTime(0, 0))
        return DateToStr(dateTime.date());
    return DateToStr(dateTime.date()) + u' ' + QLocale().toString(dateTime.time(), QStringLiteral("HH:mm:ss"));
}

bool TryStrToDate(const QString& text, QDate& date)
{
    const QString fmt = localeDateFormat();
    // order of day, month and year in the regional format
    QString order;
    for (QChar c : fmt) {
        const QChar l = c.toLower();
        if ((l == u'd' || l == u'm' || l == u'y') && !order.contains(l))
            order += l;
    }
    if (order.size() != 3)
        order = QStringLiteral("dmy");
    const QStringList parts = text.trimmed().split(DateSeparator());
    if (parts.size() != 3)
        return false;
    int v[3];
    for (int k = 0; k < 3; ++k) {
        if (parts[k].isEmpty() || parts[k].size() > 4 || !TryStrToInt(parts[k], v[k]) || v[k] < 0)
            return false;
    }
    int d = 0, m = 0, y = 0;
    for (int k = 0; k < 3; ++k) {
        if (order[k] == u'd')
            d = v[k];
        else if (order[k] == u'm')
            m = v[k];
        else {
            y = v[k];
            if (parts[k].size() <= 2) {
                const int now = QDate::currentDate().year();
                y += (now / 100) * 100;
                if (y > now + 50)
                    y -= 100;
                else if (y <= now - 50)
                    y += 100;
            }
        }
    }
    const QDate r(y, m, d);
    if (!r.isValid())
        return false;
    date = r;
    return true;
}

QDate StrToDate(const QString& text)
{
    QDate d;
    if (!TryStrToDate(text, d))
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return d;
}

QDate ParseDotDate(const QString& text)
{
    // Digits and dots only: the integer reader would take "-023" or "+1" as numbers.
    const QStringList p = text.split(u'.');
    if (p.size() != 3 || p[0].isEmpty() || p[0].size() > 2 || p[1].isEmpty() || p[1].size() > 2 || p[2].size() != 4)
        return QDate();
    for (const QString& part : p)
        for (QChar c : part)
            if (c < u'0' || c > u'9')
                return QDate();
    return QDate(p[2].toInt(), p[1].toInt(), p[0].toInt());
}

QString DotDate(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

namespace {

// The number the characters [at, at + n) of s write in decimal digits, when all of them are digits.
// Each caller bounds n by the form of its part (two digits for an hour); a run longer than an int
// holds in any case (nine digits) is refused here, so no length taken from a text can overflow.
bool digitsAt(QStringView s, qsizetype at, qsizetype n, int& value)
{
    if (n < 1 || n > std::numeric_limits<int>::digits10 || at < 0 || at + n > s.size())
        return false;
    value = 0;
    for (qsizetype k = at; k < at + n; ++k) {
        if (s[k] < u'0' || s[k] > u'9')
            return false;
        value = value * 10 + (s[k].unicode() - u'0');
    }
    return true;
}

bool parseIsoDate(QStringView s, QDate& date)
{
    int y = 0, m = 0, d = 0;
    if (s.size() != 10 || s[4] != u'-' || s[7] != u'-' || !digitsAt(s, 0, 4, y) || !digitsAt(s, 5, 2, m) ||
        !digitsAt(s, 8, 2, d))
        return false;
    date = QDate(y, m, d);
    return date.isValid();
}

bool parseTimeOfDay(QStringView s, QTime& time)
{
    const qsizetype colon = s.indexOf(u':');
    int h = 0, m = 0, sec = 0, tenThousandths = 0;
    // the hour has one or two digits: its length is checked before its digits are read
    if (colon < 1 || colon > 2 || !digitsAt(s, 0, colon, h) || !digitsAt(s, colon + 1, 2, m))
        return false;
    qsizetype at = colon + 3;
    if (at < s.size()) {
        if (s[at] != u':' || !digitsAt(s, at + 1, 2, sec))
            return false;
        at += 3;
    }
    if (at < s.size()) {
        const qsizetype decimals = s.size() - at - 1;
        if (s[at] != u'.' || decimals > 4 || !digitsAt(s, at + 1, decimals, tenThousandths))
            return false;
        for (qsizetype k = decimals; k < 4; ++k)
            tenThousandths *= 10;
        if (tenThousandths % 10 != 0)
            return false;
    }
    if (h > 23 || m > 59 || sec > 59)
        return false;
    time = QTime(h, m, sec, tenThousandths / 10);
    return true;
}

}  // namespace

bool TryStrToDateTime(const QString& text, QDate& date, QTime& time)
{
    date = QDate();
    time = QTime();
    const QString t = text.trimmed();
    QStringView datePart(t), timePart;
    bool iso = false;
    if (const qsizetype blank = t.indexOf(u' '); blank >= 0) {
        datePart = QStringView(t).left(blank);
        timePart = QStringView(t).mid(blank + 1);
    } else if (t.size() > 10 && t[10] == u'T') {
        datePart = QStringView(t).left(10);
        timePart = QStringView(t).mid(11);
        iso = true;
    } else if (t.contains(u':')) {
        return parseTimeOfDay(t, time);
    }
    QDate d;
    if (!parseIsoDate(datePart, d)) {
        if (iso)
            return false;
        const QString other = datePart.toString();
        d = ParseDotDate(other);
        if (!d.isValid() && !TryStrToDate(other, d))
            return false;
    }
    QTime tm;
    if (datePart.size() < t.size() && !parseTimeOfDay(timePart, tm))
        return false;
    date = d;
    time = tm;
    return true;
}

double DateTimeToSerial(const QDateTime& dateTime)
{
    static const QDate base(1899, 12, 30);
    const double days = double(base.daysTo(dateTime.date()));
    const double frac = dateTime.time().msecsSinceStartOfDay() / 86400000.0;
    return days >= 0 ? days + frac : days - frac;
}

bool TrySerialToDateTime(double serial, QDateTime& dateTime)
{
    // 1 January of year 1 and 31 December 9999, the calendar's range. The comparisons also turn
    // away NaN, which compares false with everything.
    constexpr double kFirstDay = -693593.0;
    constexpr double kLastDay = 2958465.0;
    static const QDate base(1899, 12, 30);
    const double whole = std::trunc(serial);
    if (!(whole >= kFirstDay && whole <= kLastDay))
        return false;
    qint64 days = qint64(whole);
    // The fraction is the time of day also below zero (-1.25 is 29 December 1899, 06:00); a time
    // that rounds to a whole day is the next day away from the base, not midnight of this one.
    qint64 msecs = std::llround(std::fabs(serial - whole) * 86400000.0);
    if (msecs >= 86400000) {
        msecs -= 86400000;
        days += serial < 0 ? -1 : 1;
        if (days < qint64(kFirstDay) || days > qint64(kLastDay))
            return false;
    }
    dateTime = QDateTime(base.addDays(days), QTime(0, 0).addMSecs(int(msecs)));
    return true;
}

QDateTime SerialToDateTime(double serial)
{
    QDateTime dt;
    if (!TrySerialToDateTime(serial, dt))
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(FloatToStr(serial)));
    return dt;
}

}  // namespace rtl
