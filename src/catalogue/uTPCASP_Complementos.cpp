// Source complements: which four-digit complements a national source code admits, offered in the
// caller's editing control.

#include "catalogue/uTPCASP.h"
#include "catalogue/uTPCASP_Componentes.h"

#include <QComboBox>
#include <QTableView>

using namespace catalogue::componentes;

namespace {

// A code and its caption: text lists get the codes, while grids and combo boxes get the captions.
struct Complemento {
    const char* codigo;
    const char* legenda;
};

// Pares::add recognizes this entry by its address, so it must be passed as this object and never
// as a copy. Its code is "0", while its caption shows "0000".
const Complemento kNaoSeAplica = {"0", "0000-Não se Aplica"};
const Complemento k1001 = {"1001", "1001-Identificação das despesas com manutenção e desenvolvimento do ensino"};
const Complemento k1002 = {"1002", "1002-Identificação das despesas com ações e serviços públicos de saúde"};
const Complemento k1070 = {"1070", "1070-Identificação do percentual aplicado no pagamento da remuneração dos "
                                   "profissionais da educação básica em efetivo exercício"};

// Ten pension-fund entries. Callers that pass kGrupoCurto take only the first two, 1111 and 1121.
const Complemento kCapitalizacao[] = {
    {"1111", "1111-Benefícios previdenciários - Poder Executivo – Fundo em Capitalização (Plano Previdenciário)"},
    {"1121", "1121-Benefícios previdenciários - Poder Legislativo – Fundo em Capitalização (Plano Previdenciário)"},
    {"1122", "1122-Benefícios previdenciários - Tribunal de Contas – Fundo em Capitalização (Plano Previdenciário)"},
    {"1123", "1123-Benefícios previdenciários - Tribunal de Contas dos Municípios – Fundo em Capitalização (Plano "
             "Previdenciário)"},
    {"1124", "1124-Benefícios previdenciários - Ministério Público de Contas – Fundo em Capitalização (Plano "
             "Previdenciário)"},
    {"1125", "1125-Benefícios previdenciários - Ministério Público de Contas dos Municípios – Fundo em Capitalização "
             "(Plano Previdenciário)"},
    {"1131", "1131-Benefícios previdenciários - Tribunal de Justiça – Fundo em Capitalização (Plano Previdenciário)"},
    {"1132", "1132-Benefícios previdenciários - Tribunal de Justiça Militar – Fundo em Capitalização (Plano "
             "Previdenciário)"},
    {"1141", "1141-Benefícios previdenciários - Ministério Público – Fundo em Capitalização (Plano Previdenciário)"},
    {"1151", "1151-Benefícios previdenciários - Defensoria Pública - Fundo em Capitalização (Plano Previdenciário)"},
};

const Complemento kReparticao[] = {
    {"2111", "2111-Benefícios previdenciários - Poder Executivo - Fundo em Repartição (Plano Financeiro)"},
    {"2121", "2121-Benefícios previdenciários - Poder Legislativo - Fundo em Repartição (Plano Financeiro)"},
    {"2122", "2122-Benefícios previdenciários - Tribunal de Contas - Fundo em Repartição (Plano Financeiro)"},
    {"2123", "2123-Benefícios previdenciários - Tribunal de Contas dos Municípios - Fundo em Repartição (Plano "
             "Financeiro)"},
    {"2124", "2124-Benefícios previdenciários - Ministério Público de Contas - Fundo em Repartição (Plano Financeiro)"},
    {"2125", "2125-Benefícios previdenciários - Ministério Público de Contas dos Municípios - Fundo em Repartição "
             "(Plano Financeiro)"},
    {"2131", "2131-Benefícios previdenciários - Tribunal de Justiça - Fundo em Repartição (Plano Financeiro)"},
    {"2132", "2132-Benefícios previdenciários - Tribunal de Justiça Militar - Fundo em Repartição (Plano Financeiro)"},
    {"2141", "2141-Benefícios previdenciários - Ministério Público - Fundo em Repartição (Plano Financeiro)"},
    {"2151", "2151-Benefícios previdenciários - Defensoria Pública - Fundo em Repartição (Plano Financeiro)"},
};

// Union amendment pair. Some paths take both entries; for source 550 before 2022, only the first
// one is taken.
const Complemento kEmendasUniao[] = {
    {"3110", "3110-Transf.União Emenda Parlam. individual"},
    {"3120", "3120-Transf.União Emenda Parlam. bancada"},
};
const Complemento kEmendasEstado[] = {
    {"3210", "3210-Transf.Estados Emenda Parlam. individual"},
    {"3220", "3220-Transf.Estados Emenda Parlam. bancada"},
};

// Before 2022 the pension complements had captions of their own.
const Complemento kCapitalizacaoAntes2022[] = {
    {"1111", "1111-Plano Previdênciario - Poder Executivo"},
    {"1121", "1121-Plano Previdênciario - Poder Legislativo"},
    {"1123", "1123-Plano Previdênciario - Tribunal de Contas dos Municípios"},
};
const Complemento kReparticaoAntes2022[] = {
    {"2111", "2111-Plano Financeiro - Poder Executivo"},
    {"2121", "2121-Plano Financeiro - Poder Legislativo"},
    {"2123", "2123-Plano Financeiro - Tribunal de Contas dos Municípios"},
};

// Sources for which the union amendment complements are not offered: a source found here makes
// contem true, and the rule skips them. contem scans the whole list, so order does not matter.
const int kListaUniao[] = {500, 501, 502, 718, 540, 541, 542, 543, 544, 550, 551, 552, 553, 571, 572,
                           574, 576, 621, 622, 632, 633, 634, 701, 702, 705, 710, 750, 751, 753, 754,
                           755, 756, 757, 758, 760, 800, 801, 802, 803, 860, 861, 862, 869, 880};
// The same role for the state amendment complements, which apply only from 2023.
const int kListaEstado[] = {500, 501, 502, 718, 540, 541, 542, 543, 544, 550, 551, 552, 553, 570,
                            572, 574, 600, 601, 602, 603, 604, 621, 622, 631, 633, 662, 700, 702,
                            704, 706, 707, 708, 709, 712, 713, 714, 750, 751, 752, 753, 755, 756,
                            757, 758, 760, 800, 801, 802, 803, 860, 861, 862, 869, 880, 898};

// Compares decimal text, so "0500" or " 500" never matches 500. Callers pass exactly three
// characters.
template <typename L>
bool contem(const L& lista, const QString& s)
{
    for (const auto& v : lista)
        if (s == QString::number(v))
            return true;
    return false;
}

// Exact text comparison with no trimming or case folding.
bool umDe(const QString& s, std::initializer_list<const char*> valores)
{
    for (const char* v : valores)
        if (s == QLatin1String(v))
            return true;
    return false;
}

// The admissible pairs in the order the rules add them (the same pair may come twice).
class Pares {
public:
    QStringList legendas, codigos;
    bool algumAlemDoNaoSeAplica = false;

