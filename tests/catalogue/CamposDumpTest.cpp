// Writes every answer of every field table (each state, band, listed case and its neighbours,
// every kind) to a file for reading against the tables by eye. Not a check: run it on purpose with
//   VELD_CAMPOS_DUMP=/path/file test_catalogue_fields --gtest_also_run_disabled_tests
//     --gtest_filter='*Dump*'

#include "CamposTeste.h"

#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace campos_teste;

namespace {

// One entry of the dump: a state, the years to try with it, and the highest case listed for that
// state.
struct Plano {
    const char* uf;
    QStringList anos;
    // Escrever walks from case -1 to ultimoCaso + 1, so each end of the table also shows its
    // neighbour outside the range.
    int ultimoCaso;
};

// For each case it asks f once per kind and prints the kinds that answer, each on its own line,
// then gathers the kinds with no answer onto a single line.
void Escrever(QTextStream& out, const QString& titulo, const std::function<QVariant(int, const QString&)>& f,
              int ultimoCaso)
{
    // Lowercase "a", "X" and "L" are included so the dump also shows which kinds give no answer.
    static const QStringList tipos = {"A", "S", "G", "L", "ZUQS", "ZUQG", "a", "X"};
    // With ultimoCaso 10, this covers cases -1 to 11, which is 13 cases.
    for (int caso = -1; caso <= ultimoCaso + 1; ++caso) {
        QStringList semResposta;
        QStringList linhas;
        for (const QString& t : tipos) {
            const QString r = Descrever([&] { return f(caso, t); });
            // A kind is counted as answerless when its description equals the description of
            // Nada(), compared as text.
            if (r == Descrever(Nada()))
                semResposta << t;
            else
                linhas << QStringLiteral("  %1: %2").arg(t, r);
        }
        // A case inside the range with no answer at all takes one short line; the two outer
        // neighbours always print the full block, so the edges of each table stay visible.
        if (linhas.isEmpty() && caso != -1 && caso != ultimoCaso + 1) {
            out << titulo << " caso " << caso << ": sem resposta\n";
            continue;
        }
        out << titulo << " caso " << caso << "\n";
        for (const QString& l : linhas)
            out << l << "\n";
        out << "  sem resposta: " << semResposta.join(u' ') << "\n";
    }
}

}  // namespace

TEST(CamposDump, DISABLED_EscreveTodasAsRespostas)
{
    // If the variable is unset, the dump goes to campos-dump.txt in the working directory.
    const QString caminho = qEnvironmentVariable("VELD_CAMPOS_DUMP", QStringLiteral("campos-dump.txt"));
    QFile arquivo(caminho);
    // Truncate makes each run replace the previous dump instead of appending to it.
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    QTextStream out(&arquivo);

    // A plain marker, so the places where the source expression lands are easy to spot in the
    // dump.
    const QString fonte = QStringLiteral("<FONTE>");
    // Some years are "" or "abc", so the dump also records what those states answer for a year
    // that is not a number.
    const std::vector<Plano> planos = {
        {"", {"2024"}, 1},
        {"AC", {"2024"}, 10},
        {"PB", {"2016", "2017", "2021", "2022", "abc"}, 11},
        {"PR", {"2024"}, 16},
        {"MG", {"2020", "2021", "2022", "2023", "2024"}, 33},
        {"MT", {"2015", "2016"}, 84},
        {"SP", {"2013", "2014", "2017", "2018", "2019", "2020", "2021", ""}, 39},
        {"GO", {"2021"}, 39},
        {"RO", {"2016", "2017", "2020", "2021", "2023", "2024"}, 44},
        {"AM", {"2024"}, 34},
        {"BA", {"2013", "2014", "2015", "2016"}, 100},
        {"PI", {"2015", "2016", "2021", "2022", "2023", "abc"}, 22},
        {"RR", {"2018", "2019", "abc"}, 22},
        {"SE", {"2024"}, 22},
        {"PA", {"2024"}, 19},
        {"PE", {"2014", "2015", "2017", "2018", "2020", "2021", "abc"}, 8},
    };
    for (const Plano& p : planos)
        for (const QString& ano : p.anos) {
            // Built once per state and year; the lambda captures it by reference and is only used
            // within this iteration.
            const auto ctx = Contexto(QString::fromUtf8(p.uf), ano, fonte);
            Escrever(out, QStringLiteral("[%1 %2]").arg(QString::fromUtf8(p.uf), ano),
                     [&](int caso, const QString& t) { return catalogue::GetCampos_ContaCorrente(ctx, caso, t); },
                     p.ultimoCaso);
        }

    // The AL table is called directly with the state set to XX, while the block header still reads
    // AL.
    for (const QString& ano : {QStringLiteral("2021"), QStringLiteral("2022"), QStringLiteral("2023")}) {
        const auto ctx = Contexto(QStringLiteral("XX"), ano, fonte);
        Escrever(out, QStringLiteral("[AL %1]").arg(ano),
                 [&](int caso, const QString& t) { return catalogue::GetCampos_ContaCorrenteAL(ctx, caso, t); }, 10);
    }

    for (const QString& ano : {QStringLiteral("2018"), QStringLiteral("2019"), QStringLiteral("2020"),
                               QStringLiteral("2021"), QStringLiteral("2022"), QStringLiteral("2017")}) {
        // Matrix contexts carry no state; the last three arguments follow the nivel, ufReceita and
        // estado used in the loop below.
        const auto ctx = Contexto(QString(), ano, fonte, 8, QStringLiteral("SP"), QStringLiteral("SP"));
        Escrever(out, QStringLiteral("[matriz %1]").arg(ano),
                 [&](int caso, const QString& t) { return catalogue::GetCampos_Matriz(ctx, caso, t); }, 10);
        // Also writes case 6, kind L for levels 7 to 12 against four state pairs, which adds 24
        // single lines per year.
        for (int nivel = 7; nivel <= 12; ++nivel)
            for (const auto& [ufReceita, estado] : {std::pair{"SP", "SP"}, {"PB", "PB"}, {"PA", "PA"}, {"MS", "MS"}}) {
                const auto c = Contexto(QString(), ano, fonte, nivel, QString::fromUtf8(ufReceita),
                                        QString::fromUtf8(estado));
                out << "[matriz " << ano << "] caso 6 L nivel " << nivel << " receita " << ufReceita << " estado "
                    << estado << ": "
                    << Descrever([&] { return catalogue::GetCampos_Matriz(c, 6, QStringLiteral("L")); }) << "\n";
            }
    }
}
