#pragma once
// The engine behind the current-account field tables: every state's table is data (bands of
// exercise years, rows of cases, one cell per answer kind) written in the short notation the
// tables use; the notation is expanded once, when a table is built, into text templates, and a
// call only picks a template and puts the rule object's source expression into it.

#include "catalogue/CamposContaCorrente.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <climits>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

// Where a text takes the rule object's source expression (FFiltroFonte). Written between two
// string literals, so that the texts read as they are answered.
#define CAMPOS_FILTRO_FONTE "\x1F"

namespace catalogue::campos {

// The answer kinds, in the order a row keeps its cells.
enum class Tipo { A, S, G, L, ZUQS, ZUQG };
constexpr int kNumTipos = 6;

// The exercise year read as a whole number; a text that is not one raises rtl::EConvertError.
// Every table that compares the year as a number reads it here.
int AnoDoExercicio(const QString& exercicio);

// A range of exercise years, both ends included.
struct Faixa {
    int de = INT_MIN;
    int ate = INT_MAX;
    bool Contem(int ano) const { return ano >= de && ano <= ate; }
};
inline Faixa AnoMenorQue(int ano) { return {INT_MIN, ano - 1}; }
inline Faixa AnoAte(int ano) { return {INT_MIN, ano}; }
inline Faixa AnoDesde(int ano) { return {ano, INT_MAX}; }
inline Faixa AnoMaiorQue(int ano) { return {ano + 1, INT_MAX}; }
inline Faixa AnosDe(int de, int ate) { return {de, ate}; }

// The ways a text is built from a row's columns.
enum class Regra {
    Rule,           // items joined by ", ", one blank after the last
    RuleDash,       // items joined by ", ", nothing after the last
    RuleComma,      // items joined by ",", one blank after the last
    RuleCommaDash,  // items joined by ",", nothing after the last
    Rule1,          // "," after the first item, ", " after the later ones, one blank at the end
    Rule1Dash,      // as Rule1, nothing after the last
    RulePipes,      // items joined by "||", nothing after the last
};

// One cell of a table, as written.
class Celula {
public:
    enum class Forma { Ausente, Nenhuma, Texto, Colunas, Regra, Igual, SemAlias, PorAno, Calculada };
    using Calculo = std::function<QVariant(const CamposContexto&)>;

    Celula() = default;                       // a kind the row does not answer
    Celula(const char* texto);                // a quoted or numbered text (may hold the source expression)
    Celula(campos::Regra regra);              // the rule over the row's "A" columns

    static Celula Nenhuma();                  // answered with no answer
    static Celula Colunas(std::initializer_list<const char*> nomes);
    static Celula Sobre(campos::Regra regra, std::initializer_list<const char*> colunas);
    static Celula Igual(Tipo outro);          // another kind's text of the same row
    static Celula SemAlias(Tipo outro);       // another kind's text without its aliases
    static Celula PorAno(std::initializer_list<std::pair<Faixa, Celula>> opcoes);
    static Celula Calculada(Calculo calculo); // worked out at the call from the rule object

    Forma forma = Forma::Ausente;
    QString texto;
    QStringList colunas;
    campos::Regra regra = campos::Regra::Rule;
    bool temColunas = false;  // a rule over its own columns
    Tipo outro = Tipo::S;
    std::vector<std::pair<Faixa, Celula>> opcoes;
    Calculo calculo;
};

// The notation's words.
inline const Celula rule = Regra::Rule;
inline const Celula ruleDash = Regra::RuleDash;
inline const Celula ruleComma = Regra::RuleComma;
inline const Celula ruleCommaDash = Regra::RuleCommaDash;
inline const Celula rule1 = Regra::Rule1;
inline const Celula rule1Dash = Regra::Rule1Dash;
inline const Celula rulePipes = Regra::RulePipes;
inline const Celula none = Celula::Nenhuma();
inline const Celula vazio = "";
inline const Celula igualS = Celula::Igual(Tipo::S);
inline const Celula igualZUQS = Celula::Igual(Tipo::ZUQS);
inline const Celula semAliasS = Celula::SemAlias(Tipo::S);
inline const Celula semAliasZUQS = Celula::SemAlias(Tipo::ZUQS);
inline Celula Sobre(Regra regra, std::initializer_list<const char*> colunas)
{
    return Celula::Sobre(regra, colunas);
}
inline Celula Colunas(std::initializer_list<const char*> nomes)
{
    return Celula::Colunas(nomes);
}
inline Celula PorAno(std::initializer_list<std::pair<Faixa, Celula>> opcoes)
{
    return Celula::PorAno(opcoes);
}

// One row of a band: the cases it answers, optionally the years it answers them in (a case may
// have one row per year range), and a cell per kind.
struct Linha {
    std::vector<int> casos;
    bool todosOsCasos = false;
    bool temFaixa = false;
    Faixa faixa;
    // A case split into year rows reads the year as soon as the case is chosen, whatever the
    // kind; with anoPorTipo only once a kind the case answers has been asked for.
    bool anoPorTipo = false;
    Celula celulas[kNumTipos];

    Linha& A(std::initializer_list<const char*> nomes) { return Com(Tipo::A, Celula::Colunas(nomes)); }
    Linha& A(const Celula& c) { return Com(Tipo::A, c); }
    Linha& S(const Celula& c) { return Com(Tipo::S, c); }
    Linha& G(const Celula& c) { return Com(Tipo::G, c); }
    Linha& L(const Celula& c) { return Com(Tipo::L, c); }
    Linha& ZUQS(const Celula& c) { return Com(Tipo::ZUQS, c); }
    Linha& ZUQG(const Celula& c) { return Com(Tipo::ZUQG, c); }
    Linha& Anos(Faixa f);          // the year is read when the case is chosen
    Linha& AnosPorTipo(Faixa f);   // the year is read when an answered kind is asked for
    // The same row for other case numbers.
    Linha ParaCasos(std::initializer_list<int> outros) const;

private:
    Linha& Com(Tipo t, const Celula& c);
};

Linha Caso(std::initializer_list<int> casos);
Linha TodoCaso();

// A band of exercise years and its rows.
struct Banda {
    enum class Teste { Sempre, Numero, Texto };
    Teste teste = Teste::Sempre;
    Faixa faixa;            // Numero: the years converted to an integer
    QStringList textos;     // Texto: the exact exercise texts (empty: any other text)
    std::vector<Linha> linhas;
};
Banda BandaUnica(std::vector<Linha> linhas);
Banda BandaDeAnos(Faixa faixa, std::vector<Linha> linhas);
Banda BandaDeTextos(QStringList textos, std::vector<Linha> linhas);
Banda BandaDosOutrosTextos(std::vector<Linha> linhas);

// A built table. Bands are tried in order; a numeric band test reads the year on entry, before
// the case is looked at.
class Tabela {
public:
    explicit Tabela(std::vector<Banda> bandas);
    ~Tabela();
    Tabela(Tabela&&) noexcept;
    Tabela& operator=(Tabela&&) noexcept;

    QVariant Responder(const CamposContexto& ctx, int contaCorrente, const QString& tipo) const;

private:
    struct Dados;
    std::unique_ptr<Dados> d_;
};

// Removes every alias (a blank, AS, a blank and the name after it) that stands outside
// parentheses and quotes, so that " AS INTEGER" inside a CAST stays. Exposed for the tests.
QString SemAliases(const QString& texto);

}  // namespace catalogue::campos