    // Keeps legendas and codigos parallel: each call appends one entry to both, so index i refers
    // to the same complement in each list.
    void add(const Complemento& c)
    {
        legendas << QString::fromUtf8(c.legenda);
        codigos << QString::fromLatin1(c.codigo);
        if (&c != &kNaoSeAplica)
            algumAlemDoNaoSeAplica = true;
    }
    // quantos is capped at N, so asking for more than a group holds takes the whole group.
    template <size_t N>
    void add(const Complemento (&grupo)[N], size_t quantos = N)
    {
        for (size_t i = 0; i < quantos && i < N; ++i)
            add(grupo[i]);
    }
    // Not-applicable plus both union amendments: the default set before 2022.
    void padrao()
    {
        add(kNaoSeAplica);
        add(kEmendasUniao);
    }
};

// The pension groups of revenue and expense items: the first two of each (executive, legislative).
constexpr size_t kGrupoCurto = 2;

// Does nothing when the grid has no model or no column named by one of campos. Otherwise it
// replaces that column's pick list entirely.
void enchePickList(QTableView* g, const QStringList& campos, const QStringList& legendas)
{
    const int coluna = colunaDoCampo(g, campos);
    if (coluna < 0)
        return;
    catalogue::TPickListDelegate* d = pickListDaColuna(g, coluna);
    d->PickList.clear();
    d->PickList = legendas;
}

// The national source as the rules read it: its dotless code d and the source code s after the
// first digit; whether the entity of type 8 (a pension fund) takes the pension complements for s.
struct Fonte {
    QString d, s;
    bool previdencia8 = false;
    // "1.500.0000" gives d "15000000" and s "500": s is the three characters after the first
    // digit, taken after the dots are removed.
    Fonte(const QString& fonteSTN, int tipoEntidade) : d(fonteSTN)
    {
        d.remove(u'.');
        s = d.mid(1, 3);
        // Set only for sources 500, 501 or 502 and entity type 8. Either of these makes the
        // pension groups available beside sources 800 and 801.
        previdencia8 = umDe(s, {"500", "501", "502"}) && tipoEntidade == 8;
    }
    // True when nothing but spaces remains after the dots are removed; both methods then return
    // false and leave the component untouched.
    bool vazia() const { return d.trimmed().isEmpty(); }
};

}  // namespace

