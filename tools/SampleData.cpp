/*
 * Builds a fictional municipality's data in memory and writes it into new Firebird databases: one
 * rules database from fixture scripts, plus accounting databases for the chosen exercise and for
 * the one before it. Generate checks the options, derives every path through LayoutFor, calls
 * makeRules and then makeAccounting twice, and finally writes the INI file that points at the data
 * folder. makeAccounting creates the database, runs the schema script, has a Municipality build
 * every row (build() must come before write()), and writes the rows through Writer while secondary
 * indexes are switched off. All randomness comes from one seeded Rng per Municipality, and its
 * calls happen in a fixed order, so the same options give the same databases.
 */
#include "SampleData.h"

#include "data/TrataErros.h"
#include "platform/db/Firebird.h"
#include "platform/db/SqlConnection.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Exceptions.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <ibase.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#ifndef VELD_FIXTURES_DIR
// When the build gives no folder, fixtures are read through an empty folder path, which QDir
// treats as the program's working directory.
#define VELD_FIXTURES_DIR ""
#endif

namespace sample {

namespace {

using Cents = qint64;

// These credentials are used to create each database, to attach when switching forced writes, and
// to open the SQL connection, so all three steps must agree on them.
const char* const kUser = "ECVETAL5";
const char* const kPassword = "qvxz";

// ---------------------------------------------------------------------------------------------
// Deterministic numbers (splitmix64): the same options always give the same databases.

class Rng {
public:
    // The seed is the whole state: two generators with the same seed give the same sequence, call
    // for call.
    explicit Rng(quint64 seed) : s_(seed) {}
    quint64 next()
    {
        // Each call advances the state by a fixed odd increment; the two xor-shift-and-multiply
        // rounds and the final xor-shift then scramble it into the output, as splitmix64 does.
        quint64 z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits and divides by 2^53, so the result lies in [0, 1) and every value is
    // exactly representable as a double; all ones gives (2^53 - 1) / 2^53, just below 1.
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Maps the raw value onto hi - lo + 1 slots; range(2, 5) is 2 + next() % 4, so one of 2, 3, 4
    // or 5.
    int range(int lo, int hi) { return lo + int(next() % quint64(hi - lo + 1)); }  // both ends included
    // Because uniform() is always below 1, chance(1.0) is always true and chance(0.0) never is.
    bool chance(double p) { return uniform() < p; }
    // An amount between lo and hi reais, spread evenly on a log scale, in cents.
    Cents amount(double lo, double hi)
    {
        // Draws uniformly between the logarithms of the bounds, so each factor of ten is equally
        // likely; with lo 150 and hi 35000, a draw of 0.5 gives the geometric mean, about 2291
        // reais.
        const double v = std::exp(std::log(lo) + uniform() * (std::log(hi) - std::log(lo)));
        // Converted to cents and rounded, with a floor of one cent, so an amount is never zero.
        return std::max<Cents>(1, Cents(std::llround(v * 100.0)));
    }
    QDate date(const QDate& from, const QDate& to)
    {
        // An empty or reversed interval returns `from` without drawing a number, which changes how
        // many draws later calls see.
        const qint64 span = from.daysTo(to);
        return span <= 0 ? from : from.addDays(range(0, int(span)));
    }
    // Picks one element with equal odds; the vector must not be empty.
    template <typename T>
    const T& pick(const std::vector<T>& v) { return v[size_t(range(0, int(v.size()) - 1))]; }

private:
    quint64 s_;
};

// Rounds to the nearest cent, with halves away from zero: percentOf(12345, 0.5) is llround(6172.5)
// = 6173.
Cents percentOf(Cents v, double fraction) { return Cents(std::llround(double(v) * fraction)); }
// Every monetary column is written in reais through this conversion, while all arithmetic stays in
// integer cents.
double reais(Cents c) { return double(c) / 100.0; }

// ---------------------------------------------------------------------------------------------
// The municipality: entities, budget structure, natures, sources, bank accounts.

struct EntityDef {
    // The entity code: it becomes EMPRESA in every table and ties units, accounts and extra-budget
    // accounts to an entity.
    int code;
    const char* name;
    int tipo;  // 1 executive, 2 legislative, 3 autonomous service, 4 pension fund
    const char* cgc;
    const char* mnome;
};

// All four entities are written to TABEMPRESA and to RESPONSAVEIS at every scale; only buildExtra
// leaves entity 3 out at Small scale.
const std::vector<EntityDef>& entities()
{
    static const std::vector<EntityDef> v = {
        {1, "PREFEITURA MUNICIPAL DE SANTA AURORA", 1, "12.345.678/0001-90", "N"},
        {2, "CÂMARA MUNICIPAL DE SANTA AURORA", 2, "12.345.679/0001-30", "T"},
        {3, "SERVIÇO AUTÔNOMO DE ÁGUA E ESGOTO DE SANTA AURORA", 3, "12.345.680/0001-65", "T"},
        {4, "INSTITUTO DE PREVIDÊNCIA DOS SERVIDORES DE SANTA AURORA", 4, "12.345.681/0001-08", "T"},
    };
    return v;
}

// The power and organ codes, concatenated, are the first four characters of the unit codes that
// belong to the organ.
struct OrganDef {
    const char* poder;
    const char* orgao;
    const char* name;
};

// buildStructure keeps only the organs that own at least one unit kept at the current scale.
const std::vector<OrganDef>& organs()
{
    // Organ names of the heads of powers carry the power's name: the statements tell executive and
    // legislative organs apart by it.
    static const std::vector<OrganDef> v = {
        {"01", "01", "CÂMARA MUNICIPAL - PODER LEGISLATIVO"},
        {"02", "01", "GABINETE DO PREFEITO - PODER EXECUTIVO"},
        {"02", "02", "SECRETARIA MUNICIPAL DE ADMINISTRAÇÃO"},
        {"02", "03", "SECRETARIA MUNICIPAL DE FINANÇAS"},
        {"02", "04", "SECRETARIA MUNICIPAL DE EDUCAÇÃO"},
        {"02", "05", "SECRETARIA MUNICIPAL DE SAÚDE"},
        {"02", "06", "SECRETARIA MUNICIPAL DE OBRAS E SERVIÇOS URBANOS"},
        {"02", "07", "SECRETARIA MUNICIPAL DE ASSISTÊNCIA SOCIAL"},
        {"02", "08", "SECRETARIA MUNICIPAL DE AGRICULTURA E MEIO AMBIENTE"},
        {"02", "09", "SERVIÇO AUTÔNOMO DE ÁGUA E ESGOTO"},
        {"02", "10", "INSTITUTO DE PREVIDÊNCIA MUNICIPAL"},
    };
    return v;
}

// A nature's kind chooses its allocation weight, its fixed creditor, whether its commitments count
// as personnel, and which of a unit's sources it gets.
enum class Kind { Personnel, Social, Intra, Pensions, Consumption, Services, Works, Equipment, Grants, Refunds };

// catec is the key that nature() looks up; lo and hi are the bounds handed to Rng::amount.
struct NatureDef {
    const char* catec;
    const char* name;
    Kind kind;
    double lo, hi;  // usual commitment, in reais
};

const std::vector<NatureDef>& natures()
{
    static const std::vector<NatureDef> v = {
        {"3.1.90.11.00", "VENCIMENTOS E VANTAGENS FIXAS - PESSOAL CIVIL", Kind::Personnel, 40000, 450000},
        {"3.1.90.13.00", "OBRIGAÇÕES PATRONAIS", Kind::Social, 8000, 90000},
        {"3.1.91.13.00", "OBRIGAÇÕES PATRONAIS - INTRA-ORÇAMENTÁRIAS", Kind::Intra, 6000, 80000},
        {"3.1.90.01.00", "APOSENTADORIAS DO RPPS", Kind::Pensions, 30000, 250000},
        {"3.1.90.03.00", "PENSÕES DO RPPS", Kind::Pensions, 8000, 60000},
        {"3.3.90.30.00", "MATERIAL DE CONSUMO", Kind::Consumption, 150, 35000},
        {"3.3.90.36.00", "OUTROS SERVIÇOS DE TERCEIROS - PESSOA FÍSICA", Kind::Services, 300, 12000},
        {"3.3.90.39.00", "OUTROS SERVIÇOS DE TERCEIROS - PESSOA JURÍDICA", Kind::Services, 800, 120000},
        {"3.3.90.40.00", "SERVIÇOS DE TECNOLOGIA DA INFORMAÇÃO E COMUNICAÇÃO", Kind::Services, 1000, 40000},
        {"3.3.50.43.00", "SUBVENÇÕES SOCIAIS", Kind::Grants, 5000, 80000},
        {"3.3.90.93.00", "INDENIZAÇÕES E RESTITUIÇÕES", Kind::Refunds, 200, 15000},
        {"4.4.90.51.00", "OBRAS E INSTALAÇÕES", Kind::Works, 20000, 900000},
        {"4.4.90.52.00", "EQUIPAMENTOS E MATERIAL PERMANENTE", Kind::Equipment, 1500, 150000},
    };
    return v;
}

// Linear lookup; an unknown catec falls back to the first entry, the civil payroll nature.
const NatureDef& nature(const QString& catec)
{
    for (const NatureDef& n : natures())
        if (catec == QLatin1String(n.catec))
            return n;
    return natures().front();
}

// codlo is six digits, split in write() into power, organ and unit, two digits each. small keeps
// the unit at Small scale; works, grants and pensions change its list of allocations. The first
// source funds equipment and grants, and the last one funds works.
struct UnitDef {
    const char* codlo;
    const char* name;
    int empresa;
    const char* funcao;    // function and subfunction
    const char* programa;
    std::vector<QString> sources;
    bool small;
    bool works;
    bool grants;
    bool pensions;
};

// Every unit lists at least one source, which the front() and back() calls in buildStructure and
// buildCarriedOver rely on.
const std::vector<UnitDef>& units()
{
    static const std::vector<UnitDef> v = {
        {"010101", "CÂMARA MUNICIPAL", 2, "01.031", "0001", {"1.500.0000"}, true, false, false, false},
        {"020101", "GABINETE DO PREFEITO", 1, "04.122", "0002", {"1.500.0000"}, true, false, false, false},
        {"020102", "PROCURADORIA JURÍDICA", 1, "04.122", "0002", {"1.500.0000"}, false, false, false, false},
        {"020201", "DEPARTAMENTO DE ADMINISTRAÇÃO", 1, "04.122", "0003", {"1.500.0000"}, false, false, false, false},
        {"020202", "DEPARTAMENTO DE RECURSOS HUMANOS", 1, "04.122", "0003", {"1.500.0000"}, false, false, false, false},
        {"020301", "DEPARTAMENTO DE CONTABILIDADE", 1, "04.123", "0004", {"1.500.0000"}, false, false, false, false},
        {"020302", "DEPARTAMENTO DE TRIBUTAÇÃO", 1, "04.129", "0004", {"1.500.0000"}, false, false, false, false},
        {"020401", "ENSINO FUNDAMENTAL", 1, "12.361", "0005", {"1.500.0000", "1.550.0000"}, true, true, false, false},
        {"020402", "EDUCAÇÃO INFANTIL", 1, "12.365", "0005", {"1.500.0000"}, false, true, false, false},
        {"020403", "FUNDEB - PROFISSIONAIS DA EDUCAÇÃO", 1, "12.361", "0006", {"1.540.0000"}, true, false, false, false},
        {"020501", "FUNDO MUNICIPAL DE SAÚDE", 1, "10.301", "0007", {"1.500.0000", "1.600.0000"}, true, false, false, false},
        {"020502", "VIGILÂNCIA EM SAÚDE", 1, "10.305", "0007", {"1.600.0000", "1.621.0000"}, false, false, false, false},
        {"020601", "OBRAS PÚBLICAS", 1, "15.451", "0008", {"1.500.0000", "1.700.0000"}, false, true, false, false},
        {"020602", "LIMPEZA URBANA", 1, "15.452", "0008", {"1.500.0000"}, false, false, false, false},
        {"020701", "FUNDO MUNICIPAL DE ASSISTÊNCIA SOCIAL", 1, "08.244", "0009", {"1.500.0000", "1.660.0000"}, false, false, true, false},
        {"020801", "AGRICULTURA E MEIO AMBIENTE", 1, "20.606", "0010", {"1.500.0000"}, false, false, false, false},
        {"020901", "SAAE - ÁGUA E ESGOTO", 3, "17.512", "0011", {"1.501.0000"}, false, true, false, false},
        {"021001", "INSTITUTO DE PREVIDÊNCIA MUNICIPAL", 4, "09.272", "0012", {"1.800.0000"}, true, false, false, true},
    };
    return v;
}

// Used only for DESCON_DETALHE descriptions; a source missing from the table is named "OUTRAS
// FONTES" instead of failing.
QString sourceName(const QString& fonte)
{
    static const std::map<QString, QString> names = {
        {"1.500.0000", "RECURSOS NÃO VINCULADOS DE IMPOSTOS"},
        {"1.501.0000", "OUTROS RECURSOS NÃO VINCULADOS"},
        {"1.540.0000", "TRANSFERÊNCIAS DO FUNDEB"},
        {"1.550.0000", "SALÁRIO-EDUCAÇÃO"},
        {"1.600.0000", "TRANSFERÊNCIAS DO SUS - UNIÃO"},
        {"1.621.0000", "TRANSFERÊNCIAS DO SUS - ESTADO"},
        {"1.660.0000", "TRANSFERÊNCIAS DO FNAS"},
        {"1.631.0000", "TRANSFERÊNCIAS DE CONVÊNIOS - SAÚDE"},
        {"1.700.0000", "CONVÊNIOS COM O ESTADO"},
        {"1.800.0000", "RECURSOS DO RPPS"},
    };
    const auto it = names.find(fonte);
    return it == names.end() ? QStringLiteral("OUTRAS FONTES") : it->second;
}

enum class SubKind { Movement, Investment, Cash };

// contad numbers the sub-account inside its bank account. An idle sub-account is skipped by
// payingSub, subOf and the opening balances, so it never gets a movement.
struct SubDef {
    int contad;
    SubKind kind;
    const char* fonte;
    bool idle;  // kept without movements
};

// closed accounts are emptied by a transfer on 15 March; smallOnly accounts exist only at Small
// scale (see inScale).
struct AccountDef {
    const char* conta;
    const char* banco;
    const char* agencia;
    const char* contac;
    const char* recur;
    const char* tipo;
    int empresa;
    bool small;
    bool closed;  // emptied during the year
    std::vector<SubDef> subs;
    bool smallOnly = false;
};

// The order here is the order in which sub-accounts enter subs_, which payingSub's fallback and
// the post-year movements depend on.
const std::vector<AccountDef>& accounts()
{
    static const std::vector<AccountDef> v = {
        {"C0001", "001", "0123-4", "12.345-6", "MOVIMENTO GERAL", "MG", 1, true, false,
         {{1, SubKind::Movement, "1.500.0000", false}, {2, SubKind::Investment, "1.500.0000", false},
          {3, SubKind::Cash, "1.500.0000", false}}},
        {"C0002", "104", "0456", "006.00001-2", "FUNDEB", "FU", 1, true, false,
         {{1, SubKind::Movement, "1.540.0000", false}, {2, SubKind::Investment, "1.540.0000", false}}},
        {"C0003", "001", "0123-4", "23.456-7", "SALÁRIO EDUCAÇÃO", "ED", 1, false, false,
         {{1, SubKind::Movement, "1.550.0000", false}, {2, SubKind::Investment, "1.550.0000", false}}},
        {"C0004", "001", "0123-4", "34.567-8", "FMS - SUS", "SD", 1, true, false,
         {{1, SubKind::Movement, "1.600.0000", false}, {2, SubKind::Investment, "1.600.0000", false},
          {3, SubKind::Movement, "1.621.0000", false}}},
        {"C0005", "341", "1234", "56789-0", "FOLHA PAGAMENTO", "MG", 1, false, false,
         {{1, SubKind::Movement, "1.500.0000", false}}},
        {"C0006", "001", "0123-4", "45.678-9", "CONVÊNIO OBRAS", "CV", 1, false, false,
         {{1, SubKind::Movement, "1.700.0000", false}, {2, SubKind::Investment, "1.700.0000", false}}},
        {"C0007", "237", "2345-6", "0098765-4", "ARRECADAÇÃO", "AR", 1, false, false,
         {{1, SubKind::Movement, "1.500.0000", false}}},
        {"C0008", "104", "0456", "006.00002-0", "CONTA ENCERRADA", "MG", 1, true, true,
         {{1, SubKind::Movement, "1.500.0000", false}}},
        {"C0009", "001", "0123-4", "56.789-0", "FMAS", "AS", 1, false, false,
         {{1, SubKind::Movement, "1.660.0000", false}, {2, SubKind::Investment, "1.660.0000", true}}},
        {"C0101", "001", "0123-4", "67.890-1", "CÂMARA MUNICIPAL", "MG", 2, true, false,
         {{1, SubKind::Movement, "1.500.0000", false}, {2, SubKind::Investment, "1.500.0000", false}}},
        {"C0201", "104", "0456", "006.00003-9", "SAAE MOVIMENTO", "MG", 3, false, false,
         {{1, SubKind::Movement, "1.501.0000", false}, {2, SubKind::Investment, "1.501.0000", false}}},
        {"C0301", "001", "0123-4", "78.901-2", "RPPS PREVIDÊNCIA", "PR", 4, true, false,
         {{1, SubKind::Movement, "1.800.0000", false}, {2, SubKind::Investment, "1.800.0000", false}}},
        {"C0302", "104", "0456", "006.00004-7", "RPPS INVEST", "PR", 4, false, false,
         {{1, SubKind::Investment, "1.800.0000", false}}},
        // Opened and never moved: its line has no balance at all.
        {"C0010", "001", "0123-4", "89.012-3", "CONVÊNIO SAÚDE", "SD", 1, true, false,
         {{1, SubKind::Movement, "1.631.0000", true}}, true},
    };
    return v;
}

// The sub-account number is padded to two digits: an investment sub-account with contad 2 gives
// "31140102".
QString subBalco(SubKind k, int contad)
{
    // The suite's own chart: 3111 cash kept outside the banks, 3112 movement, 3114 investments.
    switch (k) {
    case SubKind::Cash: return QStringLiteral("311101%1").arg(contad, 2, 10, QLatin1Char('0'));
    case SubKind::Investment: return QStringLiteral("311401%1").arg(contad, 2, 10, QLatin1Char('0'));
    case SubKind::Movement: break;
    }
    return QStringLiteral("311201%1").arg(contad, 2, 10, QLatin1Char('0'));
}

// ---------------------------------------------------------------------------------------------
// Rows, kept in memory before they are written.

struct Ficha {
    // Numbered from 1 in creation order, so fichaOf can index fichas_ with ficha - 1.
    int ficha = 0;
    int empresa = 0;
    const UnitDef* unit = nullptr;
    // extra is "N" for budget allocations and "S" for the carried-over ones; credito is "OR",
    // "SU", "ES" or "EX" for budget rows and empty for carried-over ones.
    QString catec, cfpro, fonte, balco, rproc, extra = QStringLiteral("N"), credito, descricao;
    int fichaExtra = 0;
    QDate opened;  // special and extraordinary credits: the day the allocation came to exist
    // dotac is the initial allocation, committed the running total of commitments on it, and
    // weight the relative odds of being drawn in buildCurrent.
    Cents dotac = 0;
    Cents committed = 0;
    double weight = 1.0;
};

struct Commitment {
    // pkempa is non-zero only for reinforcements and cancellations, and points at the commitment
    // they derive from.
    int pkemp = 0, pkempa = 0, nempg = 0, ficha = 0, codif = 0;
    QDate datae;
    // vadem is the committed value, vapag the total paid and anula the total cancelled, all in
    // cents.
    Cents vadem = 0, vapag = 0, anula = 0;
    QString tpem = QStringLiteral("OR");
    int subem = 0;
    QDate dtliq;
    // codloAnt, catecAnt and cfproAnt are set only on carried-over commitments; buildExtra tells
    // them apart by a non-empty codloAnt.
    QString fonte, codloAnt, catecAnt, cfproAnt, historico;
    int anoResto = 0;
    // Generation state (not written).
    int parcels = 0;
    // Sum of the liquidations so far; runCurrent compares it with vadem to find what is still
    // open.
    Cents liquidated = 0;
    int empresa = 0;
    bool personnel = false;
};

struct Liquidation {
    // numliq is the parcel's ordinal within its commitment, taken from Commitment::parcels.
    int pkemp, numliq;
    QDate date;
    Cents valor;
};

struct Parcel {
    // Each parcel mirrors one liquidation, with numsub equal to numliq.
    int pkemp, numsub, numliq;
    QDate date;
    Cents vadem;
};

// Payments and cash movements keep pointers to sub-accounts; these stay valid because each
// SubAccount lives in its own unique_ptr inside subs_.
struct SubAccount;

struct Payment {
    // id counts from 1 in creation order; sub is the bank sub-account debited.
    int id, pkemp, numsub;
    SubAccount* sub;
    Cents valor;
    QDate date;
    size_t cash;  // index of its cash movement
};

// tipo is 'S' for an opening balance, 'R' for a receipt, 'T' for a transfer and 'P' for a payment.
// reg is filled in only after buildCash sorts every movement by date.
struct Cash {
    QDate date;
    SubAccount* sub;
    Cents credi = 0, debit = 0;
    char tipo = 'R';
    QString historico;  // shared texts; a payment's is made when it is written
    // A non-zero nempg marks a payment; write() then builds its history from nempg and nyear.
    int nempg = 0, nyear = 0;
    int reg = 0;
};

// cash holds an index into cash_ instead of a pointer, because cash_ keeps growing while revenue
// is added.
struct Revenue {
    int nlanc, ficha;
    Cents valor;
    QDate date;
    size_t cash;
    QString historico;
};

// credits and debits are first tallied over every movement to size revenue, then reset and
// recounted with only movements up to 31 December.
struct SubAccount {
    const AccountDef* account;
    SubDef def;
    Cents opening = 0, credits = 0, debits = 0;  // within the exercise
    // Total paid out of this sub-account; it sets the scale of its opening balance and of the
    // revenue it needs.
    Cents payments = 0;
};

// One row per entity and source, created on first use; previsao accumulates the forecasts for
// every movement account it feeds.
struct RevenueFicha {
    int ficha, empresa;
    QString extra, codre, codZuq, fonte, nome;
    Cents previsao = 0;
};

struct Decree {
    // decreto starts as a creation counter and is later replaced, together with numero, by the
    // final decree number.
    int decreto, numero;
    QDate date, pub;
    QString veiculo;
    int lei = 0;
    QDate dtlei;
};

struct AllocationMove {
    // ie follows buildDecrees' own notes: 1 annulment of other allocations, 2 excess revenue, 3
    // previous surplus, 4 credit operation, 5 other sources. Annulments carry a negative valor.
    int nlanc, ficha, decreto, ie;
    Cents valor;
    QDate date;
    QString historico;
};

struct ExtraAccount {
    // The balance written is inicial + credit - debit; rproc is "S" or "N" for the carried-over
    // accounts and empty, so NULL, for the others.
    int extra, empresa;
    QString nome, balco, balcoZuq, rproc;
    Cents inicial = 0, credit = 0, debit = 0;
};

struct Creditor {
    // codif is index + 1; creditorFor relies on codes 1 to 6 being the fixed creditors.
    int codif;
    QString nome, cgc, endereco, cidade, uf;
};

// ---------------------------------------------------------------------------------------------
// Writes rows through prepared statements, committing every few thousand rows.

class Writer {
public:
    // The constructor opens a transaction at once, so every insert runs inside one.
    explicit Writer(db::SqlConnection& connection) : db_(connection.Database()) { begin(); }

