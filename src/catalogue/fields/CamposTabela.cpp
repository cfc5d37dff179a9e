/*
 * Expands the field-table notation into ready answers when a Tabela is built, and picks and
 * evaluates one answer per call. The constructor compiles every kind of every row through
 * Compilar: it turns rules into column text, resolves Igual and SemAlias references, keeps PorAno
 * ranges and carries Calculada functions, so every notation error throws logic_error at build
 * time. Responder then takes the first band whose test passes, the row for the case (chosen by
 * year when the row has a range), and the cell of the asked kind. It reads the exercise year
 * lazily, at most once per call.
 */
#include "catalogue/fields/CamposTabela.h"

#include "platform/rtl/Convert.h"

#include <optional>
#include <stdexcept>

namespace catalogue::campos {

namespace {

// Matches CAMPOS_FILTRO_FONTE. A Texto cell is split on it, e.g. "X(" marker ")" gives pieces "X("
// and ")", and Valor joins them around ctx.filtroFonte.
constexpr QChar kMarcaFonte = u'\x1F';

int Indice(Tipo t)
{
    return static_cast<int>(t);
}

// The kind named by an answer-kind text, compared exactly; -1 for any other text.
int IndiceDoTipo(const QString& tipo)
{
    // The order must follow enum Tipo, because the position is used as the cell index. The
    // comparison is case-sensitive, so "s" gives -1.
    static const char* const nomes[kNumTipos] = {"A", "S", "G", "L", "ZUQS", "ZUQG"};
    for (int i = 0; i < kNumTipos; ++i)
        if (tipo == QLatin1String(nomes[i]))
            return i;
    return -1;
}

// A ready answer: a column list, or text pieces between which the source expression goes.
struct Modelo {
    bool lista = false;
    QStringList partes;

    QVariant Valor(const CamposContexto& ctx) const
    {
        if (lista)
            return QVariant(partes);
        return QVariant(partes.join(ctx.filtroFonte));
    }
};

// A cell after the notation has been expanded.
struct Pronta {
    // Nenhuma covers both absent and none cells and evaluates to an invalid QVariant.
    enum class Forma { Nenhuma, Fixa, PorAno, Calculada };
    Forma forma = Forma::Nenhuma;
    Modelo modelo;
    std::vector<Faixa> faixas;      // PorAno: the ranges, in order
    std::vector<Pronta> variantes;  // PorAno: the answer of each range
    Celula::Calculo calculo;

    bool Responde() const { return forma != Forma::Nenhuma; }
};

struct LinhaPronta {
    std::vector<int> casos;
    bool todosOsCasos = false;
    bool temFaixa = false;
    Faixa faixa;
    bool anoPorTipo = false;
    Pronta celulas[kNumTipos];