bool TPCASP::GetComplementoFonteSTN(TComponente AComponente, const QString& AFonteSTN, const QString& ADespesaReceita,
                                    const QString& AFUNCAOSUBFUNCAO, const QString& ACODRE, int aTipoEntidade)
{
    // Any exception, whether from Ano on a non-numeric exercise or from filling the component,
    // makes the answer false; the component may then be left unfilled.
    try {
        const Fonte fonte(AFonteSTN, aTipoEntidade);
        if (fonte.vazia())
            return false;
        const QString &d = fonte.d, &s = fonte.s;
        const bool previdencia8 = fonte.previdencia8;
        QString r = ACODRE;
        r.remove(u'.');
        // Prefixes of the dotless revenue code that the revenue rules compare against; they are
        // shorter when the code is short.
        const QString r2 = r.left(2), r3 = r.left(3), r6 = r.left(6), r7 = r.left(7);
        const QString f2 = AFUNCAOSUBFUNCAO.left(2);
        // Differs from s because every non-digit is stripped, not only dots: for "1-500", s is
        // "-50" while fonteDigitos is "500".
        const QString fonteDigitos = Peganumero(AFonteSTN).mid(1, 3);
        const int y = Ano();
        Pares p;
        bool resultado;
        // Before 2022 exactly one branch runs. The answer is true whenever any pair was added, so
        // only the "97" case returns false.
        if (y < 2022) {
            if (s == QLatin1String("410")) {
                p.add(kCapitalizacaoAntes2022);
                p.add(kNaoSeAplica);
            } else if (s == QLatin1String("420")) {
                p.add(kReparticaoAntes2022);
                p.add(kNaoSeAplica);
            } else if (s == QLatin1String("550")) {
                p.add(kEmendasUniao[0]);
            } else if (s == QLatin1String("940")) {
                p.padrao();
            } else if (FEstado == QLatin1String("RS") && d.mid(1, 1) == QLatin1String("2")) {
                p.padrao();
            } else if (d.mid(1, 2) == QLatin1String("97")) {
                // no complement applies
            } else {
                p.padrao();
            }
            resultado = !p.codigos.isEmpty();
        } else {
            // From 2022 the list always starts with not-applicable, so the answer depends on
            // algumAlemDoNaoSeAplica, not on the list being empty.
            p.add(kNaoSeAplica);
            if (ADespesaReceita == QLatin1String("R")) {
                // Complement 1070 applies to revenue codes starting 1715 or 1751 that are paired
                // with sources 540 to 542.
                if (umDe(Peganumero(ACODRE).left(4), {"1715", "1751"}) && umDe(fonteDigitos, {"540", "541", "542"}))
                    p.add(k1070);
                // Union amendments apply to revenue groups 171 and 241 unless the source is in
                // kListaUniao, plus a few exact code-and-source pairs.
                if ((umDe(r3, {"171", "241"}) && !contem(kListaUniao, s)) ||
                    (r3 == QLatin1String("132") && s == QLatin1String("700")) ||
                    (y > 2022 && ((r7 == QLatin1String("2411519") && s == QLatin1String("621")) ||
                                  (umDe(r7, {"1321020", "1321010"}) && s == QLatin1String("706")) ||
                                  (r7 == QLatin1String("1321010") && s == QLatin1String("660")))))
                    p.add(kEmendasUniao);
                // State amendments apply only from 2023, for groups 172 and 242 outside
                // kListaEstado, plus listed exact pairs.
                if (y >= 2023 &&
                    ((umDe(r3, {"172", "242"}) && !contem(kListaEstado, s)) ||
                     (r7 == QLatin1String("2411519") && s == QLatin1String("621")) ||
                     (y > 2022 && umDe(r7, {"1321020", "1321010"}) && s == QLatin1String("706")) ||
                     (y > 2022 && r7 == QLatin1String("1321020") && s == QLatin1String("710"))))
                    p.add(kEmendasEstado);
                const bool educacaoSaude =
                    r3 == QLatin1String("111") || r2 == QLatin1String("95") ||
                    umDe(r6, {"171151", "171152", "172953", "172150", "172151", "172152", "132101"});
                // These three branches exclude each other. For example, s "800" with revenue
                // "111..." and fonteDigitos "800" fails the first two branches, so only the two
                // capitalization entries are added. The repartition check below runs
                // independently.
                if ((educacaoSaude && umDe(fonteDigitos, {"500", "502"})) || s == QLatin1String("711")) {
                    p.add(k1001);
                    p.add(k1002);
                } else if (umDe(r6, {"171961", "171962"}) && umDe(fonteDigitos, {"500", "502", "718"})) {
                    p.add(k1001);
                    if (umDe(fonteDigitos, {"500", "502"}))
                        p.add(k1002);
                } else if (s == QLatin1String("800") || previdencia8) {
                    p.add(kCapitalizacao, kGrupoCurto);
                }
                if (s == QLatin1String("801") || previdencia8)
                    p.add(kReparticao, kGrupoCurto);
            } else if (ADespesaReceita == QLatin1String("D")) {
                if (umDe(s, {"500", "502"})) {
                    if (f2 == QLatin1String("12"))
                        p.add(k1001);
                    if (f2 == QLatin1String("10"))
                        p.add(k1002);
                }
                if (s == QLatin1String("718") && f2 == QLatin1String("12"))
                    p.add(k1001);
                if (s == QLatin1String("711")) {
                    p.add(k1001);
                    p.add(k1002);
                }
                if (umDe(s, {"540", "541", "542", "543"}))
                    p.add(k1070);
                // Only the first two entries of each pension group, as for revenue; the CC variant
                // below offers all ten.
                if (s == QLatin1String("800") || previdencia8)
                    p.add(kCapitalizacao, kGrupoCurto);
                if (s == QLatin1String("801") || previdencia8)
                    p.add(kReparticao, kGrupoCurto);
                if (!contem(kListaUniao, s))
                    p.add(kEmendasUniao);
                if (y >= 2023 && !contem(kListaEstado, s))
                    p.add(kEmendasEstado);
            }
            // A source that admits nothing beyond not-applicable returns false, even though the
            // list still offers that one entry.
            resultado = p.algumAlemDoNaoSeAplica;
        }
        // A grid takes precedence over a text list. When the component is neither, nothing is
        // filled, but the answer is still returned.
        if (QTableView* g = grade(AComponente))
            enchePickList(g, {QStringLiteral("COMPFR_STN"), QStringLiteral("DESC_COMPFR_STN")}, p.legendas);
        else if (QStringList* l = listaTextos(AComponente)) {
            l->clear();
            *l << p.codigos;
        }
        return resultado;
    } catch (...) {
        return false;
    }
}