    // generation records the transaction the prepared query belongs to; -1 forces a prepare on the
    // first insert.
    struct Table {
        QString name, sql;
        int columns = 0;
        QSqlQuery query;
        int generation = -1;
        int rows = 0;
    };

    // Builds the INSERT text with positional placeholders but prepares nothing yet; columns {A, B}
    // on table T give "INSERT INTO T (A, B) VALUES (?, ?)".
    std::unique_ptr<Table> table(const QString& name, const QStringList& columns)
    {
        auto t = std::make_unique<Table>();
        t->name = name;
        t->columns = int(columns.size());
        QStringList marks;
        for (int i = 0; i < t->columns; ++i)
            marks << QStringLiteral("?");
        t->sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(name, columns.join(QStringLiteral(", ")),
                                                                      marks.join(QStringLiteral(", ")));
        return t;
    }

    // Values are bound by position, so callers must pass them in the column order given to
    // table(), one per column.
    void insert(Table& t, const QVariantList& values)
    {
        // A statement prepared in a committed transaction cannot run in the next one.
        if (t.generation != generation_) {
            t.query = QSqlQuery(db_);
            if (!t.query.prepare(t.sql))
                fail(t, t.query.lastError());
            t.generation = generation_;
        }
        for (int i = 0; i < values.size(); ++i)
            t.query.bindValue(i, values[i]);
        if (!t.query.exec())
            fail(t, t.query.lastError());
        ++t.rows;
        // The counter is shared by every table: after 20000 rows in total the transaction is
        // committed, and the generation bump makes each Table re-prepare on its next insert.
        if (++pending_ >= 20000)
            commit();
    }

    // Commits and opens the next transaction at once, so inserting can go on.
    void commit()
    {
        if (!db_.commit())
            db::SqlConnection::RaiseError(db_.lastError());
        pending_ = 0;
        ++generation_;
        begin();
    }

    // The last call: commits without opening another transaction, and the generation bump marks
    // every prepared query as stale.
    void finish()
    {
        if (!db_.commit())
            db::SqlConnection::RaiseError(db_.lastError());
        ++generation_;
    }

private:
    void begin()
    {
        if (!db_.transaction())
            db::SqlConnection::RaiseError(db_.lastError());
    }
    // Lets RaiseError turn the driver error into an ESqlError, then rethrows it with the table
    // name appended and the same SQL code.
    [[noreturn]] void fail(const Table& t, const QSqlError& e)
    {
        try {
            db::SqlConnection::RaiseError(e);
        } catch (const db::ESqlError& err) {
            throw db::ESqlError(err.Message() + QStringLiteral("\nTabela: ") + t.name, err.SqlCode(), false);
        }
    }

    QSqlDatabase db_;
    int pending_ = 0;
    int generation_ = 0;
};

// The nullable overloads turn an empty string, a zero or an invalid date into SQL NULL, so a
// pkempa of 0 or a lei of 0 is written as NULL.
QVariant nullable(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }
QVariant nullable(int v) { return v == 0 ? QVariant() : QVariant(v); }
QVariant nullable(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }
// Writes a date as a timestamp at midnight, for the DATAE column.
QVariant stamp(const QDate& d) { return QVariant(QDateTime(d, QTime(0, 0))); }

// ---------------------------------------------------------------------------------------------
// One exercise's accounting database.

struct Sizes {
    int current;        // commitments of the exercise
    int carried;        // commitments carried over from earlier exercises
    int creditors;
    // At Small and Demo the count is fixed; at Large it is 0, and buildCash derives the count from
    // cashTarget.
    int revenues;       // revenue entries; 0 = enough to reach the cash-movement target
    int cashTarget;     // cash movements wanted (Large)
    int decrees;
};

// Holds every row in memory: build() fills the vectors in a fixed order and write() then only
// reads them, apart from numbering the cancellations.
class Municipality {
public:
    // The seed mixes year, scale and commitment count, so the previous exercise's database, built
    // with another year, gets its own stream.
    Municipality(int year, Scale scale, int commitments)
        : year_(year), scale_(scale), rng_(0x5A17A5u * quint64(year) + quint64(scale) * 7919u + quint64(commitments))
    {
        switch (scale) {
        // A carried count of 0 only stops the random fill; buildCarriedOver still makes its fixed
        // set of carried-over commitments.
        case Scale::Small: sizes_ = {60, 0, 18, 150, 0, 3}; break;
        case Scale::Demo: sizes_ = {3000, 800, 180, 12000, 0, 18}; break;
        case Scale::Large: {
            // For 10000 commitments: carried 2000, current 8000, creditors 200 (the floor beats
            // 100), a cash target of 50000 movements and 24 decrees.
            const int carried = std::max(40, commitments / 5);
            sizes_ = {std::max(60, commitments - carried), carried, std::max(200, commitments / 100), 0,
                      commitments * 5, 24};
            break;
        }
        }
        yearStart_ = QDate(year, 1, 1);
        yearEnd_ = QDate(year, 12, 31);
    }

    // Each step reads what earlier ones made: commitments need creditors and bank sub-accounts,
    // allocations are sized from what was committed, decrees annul from the sized allocations, and
    // cash balances are sized from payments. Reordering these calls also shifts every later random
    // draw.
    void build()
    {
        buildStructure();
        buildCreditors();
        buildBanks();
        buildCarriedOver();
        buildCurrent();
        sizeAllocations();
        buildDecrees();
        buildCash();
        buildExtra();
    }

    Counts write(db::SqlConnection& conn);

private:
    // At Small scale only rows flagged small are kept; the other scales keep all of them.
    bool inScale(bool small) const { return scale_ != Scale::Small || small; }
    // Accounts flagged smallOnly are also left out of Demo and Large, so C0010 appears only at
    // Small scale.
    bool inScale(const AccountDef& a) const { return inScale(a.small) && (scale_ == Scale::Small || !a.smallOnly); }

    // -- structure ------------------------------------------------------------------------------

