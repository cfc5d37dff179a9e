#pragma once

#include <QString>

// NUMERO left-padded with "0" to TAMANHO characters; never cut.
QString STRZERO(const QString& NUMERO, int TAMANHO);