// Before 2022 no pair is added, so a combo box or grid column is emptied and the answer is false.
// From 2022 the rules match the expense side, except that the function prefix is not checked and
// the whole pension groups are offered.
bool TPCASP::GetComplementoFonteSTNCC(TComponente AComponente, const QString& AFonteSTN, int aTipoEntidade)
{
    try {
        const Fonte fonte(AFonteSTN, aTipoEntidade);
        if (fonte.vazia())
            return false;
        const QString& s = fonte.s;
        const bool previdencia8 = fonte.previdencia8;
        const int y = Ano();
        Pares p;
        if (y >= 2022) {
            p.add(kNaoSeAplica);
            if (umDe(s, {"500", "502", "711"})) {
                p.add(k1001);
                p.add(k1002);
            }
            if (s == QLatin1String("718"))
                p.add(k1001);
            if (umDe(s, {"540", "541", "542", "543"}))
                p.add(k1070);
            if (s == QLatin1String("800") || previdencia8)
                p.add(kCapitalizacao);
            if (s == QLatin1String("801") || previdencia8)
                p.add(kReparticao);
            if (!contem(kListaUniao, s))
                p.add(kEmendasUniao);
            if (y >= 2023 && !contem(kListaEstado, s))
                p.add(kEmendasEstado);
        }
        // A combo box takes precedence over a grid; text lists are not filled here.
        if (QComboBox* c = caixaCombinada(AComponente)) {
            c->clear();
            c->addItems(p.legendas);
        } else if (QTableView* g = grade(AComponente)) {
            enchePickList(g, {QStringLiteral("COMPFR_STN")}, p.legendas);
        }
        return p.algumAlemDoNaoSeAplica;
    } catch (...) {
        return false;
    }
}