    void buildStructure()
    {
        // units_ keeps the order of units(), which unitByCode, buildCarriedOver's fixed picks and
        // the DESDIS numbering depend on.
        for (const UnitDef& u : units()) {
            if (!inScale(u.small))
                continue;
            units_.push_back(&u);
        }
        // An organ is kept when a kept unit's code starts with its power and organ codes, as
        // "0204" matches "020401".
        for (const OrganDef& o : organs()) {
            const QString code = QLatin1String(o.poder) + QLatin1String(o.orgao);
            for (const UnitDef* u : units_)
                if (QString::fromLatin1(u->codlo).startsWith(code)) {
                    organs_.push_back(&o);
                    break;
                }
        }
        // Budget allocations of the exercise.
        for (const UnitDef* u : units_) {
            std::vector<QString> list;
            // The pension fund gets benefits, payroll and running costs, but no employer
            // contributions or equipment.
            if (u->pensions) {
                list = {"3.1.90.01.00", "3.1.90.03.00", "3.1.90.11.00", "3.3.90.30.00", "3.3.90.39.00"};
            } else {
                list = {"3.1.90.11.00", "3.1.90.13.00", "3.1.91.13.00", "3.3.90.30.00", "3.3.90.39.00",
                        "4.4.90.52.00"};
                if (scale_ != Scale::Small) {
                    list.push_back("3.3.90.36.00");
                    list.push_back("3.3.90.40.00");
                }
                if (u->works)
                    list.push_back("4.4.90.51.00");
                if (u->grants)
                    list.push_back("3.3.50.43.00");
            }
            // Works go only to the unit's last source, equipment and grants only to its first, and
            // every other nature gets one allocation per source; for unit 020601 the works
            // allocation lands on "1.700.0000".
            for (const QString& catec : list) {
                const NatureDef& n = nature(catec);
                std::vector<QString> sources;
                if (n.kind == Kind::Works)
                    sources = {u->sources.back()};
                else if (n.kind == Kind::Equipment || n.kind == Kind::Grants)
                    sources = {u->sources.front()};
                else
                    sources = u->sources;
                for (const QString& fonte : sources)
                    addBudgetFicha(u, catec, fonte, QStringLiteral("OR"));
            }
        }
        // An allocation opened at zero in the budget, to be reinforced by decree.
        const UnitDef* cabinet = unitByCode("020101");
        // The pointer returned is used only at once, because the next push_back may move fichas_.
        // sizeAllocations skips "SU", so this allocation keeps a zero dotac until a decree
        // reinforces it.
        addBudgetFicha(cabinet, "3.3.90.93.00", "1.500.0000", QStringLiteral("SU"))->weight = 0.3;
        // Special and extraordinary credits: allocations the budget law did not foresee.
        const UnitDef* special = unitByCode(scale_ == Scale::Small ? "020401" : "020601");
        addBudgetFicha(special, scale_ == Scale::Small ? "4.4.90.52.00" : "4.4.90.51.00", "1.500.0000",
                       QStringLiteral("ES"))->weight = 0.4;
        if (scale_ != Scale::Small)
            addBudgetFicha(unitByCode("020701"), "3.3.50.43.00", "1.500.0000", QStringLiteral("ES"))->weight = 0.3;
        addBudgetFicha(unitByCode("020501"), "3.3.90.30.00", "1.500.0000", QStringLiteral("EX"))->weight = 0.3;
        // Special and extraordinary allocations open 45 days apart from 1 April: 1 April, 16 May
        // and 30 June when there are three of them.
        int k = 0;
        for (Ficha& f : fichas_)
            if (f.credito == QLatin1String("ES") || f.credito == QLatin1String("EX"))
                f.opened = QDate(year_, 4, 1).addDays(45 * k++);

        // Extra-budget accounts that carry the commitments of earlier exercises, and their
        // allocations, one per unit and kind.
        for (const EntityDef& e : entities()) {
            // Each entity gets one account for processed and one for not processed carried-over
            // commitments; their 3211 codes are what extraFor searches for.
            extras_.push_back({nextExtra_++, e.code, QStringLiteral("RESTOS A PAGAR PROCESSADOS"),
                               QStringLiteral("3211101"), QStringLiteral("632100000"), QStringLiteral("S")});
            extras_.push_back({nextExtra_++, e.code, QStringLiteral("RESTOS A PAGAR NÃO PROCESSADOS"),
                               QStringLiteral("3211201"), QStringLiteral("631100000"), QStringLiteral("N")});
        }
        // Each kept unit gets a processed ("S") and a not processed ("N") carried-over allocation,
        // linked to its entity's extra-budget account and found again through carriedFichas_ by
        // unit code and kind.
        for (const UnitDef* u : units_)
            for (const QString& kind : {QStringLiteral("S"), QStringLiteral("N")}) {
                Ficha f;
                f.ficha = nextFicha_++;
                f.empresa = u->empresa;
                f.unit = u;
                f.balco = kind == QLatin1String("S") ? QStringLiteral("3211101") : QStringLiteral("3211201");
                f.rproc = kind;
                f.extra = QStringLiteral("S");
                f.fichaExtra = extraFor(u->empresa, kind).extra;
                f.descricao = (kind == QLatin1String("S") ? QStringLiteral("RESTOS A PAGAR PROCESSADOS - ")
                                                           : QStringLiteral("RESTOS A PAGAR NÃO PROCESSADOS - ")) +
                              QString::fromUtf8(u->name);
                carriedFichas_[{QString::fromLatin1(u->codlo), kind}] = f.ficha;
                fichas_.push_back(f);
            }
    }

    // Linear search over the kept units; a code outside the scale yields the first kept unit.
    const UnitDef* unitByCode(const char* codlo) const
    {
        for (const UnitDef* u : units_)
            if (qstrcmp(u->codlo, codlo) == 0)
                return u;
        return units_.front();
    }

    // Returns a pointer into fichas_ that stays valid only until the next allocation is added.
    Ficha* addBudgetFicha(const UnitDef* u, const QString& catec, const QString& fonte, const QString& credito)
    {
        const NatureDef& n = nature(catec);
        Ficha f;
        f.ficha = nextFicha_++;
        f.empresa = u->empresa;
        f.unit = u;
        f.catec = catec;
        f.cfpro = cfpro(u, n.kind == Kind::Works || n.kind == Kind::Equipment, f.ficha);
        f.fonte = fonte;
        f.balco = QStringLiteral("3311101");
        f.extra = QStringLiteral("N");
        f.credito = credito;
        f.descricao = QString::fromUtf8(n.name);
        // Relative odds in buildCurrent's draw: a consumption allocation (4.0) is drawn about
        // eight times as often as a refunds one (0.5).
        switch (n.kind) {
        case Kind::Personnel: f.weight = 2.5; break;
        case Kind::Social:
        case Kind::Intra: f.weight = 1.2; break;
        case Kind::Pensions: f.weight = 1.5; break;
        case Kind::Consumption: f.weight = 4.0; break;
        case Kind::Services: f.weight = 3.0; break;
        case Kind::Works: f.weight = 0.6; break;
        case Kind::Equipment: f.weight = 0.8; break;
        case Kind::Grants: f.weight = 0.7; break;
        case Kind::Refunds: f.weight = 0.5; break;
        }
        fichas_.push_back(f);
        return &fichas_.back();
    }

    // Functional-programmatic classification: function.subfunction.program.kind.action.subaction.
    static QString cfpro(const UnitDef* u, bool project, int seq)
    {
        const int action = (project ? 1 : 2) * 1000 + 10 + seq % 7;
        return QStringLiteral("%1.%2.%3.%4.000")
            .arg(QString::fromLatin1(u->funcao), QString::fromLatin1(u->programa))
            .arg(action / 1000)
            .arg(action % 1000, 3, 10, QLatin1Char('0'));
    }

    // Matches entity and kind among the carried-over accounts only; with no match it returns the
    // first extra-budget account.
    ExtraAccount& extraFor(int empresa, const QString& rproc)
    {
        for (ExtraAccount& e : extras_)
            if (e.empresa == empresa && e.rproc == rproc && e.balco.startsWith(QLatin1String("3211")))
                return e;
        return extras_.front();
    }

    // -- creditors -----------------------------------------------------------------------------

    void buildCreditors()
    {
        const std::vector<QString> fixed = {
            "SERVIDORES MUNICIPAIS - FOLHA DE PAGAMENTO",
            "INSTITUTO NACIONAL DO SEGURO SOCIAL - INSS",
            "INSTITUTO DE PREVIDÊNCIA DOS SERVIDORES DE SANTA AURORA",
            "APOSENTADOS E PENSIONISTAS DO RPPS",
            "COMPANHIA DE ENERGIA DO VALE PAULISTA S/A",
            "ASSOCIAÇÃO BENEFICENTE SANTA CASA DE SANTA AURORA",
        };
        const std::vector<QString> kinds = {"COMERCIAL", "DISTRIBUIDORA", "CONSTRUTORA", "AUTO POSTO", "PAPELARIA",
                                            "FARMÁCIA", "TRANSPORTADORA", "INFORMÁTICA", "ENGENHARIA", "GRÁFICA",
                                            "LABORATÓRIO", "MADEIREIRA", "SUPERMERCADO", "OFICINA MECÂNICA",
                                            "CLÍNICA", "EDITORA", "SERVIÇOS"};
        const std::vector<QString> names = {"SANTA LUZIA", "VALE DO AURORA", "SÃO BENEDITO", "BOA ESPERANÇA",
                                            "RIO CLARO", "NOVA ALIANÇA", "TRÊS IRMÃOS", "BELA VISTA",
                                            "IPÊ AMARELO", "HORIZONTE", "PAULISTA", "CENTRAL", "PRIMAVERA",
                                            "PÔR DO SOL", "CONCEIÇÃO", "SÃO JOÃO"};
        const std::vector<QString> suffixes = {"LTDA", "ME", "EIRELI", "S/A", "LTDA - EPP"};
        const std::vector<QString> first = {"JOSÉ", "MARIA", "JOÃO", "ANA", "ANTÔNIO", "FRANCISCA", "CARLOS",
                                            "LUÍZA", "PAULO", "MÁRCIA", "SEBASTIÃO", "APARECIDA", "BENEDITO"};
        const std::vector<QString> last = {"DA SILVA", "DOS SANTOS", "DE OLIVEIRA", "PEREIRA", "RODRIGUES",
                                           "FERREIRA", "ALVES", "GONÇALVES", "DE SOUZA", "LIMA", "CONCEIÇÃO"};
        // The home city is listed three times, so it gets three of every seven picks.
        const std::vector<QString> cities = {"SANTA AURORA", "SANTA AURORA", "SANTA AURORA", "SÃO PAULO",
                                             "CAMPINAS", "RIBEIRÃO PRETO", "BAURU"};
        for (int i = 0; i < sizes_.creditors; ++i) {
            Creditor c;
            c.codif = i + 1;
            // person is decided only for the random creditors, so the fixed six always get the
            // company-style number.
            const bool person = i >= int(fixed.size()) && rng_.chance(0.25);
            if (i < int(fixed.size()))
                c.nome = fixed[size_t(i)];
            else if (person)
                c.nome = rng_.pick(first) + ' ' + rng_.pick(last);
            else
                c.nome = rng_.pick(kinds) + ' ' + rng_.pick(names) + ' ' + rng_.pick(suffixes);
            // Persons get the ddd.ddd.ddd-dd pattern and companies dd.ddd.ddd/0001-dd, both filled
            // with random digits.
            if (person)
                c.cgc = QStringLiteral("%1.%2.%3-%4")
                            .arg(rng_.range(100, 999))
                            .arg(rng_.range(100, 999))
                            .arg(rng_.range(100, 999))
                            .arg(rng_.range(10, 99));
            else
                c.cgc = QStringLiteral("%1.%2.%3/0001-%4")
                            .arg(rng_.range(10, 99))
                            .arg(rng_.range(100, 999))
                            .arg(rng_.range(100, 999))
                            .arg(rng_.range(10, 99));
            c.endereco = QStringLiteral("RUA %1, %2").arg(rng_.pick(names)).arg(rng_.range(10, 2500));
            c.cidade = rng_.pick(cities);
            c.uf = QStringLiteral("SP");
            creditors_.push_back(c);
        }
    }

    // Payroll, contributions, intra-budget contributions, pensions and grants always go to their
    // fixed creditor; other natures go to creditor 5 four times in a hundred, otherwise to a
    // random creditor from 7 upward, so at least seven creditors must exist.
    int creditorFor(Kind k)
    {
        switch (k) {
        case Kind::Personnel: return 1;
        case Kind::Social: return 2;
        case Kind::Intra: return 3;
        case Kind::Pensions: return 4;
        case Kind::Grants: return 6;
        default: break;
        }
        if (rng_.chance(0.04))
            return 5;
        return rng_.range(7, int(creditors_.size()));
    }

    // -- banks ---------------------------------------------------------------------------------

    void buildBanks()
    {
        // One SubAccount per sub-account of each kept account, in the order of accounts().
        for (const AccountDef& a : accounts()) {
            if (!inScale(a))
                continue;
            for (const SubDef& s : a.subs)
                subs_.push_back(std::make_unique<SubAccount>(SubAccount{&a, s}));
        }
    }

    // The movement sub-account that pays an allocation's commitments.
    SubAccount* payingSub(int empresa, const QString& fonte, bool personnel)
    {
        // Finds the movement sub-account of a given account and source, whether the account is
        // closed or not.
        auto find = [&](const char* conta, const QString& f) -> SubAccount* {
            for (auto& s : subs_)
                if (qstrcmp(s->account->conta, conta) == 0 && s->def.kind == SubKind::Movement &&
                    f == QLatin1String(s->def.fonte))
                    return s.get();
            return nullptr;
        };
        // The executive's payroll on the unrestricted source is paid from C0005.
        if (empresa == 1 && personnel && fonte == QLatin1String("1.500.0000"))
            if (SubAccount* s = find("C0005", fonte))
                return s;
        // One in five of the executive's other unrestricted payments goes through C0007. The
        // chance is drawn only when the condition holds, so changing the condition shifts later
        // numbers.
        if (empresa == 1 && fonte == QLatin1String("1.500.0000") && rng_.chance(0.2))
            if (SubAccount* s = find("C0007", fonte))
                return s;
        // Otherwise: the entity's first open, non-idle movement sub-account with the same source,
        // apart from C0005 and C0007; else the entity's first open movement sub-account; else the
        // very first sub-account.
        SubAccount* fallback = nullptr;
        for (auto& s : subs_) {
            if (s->account->empresa != empresa || s->def.kind != SubKind::Movement || s->account->closed ||
                s->def.idle)
                continue;
            if (fonte == QLatin1String(s->def.fonte) && qstrcmp(s->account->conta, "C0005") != 0 &&
                qstrcmp(s->account->conta, "C0007") != 0)
                return s.get();
            if (!fallback)
                fallback = s.get();
        }
        return fallback ? fallback : subs_.front().get();
    }

    // -- commitments ---------------------------------------------------------------------------

    Commitment& newCommitment()
    {
        commitments_.push_back(Commitment{});
        return commitments_.back();
    }

    // Each liquidation also creates a parcel with the same number; dtliq keeps the date of the
    // first one.
    void liquidate(Commitment& c, const QDate& date, Cents amount)
    {
        if (amount <= 0)
            return;
        ++c.parcels;
        liquidations_.push_back({c.pkemp, c.parcels, date, amount});
        parcels_.push_back({c.pkemp, c.parcels, c.parcels, date, amount});
        c.liquidated += amount;
        if (!c.dtliq.isValid())
            c.dtliq = date;
    }

    // Pays part of the last parcel, apportioned over one or two sub-accounts.
    void pay(Commitment& c, int numsub, const QDate& date, Cents amount)
    {
        if (amount <= 0)
            return;
        const Ficha& f = fichaOf(c.ficha);
        const QString fonte = c.fonte.isEmpty() ? f.fonte : c.fonte;
        SubAccount* main = payingSub(c.empresa, fonte, c.personnel);
        Cents first = amount;
        if (amount >= 200000 && rng_.chance(0.15)) {
            first = percentOf(amount, rng_.uniform(0.6, 0.9));
            SubAccount* second = payingSub(c.empresa, fonte, c.personnel);
            // Asking with the source "-" matches no sub-account's source, so the entity's fallback
            // movement sub-account is used instead.
            if (second == main)
                second = payingSub(c.empresa, QStringLiteral("-"), false);
            addPayment(c, numsub, date, amount - first, second);
        }
        addPayment(c, numsub, date, first, main);
        // vapag counts the whole amount, whether or not it was split.
        c.vapag += amount;
    }

    // Records the cash debit and the payment that points to it; the cash row's history is built in
    // write() from nempg and the year.
    void addPayment(const Commitment& c, int numsub, const QDate& date, Cents amount, SubAccount* sub)
    {
        Cash m;
        m.date = date;
        m.sub = sub;
        m.debit = amount;
        m.tipo = 'P';
        m.nempg = c.nempg;
        m.nyear = c.datae.year();
        cash_.push_back(m);
        sub->payments += amount;
        payments_.push_back({int(payments_.size()) + 1, c.pkemp, numsub, sub, amount, date, cash_.size() - 1});
    }