    bool Lista(int caso) const
    {
        if (todosOsCasos)
            return true;
        for (int c : casos)
            if (c == caso)
                return true;
        return false;
    }
};

struct BandaPronta {
    Banda::Teste teste = Banda::Teste::Sempre;
    Faixa faixa;
    QStringList textos;
    std::vector<LinhaPronta> linhas;
};

// Only Compilar and its helpers call this, so a malformed table fails when it is built and never
// during Responder.
[[noreturn]] void ErroDeTabela(const char* motivo)
{
    throw std::logic_error(std::string("tabela de campos mal escrita: ") + motivo);
}

// Only ISF takes an alias when comAlias is set; every other column is the bare CONDIA_ZUQ column
// in every kind.
QString Item(const QString& coluna, bool comAlias)
{
    if (coluna == QLatin1String("ISF"))
        return comAlias ? QStringLiteral("COALESCE(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN) AS ISF")
                        : QStringLiteral("COALESCE(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN)");
    if (coluna.isEmpty())
        ErroDeTabela("regra sobre uma coluna vazia");
    return QStringLiteral("CONDIA_ZUQ.") + coluna;
}

// Example: Rule1 over UG, BALCO and IE gives "CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO, CONDIA_ZUQ.IE ",
// while RulePipes gives the items joined by "||".
QString Expandir(Regra regra, const QStringList& colunas, bool comAlias)
{
    QStringList itens;
    for (const QString& c : colunas)
        itens << Item(c, comAlias);
    if (itens.isEmpty())
        ErroDeTabela("regra sem colunas");
    auto regra1 = [&itens]() {
        return itens.size() == 1 ? itens[0] : itens[0] + u',' + itens.mid(1).join(QStringLiteral(", "));
    };
    switch (regra) {
    case Regra::Rule: return itens.join(QStringLiteral(", ")) + u' ';
    case Regra::RuleDash: return itens.join(QStringLiteral(", "));
    case Regra::RuleComma: return itens.join(u',') + u' ';
    case Regra::RuleCommaDash: return itens.join(u',');
    case Regra::Rule1: return regra1() + u' ';
    case Regra::Rule1Dash: return regra1();
    case Regra::RulePipes: return itens.join(QStringLiteral("||"));
    }
    ErroDeTabela("regra desconhecida");
}

bool CaractereDeNome(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Alias removal over the pieces of a template: parentheses and quotes are followed across the
// pieces, and the source expression between them is never looked at.
QStringList SemAliasesNasPartes(const QStringList& partes)
{
    static const QString as = QStringLiteral(" AS ");
    QStringList saida;
    int profundidade = 0;
    bool emAspas = false;
    for (const QString& parte : partes) {
        QString r;
        int i = 0;
        while (i < parte.size()) {
            const QChar c = parte[i];
            if (!emAspas && profundidade == 0 && parte.mid(i, as.size()) == as) {
                int fim = i + as.size();
                while (fim < parte.size() && CaractereDeNome(parte[fim]))
                    ++fim;
                // " AS " followed by no name character is kept as it is.
                if (fim > i + as.size()) {
                    i = fim;
                    continue;
                }
            }
            // A doubled quote toggles twice, so the state stays correct across an escaped quote.
            if (c == u'\'')
                emAspas = !emAspas;
            else if (!emAspas && c == u'(')
                ++profundidade;
            else if (!emAspas && c == u')')
                --profundidade;
            r += c;
            ++i;
        }
        saida << r;
    }
    return saida;
}

// Only the selection kinds S and ZUQS get aliases from rule expansion.
bool TipoDeSelecao(Tipo t)
{
    return t == Tipo::S || t == Tipo::ZUQS;
}

Pronta Compilar(const Linha& linha, Tipo tipo, const Celula& celula, int profundidade);

Pronta CompilarTipo(const Linha& linha, Tipo tipo, int profundidade)
{
    return Compilar(linha, tipo, linha.celulas[Indice(tipo)], profundidade);
}

Pronta Fixa(Modelo m)
{
    Pronta p;
    p.forma = Pronta::Forma::Fixa;
    p.modelo = std::move(m);
    return p;
}

// Each Igual, SemAlias or PorAno level adds one to profundidade; past kNumTipos the reference
// chain is taken as a cycle, e.g. S = Igual(G) with G = Igual(S).
Pronta Compilar(const Linha& linha, Tipo tipo, const Celula& celula, int profundidade)
{
    if (profundidade > kNumTipos)
        ErroDeTabela("referencias em ciclo");
    switch (celula.forma) {
    case Celula::Forma::Ausente:
    case Celula::Forma::Nenhuma:
        return {};
    case Celula::Forma::Texto: {
        Modelo m;
        m.partes = celula.texto.split(kMarcaFonte);
        return Fixa(m);
    }
    case Celula::Forma::Colunas: {
        Modelo m;
        m.lista = true;
        m.partes = celula.colunas;
        return Fixa(m);
    }
    case Celula::Forma::Regra: {
        // A and L answer lists of column names, so a text rule there is rejected.
        if (tipo == Tipo::A || tipo == Tipo::L)
            ErroDeTabela("regra num tipo que nao e de texto");
        QStringList colunas = celula.colunas;
        // Without its own columns, the rule reads the row's A cell, which must be a Colunas list.
        // A's own cell is compiled with the same list as its answer.
        if (!celula.temColunas) {
            const Celula& a = linha.celulas[Indice(Tipo::A)];
            if (a.forma != Celula::Forma::Colunas)
                ErroDeTabela("regra sem lista de colunas fixa");
            colunas = a.colunas;
        }
        Modelo m;
        m.partes << Expandir(celula.regra, colunas, TipoDeSelecao(tipo));
        return Fixa(m);
    }
    case Celula::Forma::Igual:
    case Celula::Forma::SemAlias: {
        // The referenced kind is compiled from its own cell, so its aliases follow that kind:
        // Igual(S) in G keeps S's aliases.
        Pronta origem = CompilarTipo(linha, celula.outro, profundidade + 1);
        // Only a fixed text can be copied; a target that is absent, none, a list, PorAno or
        // Calculada throws.
        if (origem.forma != Pronta::Forma::Fixa || origem.modelo.lista)
            ErroDeTabela("referencia a um texto que nao e fixo");
        if (celula.forma == Celula::Forma::SemAlias)
            origem.modelo.partes = SemAliasesNasPartes(origem.modelo.partes);
        return origem;
    }
    case Celula::Forma::PorAno: {
        Pronta p;
        p.forma = Pronta::Forma::PorAno;
        // Each option is compiled for the same kind and kept in order; Avaliar takes the first
        // range that holds the year.
        for (const auto& [faixa, opcao] : celula.opcoes) {
            p.faixas.push_back(faixa);
            p.variantes.push_back(Compilar(linha, tipo, opcao, profundidade + 1));
        }
        return p;
    }
    case Celula::Forma::Calculada: {
        Pronta p;
        p.forma = Pronta::Forma::Calculada;
        p.calculo = celula.calculo;
        return p;
    }
    }
    ErroDeTabela("forma desconhecida");
}

// lerAno is called only for PorAno cells, so fixed and computed answers never convert the exercise
// text.
template <typename LerAno>
QVariant Avaliar(const Pronta& p, const CamposContexto& ctx, LerAno& lerAno)
{
    switch (p.forma) {
    case Pronta::Forma::Nenhuma:
        return {};
    case Pronta::Forma::Fixa:
        return p.modelo.Valor(ctx);
    case Pronta::Forma::PorAno: {
        const int ano = lerAno();
        for (size_t i = 0; i < p.faixas.size(); ++i)
            if (p.faixas[i].Contem(ano))
                return Avaliar(p.variantes[i], ctx, lerAno);
        // A year outside every range gives no answer.
        return {};
    }
    case Pronta::Forma::Calculada:
        return p.calculo(ctx);
    }
    return {};
}

}  // namespace

int AnoDoExercicio(const QString& exercicio)
{
    return rtl::StrToInt(exercicio);
}

// ---- cells and rows as written ----

Celula::Celula(const char* t) : forma(Forma::Texto), texto(QString::fromUtf8(t)) {}

Celula::Celula(campos::Regra r) : forma(Forma::Regra), regra(r) {}

Celula Celula::Nenhuma()
{
    Celula c;
    c.forma = Forma::Nenhuma;
    return c;
}

Celula Celula::Colunas(std::initializer_list<const char*> nomes)
{
    Celula c;
    c.forma = Forma::Colunas;
    for (const char* n : nomes)
        c.colunas << QString::fromUtf8(n);
    return c;
}

Celula Celula::Sobre(campos::Regra r, std::initializer_list<const char*> nomes)
{
    Celula c = Colunas(nomes);
    c.forma = Forma::Regra;
    c.regra = r;
    c.temColunas = true;
    return c;
}

Celula Celula::Igual(Tipo t)
{
    Celula c;
    c.forma = Forma::Igual;
    c.outro = t;
    return c;
}

Celula Celula::SemAlias(Tipo t)
{
    Celula c;
    c.forma = Forma::SemAlias;
    c.outro = t;
    return c;
}

Celula Celula::PorAno(std::initializer_list<std::pair<Faixa, Celula>> opcoes)
{
    Celula c;
    c.forma = Forma::PorAno;
    c.opcoes.assign(opcoes.begin(), opcoes.end());
    return c;
}

Celula Celula::Calculada(Calculo calculo)
{
    Celula c;
    c.forma = Forma::Calculada;
    c.calculo = std::move(calculo);
    return c;
}

Linha& Linha::Com(Tipo t, const Celula& c)
{
    celulas[Indice(t)] = c;
    return *this;
}

// Clears anoPorTipo, so calling Anos after AnosPorTipo switches back to reading the year when the
// case is chosen.
Linha& Linha::Anos(Faixa f)
{
    temFaixa = true;
    faixa = f;
    anoPorTipo = false;
    return *this;
}

Linha& Linha::AnosPorTipo(Faixa f)
{
    Anos(f);
    anoPorTipo = true;
    return *this;
}

// Copies cells and range and replaces only the case list; the copy no longer matches every case.
Linha Linha::ParaCasos(std::initializer_list<int> outros) const
{
    Linha l = *this;
    l.casos.assign(outros.begin(), outros.end());
    l.todosOsCasos = false;
    return l;
}

Linha Caso(std::initializer_list<int> casos)
{
    Linha l;
    l.casos.assign(casos.begin(), casos.end());
    return l;
}

Linha TodoCaso()
{
    Linha l;
    l.todosOsCasos = true;
    return l;
}

Banda BandaUnica(std::vector<Linha> linhas)
{
    Banda b;
    b.linhas = std::move(linhas);
    return b;
}

Banda BandaDeAnos(Faixa faixa, std::vector<Linha> linhas)
{
    Banda b;
    b.teste = Banda::Teste::Numero;
    b.faixa = faixa;
    b.linhas = std::move(linhas);
    return b;
}

Banda BandaDeTextos(QStringList textos, std::vector<Linha> linhas)
{
    Banda b;
    b.teste = Banda::Teste::Texto;
    b.textos = std::move(textos);
    b.linhas = std::move(linhas);
    return b;
}

// With empty textos, Responder accepts any exercise text, so this band only works after the bands
// that list specific texts.
Banda BandaDosOutrosTextos(std::vector<Linha> linhas)
{
    return BandaDeTextos({}, std::move(linhas));
}

QString SemAliases(const QString& texto)
{
    return SemAliasesNasPartes({texto}).join(QString());
}

// ---- the built table ----

struct Tabela::Dados {
    std::vector<BandaPronta> bandas;
};

// Every kind of every row is compiled here, even kinds the row leaves unset, so every reference
// and rule is checked once at build time.
Tabela::Tabela(std::vector<Banda> bandas) : d_(std::make_unique<Dados>())
{
    for (const Banda& b : bandas) {
        BandaPronta bp;
        bp.teste = b.teste;
        bp.faixa = b.faixa;
        bp.textos = b.textos;
        for (const Linha& l : b.linhas) {
            LinhaPronta lp;
            lp.casos = l.casos;
            lp.todosOsCasos = l.todosOsCasos;
            lp.temFaixa = l.temFaixa;
            lp.faixa = l.faixa;
            lp.anoPorTipo = l.anoPorTipo;
            for (int t = 0; t < kNumTipos; ++t)
                lp.celulas[t] = CompilarTipo(l, static_cast<Tipo>(t), 0);
            bp.linhas.push_back(std::move(lp));
        }
        d_->bandas.push_back(std::move(bp));
    }
}

Tabela::~Tabela() = default;
Tabela::Tabela(Tabela&&) noexcept = default;
Tabela& Tabela::operator=(Tabela&&) noexcept = default;

QVariant Tabela::Responder(const CamposContexto& ctx, int contaCorrente, const QString& tipo) const
{
    std::optional<int> ano;
    // Caches the year, so the band test, the row choice and PorAno share one conversion. A
    // non-numeric exercise throws only if one of them needs the year.
    auto lerAno = [&ano, &ctx]() {
        if (!ano)
            ano = AnoDoExercicio(ctx.exercicio);
        return *ano;
    };

    const BandaPronta* banda = nullptr;
    // A Sempre band always passes, so any band placed after it is never reached.
    for (const BandaPronta& b : d_->bandas) {
        bool vale = true;
        if (b.teste == Banda::Teste::Numero)
            vale = b.faixa.Contem(lerAno());
        else if (b.teste == Banda::Teste::Texto)
            vale = b.textos.isEmpty() || b.textos.contains(ctx.exercicio, Qt::CaseSensitive);
        if (vale) {
            banda = &b;
            break;
        }
    }
    if (!banda)
        return {};

    std::vector<const LinhaPronta*> candidatas;
    for (const LinhaPronta& l : banda->linhas)
        if (l.Lista(contaCorrente))
            candidatas.push_back(&l);
    if (candidatas.empty())
        return {};

    const int t = IndiceDoTipo(tipo);
    // Only the first candidate decides whether the year is read; without a range it answers alone
    // and later rows for the case are ignored.
    const LinhaPronta* linha = candidatas.front();
    if (linha->temFaixa) {
        // With anoPorTipo, an unknown kind or a kind the first row does not answer returns before
        // the year is read.
        if (linha->anoPorTipo && (t < 0 || !linha->celulas[t].Responde()))
            return {};
        const int a = lerAno();
        linha = nullptr;
        // A candidate with no range keeps the default full range and so matches any year.
        for (const LinhaPronta* c : candidatas)
            if (c->faixa.Contem(a)) {
                linha = c;
                break;
            }
        if (!linha)
            return {};
    }
    // Checked after row selection, so an unknown kind can still trigger the year read of an Anos
    // row.
    if (t < 0)
        return {};
    return Avaliar(linha->celulas[t], ctx, lerAno);
}

}  // namespace catalogue::campos
