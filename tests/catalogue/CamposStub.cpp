// Stand-ins for the current-account field tables, linked into this test program only until the
// tables themselves are part of the tree: each records what the rule object handed it.

#include "CamposStub.h"

namespace camposstub {
Chamada ultima;
}

namespace {
QVariant registra(const char* operacao, const catalogue::CamposContexto& ctx, int contaCorrente, const QString& tipo)
{
    camposstub::ultima = {QString::fromLatin1(operacao), ctx, contaCorrente, tipo};
    return QStringLiteral("resposta de ") + QString::fromLatin1(operacao);
}
}  // namespace

namespace catalogue {

QVariant GetCampos_ContaCorrente(const CamposContexto& ctx, int contaCorrente, const QString& tipo)
{
    return registra("GetCampos_ContaCorrente", ctx, contaCorrente, tipo);
}

QVariant GetCampos_Matriz(const CamposContexto& ctx, int contaCorrente, const QString& tipo)
{
    return registra("GetCampos_Matriz", ctx, contaCorrente, tipo);
}

QVariant GetCampos_ContaCorrenteAL(const CamposContexto& ctx, int contaCorrente, const QString& tipo)
{
    return registra("GetCampos_ContaCorrenteAL", ctx, contaCorrente, tipo);
}

}  // namespace catalogue