    // A cancellation is a separate row with a negative value, pointing through pkempa at the
    // commitment it reduces; its own pkemp is given in write(), after every commitment.
    void cancel(Commitment& c, const QDate& date, Cents amount)
    {
        if (amount <= 0)
            return;
        Commitment a;
        a.pkemp = 0;  // numbered after the commitments
        a.pkempa = c.pkemp;
        a.nempg = c.nempg;
        a.ficha = c.ficha;
        a.codif = c.codif;
        a.datae = date;
        a.vadem = -amount;
        a.tpem = c.tpem;
        a.fonte = c.fonte;
        a.codloAnt = c.codloAnt;
        a.catecAnt = c.catecAnt;
        a.cfproAnt = c.cfproAnt;
        a.anoResto = c.anoResto;
        a.historico = QStringLiteral("ANULAÇÃO DO EMPENHO %1/%2").arg(c.nempg).arg(c.datae.year());
        cancellations_.push_back(a);
        c.anula += amount;
    }

    // Valid only because fichas are numbered from 1 in creation order.
    const Ficha& fichaOf(int ficha) const { return fichas_[size_t(ficha - 1)]; }

    // What happens to a commitment carried over during the exercise.
    struct CarriedPlan {
        bool processed;
        int year;
        double pay;      // processed: share of the value paid; not processed: share of the liquidated part
        double cancel;   // share of what is left (processed) or of what was not liquidated
        double liquidate;  // not processed: share liquidated in the exercise
    };

    // Adds a commitment inscribed in an earlier exercise on the unit's carried-over allocation of
    // the plan's kind. With twinOf it reuses that commitment's number, date, creditor and
    // classification.
    Commitment& carry(const UnitDef* u, const QString& fonte, const QString& catec, const CarriedPlan& p,
                      const Commitment* twinOf = nullptr)
    {
        const NatureDef& n = nature(catec);
        // Copied first: the new row may move the vector that twinOf points into.
        const std::unique_ptr<Commitment> twin = twinOf ? std::make_unique<Commitment>(*twinOf) : nullptr;
        Commitment& c = newCommitment();
        c.pkemp = nextPkemp_++;
        c.empresa = u->empresa;
        c.personnel = n.kind == Kind::Personnel || n.kind == Kind::Social || n.kind == Kind::Pensions;
        c.ficha = carriedFichas_[{QString::fromLatin1(u->codlo), p.processed ? QStringLiteral("S") : QStringLiteral("N")}];
        // Carried-over values are 60% of a fresh amount for the nature.
        c.vadem = percentOf(rng_.amount(n.lo, n.hi), 0.6);
        c.tpem = QStringLiteral("OR");
        c.fonte = fonte;
        c.codloAnt = QString::fromLatin1(u->codlo);
        c.catecAnt = catec;
        if (twin) {
            // The same commitment, split at the inscription into a processed and a not processed part.
            c.nempg = twin->nempg;
            c.datae = twin->datae;
            c.codif = twin->codif;
            c.cfproAnt = twin->cfproAnt;
        } else {
            c.nempg = rng_.range(1, 4000);
            c.datae = rng_.date(QDate(p.year, 1, 5), QDate(p.year, 12, 20));
            c.codif = creditorFor(n.kind);
            c.cfproAnt = cfpro(u, n.kind == Kind::Works || n.kind == Kind::Equipment, c.nempg);
        }
        // A zero is written as NULL by nullable, so that row leaves the year to be read from the
        // commitment's date.
        c.anoResto = rng_.chance(0.1) ? 0 : p.year;  // left empty now and then: the date's year stands in
        c.historico = QStringLiteral("%1 - %2").arg(QString::fromUtf8(n.name), creditors_[size_t(c.codif - 1)].nome);
        // Events of the exercise start on 3 January.
        const QDate start = yearStart_.addDays(2);
        if (p.processed) {
            // Processed commitments were fully liquidated in their own exercise, no later than 28
            // December.
            liquidate(c, std::min(c.datae.addDays(rng_.range(5, 60)), QDate(p.year, 12, 28)), c.vadem);
            const Cents paid = percentOf(c.vadem, p.pay);
            if (paid > 0) {
                const QDate d = rng_.date(start, QDate(year_, 11, 30));
                // Paid amounts above 1000 reais are split in two payments 10 to 40 days apart in
                // 40% of cases, the second capped at 31 December.
                if (paid > 100000 && rng_.chance(0.4)) {
                    const Cents part = percentOf(paid, 0.5);
                    pay(c, 1, d, part);
                    pay(c, 1, std::min(d.addDays(rng_.range(10, 40)), yearEnd_), paid - part);
                } else {
                    pay(c, 1, d, paid);
                }
            }
            // Processed example: vadem 100000 with pay 0.4 pays 40000, and cancel 0.15 cancels
            // 9000 of the remaining 60000.
            cancel(c, rng_.date(start, yearEnd_.addDays(-5)), percentOf(c.vadem - paid, p.cancel));
        } else {
            // Not processed example: vadem 100000 with liquidate 0.7 liquidates 70000 in the
            // exercise, pay 0.5 pays 35000 of it, and cancel 0.3 cancels 9000 of the 30000 never
            // liquidated.
            const Cents liq = percentOf(c.vadem, p.liquidate);
            if (liq > 0) {
                const QDate d = rng_.date(start, QDate(year_, 11, 15));
                liquidate(c, d, liq);
                pay(c, c.parcels, std::min(d.addDays(rng_.range(3, 30)), yearEnd_), percentOf(liq, p.pay));
            }
            cancel(c, rng_.date(start, yearEnd_.addDays(-5)), percentOf(c.vadem - liq, p.cancel));
        }
        return c;
    }

    void buildCarriedOver()
    {
        const int prev = year_ - 1;
        // An older exercise, two to five years back, drawn anew at each call.
        auto old = [&] { return year_ - rng_.range(2, 5); };
        // Every unit and source has each kind of outstanding commitment with every kind of event.
        for (const UnitDef* u : units_) {
            const QString catec = u->pensions ? QStringLiteral("3.3.90.39.00") : QStringLiteral("3.3.90.30.00");
            for (const QString& fonte : u->sources) {
                carry(u, fonte, catec, {true, old(), 0.4, 0.15, 0});
                carry(u, fonte, QStringLiteral("3.3.90.39.00"), {true, prev, 0.6, 0.1, 0});
                carry(u, fonte, catec, {false, old(), 0.5, 0.3, 0.7});
                carry(u, fonte, QStringLiteral("3.3.90.39.00"), {false, prev, 1.0, 0.2, 0.5});
            }
            if (!u->pensions) {  // intra-budget contributions owed to the pension fund
                carry(u, u->sources.front(), QStringLiteral("3.1.91.13.00"), {true, prev, 0.5, 0.1, 0});
                // With fewer than eight units, as at Small scale, every unit gets the second
                // intra-budget commitment; otherwise half of them do.
                if (units_.size() < 8 || rng_.chance(0.5))
                    carry(u, u->sources.front(), QStringLiteral("3.1.91.13.00"), {false, old(), 0.6, 0.2, 0.6});
            }
        }
        // In each organ, one commitment of an early exercise paid in full and one cancelled in full.
        for (const OrganDef* o : organs_) {
            const QString code = QLatin1String(o->poder) + QLatin1String(o->orgao);
            for (const UnitDef* u : units_)
                if (QString::fromLatin1(u->codlo).startsWith(code)) {
                    carry(u, u->sources.front(), QStringLiteral("3.3.90.39.00"), {true, old(), 1.0, 0, 0});
                    carry(u, u->sources.front(), QStringLiteral("3.3.90.30.00"), {false, old(), 0, 1.0, 0});
                    break;
                }
        }
        // A commitment inscribed part processed, part not.
        {
            // Picks the fourth kept unit when there are more than three, else the last one.
            const UnitDef* u = units_.size() > 3 ? units_[3] : units_.back();
            Commitment& c = carry(u, u->sources.front(), QStringLiteral("3.3.90.39.00"), {true, year_ - 3, 0.3, 0, 0});
            carry(u, u->sources.front(), QStringLiteral("3.3.90.39.00"), {false, year_ - 3, 0.5, 0.2, 0.6}, &c);
        }
        // The rest at random.
        while (int(commitments_.size()) < sizes_.carried) {
            const UnitDef* u = units_[size_t(rng_.range(0, int(units_.size()) - 1))];
            const QString fonte = rng_.pick(u->sources);
            const double r = rng_.uniform();
            // Origin year: 55% the previous exercise, 25% two back, 12% three, 5% four and 3%
            // five.
            const int year = r < 0.55 ? prev : r < 0.8 ? year_ - 2 : r < 0.92 ? year_ - 3 : r < 0.97 ? year_ - 4 : year_ - 5;
            std::vector<QString> options = {"3.3.90.30.00", "3.3.90.39.00", "3.3.90.39.00", "4.4.90.52.00"};
            if (!u->pensions)
                options.push_back("3.1.91.13.00");
            if (u->works)
                options.push_back("4.4.90.51.00");
            const QString catec = rng_.pick(options);
            CarriedPlan p;
            p.processed = rng_.chance(0.45);
            p.year = year;
            const double r2 = rng_.uniform();
            // Processed commitments are paid in full 55% of the time, partly 30% and not at all
            // 15%; not processed ones in full 80%, partly 15% and not at all 5%.
            if (p.processed)
                p.pay = r2 < 0.55 ? 1.0 : r2 < 0.85 ? rng_.uniform(0.1, 0.9) : 0.0;
            else
                p.pay = r2 < 0.8 ? 1.0 : r2 < 0.95 ? rng_.uniform(0.2, 0.9) : 0.0;
            // 12% get a cancellation, and of those 40% cancel everything left.
            p.cancel = rng_.chance(0.12) ? (rng_.chance(0.4) ? 1.0 : rng_.uniform(0.1, 0.6)) : 0.0;
            p.liquidate = rng_.chance(0.65) ? (rng_.chance(0.6) ? 1.0 : rng_.uniform(0.2, 0.9)) : 0.0;
            Commitment& c = carry(u, fonte, catec, p);
            if (rng_.chance(0.12)) {
                // One time in eight the commitment gets a twin of the other kind, with the same
                // number and date.
                const CarriedPlan twin = {!p.processed, year, rng_.uniform(0, 1), 0.0, rng_.uniform(0.2, 1.0)};
                carry(u, fonte, catec, twin, &c);
            }
        }
    }

    void buildCurrent()
    {
        // Allocations of the budget, drawn by weight.
        std::vector<int> budget;
        std::vector<double> cumulative;
        double total = 0;
        // Every budget allocation can be drawn, including the "SU", "ES" and "EX" ones, each in
        // proportion to its weight.
        for (const Ficha& f : fichas_) {
            if (f.extra != QLatin1String("N"))
                continue;
            total += f.weight;
            budget.push_back(f.ficha);
            cumulative.push_back(total);
        }
        // Weighted draw: with weights 2.5, 1.2 and 4.0 the running totals are 2.5, 3.7 and 7.7,
        // and x = 3.0 falls on the second allocation. The min guards the last slot when x rounds
        // up to the total.
        auto draw = [&]() {
            const double x = rng_.uniform() * total;
            const auto it = std::lower_bound(cumulative.begin(), cumulative.end(), x);
            return budget[size_t(std::min<ptrdiff_t>(it - cumulative.begin(), ptrdiff_t(budget.size()) - 1))];
        };
        struct Draft {
            QDate date;
            int ficha;
            int seq;
        };
        std::vector<Draft> drafts;
        drafts.reserve(size_t(sizes_.current));
        // Special and extraordinary allocations are committed only from the day they opened; the
        // others from 2 January; all until 20 December.
        auto dateFor = [&](int f) {
            const QDate opened = fichaOf(f).opened;
            return rng_.date(opened.isValid() ? opened : yearStart_.addDays(1), QDate(year_, 12, 20));
        };
        // Each allocation gets at least one commitment, so no line of the budget is idle.
        int seq = 0;
        for (int f : budget)
            drafts.push_back({dateFor(f), f, seq++});
        // The remaining commitments are drawn by weight.
        while (int(drafts.size()) < sizes_.current) {
            const int f = draw();
            drafts.push_back({dateFor(f), f, seq++});
        }
        // Sorted by date with creation order breaking ties, so nempg increases with the commitment
        // date.
        std::sort(drafts.begin(), drafts.end(),
                  [](const Draft& a, const Draft& b) { return a.date != b.date ? a.date < b.date : a.seq < b.seq; });

        int nempg = 0;
        std::vector<size_t> reinforceable;
        size_t firstRd = size_t(-1);  // one 'RD' commitment at least, with a commitment derived from it
        for (const Draft& d : drafts) {
            Ficha& f = fichas_[size_t(d.ficha - 1)];
            const NatureDef& n = nature(f.catec);
            Commitment& c = newCommitment();
            c.pkemp = nextPkemp_++;
            c.nempg = ++nempg;
            c.ficha = f.ficha;
            c.empresa = f.empresa;
            c.personnel = n.kind == Kind::Personnel || n.kind == Kind::Social || n.kind == Kind::Pensions;
            c.datae = d.date;
            c.vadem = rng_.amount(n.lo, n.hi);
            c.codif = creditorFor(n.kind);
            c.fonte = f.fonte;
            // Payroll, contributions and pensions are estimates ("ES"); 20% of services are "GL";
            // executive services become "RD" for the first one and then 5% of the time; everything
            // else stays "OR".
            if (c.personnel || n.kind == Kind::Intra)
                c.tpem = QStringLiteral("ES");
            else if (n.kind == Kind::Services && rng_.chance(0.2))
                c.tpem = QStringLiteral("GL");
            else if (f.empresa == 1 && n.kind == Kind::Services && (firstRd == size_t(-1) || rng_.chance(0.05)))
                c.tpem = QStringLiteral("RD");
            c.historico = QStringLiteral("%1 - %2").arg(QString::fromUtf8(n.name), creditors_[size_t(c.codif - 1)].nome);
            f.committed += c.vadem;
            // runCurrent adds only liquidations, payments and cancellations, never commitments, so
            // the reference c stays valid across the call.
            runCurrent(commitments_.size() - 1);
            if (c.tpem == QLatin1String("RD") && firstRd == size_t(-1))
                firstRd = commitments_.size() - 1;
            // Indexes, not references, because reinforcements are appended to the same vector.
            if (c.tpem == QLatin1String("RD") || c.tpem == QLatin1String("ES"))
                reinforceable.push_back(commitments_.size() - 1);
        }
        // Reinforcements: commitments derived from an earlier one of the same allocation.
        for (size_t i : reinforceable) {
            // The first "RD" commitment is always reinforced; other "RD" ones 60% of the time and
            // estimates 20%.
            if (i != firstRd && !rng_.chance(commitments_[i].tpem == QLatin1String("RD") ? 0.6 : 0.2))
                continue;
            // origin is used only before newCommitment; o is taken again afterwards, since
            // push_back may move the vector.
            const Commitment& origin = commitments_[i];
            const QDate date = std::min(origin.datae.addDays(rng_.range(15, 90)), QDate(year_, 12, 22));
            Commitment& c = newCommitment();
            const Commitment& o = commitments_[i];
            c.pkemp = nextPkemp_++;
            c.pkempa = o.pkemp;
            c.nempg = ++nempg;
            c.ficha = o.ficha;
            c.empresa = o.empresa;
            c.personnel = o.personnel;
            c.datae = date;
            // A reinforcement is 10% to 40% of the original value, at most by 22 December.
            c.vadem = percentOf(o.vadem, rng_.uniform(0.1, 0.4));
            c.codif = o.codif;
            c.fonte = o.fonte;
            // Reinforcements of an "RD" commitment become ordinary; estimates stay estimates.
            c.tpem = o.tpem == QLatin1String("RD") ? QStringLiteral("OR") : o.tpem;
            c.historico = QStringLiteral("REFORÇO DO EMPENHO %1/%2").arg(o.nempg).arg(year_);
            fichas_[size_t(c.ficha - 1)].committed += c.vadem;
            runCurrent(commitments_.size() - 1);
        }
    }

