/*
 * General helpers: digit filtering, month lengths from text or from QDate, LIKE search conditions,
 * version text and rounding through formatted text.
 */
#include "data/Funcoes.h"

#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"

#include <QDate>
#include <QStringList>

QString OnlyDigit(const QString& InString)
{
    QString out;
    // Each character is tested through IsDigit, so only ASCII 0-9 are kept.
    for (QChar c : InString)
        if (IsDigit(QString(c)))
            out += c;
    return out;
}

void uniMENSAGEM(const QString& Msg, ui::MsgDlgType Tipo, int Botao)
{
    ui::MessageDlg(Msg, Tipo, Botao);
}

bool AnoBiSexto(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

QString PegaDia(const QString& mes, const QString& ano)
{
    const int m = rtl::StrToInt(mes);
    // The month is written with two digits, so "2" and "02" match alike. For example, ("2",
    // "2024") gives "02", AnoBiSexto(2024) is true, and the result is "29".
    const QString mm = rtl::FormatFloat(QStringLiteral("00"), m);
    static const QStringList longMonths = {"01", "03", "05", "07", "08", "10", "12"};
    static const QStringList shortMonths = {"04", "06", "09", "11"};
    if (longMonths.contains(mm))
        return QStringLiteral("31");
    if (shortMonths.contains(mm))
        return QStringLiteral("30");
    if (mm == QLatin1String("02"))
        return AnoBiSexto(rtl::StrToInt(ano)) ? QStringLiteral("29") : QStringLiteral("28");
    return QString();
}

bool IsDigit(const QString& CAMPO)
{
    // This is a substring test against "0123456789", so only ascending consecutive runs qualify.
    return !CAMPO.isEmpty() && QStringLiteral("0123456789").contains(CAMPO);
}

QString PESQUISA(const QString& CAMPO, const QString& VALOR)
{
    // For example, CAMPO "NOME" with VALOR "ana; silva" gives " (Upper(NOME) like 'ANA%') AND
    // (Upper(NOME) like '% SILVA%')". The last piece keeps its leading space.
    const QStringList pieces = VALOR.split(u';');
    QString out;
    for (int i = 0; i < pieces.size(); ++i) {
        // every piece before a ";" is trimmed; the last one is taken as it stands
        const QString t = (i < pieces.size() - 1 ? pieces[i].trimmed() : pieces[i]).toUpper();
        const QString pattern = i == 0 ? t + u'%' : u'%' + t + u'%';
        if (i > 0)
            out += QStringLiteral(" AND ");
        out += QStringLiteral(" (Upper(") + CAMPO + QStringLiteral(") like ") + u'\'' + pattern + u'\'' + u')';
    }
    return out;
}

QString GetBuildInfo(const QString& Desc)
{
    const QString version = QStringLiteral("%1.%2.%3.%4")
                                .arg(VELD_VERSION_MAJOR)
                                .arg(VELD_VERSION_MINOR)
                                .arg(VELD_VERSION_PATCH)
                                .arg(VELD_VERSION_TWEAK);
    if (Desc.trimmed().isEmpty())
        return version;
    return Desc + QStringLiteral(" (") + version + u')';
}

double arredonda(double valor, int decimal)
{
    // For example, 2 decimals give the format "0.00", so 2.345 is formatted to two places and
    // parsed back.
    const QString fmt = decimal > 0 ? QStringLiteral("0.") + QString(decimal, u'0') : QStringLiteral("0");
    return rtl::StrToFloat(rtl::FormatFloat(fmt, valor));
}

uint16_t retorna_ultimo_dia_mes(uint16_t wmes, uint16_t wano)
{
    // The result is the day before the first of the next month. Month 12 rolls to January of the
    // next year, giving 31, and month 0 gives 31 as well. For wano 9999, month 12 reaches year
    // 10000 and throws.
    int month = int(wmes) + 1;
    int year = int(wano);
    if (month > 12) {
        month = 1;
        ++year;
    }
    if (year < 1 || year > 9999)
        throw rtl::EConvertError(QStringLiteral("Invalid argument to date encode"));
    return uint16_t(QDate(year, month, 1).addDays(-1).day());
}
