// Every select, group and join fragment of every table, band and case, prepared inside a SELECT
// over a CONDIA_ZUQ of our own (and the tables the fragments name) in a real Firebird database:
// a slip in a copied text that breaks the SQL fails here.

#include "CamposTeste.h"

#include "platform/db/Firebird.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlQuery.h"
#include "support/TestSupport.h"

#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <vector>

using namespace campos_teste;

namespace {

// The joins a current-account fragment may need, under the tables' own names.
const char* const kBaseContaCorrente =
    " FROM CONDIA_ZUQ"
    " LEFT JOIN CONPLA_ZUQ ON CONPLA_ZUQ.BALCO = CONDIA_ZUQ.BALCO"
    " LEFT JOIN TABUNIDADE ON TABUNIDADE.CODLO = CONDIA_ZUQ.CODLO"
    " LEFT JOIN VINCODIGO ON VINCODIGO.VINCODIGO = CONDIA_ZUQ.VINCODIGO"
    " LEFT JOIN DESCON ON DESCON.CONTA = CONDIA_ZUQ.CONTA"
    " LEFT JOIN DESCON_DETALHE ON DESCON_DETALHE.CONTA = CONDIA_ZUQ.CONTA"
    " LEFT JOIN DESFOR ON DESFOR.CODIGO = CONDIA_ZUQ.FORN_IDENT"
    " LEFT JOIN RECTAB ON RECTAB.CODRE = CONDIA_ZUQ.CODRE"
    " LEFT JOIN DF_CONTR ON DF_CONTR.CONTRATO = CONDIA_ZUQ.CONTRATO"
    " LEFT JOIN DF_CONC ON DF_CONC.CONVENIO = CONDIA_ZUQ.NUMCONV"
    " LEFT JOIN FONGRUPO ON FONGRUPO.FONGRUPO = CONDIA_ZUQ.FONGRUPO";

// The balance table under A and the chart under X (matrix) and B (matrix and AL).
const char* const kBaseMatriz =
    " FROM CONDIA_ZUQ A"
    " LEFT JOIN CONPLA_ZUQ X ON X.BALCO = A.BALCO"
    " LEFT JOIN CONPLA_ZUQ B ON B.BALCO = A.BALCO";

// The three source expressions the rule object builds for MG.
const char* const kFiltrosFonte[] = {
    " CONDIA_ZUQ.fongrupo || CONDIA_ZUQ.foncodigo ",
    "SUBSTRING(LPAD(nullif(CONDIA_ZUQ.foncodigo, ''), 2, '0') from 2 for 1) || "
    "SUBSTRING(LPAD(nullif(CONDIA_ZUQ.vingrupo, ''), 3, '0') from 2 for 2)",
    " CONDIA_ZUQ.fonINDUSO||CONDIA_ZUQ.fonGRUPO||CONDIA_ZUQ.foncodigo ",
};

// A state code with the year texts to run for it. The empty code stands for the table with no
// state.
struct Plano {
    const char* uf;
    std::vector<const char*> anos;
};

// Years that reach every band and every year row of each table.
const std::vector<Plano> kPlanos = {
    {"", {"2024"}},
    {"AC", {"2024"}},
    {"PB", {"2016", "2017", "2021", "2022"}},
    {"PR", {"2024"}},
    {"MG", {"2020", "2021", "2022", "2023", "2024"}},
    {"MT", {"2015", "2016"}},
    {"SP", {"2013", "2014", "2017", "2018", "2019", "2020", "2021"}},
    {"RO", {"2016", "2017", "2021", "2024"}},
    {"AM", {"2024"}},
    {"BA", {"2013", "2014", "2016"}},
    {"PI", {"2015", "2016", "2021", "2022", "2023"}},
    {"RR", {"2018", "2019"}},
    {"SE", {"2024"}},
    {"PA", {"2024"}},
    {"PE", {"2014", "2015", "2018", "2021"}},
};

// Only an answer that holds a QString is kept. No answer, or a non-string answer such as a field
// list, becomes empty, and the callers skip it, so lists are never prepared as SQL.
QString Texto(const QVariant& v)
{
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

// Statements to prepare, each with the first place that produced it.
class Colecao {
public:
    // Duplicates are dropped by SQL text. The first place that produced a statement stays its
    // name, so a failure names the earliest table, band and case that give it.
    void Adicionar(const QString& onde, const QString& sql)
    {
        if (vistos_.contains(sql))
            return;
        vistos_.insert(sql, onde);
        ordem_.push_back({onde, sql});
    }
    const std::vector<std::pair<QString, QString>>& Itens() const { return ordem_; }

private:
    // Looked up only to drop duplicates; the run order comes from ordem_.
    QMap<QString, QString> vistos_;
    // Keeps the order of first insertion, so the statements run in a stable order from one run to
    // the next.
    std::vector<std::pair<QString, QString>> ordem_;
};

// Walks 42 state years in all, times 3 source filters, 101 cases and 4 kinds, which makes 50,904
// lookups before duplicates collapse.
void ColetarContaCorrente(Colecao& c)
{
    static const char* const tipos[] = {"S", "G", "ZUQS", "ZUQG"};
    for (const Plano& p : kPlanos)
        for (const char* ano : p.anos)
            for (const char* filtro : kFiltrosFonte) {
                const auto ctx = Contexto(QString::fromUtf8(p.uf), QString::fromUtf8(ano), QString::fromUtf8(filtro));
                // The range runs up to 100 so that BA's case 99 and 100 are reached too.
                for (int caso = 0; caso <= 100; ++caso)
                    for (const char* tipo : tipos) {
                        const QString f = Texto(catalogue::GetCampos_ContaCorrente(ctx, caso, QString::fromUtf8(tipo)));
                        if (f.isEmpty())
                            continue;
                        // Gives names such as "PI 2023 caso 2 G", the form the keys of invalidos
                        // must take.
                        const QString onde = QStringLiteral("%1 %2 caso %3 %4").arg(p.uf, ano).arg(caso).arg(tipo);
                        // "S" and "ZUQS" are select lists, "G" and "ZUQG" grouping keys
                        if (QLatin1String(tipo).endsWith(u'S'))
                            c.Adicionar(onde, QStringLiteral("SELECT ") + f + kBaseContaCorrente);
                        else
                            c.Adicionar(onde, QStringLiteral("SELECT COUNT(*)") + kBaseContaCorrente +
                                                  QStringLiteral(" GROUP BY ") + f);
                    }
            }
}

// "S" ends in a comma and "G" begins with one: both stand between items of the receiving query.
void AdicionarMatriz(Colecao& c, const QString& onde, const QString& s, const QString& l, const QString& g)
{
    // The band's join text follows the fixed FROM, so the S and G items are prepared with the
    // aliases that join defines. With an empty join only A, X and B are there.
    const QString base = QString::fromUtf8(kBaseMatriz) + l;
    if (!s.isEmpty())
        c.Adicionar(onde + QStringLiteral(" S"), QStringLiteral("SELECT ") + s + QStringLiteral(" A.BALCO") + base);
    if (!g.isEmpty())
        c.Adicionar(onde + QStringLiteral(" G"), QStringLiteral("SELECT A.BALCO ") + g + base +
                                                     QStringLiteral(" GROUP BY A.BALCO ") + g);
    // A join with no select or group text of its own is checked behind a bare A.BALCO.
    if (!l.isEmpty())
        c.Adicionar(onde + QStringLiteral(" L"), QStringLiteral("SELECT A.BALCO") + base);
    // Preparing S and G together in one statement checks that the selected items are covered by
    // the GROUP BY.
    if (!s.isEmpty() && !g.isEmpty())
        c.Adicionar(onde + QStringLiteral(" S+G"), QStringLiteral("SELECT ") + s + QStringLiteral(" A.BALCO") + base +
                                                       QStringLiteral(" GROUP BY A.BALCO ") + g);
}

// Runs 4 years × 10 cases × 4 levels × 4 states, 640 contexts in all. Both state arguments get the
// same value, so mixed pairs such as PB with SP never arise here.
void ColetarMatriz(Colecao& c)
{
    for (const char* ano : {"2018", "2019", "2020", "2022"})
        for (int caso = 0; caso <= 9; ++caso)
            for (int nivel = 8; nivel <= 11; ++nivel)
                for (const char* uf : {"SP", "PB", "PA", "MS"}) {
                    const auto ctx = Contexto(QString(), QString::fromUtf8(ano), QString(), nivel,
                                              QString::fromUtf8(uf), QString::fromUtf8(uf));
                    auto f = [&](const char* tipo) {
                        return Texto(catalogue::GetCampos_Matriz(ctx, caso, QString::fromUtf8(tipo)));
                    };
                    // Gives names such as "matriz 2018 caso 3 nivel 8 SP", which the " S" or "
                    // S+G" suffix completes into the keys of invalidos.
                    const QString onde = QStringLiteral("matriz %1 caso %2 nivel %3 %4").arg(ano).arg(caso).arg(nivel).arg(uf);
                    AdicionarMatriz(c, onde, f("S"), f("L"), f("G"));
                }
}

void ColetarAL(Colecao& c)
{
    // AL is prepared only for 2022. The level and the states are left out of its context.
    const auto ctx = Contexto(QString(), QStringLiteral("2022"));
    for (int caso = 0; caso <= 9; ++caso) {
        auto f = [&](const char* tipo) {
            return Texto(catalogue::GetCampos_ContaCorrenteAL(ctx, caso, QString::fromUtf8(tipo)));
        };
        AdicionarMatriz(c, QStringLiteral("AL 2022 caso %1").arg(caso), f("S"), f("L"), f("G"));
    }
}

}  // namespace

TEST(CamposSql, TodoFragmentoPreparaNumSelectReal)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString caminho = dir.filePath(QStringLiteral("campos.fdb"));
    // Each run builds a new database file in a temporary directory that is deleted with dir at the
    // end of the test.
    test::CreateDatabase(caminho);
    db::SqlConnection conn;
    test::Connect(conn, caminho);
    // The script in the source tree creates CONDIA_ZUQ and every table the bases and fragments
    // name. Without it, each statement would fail on a missing table.
    db::ExecuteScript(conn, test::ReadText(QStringLiteral(VELD_SOURCE_DIR "/tests/catalogue/campos_esquema.sql")));

