/*
 * Runs the table-driven checks of the field-table calls. Chamar builds a context from a Chamada's
 * UTF-8 fields and dispatches on its operation. Descrever turns either the real QVariant answer or
 * an Esperado into one comparable text, and Confere compares the two texts with a gtest
 * expectation. Verificar is what each parameterised test runs: it prints its parameter with
 * PrintTo for the failure message, then hands Confere a lambda so that the call runs inside
 * Descrever's try block.
 */
#include "CamposTeste.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>
#include <sstream>

namespace campos_teste {

catalogue::CamposContexto Contexto(const QString& ufPlano, const QString& exercicio, const QString& filtroFonte,
                                   int nivel, const QString& ufReceita, const QString& estado)
{
    catalogue::CamposContexto ctx;
    ctx.ufPlano = ufPlano;
    ctx.exercicio = exercicio;
    ctx.filtroFonte = filtroFonte;
    // The revenue level is a callable in the context; capturing nivel by value makes every call
    // return the same number, 8 unless the row says otherwise.
    ctx.nivelReceita = [nivel] { return nivel; };
    ctx.ufReceita = ufReceita;
    ctx.estado = estado;
    return ctx;
}

QString Descrever(const Esperado& e)
{
    switch (e.tipo) {
    case Esperado::Tipo::Nenhuma: return QStringLiteral("(sem resposta)");
    case Esperado::Tipo::Texto: return QStringLiteral("texto [%1]").arg(e.texto);
    // The count after the joined names tells apart lists whose joined text matches: an empty list
    // gives "(0)", a list of one empty name "(1)".
    case Esperado::Tipo::Lista: return QStringLiteral("lista [%1] (%2)").arg(e.lista.join(u'|')).arg(e.lista.size());
    case Esperado::Tipo::ErroConversao: return QStringLiteral("(erro de conversão)");
    }
    // Reached only if tipo holds a value outside the four enumerators.
    return {};
}

QString Descrever(const std::function<QVariant()>& chamada)
{
    try {
        const QVariant v = chamada();
        // An invalid QVariant is described as Nada(), so a missing answer equals an expected "no
        // answer".
        if (!v.isValid())
            return Descrever(Nada());
        if (v.typeId() == QMetaType::QString)
            return QStringLiteral("texto [%1]").arg(v.toString());
        if (v.typeId() == QMetaType::QStringList)
            return QStringLiteral("lista [%1] (%2)").arg(v.toStringList().join(u'|')).arg(v.toStringList().size());
        // Any other type gets a text no Esperado can produce, so the check fails and shows the
        // type's name.
        return QStringLiteral("(tipo inesperado %1)").arg(QString::fromLatin1(v.typeName()));
    } catch (const rtl::EConvertError&) {
        return Descrever(Erro());
    }
}

void Confere(const std::function<QVariant()>& chamada, const Esperado& e, const QString& onde)
{
    const QString obtido = Descrever(chamada);
    // Comparing descriptions checks kind and content at once, and a failure shows both sides as
    // readable text.
    EXPECT_EQ(obtido.toStdString(), Descrever(e).toStdString()) << onde.toStdString();
}

QVariant Chamar(const Chamada& c)
{
    const catalogue::CamposContexto ctx =
        Contexto(QString::fromUtf8(c.uf), QString::fromUtf8(c.exercicio), QString::fromUtf8(c.filtro), c.nivel,
                 QString::fromUtf8(c.ufReceita), QString::fromUtf8(c.estado));
    const QString tipo = QString::fromUtf8(c.tipo);
    switch (c.operacao) {
    case Operacao::ContaCorrente: return catalogue::GetCampos_ContaCorrente(ctx, c.conta, tipo);
    case Operacao::Matriz: return catalogue::GetCampos_Matriz(ctx, c.conta, tipo);
    case Operacao::AL: return catalogue::GetCampos_ContaCorrenteAL(ctx, c.conta, tipo);
    }
    // Reached only for an operacao outside the three enumerators; the invalid QVariant is then
    // described as no answer.
    return {};
}

void CamposChamada::Verificar() const
{
    const Chamada& c = GetParam();
    std::ostringstream onde;
    PrintTo(c, &onde);
    Confere([&c] { return Chamar(c); }, c.esperado, QString::fromStdString(onde.str()));
}

void PrintTo(const Chamada& c, std::ostream* os)
{
    // Indexed by the enum's value, so the order must follow Operacao: ContaCorrente 0, Matriz 1,
    // AL 2.
    static const char* const nomes[] = {"conta corrente", "matriz", "AL"};
    *os << nomes[static_cast<int>(c.operacao)] << " uf \"" << c.uf << "\" exercicio \"" << c.exercicio << "\" caso "
        << c.conta << " tipo \"" << c.tipo << "\"";
    // Only the matrix call reads the level, revenue state and state, so only its description names
    // them.
    if (c.operacao == Operacao::Matriz)
        *os << " nivel " << c.nivel << " receita " << c.ufReceita << " estado " << c.estado;
}

}  // namespace campos_teste