    // Liquidations, payments and cancellations of a commitment of the exercise.
    void runCurrent(size_t index)
    {
        Commitment& c = commitments_[index];
        // Estimates ("ES") and "GL" commitments are liquidated in parcels; the rest in one go.
        const bool parcels = c.tpem == QLatin1String("ES") || c.tpem == QLatin1String("GL");
        const QDate lastLiquidation(year_, 12, 26);
        std::vector<std::pair<QDate, Cents>> liqs;
        if (parcels) {
            // Liquidated in parcels spread over what is left of the year.
            const int k = rng_.range(2, scale_ == Scale::Small ? 3 : 6);
            // Commitment on 1 March with k = 3: about 300 days to 26 December / 4 = 75, clamped to
            // 35, so parcels fall 23 to 35 days apart.
            const int step = std::clamp(int(c.datae.daysTo(lastLiquidation)) / (k + 1), 5, 35);
            QDate d = c.datae;
            Cents left = c.vadem;
            for (int i = 0; i < k; ++i) {
                d = d.addDays(rng_.range(step * 2 / 3, step));
                // The parcels stop past 26 December or, 4% of the time, at random, leaving the
                // rest of the value open.
                if (d > lastLiquidation || rng_.chance(0.04))
                    break;
                // Each parcel takes vadem / k, capped at what is left, and the last one takes the
                // remainder so the parcels add up to vadem.
                const Cents part = i == k - 1 ? left : std::min(left, percentOf(c.vadem, 1.0 / k));
                liqs.push_back({d, part});
                left -= part;
            }
            // subem is written only when more than one parcel was liquidated.
            c.subem = liqs.size() > 1 ? int(liqs.size()) : 0;
        } else if (rng_.chance(c.datae.month() <= 10 ? 0.95 : 0.7)) {
            const QDate d = c.datae.addDays(rng_.range(5, 45));
            if (d <= yearEnd_)
                liqs.push_back({d, rng_.chance(0.1) ? percentOf(c.vadem, rng_.uniform(0.5, 0.95)) : c.vadem});
        }
        for (const auto& [date, amount] : liqs) {
            liquidate(c, date, amount);
            // 93% of liquidations are paid 1 to 20 days later if that date is still in the
            // exercise.
            if (rng_.chance(0.93)) {
                const QDate paid = date.addDays(rng_.range(1, 20));
                if (paid <= yearEnd_)
                    pay(c, c.parcels, paid, amount);
            }
        }
        const Cents open = c.vadem - c.liquidated;
        if (open <= 0)
            return;
        const QDate from = liqs.empty() ? c.datae : liqs.back().first;
        // 70% of estimates have their unliquidated rest cancelled between 15 December and 31
        // December.
        if (parcels && rng_.chance(0.7)) {
            // What an estimate did not use is annulled at the year's end.
            cancel(c, rng_.date(std::max(from.addDays(1), QDate(year_, 12, 15)), yearEnd_), open);
        } else if (rng_.chance(0.06)) {
            // Other commitments lose all or part of their open value 6% of the time.
            cancel(c, rng_.date(from.addDays(1), yearEnd_), rng_.chance(0.5) ? open : percentOf(open, rng_.uniform(0.2, 0.8)));
        }
    }

    // Initial allocations large enough for what was committed on them.
    void sizeAllocations()
    {
        for (Ficha& f : fichas_) {
            if (f.extra != QLatin1String("N") || f.credito != QLatin1String("OR"))
                continue;
            // 5% to 35% above what was committed; an allocation nothing was committed on gets 5000
            // to 50000 reais.
            const Cents base = f.committed > 0 ? percentOf(f.committed, rng_.uniform(1.05, 1.35)) : rng_.amount(5000, 50000);
            // Rounds up to whole hundreds of reais: 1234567 cents becomes 1240000.
            f.dotac = (base + 9999) / 10000 * 10000;  // whole hundreds of reais
        }
    }

    // -- decrees and allocation movements ------------------------------------------------------

    void buildDecrees()
    {
        const std::vector<QString> vehicles = {"DIÁRIO OFICIAL DO MUNICÍPIO DE SANTA AURORA",
                                               "JORNAL GAZETA DE SANTA AURORA", "IMPRENSA OFICIAL DO ESTADO"};
        // Ordinary allocations are the ones that can be annulled or reinforced; "SU" ones wait for
        // the third decree.
        std::vector<int> ordinary, zero;
        for (const Ficha& f : fichas_) {
            if (f.extra != QLatin1String("N"))
                continue;
            if (f.credito == QLatin1String("OR"))
                ordinary.push_back(f.ficha);
            else if (f.credito == QLatin1String("SU"))
                zero.push_back(f.ficha);
        }
        // Decrees are numbered once all are made, in the order of their dates.
        auto newDecree = [&](const QDate& date, int lei, const QDate& dtlei) -> Decree& {
            Decree d;
            d.decreto = int(decrees_.size()) + 1;
            d.date = date;
            d.pub = date.addDays(rng_.range(0, 3));
            d.veiculo = rng_.pick(vehicles);
            d.lei = lei;
            d.dtlei = dtlei;
            decrees_.push_back(d);
            return decrees_.back();
        };
        // Annulments are summed per allocation in slack_, so later annulments see less room.
        auto move = [&](const Decree& d, int ficha, int ie, Cents valor, const QString& hist) {
            moves_.push_back({int(moves_.size()) + 1, ficha, d.decreto, ie, valor, d.date, hist});
            if (valor < 0)
                slack_[ficha] += valor;
        };
        // Annulments come from allocations with room left.
        auto annul = [&](const Decree& d, Cents amount) {
            Cents left = amount;
            for (int tries = 0; left > 0 && tries < 50; ++tries) {
                const int f = ordinary[size_t(rng_.range(0, int(ordinary.size()) - 1))];
                const Ficha& fi = fichaOf(f);
                // Room is allocation minus commitments plus the negative slack: 1000000 - 800000 -
                // 50000 leaves 150000, of which at most 120000 is annulled.
                const Cents room = fi.dotac - fi.committed + slack_[f];
                // Allocations with less than 1000 reais of room are skipped; after 50 tries the
                // function returns what it managed, which may be less than asked.
                if (room < 100000)
                    continue;
                const Cents part = std::min(left, percentOf(room, 0.8));
                move(d, f, 1, -part, QStringLiteral("ANULAÇÃO PARCIAL DE DOTAÇÃO"));
                left -= part;
            }
            return amount - left;  // what could be annulled
        };
        auto reinforce = [&](const Decree& d, const std::vector<int>& targets, int ie, Cents amount,
                             const QString& hist) {
            Cents left = amount;
            for (size_t i = 0; i < targets.size(); ++i) {
                // The last target takes the remainder, so the parts add up exactly: 100001 over
                // three gives 33334, 33334 and 33333.
                const Cents part = i + 1 == targets.size() ? left : percentOf(amount, 1.0 / double(targets.size()));
                move(d, targets[i], ie, part, hist);
                left -= part;
            }
        };
        // Supplements come to about a tenth of the budget law, as in a typical exercise.
        Cents budget = 0;
        for (int f : ordinary)
            budget += fichaOf(f).dotac;
        // A tenth of the total ordinary allocations, shared out among the supplementary decrees.
        budget = percentOf(budget, 0.1);
        const QString supl = QStringLiteral("CRÉDITO ADICIONAL SUPLEMENTAR");
        // Supplementary credits by decree, the sources varying.
        for (int i = 0; i < sizes_.decrees; ++i) {
            // Decrees are spread from 1 February over about 300 days, plus up to ten days of
            // jitter; with 24 decrees they are 12 days apart.
            const QDate date = QDate(year_, 2, 1).addDays(i * 300 / std::max(1, sizes_.decrees) + rng_.range(0, 10));
            Decree& d = newDecree(date, 0, QDate());
            const Decree dc = d;
            std::vector<int> targets;
            const int k = rng_.range(1, 3);
            for (int j = 0; j < k; ++j)
                targets.push_back(ordinary[size_t(rng_.range(0, int(ordinary.size()) - 1))]);
            // The third decree reinforces only the allocation that opened at zero.
            if (i == 2 && !zero.empty())
                targets = {zero.front()};
            const Cents total = percentOf(budget / std::max(1, sizes_.decrees), rng_.uniform(0.3, 1.7));
            // The first three decrees use patterns 0, 1 and 2, so each of those mixes occurs at
            // least once; later ones draw from 0 to 19, where annulment (0 and 9 to 19) comes up
            // most often.
            const int pattern = i < 3 ? i : rng_.range(0, 19);
            if (pattern == 0 || pattern >= 9) {          // annulment of other allocations
                // The reinforcement equals what annul achieved, not what was asked, so the decree
                // balances.
                reinforce(dc, targets, 1, annul(dc, total), supl);
            } else if (pattern == 1 || pattern == 5) {   // excess revenue and surplus, one decree
                const Cents part = percentOf(total, 0.6);
                reinforce(dc, targets, 2, part, supl);
                reinforce(dc, targets, 3, total - part, supl);
            } else if (pattern == 2 || pattern == 6) {   // annulment and other sources
                // Whatever the annulment could not cover comes from other sources (ie 5), so the
                // decree still reaches its total.
                const Cents part = annul(dc, percentOf(total, 0.7));
                reinforce(dc, targets, 1, part, supl);
                reinforce(dc, targets, 5, total - part, supl);
            } else if (pattern == 3 || pattern == 7) {
                reinforce(dc, targets, 3, total, supl);  // surplus of the previous exercise
            } else if (pattern == 4) {
                reinforce(dc, targets, 4, total, supl);  // credit operation
            } else {
                reinforce(dc, targets, 2, total, supl);  // excess revenue
            }
        }
        // Special and extraordinary credits: a law, then its decree.
        int lei = 3600;
        for (Ficha& f : fichas_) {
            if (f.credito != QLatin1String("ES") && f.credito != QLatin1String("EX"))
                continue;
            const bool special = f.credito == QLatin1String("ES");
            // The credit covers what was committed plus 10% to 40%, and is at least 20000 reais.
            const Cents credit = std::max<Cents>(percentOf(f.committed, rng_.uniform(1.1, 1.4)), 2000000);
            // dotac is set to zero, so no DESORC row is written: the whole allocation comes from
            // its decree.
            f.dotac = 0;
            lei += rng_.range(3, 12);
            const QDate dtlei = f.opened.addDays(-rng_.range(12, 20));
            Decree& d = newDecree(dtlei.addDays(rng_.range(2, 8)), lei, dtlei);
            const Decree dc = d;
            const QString hist = special ? QStringLiteral("CRÉDITO ADICIONAL ESPECIAL")
                                         : QStringLiteral("CRÉDITO ADICIONAL EXTRAORDINÁRIO");
            const std::vector<int> target = {f.ficha};
            if (special) {
                const Cents a = annul(dc, percentOf(credit, 0.5));
                reinforce(dc, target, 1, a, hist);
                const Cents b = percentOf(credit - a, 0.5);
                reinforce(dc, target, 2, b, hist);
                reinforce(dc, target, f.catec.startsWith(QLatin1String("4.4.90.5")) ? 4 : 3, credit - a - b, hist);
            } else {
                // Extraordinary credits take 70% from the surplus and the rest from annulments,
                // which may cover less than asked.
                const Cents a = percentOf(credit, 0.7);
                reinforce(dc, target, 3, a, hist);
                reinforce(dc, target, 1, annul(dc, credit - a), hist);
            }
        }
        std::vector<size_t> order(decrees_.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Stable sort by date keeps creation order on equal dates, so numbering follows the
        // calendar.
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return decrees_[a].date < decrees_[b].date; });
        std::map<int, int> number;
        // Numbers start somewhere in 4100 to 4120 and step by 1 to 4, so they rise with the dates
        // and are unique.
        int next = 4100 + rng_.range(0, 20);
        for (size_t i : order) {
            next += rng_.range(1, 4);
            number[decrees_[i].decreto] = next;
        }
        // The key is the decree's own number, so every listing shows it.
        for (Decree& d : decrees_)
            d.decreto = d.numero = number[d.decreto];
        for (AllocationMove& m : moves_)
            m.decreto = number[m.decreto];
    }

    // -- cash ----------------------------------------------------------------------------------

    Cash& addCash(const QDate& date, SubAccount* sub, Cents credi, Cents debit, char tipo, const QString& hist)
    {
        Cash m;
        m.date = date;
        m.sub = sub;
        m.credi = credi;
        m.debit = debit;
        m.tipo = tipo;
        m.historico = hist;
        cash_.push_back(m);
        return cash_.back();
    }

    // Idle sub-accounts are never returned, so C0009's investment sub-account gets no
    // applications.
    SubAccount* subOf(const AccountDef* a, SubKind k)
    {
        for (auto& s : subs_)
            if (s->account == a && s->def.kind == k && !s->def.idle)
                return s.get();
        return nullptr;
    }

    // Finds or creates the revenue allocation of an entity and source, numbered from 1 in creation
    // order.
    RevenueFicha& revenueFicha(int empresa, const QString& fonte)
    {
        for (RevenueFicha& r : revenueFichas_)
            if (r.empresa == empresa && r.fonte == fonte)
                return r;
        static const std::map<QString, std::pair<const char*, const char*>> names = {
            {"1.500.0000", {"1112500100", "IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA"}},
            {"1.501.0000", {"1631500100", "TARIFAS DE ÁGUA E ESGOTO"}},
            {"1.540.0000", {"1751500100", "TRANSFERÊNCIAS DO FUNDEB"}},
            {"1.550.0000", {"1715500100", "TRANSFERÊNCIA DO SALÁRIO-EDUCAÇÃO"}},
            {"1.600.0000", {"1713500000", "TRANSFERÊNCIAS DO SUS - UNIÃO"}},
            {"1.621.0000", {"1723500000", "TRANSFERÊNCIAS DO SUS - ESTADO"}},
            {"1.660.0000", {"1718500000", "TRANSFERÊNCIAS DO FUNDO NACIONAL DE ASSISTÊNCIA SOCIAL"}},
            {"1.700.0000", {"2422500000", "TRANSFERÊNCIAS DE CONVÊNIOS DO ESTADO - OBRAS"}},
            {"1.800.0000", {"1215500100", "CONTRIBUIÇÃO DOS SERVIDORES AO RPPS"}},
        };
        RevenueFicha r;
        r.ficha = int(revenueFichas_.size()) + 1;
        r.empresa = empresa;
        r.fonte = fonte;
        r.extra = QStringLiteral("N");
        const auto it = names.find(fonte);
        r.codre = it == names.end() ? QStringLiteral("1999990000") : QString::fromLatin1(it->second.first);
        r.nome = it == names.end() ? QStringLiteral("OUTRAS RECEITAS") : QString::fromUtf8(it->second.second);
        // Every revenue allocation of entity 2 becomes an extra-budget monthly transfer, whatever
        // its source.
        if (empresa == 2) {  // the legislative lives on the executive's monthly transfers
            r.extra = QStringLiteral("S");
            r.codre = QStringLiteral("4511000000");
            r.nome = QStringLiteral("REPASSE FINANCEIRO RECEBIDO - DUODÉCIMO");
        }
        // COD_ZUQ is the first eight characters of the revenue code.
        r.codZuq = r.codre.left(8);
        revenueFichas_.push_back(r);
        return revenueFichas_.back();
    }

