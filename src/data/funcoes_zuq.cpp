/*
 * Example: STRZERO("7", 3) gives "007"; "1234" stays "1234".
 */
#include "data/funcoes_zuq.h"

QString STRZERO(const QString& NUMERO, int TAMANHO)
{
    return NUMERO.rightJustified(TAMANHO, u'0', false);
}
