#pragma once
// Shared helpers: texts and digits, month lengths, the search condition, rounding, messages and
// the program's version.

#include "platform/ui/Dialogs.h"

#include <QString>
#include <cstdint>

// The characters of InString that are digits, in order ("12.345-6" -> "123456").
QString OnlyDigit(const QString& InString);
// The framework's standard message dialog; the answer is dropped.
void uniMENSAGEM(const QString& Msg, ui::MsgDlgType Tipo, int Botao);
bool AnoBiSexto(int year);
// The last day of a month as two-digit text ("29" for 2/2024); empty for a month outside 1..12.
// A month that is not a whole number (or, for February, such a year) raises EConvertError.
QString PegaDia(const QString& mes, const QString& ano);
// True when CAMPO is a non-empty run of "0123456789" ("234" is, "13" is not).
bool IsDigit(const QString& CAMPO);
// SQL condition requiring every ";"-separated term to occur in CAMPO (upper case; the first term
// at the start). Quotes in the terms are not doubled: callers pass typed search terms.
QString PESQUISA(const QString& CAMPO, const QString& VALOR);
// The program's version, "8.0.0.1"; with a non-blank Desc: Desc + " (" + version + ")".
QString GetBuildInfo(const QString& Desc);
// valor rounded to `decimal` places through its fixed-point text form.
double arredonda(double valor, int decimal);
// The last day (28..31) of month wmes of wano; month 0 and months after 12 give 31.
// An impossible date (year 0, or beyond 9999) raises EConvertError.
uint16_t retorna_ultimo_dia_mes(uint16_t wmes, uint16_t wano);