    void buildCash()
    {
        // Base size of balances: 50000 reais at Small scale and 500000 otherwise, in cents.
        const Cents nominal = scale_ == Scale::Small ? 5000000 : 50000000;
        const QDate opening = yearStart_;
        // Opening balances, investments and their yields, cash in hand, a closed account.
        std::vector<SubAccount*> movement;
        for (auto& sp : subs_) {
            SubAccount* s = sp.get();
            if (s->def.idle)
                continue;
            // Busier sub-accounts get larger balances: base is the larger of what the sub-account
            // paid out and the nominal value.
            const Cents base = std::max(s->payments, nominal);
            switch (s->def.kind) {
            case SubKind::Movement:
                movement.push_back(s);
                // A closed account opens with exactly 25000 reais, which its March transfer then
                // takes out in full.
                addCash(opening, s, s->account->closed ? 2500000 : percentOf(base, rng_.uniform(0.05, 0.2)), 0, 'S',
                        QStringLiteral("SALDO DO EXERCÍCIO ANTERIOR"));
                break;
            case SubKind::Investment:
                addCash(opening, s, percentOf(base, rng_.uniform(0.1, 0.4)) + nominal, 0, 'S',
                        QStringLiteral("SALDO DO EXERCÍCIO ANTERIOR"));
                break;
            // Cash in hand opens with 1500 reais and receives and deposits 200 to 900 reais every
            // other month.
            case SubKind::Cash:
                addCash(opening, s, 150000, 0, 'S', QStringLiteral("SALDO DO EXERCÍCIO ANTERIOR"));
                for (int m = 2; m <= 12; m += 2) {
                    addCash(QDate(year_, m, rng_.range(3, 25)), s, rng_.range(20000, 90000), 0, 'R',
                            QStringLiteral("RECEBIMENTO EM ESPÉCIE"));
                    addCash(QDate(year_, m, 27), s, 0, rng_.range(20000, 90000), 'T',
                            QStringLiteral("DEPÓSITO BANCÁRIO DO NUMERÁRIO"));
                }
                break;
            }
        }
        for (const AccountDef& a : accounts()) {
            if (!inScale(a))
                continue;
            SubAccount* mov = subOf(&a, SubKind::Movement);
            SubAccount* inv = subOf(&a, SubKind::Investment);
            // The closed account sends its balance to the sub-account that payingSub picks for the
            // same entity and source, and gets no investment movements.
            if (a.closed && mov) {
                SubAccount* to = payingSub(a.empresa, QString::fromLatin1(mov->def.fonte), false);
                const QDate d(year_, 3, 15);
                addCash(d, mov, 0, 2500000, 'T', QStringLiteral("TRANSFERÊNCIA - ENCERRAMENTO DA CONTA"));
                addCash(d, to, 2500000, 0, 'T', QStringLiteral("TRANSFERÊNCIA - ENCERRAMENTO DA CONTA %1").arg(QLatin1String(a.conta)));
                continue;
            }
            if (!inv)
                continue;
            const Cents base = std::max(mov ? mov->payments : 0, nominal);
            Cents invested = 0;
            // On the 10th of every month 1% to 3% of base goes from movement to investment; in May
            // and October 30% of what is invested comes back on the 20th; and each month-end adds
            // a 0.2% to 0.6% yield.
            for (int m = 1; m <= 12; ++m) {
                const QDate d(year_, m, 10);
                if (mov) {
                    const Cents app = percentOf(base, rng_.uniform(0.01, 0.03));
                    addCash(d, mov, 0, app, 'T', QStringLiteral("APLICAÇÃO FINANCEIRA"));
                    addCash(d, inv, app, 0, 'T', QStringLiteral("APLICAÇÃO FINANCEIRA"));
                    invested += app;
                    if (m % 5 == 0) {
                        const Cents back = percentOf(invested, 0.3);
                        const QDate r(year_, m, 20);
                        addCash(r, inv, 0, back, 'T', QStringLiteral("RESGATE DE APLICAÇÃO FINANCEIRA"));
                        addCash(r, mov, back, 0, 'T', QStringLiteral("RESGATE DE APLICAÇÃO FINANCEIRA"));
                        invested -= back;
                    }
                }
                // The month's last day: February 2023 gives 28 February.
                addCash(QDate(year_, m, 1).addMonths(1).addDays(-1), inv,
                        percentOf(base, rng_.uniform(0.002, 0.006)), 0, 'R', QStringLiteral("RENDIMENTO DE APLICAÇÃO FINANCEIRA"));
            }
        }
        // Revenue fills each movement account: what it paid and sent away, and a balance to carry.
        for (const Cash& m : cash_) {
            m.sub->credits += m.credi;
            m.sub->debits += m.debit;
        }
        std::vector<Cents> need;
        Cents totalNeed = 0;
        for (SubAccount* s : movement) {
            Cents n = 0;
            if (!s->account->closed) {
                // The aim is a closing balance of 3% to 15% of base; with debits of 900000,
                // credits of 300000 and a target of 50000, revenue must bring in 650000. Each need
                // is at least 1000 reais.
                const Cents target = percentOf(std::max(s->payments, nominal), rng_.uniform(0.03, 0.15));
                n = std::max<Cents>(target + s->debits - s->credits, 100000);
            }
            need.push_back(n);
            totalNeed += n;
        }
        int revenues = sizes_.revenues;
        if (revenues == 0)  // as many as the cash-movement target leaves room for
            revenues = std::max(int(movement.size()) * 3, sizes_.cashTarget - int(cash_.size()));
        for (size_t i = 0; i < movement.size(); ++i) {
            if (need[i] == 0)
                continue;
            SubAccount* s = movement[i];
            // The entries are shared by need, with at least three each: 10% of the total need out
            // of 12000 entries gives 1200.
            const int count = std::max(3, int(double(revenues) * double(need[i]) / double(totalNeed)));
            RevenueFicha& rf = revenueFicha(s->account->empresa, QString::fromLatin1(s->def.fonte));
            // The forecast lies between 95% and 110% of what is actually collected.
            rf.previsao += percentOf(need[i], rng_.uniform(0.95, 1.1));
            const int ficha = rf.ficha;
            const QString hist = QStringLiteral("ARRECADAÇÃO - %1").arg(rf.nome).left(120);
            std::vector<double> weights(static_cast<size_t>(count));
            double sum = 0;
            for (double& x : weights) {
                x = rng_.uniform(0.3, 1.7);
                sum += x;
            }
            Cents left = need[i];
            for (int k = 0; k < count; ++k) {
                // Each entry takes its weighted share, truncated to cents and capped at what is
                // left; the last takes the remainder, so the entries add up to the need exactly.
                // Zero entries are skipped.
                const Cents v = k == count - 1 ? left : std::min(left, Cents(double(need[i]) * weights[size_t(k)] / sum));
                left -= v;
                if (v <= 0)
                    continue;
                const QDate d = rng_.date(yearStart_.addDays(1), QDate(year_, 12, 30));
                addCash(d, s, v, 0, 'R', hist);
                revenues_.push_back({int(revenues_.size()) + 1, ficha, v, d, cash_.size() - 1, hist});
            }
        }
        // A few movements after the period's end, outside every balance at 31 December.
        const QDate after = yearEnd_.addDays(2);
        for (size_t i = 0; i < movement.size() && i < 6; ++i) {
            if (movement[i]->account->closed)
                continue;
            addCash(rng_.date(after, after.addDays(15)), movement[i], rng_.amount(500, 20000), 0, 'R',
                    QStringLiteral("ARRECADAÇÃO DO EXERCÍCIO SEGUINTE"));
            addCash(rng_.date(after, after.addDays(15)), movement[i], 0, rng_.amount(500, 20000), 'P',
                    QStringLiteral("TARIFAS BANCÁRIAS DO EXERCÍCIO SEGUINTE"));
        }
        // Registration order follows the dates.
        std::vector<size_t> order(cash_.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Stable sort, so movements on the same day keep their creation order; write() then emits
        // ORDCAI in this order.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return cash_[a].date < cash_[b].date; });
        for (size_t i = 0; i < order.size(); ++i)
            cash_[order[i]].reg = int(i) + 1;
        cashOrder_ = std::move(order);
        // Balances are recomputed from scratch: 'S' rows count as opening balance, everything else
        // up to 31 December as credits and debits.
        for (auto& s : subs_) {
            s->credits = s->debits = s->opening = 0;
        }
        for (const Cash& m : cash_) {
            if (m.date > yearEnd_)
                continue;
            if (m.tipo == 'S')
                m.sub->opening += m.credi;
            else {
                m.sub->credits += m.credi;
                m.sub->debits += m.debit;
            }
        }
    }

    // -- extra-budget accounts -----------------------------------------------------------------

    void buildExtra()
    {
        // Carried-over commitments: the accounts' opening balance is what was inscribed; payments
        // and cancellations of the exercise take from it.
        for (const Commitment& c : commitments_) {
            // Only carried-over commitments and their twins count; commitments of the exercise
            // have an empty codloAnt.
            if (c.codloAnt.isEmpty())
                continue;
            ExtraAccount& e = extraFor(c.empresa, fichaOf(c.ficha).rproc);
            // The account opens with what was inscribed and is debited with what was paid and
            // cancelled during the exercise.
            e.inicial += c.vadem;
            e.debit += c.vapag + c.anula;
        }
        struct Def {
            const char* balco;
            const char* zuq;
            const char* nome;
            double lo, hi;
        };
        const std::vector<Def> defs = {
            {"1131101", "113110101", "ADIANTAMENTO DE 13º SALÁRIO", 20000, 200000},
            {"1131102", "113110102", "ADIANTAMENTO DE FÉRIAS", 10000, 90000},
            {"1131301", "113110301", "SUPRIMENTO DE FUNDOS", 2000, 15000},
            {"1138101", "113810102", "VALORES EM TRÂNSITO REALIZÁVEIS A CURTO PRAZO", 5000, 60000},
            {"1138199", "113819900", "OUTROS CRÉDITOS A RECEBER E VALORES DE CURTO PRAZO", 3000, 40000},
            {"2188101", "218810101", "INSS - CONTRIBUIÇÃO RETIDA", 50000, 400000},
            {"2188102", "218810102", "RPPS - CONTRIBUIÇÃO DO SERVIDOR RETIDA", 40000, 300000},
            {"2188104", "218810104", "IMPOSTO DE RENDA RETIDO NA FONTE", 20000, 200000},
            {"2188109", "218810109", "PENSÃO ALIMENTÍCIA", 5000, 40000},
            {"2188401", "218810401", "CAUÇÕES EM DINHEIRO", 10000, 120000},
            {"2189101", "218910100", "OUTRAS OBRIGAÇÕES A CURTO PRAZO", 5000, 80000},
            {"2189199", "218919900", "OUTRAS OBRIGAÇÕES - DIVERSAS", 3000, 30000},
        };
        // At Small scale entity 3 gets no such accounts; the executive gets all twelve, and the
        // other entities each about half.
        for (const EntityDef& ent : entities()) {
            if (scale_ == Scale::Small && ent.code == 3)
                continue;
            for (const Def& d : defs) {
                if (ent.code != 1 && rng_.chance(0.5))
                    continue;
                ExtraAccount e{nextExtra_++, ent.code, QString::fromUtf8(d.nome), QString::fromLatin1(d.balco),
                               QString::fromLatin1(d.zuq), QString()};
                // 15% open at zero; the others between 10% of the low bound and 30% of the high
                // one.
                e.inicial = rng_.chance(0.15) ? 0 : rng_.amount(d.lo * 0.1, d.hi * 0.3);
                e.credit = rng_.amount(d.lo, d.hi) * (scale_ == Scale::Small ? 1 : 4);
                // Debits are 85% to 105% of the credits, capped so the balance never goes below
                // zero: opening 0, credit 100000 and a 1.05 draw give 100000, not 105000.
                e.debit = std::min(e.inicial + e.credit, percentOf(e.credit, rng_.uniform(0.85, 1.05)));
                extras_.push_back(e);
            }
        }
    }

    // -- state ---------------------------------------------------------------------------------

    int year_;
    Scale scale_;
    Rng rng_;
    Sizes sizes_{};
    QDate yearStart_, yearEnd_;

    std::vector<const UnitDef*> units_;
    std::vector<const OrganDef*> organs_;
    std::vector<Ficha> fichas_;
    // Keyed by unit code and kind ("S" or "N"), giving the carried-over allocation number.
    std::map<std::pair<QString, QString>, int> carriedFichas_;
    std::vector<ExtraAccount> extras_;
    std::vector<Creditor> creditors_;
    std::vector<std::unique_ptr<SubAccount>> subs_;
    std::vector<Commitment> commitments_;
    std::vector<Commitment> cancellations_;
    std::vector<Liquidation> liquidations_;
    std::vector<Parcel> parcels_;
    std::vector<Payment> payments_;
    std::vector<Cash> cash_;
    // Indexes into cash_ sorted by date; write() walks it so ORDCAI rows go in in reg order.
    std::vector<size_t> cashOrder_;
    std::vector<Revenue> revenues_;
    std::vector<RevenueFicha> revenueFichas_;
    std::vector<Decree> decrees_;
    std::vector<AllocationMove> moves_;
    // Per allocation, the sum of its annulments (a negative number), read through operator[],
    // which inserts a zero for allocations not yet annulled.
    std::map<int, Cents> slack_;
    // The counters start at 1 because fichaOf and the cancellation numbering in write() assume
    // 1-based keys.
    int nextFicha_ = 1;
    int nextPkemp_ = 1;
    int nextExtra_ = 1;
};

// Writes every table in one pass through a single Writer; cancellations are numbered here, after
// the commitments, and the Counts summarise the rows written.
Counts Municipality::write(db::SqlConnection& conn)
{
    Writer w(conn);
    Counts counts;

    {
        auto t = w.table("CADCLI", {"EMPRESA", "CLNT1", "ENDERE", "BAIRRO", "CEP", "CID", "EST", "FONE", "CGC",
                                    "MEXER", "SEMXML", "CICLO_PPA", "CONTROLE_RESERVA", "PCASP", "CIDADE_IBGE",
                                    "CARREGA_XML", "ORDCRE", "ORCAMENTO"});
        // CICLO_PPA is the latest year at or before the exercise that is 2022 plus a multiple of
        // four: 2023 gives 2022, and 2021 gives 2018, because the double modulo keeps negative
        // differences in range.
        w.insert(*t, {1, QStringLiteral("Prefeitura Municipal de Santa Aurora"),
                      QStringLiteral("Praça Marechal Deodoro, 100"), QStringLiteral("Centro"),
                      QStringLiteral("13999-000"), QStringLiteral("SANTA AURORA"), QStringLiteral("SP"),
                      QStringLiteral("(19) 3555-0100"), QStringLiteral("12.345.678/0001-90"), QString::number(year_),
                      QStringLiteral("N"), year_ - ((year_ - 2022) % 4 + 4) % 4, QStringLiteral("N"), QStringLiteral("S"),
                      QStringLiteral("3599999"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("IMPLANTADO")});
    }
    {
        auto t = w.table("TABEMPRESA", {"EMPRESA", "NOME", "CODAUDESP", "CODLO_ZUQ", "MNOME", "ENDERECO", "FONE",
                                        "BAIRRO", "CGC", "TIPO", "ABERTURA_DIARIO", "DATA_INICIO", "CONTA_MATRIZ"});
        // CODAUDESP is 7000 plus the entity code, and CONTA_MATRIZ is 10131 plus the entity type.
        for (const EntityDef& e : entities())
            w.insert(*t, {e.code, QString::fromUtf8(e.name), 7000 + e.code, QStringLiteral("0%1").arg(e.code),
                          QString::fromLatin1(e.mnome), QStringLiteral("Praça Marechal Deodoro, %1").arg(100 + e.code * 10),
                          QStringLiteral("(19) 3555-01%1").arg(e.code, 2, 10, QLatin1Char('0')), QStringLiteral("Centro"),
                          QString::fromLatin1(e.cgc), e.tipo, QStringLiteral("S"), QDate(2001, 1, 1),
                          QStringLiteral("%1").arg(10131 + e.tipo)});
    }
    {
        auto t = w.table("CONFIG_VELD", {"MODULO", "PARAMETRO", "VALOR"});
        w.insert(*t, {QStringLiteral("QUADROS"), QStringLiteral("INSTRUCAO_NORMATIVA"), QStringLiteral("008/2023")});
        w.insert(*t, {QStringLiteral("GERAL"), QStringLiteral("CONTROLA_RESERVA"), QStringLiteral("N")});
        w.insert(*t, {QStringLiteral("CONTABIL"), QStringLiteral("DIARIO_OBRIGATORIO"), QStringLiteral("S")});
        auto v = w.table("VERSAO", {"NROSCRIPT", "VERSAO", "DATA"});
        // Below the number from which a schema holds several entities.
        w.insert(*v, {15200, QStringLiteral("8.0.0.1"), QDate(year_, 1, 2)});
    }
    {
        // Each entity gets the four roles for both report kinds; outside entity 1 the head role
        // gets another name and title, and an empty CRC is written as NULL.
        auto t = w.table("RESPONSAVEIS", {"EMPRESA", "TIPO_RELAT", "TIPO_RESP", "NOME", "CARGO", "CPF", "CRC"});
        const std::vector<std::vector<QString>> people = {
            {"PREFEITO", "HELENA MARQUES DE ALMEIDA", "Prefeita Municipal", "123.456.789-00", ""},
            {"CONTADOR", "ROBERTO CARLOS FONSECA", "Contador", "234.567.890-11", "1SP234567/O-8"},
            {"TESOUREIRO", "SANDRA REGINA MOTTA", "Tesoureira", "345.678.901-22", ""},
            {"CONTROLE", "MARCOS VINÍCIUS TEIXEIRA", "Controlador Interno", "456.789.012-33", ""},
        };
        for (const EntityDef& e : entities())
            for (const QString& rel : {QStringLiteral("QUADROS"), QStringLiteral("BALANCO")})
                for (const auto& p : people) {
                    QString nome = p[1];
                    QString cargo = p[2];
                    if (p[0] == QLatin1String("PREFEITO") && e.code != 1) {
                        nome = e.code == 2 ? QStringLiteral("JOÃO BATISTA CORRÊA") : QStringLiteral("LÚCIA HELENA PRADO");
                        cargo = e.code == 2 ? QStringLiteral("Presidente da Câmara") : QStringLiteral("Superintendente");
                    }
                    w.insert(*t, {e.code, rel, p[0], nome, cargo, p[3], nullable(p[4])});
                }
    }
    {
        auto t = w.table("TABCATEC_SUB", {"CATECSUB", "DESCRICAO", "VALIDO", "IMPORTADO", "EMPENHO_DEBITO",
                                          "EMPENHO_CREDITO", "CONTA_VARIACAO", "CONTA_COMPETEN"});
        // The LIKE texts are stored as plain values, placeholder comment included; nothing here
        // runs them.
        w.insert(*t, {QStringLiteral("3.3.90.30.01.01"), QStringLiteral("COMBUSTÍVEIS PARA VEÍCULOS"),
                      QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("/*CONTA*/ LIKE '6221301%'"),
                      QStringLiteral("/*CONTA*/ LIKE '6221302%'"), QStringLiteral("331110100"), QStringLiteral("213110100")});
        w.insert(*t, {QStringLiteral("3.3.90.39.05.01"), QStringLiteral("SERVIÇOS TÉCNICOS PROFISSIONAIS"),
                      QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("/*CONTA*/ LIKE '6221301%'"),
                      QStringLiteral("/*CONTA*/ LIKE '6221302%'"), QStringLiteral("332310100"), QStringLiteral("213110100")});
    }

    // Budget structure.
    {
        auto p = w.table("TABPODER", {"PODER", "NOME"});
        w.insert(*p, {QStringLiteral("01"), QStringLiteral("PODER LEGISLATIVO")});
        w.insert(*p, {QStringLiteral("02"), QStringLiteral("PODER EXECUTIVO")});
        auto o = w.table("TABORGAO", {"PODER", "ORGAO", "NOME"});
        for (const OrganDef* g : organs_)
            w.insert(*o, {QString::fromLatin1(g->poder), QString::fromLatin1(g->orgao), QString::fromUtf8(g->name)});
        // Each unit code is split into power, organ and unit; CODZUQ is the code with a leading
        // zero.
        auto u = w.table("TABUNIDADE", {"CODLO", "PODER", "ORGAO", "UNIDADE", "NOME", "EMPRESA", "CODZUQ"});
        for (const UnitDef* x : units_) {
            const QString c = QString::fromLatin1(x->codlo);
            w.insert(*u, {c, c.left(2), c.mid(2, 2), c.mid(4, 2), QString::fromUtf8(x->name), x->empresa,
                          QStringLiteral("0") + c});
        }
        auto f = w.table("DESDIS", {"FICHA", "EMPRESA", "PODER", "ORGAO", "UNIDADE", "CODLO", "CATEC", "CFPRO",
                                    "FONTE_STN", "BALCO", "RPROC", "EXTRA", "FICHA_EXTRA", "DOTAC", "CREDITO",
                                    "DESCRICAO"});
        auto d = w.table("DESORC", {"FICHA", "EMPRESA", "CODLO", "CATEC", "FONTE_STN", "DOTAC"});
        for (const Ficha& x : fichas_) {
            const QString c = QString::fromLatin1(x.unit->codlo);
            w.insert(*f, {x.ficha, x.empresa, c.left(2), c.mid(2, 2), c.mid(4, 2), c, nullable(x.catec),
                          nullable(x.cfpro), nullable(x.fonte), x.balco, nullable(x.rproc), x.extra,
                          nullable(x.fichaExtra), reais(x.dotac), nullable(x.credito), x.descricao});
            // DESORC receives only allocations with a positive initial amount, so the "SU", "ES",
            // "EX" and carried-over ones appear only in DESDIS.
            if (x.dotac > 0)
                w.insert(*d, {x.ficha, x.empresa, c, x.catec, x.fonte, reais(x.dotac)});
        }
        auto pa = w.table("PARAMORC", {"LEI", "DTLEI", "EXERCICIO"});
        // For 2023 the law text is "3.503/2022" (480 + 23), dated 12 December of the year before.
        w.insert(*pa, {QStringLiteral("3.%1/%2").arg(480 + year_ % 100).arg(year_ - 1), QDate(year_ - 1, 12, 12),
                       QString::number(year_)});
        auto dc = w.table("CADDECRETO", {"DECRETO", "DECRETONUM", "DTDECRETO", "DATAPUB", "VEICPUB", "LEI", "DTLEI"});
        for (const Decree& x : decrees_)
            w.insert(*dc, {x.decreto, x.numero, x.date, x.pub, x.veiculo, nullable(x.lei), nullable(x.dtlei)});
        auto m = w.table("DESALD", {"NLANC", "FICHA", "DECRETO", "IE", "VALOR", "DTLAN", "HISTORICO"});
        for (const AllocationMove& x : moves_)
            w.insert(*m, {x.nlanc, x.ficha, x.decreto, x.ie, reais(x.valor), x.date, x.historico});
        counts.allocationMoves = int(moves_.size());
    }

    // Creditors and commitments.
    {
        auto t = w.table("DESFOR", {"CODIF", "NOMEFOR", "CGCCPF", "ENDERECO", "CIDADE", "UF"});
        for (const Creditor& c : creditors_)
            w.insert(*t, {c.codif, c.nome, c.cgc, c.endereco, c.cidade, c.uf});
    }
    {
        auto t = w.table("DESPES", {"PKEMP", "PKEMPA", "NEMPG", "FICHA", "CODIF", "DATAE", "VADEM", "VAPAG", "ANULA",
                                    "TPEM", "SUBEM", "DTLIQ", "FONTE_STN", "CODLO_ANT", "CATEC_ANT", "CFPRO_ANT",
                                    "ANO_RESTO", "HISTORICO"});
        // Zero keys, zero years and empty texts go in as NULL, and the history is cut to 200
        // characters.
        auto put = [&](const Commitment& c) {
            w.insert(*t, {c.pkemp, nullable(c.pkempa), c.nempg, c.ficha, c.codif, stamp(c.datae), reais(c.vadem),
                          reais(c.vapag), reais(c.anula), c.tpem, c.subem, nullable(c.dtliq), nullable(c.fonte),
                          nullable(c.codloAnt), nullable(c.catecAnt), nullable(c.cfproAnt), nullable(c.anoResto),
                          c.historico.left(200)});
        };
        for (const Commitment& c : commitments_)
            put(c);
        int pk = nextPkemp_;
        // Iterated by copy, so numbering the cancellations here leaves the stored rows unchanged;
        // their keys follow the last commitment's.
        for (Commitment c : cancellations_) {
            c.pkemp = pk++;
            put(c);
        }
        counts.commitments = int(commitments_.size());
        counts.cancellations = int(cancellations_.size());
    }
    {
        // Every liquidation also has a parcel, so DESLIQ and DESSUB get the same number of rows.
        auto l = w.table("DESLIQ", {"PKEMP", "NUMLIQ", "DTLIQ", "VALOR", "HISTORICO"});
        for (const Liquidation& x : liquidations_)
            w.insert(*l, {x.pkemp, x.numliq, x.date, reais(x.valor), QStringLiteral("LIQUIDAÇÃO Nº %1").arg(x.numliq)});
        auto s = w.table("DESSUB", {"PKEMP", "NUMSUB", "NUMLIQ", "DATAE", "VADEM"});
        for (const Parcel& x : parcels_)
            w.insert(*s, {x.pkemp, x.numsub, x.numliq, x.date, reais(x.vadem)});
        counts.liquidations = int(liquidations_.size());
    }

    // Banks, cash movements, payments, revenue.
    {
        auto a = w.table("DESCON", {"BANCO", "CONTA", "BALCO", "RECUR", "DTLAN", "TIPO", "VINGRUPO", "VINCODIGO",
                                    "CREDI", "DEBIT", "SALDO", "SALDOINICIAL", "SALDOBANCO", "AGENCIA", "BALCO_ZUQ",
                                    "CONVENIO", "MODCONTA", "FONGRUPO", "FONCODIGO", "TIPOCONTRATO", "EMPRESA",
                                    "DTALTERA", "CONTAC", "DT_INSERIR", "DT_ALTERAR", "DB"});
        auto d = w.table("DESCON_DETALHE", {"CONTA", "CONTAD", "DB", "BALCO_VELD", "BALCO_ZUQ", "FONINDUSO",
                                            "FONGRUPO", "FONCODIGO", "FONTE_STN", "DESCRICAO"});
        for (const AccountDef& acc : accounts()) {
            if (!inScale(acc))
                continue;
            // Account totals are sums over its sub-accounts of the movements up to 31 December
            // computed in buildCash.
            Cents opening = 0, credits = 0, debits = 0;
            for (auto& s : subs_)
                if (s->account == &acc) {
                    opening += s->opening;
                    credits += s->credits;
                    debits += s->debits;
                }
            const QString fonte = QString::fromLatin1(acc.subs.front().fonte);
            const Cents saldo = opening + credits - debits;
            // VINGRUPO and FONGRUPO take characters 2 to 4 of the first sub-account's source, so
            // "1.540.0000" gives "540"; SALDO and SALDOBANCO are written equal.
            w.insert(*a, {QString::fromLatin1(acc.banco), QString::fromLatin1(acc.conta), QStringLiteral("111101"),
                          QString::fromUtf8(acc.recur), QDateTime(yearEnd_, QTime(0, 0)), QString::fromLatin1(acc.tipo),
                          fonte.mid(2, 3), QStringLiteral("000"), reais(credits), reais(debits), reais(saldo),
                          reais(opening), reais(saldo), QString::fromLatin1(acc.agencia), QStringLiteral("111110200"),
                          QVariant(), QStringLiteral("01"), fonte.mid(2, 3), QStringLiteral("000"), QVariant(), acc.empresa,
                          QVariant(), QString::fromLatin1(acc.contac), QDate(2015, 3, 2), QVariant(), 1});
            for (const SubDef& s : acc.subs) {
                const QString f = QString::fromLatin1(s.fonte);
                const QString what = s.kind == SubKind::Investment ? QStringLiteral("APLICAÇÃO FINANCEIRA")
                                     : s.kind == SubKind::Cash     ? QStringLiteral("CAIXA - NUMERÁRIO")
                                                                   : QStringLiteral("CONTA MOVIMENTO");
                // The source is split into its parts: "1.540.0000" gives "1", "540" and "0000".
                w.insert(*d, {QString::fromLatin1(acc.conta), s.contad, 1, subBalco(s.kind, s.contad),
                              s.kind == SubKind::Investment ? QStringLiteral("111115000") : QStringLiteral("111110200"),
                              f.left(1), f.mid(2, 3), f.mid(6, 4), f, what + QStringLiteral(" - ") + sourceName(f)});
            }
        }
        auto c = w.table("ORDCAI", {"REG", "CONTA", "CONTAD", "DTLAN", "CREDI", "DEBIT", "TIPO", "HISTORICO"});
        for (size_t i : cashOrder_) {
            const Cash& m = cash_[i];
            // Payments take their history from the commitment number and year; every other
            // movement uses its own text, cut to 120 characters.
            w.insert(*c, {m.reg, QString::fromLatin1(m.sub->account->conta), m.sub->def.contad, m.date, reais(m.credi),
                          reais(m.debit), QString(QLatin1Char(m.tipo)),
                          m.nempg ? QStringLiteral("PAGAMENTO DO EMPENHO %1/%2").arg(m.nempg).arg(m.nyear)
                                  : m.historico.left(120)});
        }
        counts.cashMovements = int(cash_.size());
        auto r = w.table("RATEIO_PAGAMENTO", {"ID", "PKEMP", "NUMSUB", "CONTA", "CONTAD", "REG", "VALOR", "DTLAN"});
        // Each payment row carries the reg of its cash movement, linking the two tables.
        for (const Payment& p : payments_)
            w.insert(*r, {p.id, p.pkemp, p.numsub, QString::fromLatin1(p.sub->account->conta), p.sub->def.contad,
                          cash_[p.cash].reg, reais(p.valor), p.date});
        counts.payments = int(payments_.size());
        auto rd = w.table("RECDIS", {"FICHA", "EMPRESA", "EXTRA", "CODRE", "COD_ZUQ", "FONTE_STN", "NOME", "PREVISAO"});
        for (const RevenueFicha& x : revenueFichas_)
            w.insert(*rd, {x.ficha, x.empresa, x.extra, x.codre, x.codZuq, x.fonte, x.nome, reais(x.previsao)});
        // Revenue entries are linked to their cash movement by reg, like payments.
        auto ra = w.table("RECALP", {"NLANC", "FICHA", "VALOR", "DTLAN", "REG", "HISTORICO"});
        for (const Revenue& x : revenues_)
            w.insert(*ra, {x.nlanc, x.ficha, reais(x.valor), x.date, cash_[x.cash].reg, x.historico.left(120)});
        counts.revenueEntries = int(revenues_.size());
    }

    // Extra-budget accounts and the court's chart.
    {
        auto t = w.table("EXTRA", {"EXTRA", "EMPRESA", "NOME", "BALCO", "BALCO_ZUQ", "RPROC", "SALDO_INICIAL", "CREDIT",
                                   "DEBIT", "SALDO"});
        for (const ExtraAccount& e : extras_)
            w.insert(*t, {e.extra, e.empresa, e.nome, e.balco, e.balcoZuq, nullable(e.rproc), reais(e.inicial),
                          reais(e.credit), reais(e.debit), reais(e.inicial + e.credit - e.debit)});
        auto p = w.table("CONPLA_ZUQ", {"BALCO", "TITCO", "TIPO", "NIVEL", "IDENTIFICADOR_SUP_FINAN", "CONTA_MATRIZ"});
        const std::vector<std::vector<const char*>> chart = {
            {"100000000", "ATIVO", "S"},
            {"110000000", "ATIVO CIRCULANTE", "S"},
            {"111000000", "CAIXA E EQUIVALENTES DE CAIXA", "S"},
            {"111110200", "BANCOS CONTA MOVIMENTO", "A"},
            {"111115000", "APLICAÇÕES FINANCEIRAS DE LIQUIDEZ IMEDIATA", "A"},
            {"113000000", "DEMAIS CRÉDITOS E VALORES A CURTO PRAZO", "S"},
            {"113100000", "ADIANTAMENTOS CONCEDIDOS", "S"},
            {"113110000", "ADIANTAMENTOS CONCEDIDOS A PESSOAL E A TERCEIROS", "S"},
            {"113110101", "ADIANTAMENTO DE 13º SALÁRIO", "A"},
            {"113110102", "ADIANTAMENTO DE FÉRIAS", "A"},
            {"113110301", "SUPRIMENTO DE FUNDOS", "A"},
            {"113500000", "DEPÓSITOS RESTITUÍVEIS E VALORES VINCULADOS", "S"},
            {"113510100", "DEPÓSITOS JUDICIAIS", "A"},
            {"113800000", "OUTROS CRÉDITOS A RECEBER E VALORES DE CURTO PRAZO", "S"},
            {"113810102", "VALORES EM TRÂNSITO REALIZÁVEIS A CURTO PRAZO", "A"},
            {"113819900", "OUTROS CRÉDITOS A RECEBER E VALORES DE CURTO PRAZO", "A"},
            {"200000000", "PASSIVO E PATRIMÔNIO LÍQUIDO", "S"},
            {"210000000", "PASSIVO CIRCULANTE", "S"},
            {"218000000", "DEMAIS OBRIGAÇÕES A CURTO PRAZO", "S"},
            {"218800000", "VALORES RESTITUÍVEIS", "S"},
            {"218810101", "INSS - CONTRIBUIÇÃO RETIDA", "A"},
            {"218810102", "RPPS - CONTRIBUIÇÃO DO SERVIDOR RETIDA", "A"},
            {"218810104", "IMPOSTO DE RENDA RETIDO NA FONTE", "A"},
            {"218810109", "PENSÃO ALIMENTÍCIA", "A"},
            {"218810401", "CAUÇÕES EM DINHEIRO", "A"},
            {"218900000", "OUTRAS OBRIGAÇÕES A CURTO PRAZO", "S"},
            {"218910100", "OUTRAS OBRIGAÇÕES A CURTO PRAZO", "A"},
            {"218919900", "OUTRAS OBRIGAÇÕES - DIVERSAS", "A"},
            {"631100000", "RESTOS A PAGAR NÃO PROCESSADOS INSCRITOS", "A"},
            {"632100000", "RESTOS A PAGAR PROCESSADOS INSCRITOS", "A"},
        };
        // NIVEL counts the non-zero digits: "111000000" is level 3 and "113110101" is level 7.
        // Codes starting with 1 or 21 are marked "F", the rest "P", and CONTA_MATRIZ is the first
        // seven digits followed by "00".
        for (const auto& row : chart) {
            const QString balco = QString::fromLatin1(row[0]);
            int nivel = 0;
            for (QChar ch : balco)
                nivel += ch != QLatin1Char('0');
            w.insert(*p, {balco, QString::fromUtf8(row[1]), QString::fromLatin1(row[2]), nivel,
                          balco.startsWith(QLatin1Char('1')) || balco.startsWith(QLatin1String("21")) ? QStringLiteral("F")
                                                                                                    : QStringLiteral("P"),
                          balco.left(7) + QStringLiteral("00")});
        }
    }
    // Commits the last batch; nothing is inserted after this.
    w.finish();
    return counts;
}

// ---------------------------------------------------------------------------------------------

// Synchronous writes make a large load crawl: each page leaving the cache is written to disk at
// once. The load runs with them off and the database gets them back at the end.
void setForcedWrites(const QString& path, bool on)
{
    // The parameter block is a version byte followed by tag, one length byte and value for each
    // entry, so each value must stay under 256 bytes.
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    auto add = [&](char tag, const QByteArray& v) {
        dpb.append(tag);
        dpb.append(char(v.size()));
        dpb.append(v);
    };
    add(char(isc_dpb_user_name), QByteArray(kUser));
    add(char(isc_dpb_password), QByteArray(kPassword));
    add(char(isc_dpb_force_write), QByteArray(1, on ? 1 : 0));
    const QByteArray file = path.toUtf8();
    ISC_STATUS_ARRAY status;
    isc_db_handle handle = 0;
    // Attaching with the force-write entry changes the setting; the connection is detached at
    // once.
    if (isc_attach_database(status, 0, file.constData(), &handle, short(dpb.size()), dpb.constData()) == 0)
        isc_detach_database(status, &handle);
    // Failing leaves the setting as it was: slower, nothing worse.
}

// An existing file is replaced only when force is set; otherwise an exception stops the run before
// anything is created.
void removeIfAllowed(const QString& path, bool force)
{
    if (!QFileInfo::exists(path))
        return;
    if (!force)
        throw rtl::Exception(QStringLiteral("O arquivo %1 já existe (use --force para substituí-lo).").arg(path));
    if (!QFile::remove(path))
        throw rtl::Exception(QStringLiteral("Não foi possível remover o arquivo %1.").arg(path));
}

void makeFolderOf(const QString& file)
{
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder))
        throw rtl::Exception(QStringLiteral("Não é possível criar o diretório: %1").arg(folder));
}

// The script is read as UTF-8 in one piece and handed back whole.
QString readFixture(const QString& folder, const QString& name)
{
    QFile f(QDir(folder).filePath(name));
    if (!f.open(QIODevice::ReadOnly))
        throw rtl::Exception(QStringLiteral("Não foi possível ler %1.").arg(f.fileName()));
    return QString::fromUtf8(f.readAll());
}

void connect(db::SqlConnection& conn, const QString& path)
{
    conn.SetParam(QStringLiteral("Database"), path);
    conn.SetParam(QStringLiteral("User_Name"), QString::fromLatin1(kUser));
    conn.SetParam(QStringLiteral("Password"), QString::fromLatin1(kPassword));
    conn.Open();
}

// Runs `command` (with %1 for the name) for every index that `condition` picks.
void forEachIndex(db::SqlConnection& conn, const QString& condition, const QString& command)
{
    // The condition is appended after the WHERE clause, so it must be empty or start with AND.
    QSqlQuery q(conn.Database());
    if (!q.exec(QStringLiteral("SELECT TRIM(I.RDB$INDEX_NAME) FROM RDB$INDICES I "
                               "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 ") + condition))
        db::SqlConnection::RaiseError(q.lastError());
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    // All names are collected and the cursor closed before any command runs, so the index changes
    // never run while the metadata query is still open.
    q.finish();
    for (const QString& n : names) {
        QSqlQuery s(conn.Database());
        if (!s.exec(command.arg(n)))
            db::SqlConnection::RaiseError(s.lastError());
    }
}

// Index statistics are computed when an index is made, on empty tables: refresh them so the
// optimizer sees the rows.
void refreshStatistics(db::SqlConnection& conn)
{
    // Covers every user index, including those behind keys, which stayed active during the load.
    forEachIndex(conn, QString(), QStringLiteral("SET STATISTICS INDEX %1"));
}

// Indexes other than the keys are switched off while the rows go in and rebuilt once afterwards.
void setIndexesActive(db::SqlConnection& conn, bool active)
{
    // Indexes backing constraints (primary, unique and foreign keys) stay active.
    forEachIndex(conn,
                 QStringLiteral("AND NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS C "
                                "WHERE C.RDB$INDEX_NAME = I.RDB$INDEX_NAME)"),
                 active ? QStringLiteral("ALTER INDEX %1 ACTIVE") : QStringLiteral("ALTER INDEX %1 INACTIVE"));
}

QString fixturesFolder(const Options& o)
{
    return o.fixturesDir.isEmpty() ? QString::fromUtf8(VELD_FIXTURES_DIR) : o.fixturesDir;
}

// Order matters: create the file, switch forced writes off before connecting, run the schema,
// build the rows in memory, then switch secondary indexes off for the write and back on after it,
// refresh statistics, close, and finally restore forced writes.
Counts makeAccounting(const Options& o, const QString& path, int year, Scale scale, int commitments,
                      const std::function<void(const QString&)>& log)
{
    QElapsedTimer timer;
    timer.start();
    removeIfAllowed(path, o.force);
    makeFolderOf(path);
    db::CreateDatabase(path, QString::fromLatin1(kUser), QString::fromLatin1(kPassword));
    setForcedWrites(path, false);
    db::SqlConnection conn;
    connect(conn, path);
    db::ExecuteScript(conn, readFixture(fixturesFolder(o), QStringLiteral("accounting.sql")));
    Municipality m(year, scale, commitments);
    m.build();
    const qint64 built = timer.elapsed();
    setIndexesActive(conn, false);
    const Counts c = m.write(conn);
    const qint64 written = timer.elapsed();
    setIndexesActive(conn, true);
    refreshStatistics(conn);
    conn.Close();
    setForcedWrites(path, true);
    // Reports the time spent building, writing and rebuilding indexes, then the row counts and
    // total time.
    if (log)
        log(QStringLiteral("  dados %1 s, gravação %2 s, índices %3 s")
                .arg(double(built) / 1000.0, 0, 'f', 1)
                .arg(double(written - built) / 1000.0, 0, 'f', 1)
                .arg(double(timer.elapsed() - written) / 1000.0, 0, 'f', 1));
    if (log)
        log(QStringLiteral("%1: %2 empenhos, %3 anulações, %4 liquidações, %5 pagamentos, %6 movimentos de caixa, "
                           "%7 receitas (%8 s)")
                .arg(path)
                .arg(c.commitments)
                .arg(c.cancellations)
                .arg(c.liquidations)
                .arg(c.payments)
                .arg(c.cashMovements)
                .arg(c.revenueEntries)
                .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1));
    return c;
}

// The rules database is small, so it is created without switching forced writes or indexes.
void makeRules(const Options& o, const QString& path, const std::function<void(const QString&)>& log)
{
    removeIfAllowed(path, o.force);
    makeFolderOf(path);
    db::CreateDatabase(path, QString::fromLatin1(kUser), QString::fromLatin1(kPassword));
    db::SqlConnection conn;
    connect(conn, path);
    const QString folder = fixturesFolder(o);
    db::ExecuteScript(conn, readFixture(folder, QStringLiteral("rules.sql")));
    // The catalogue's own rows, when the tree has them.
    if (QFileInfo::exists(QDir(folder).filePath(QStringLiteral("rules-data.sql"))))
        db::ExecuteScript(conn, readFixture(folder, QStringLiteral("rules-data.sql")));
    conn.Close();
    if (log)
        log(path);
}

}  // namespace

