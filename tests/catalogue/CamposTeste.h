#pragma once
// Helpers of the field-table tests: a rule-object context and the expected answer of one call,
// told apart by kind (no answer, a text, a column list, the conversion error).

#include "catalogue/CamposContaCorrente.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <ostream>

namespace campos_teste {

struct Esperado {
    enum class Tipo { Nenhuma, Texto, Lista, ErroConversao };
    Tipo tipo = Tipo::Nenhuma;
    QString texto;
    QStringList lista;
};

inline Esperado Nada()
{
    return {};
}
inline Esperado Txt(const char* texto)
{
    return {Esperado::Tipo::Texto, QString::fromUtf8(texto), {}};
}
inline Esperado Lst(std::initializer_list<const char*> nomes)
{
    Esperado e{Esperado::Tipo::Lista, {}, {}};
    for (const char* n : nomes)
        e.lista << QString::fromUtf8(n);
    return e;
}
inline Esperado Erro()
{
    return {Esperado::Tipo::ErroConversao, {}, {}};
}

// A context whose revenue level is a fixed number.
catalogue::CamposContexto Contexto(const QString& ufPlano, const QString& exercicio,
                                   const QString& filtroFonte = QString(), int nivel = 8,
                                   const QString& ufReceita = QString(), const QString& estado = QString());

// The answer of one call described for a failure message.
QString Descrever(const std::function<QVariant()>& chamada);
QString Descrever(const Esperado& e);

// Checks the answer's kind and content (gtest assertions inside).
void Confere(const std::function<QVariant()>& chamada, const Esperado& e, const QString& onde);

// One call of a field table, for table-driven tests.
enum class Operacao { ContaCorrente, Matriz, AL };
struct Chamada {
    Operacao operacao;
    const char* uf;
    const char* exercicio;
    int conta;
    const char* tipo;
    Esperado esperado;
    const char* filtro = "";
    int nivel = 8;
    const char* ufReceita = "";
    const char* estado = "";
};
QVariant Chamar(const Chamada& c);

// Short forms of the three operations' calls.
inline Chamada CC(const char* uf, const char* exercicio, int conta, const char* tipo, Esperado e,
                  const char* filtro = "")
{
    return {Operacao::ContaCorrente, uf, exercicio, conta, tipo, std::move(e), filtro};
}
inline Chamada MZ(const char* exercicio, int conta, const char* tipo, Esperado e, int nivel = 8,
                  const char* ufReceita = "SP", const char* estado = "SP")
{
    return {Operacao::Matriz, "", exercicio, conta, tipo, std::move(e), "", nivel, ufReceita, estado};
}
inline Chamada AL(const char* exercicio, int conta, const char* tipo, Esperado e, const char* uf = "AL")
{
    return {Operacao::AL, uf, exercicio, conta, tipo, std::move(e)};
}
void PrintTo(const Chamada& c, std::ostream* os);

// The parameterised test every table file uses: one call, its expected answer.
class CamposChamada : public testing::TestWithParam<Chamada> {
protected:
    void Verificar() const;
};

}  // namespace campos_teste