    // Fragments that the tables themselves make invalid SQL, each with the reason.
    const QString semVirgula = QStringLiteral(
        "the 2018 select items of case 3 are the only ones that do not end in a comma, so the item the "
        "receiving query puts after them runs into them");
    // Keys are names in the form made by the collectors. A listed statement is expected to fail,
    // and every other statement must prepare.
    const std::map<QString, QString> invalidos = {
        {QStringLiteral("PI 2023 caso 2 G"),
         QStringLiteral("from 2023 the group text keeps the alias AS CONTA_TIPO after its CASE expression")},
        {QStringLiteral("PE 2014 caso 0 G"),
         QStringLiteral("the group key of case 0 keeps the alias AS ISF after its CASE expression")},
        {QStringLiteral("matriz 2018 caso 3 nivel 8 SP S"), semVirgula},
        {QStringLiteral("matriz 2018 caso 3 nivel 8 SP S+G"), semVirgula},
    };

    Colecao colecao;
    ColetarContaCorrente(colecao);
    ColetarMatriz(colecao);
    ColetarAL(colecao);
    // Guards against the collectors quietly producing almost nothing, for example if Texto stopped
    // recognising the answers as strings.
    ASSERT_GT(colecao.Itens().size(), 500u);
    std::cout << colecao.Itens().size() << " comandos\n";

    int falhas = 0;
    // Each statement is opened and closed on its own query, and any std::exception message is kept
    // as its error.
    for (const auto& [onde, sql] : colecao.Itens()) {
        QString erro;
        try {
            db::SqlQuery q(&conn);
            q.SetSQL(sql);
            q.Open();
            q.Close();
        } catch (const std::exception& e) {
            erro = QString::fromUtf8(e.what());
        }
        const auto it = invalidos.find(onde);
        if (it == invalidos.end()) {
            EXPECT_TRUE(erro.isEmpty()) << onde.toStdString() << "\n" << sql.toStdString() << "\n" << erro.toStdString();
        } else {
            // A listed statement that now prepares is reported together with the reason it was
            // listed.
            EXPECT_FALSE(erro.isEmpty()) << onde.toStdString() << " agora prepara; era inválido porque "
                                         << it->second.toStdString();
        }
        if (!erro.isEmpty())
            ++falhas;
    }
    // Ties the count to the map: the listed statements fail and nothing else does.
    EXPECT_EQ(falhas, int(invalidos.size()));
}