bool ParseScale(const QString& text, Options& options)
{
    // The text is trimmed and case-folded, so " Small " is accepted. A number below 100 or
    // anything else unreadable returns false and leaves options unchanged.
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("small")) {
        options.scale = Scale::Small;
        return true;
    }
    if (t == QLatin1String("demo")) {
        options.scale = Scale::Demo;
        return true;
    }
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || n < 100)
        return false;
    options.scale = Scale::Large;
    options.commitments = n;
    return true;
}

Layout LayoutFor(const QString& outDir, int year)
{
    Layout l;
    // For an output folder /tmp/x and year 2023 the databases go to /tmp/x/ARQ2023/VELD2023.FDB
    // and /tmp/x/ARQ2022/VELD2022.FDB.
    l.dataFolder = QDir::cleanPath(QDir(outDir).absolutePath()) + QLatin1Char('/');
    l.ini = l.dataFolder + QStringLiteral("VELD.INI");
    l.yearDb = l.dataFolder + QStringLiteral("ARQ%1/VELD%1.FDB").arg(year);
    l.previousYearDb = l.dataFolder + QStringLiteral("ARQ%1/VELD%1.FDB").arg(year - 1);
    // The rules database lives under the root that RaizInstalacao gives for the data folder, with
    // a trailing slash added when missing.
    QString root = RaizInstalacao(l.dataFolder);
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    l.rulesDb = root + QStringLiteral("TABDEF/ZUQ_PCASP.FDB");
    return l;
}

Counts Generate(const Options& options, const std::function<void(const QString&)>& log)
{
    // Both checks run before any folder or file is created.
    if (options.outDir.isEmpty())
        throw rtl::Exception(QStringLiteral("Informe a pasta de saída (--out)."));
    if (options.year < 2001 || options.year > 2099)
        throw rtl::Exception(QStringLiteral("Exercício inválido: %1").arg(options.year));
    const Layout l = LayoutFor(options.outDir, options.year);
    if (!QDir().mkpath(l.dataFolder))
        throw rtl::Exception(QStringLiteral("Não é possível criar o diretório: %1").arg(l.dataFolder));

    // The rules database is made first; the exercise gets the requested scale, and only its counts
    // are returned.
    makeRules(options, l.rulesDb, log);
    const Counts counts = makeAccounting(options, l.yearDb, options.year, options.scale, options.commitments, log);
    // Nothing reads the previous exercise's database: a smaller one serves.
    makeAccounting(options, l.previousYearDb, options.year - 1,
                   options.scale == Scale::Small ? Scale::Small : Scale::Demo, 0, log);

    // The INI points at the data folder and the exercise; DLL and Servidor are written empty.
    ini::IniFile ini(l.ini);
    ini.WriteString(QStringLiteral("VELD"), QStringLiteral("ano"), QString::number(options.year));
    ini.WriteString(QStringLiteral("VELD"), QStringLiteral("DLL"), QString());
    ini.WriteString(QStringLiteral("VELD"), QStringLiteral("Servidor"), QString());
    ini.WriteString(QStringLiteral("VELD"), QStringLiteral("SO_Servidor"), QStringLiteral("LINUX"));
    ini.WriteString(QStringLiteral("VELD"), QStringLiteral("Caminho_Base_Dados"), l.dataFolder);
    ini.WriteString(QStringLiteral("VELD"), QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("N"));
    if (log)
        log(l.ini);
    return counts;
}

}  // namespace sample
