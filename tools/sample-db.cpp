// sample-db: creates the sample databases and VELD.INI of the fictitious municipality of Santa Aurora.

#include "SampleData.h"

#include "platform/db/StopSignals.h"
#include "platform/rtl/Exceptions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

namespace {

// Printed to standard output with status 0 for --help or -h, and to standard error ahead of the
// message when an option is unknown or --out is missing.
const char* const kHelp =
    "Uso: sample-db --out PASTA [--year 2023] [--scale small|demo|N] [--force] [--fixtures PASTA]\n"
    "\n"
    "Cria os bancos de dados de exemplo da Prefeitura Municipal de Santa Aurora (SP) e o VELD.INI\n"
    "que os descreve:\n"
    "  PASTA/VELD.INI                      ano, DLL, Servidor, SO_Servidor=LINUX,\n"
    "                                      Caminho_Base_Dados=PASTA/, TERMINAL_SERVICES=N\n"
    "  PASTA/ARQ<ano>/VELD<ano>.FDB        banco do exercício\n"
    "  PASTA/ARQ<ano-1>/VELD<ano-1>.FDB    banco do exercício anterior (menor)\n"
    "  RAIZ/TABDEF/ZUQ_PCASP.FDB           banco de regras\n"
    "RAIZ é a própria PASTA, ou, quando o caminho da PASTA contém uma pasta VELD_8, o caminho até\n"
    "ela (escrita VELD_8, em maiúsculas, como o programa a procura).\n"
    "\n"
    "  --scale small   poucas linhas de cada tabela (testes)\n"
    "  --scale demo    um município pequeno e realista (padrão)\n"
    "  --scale N       N empenhos e cerca de 5N movimentos de caixa (N >= 100)\n"
    "  --force         substitui bancos que já existam\n"
    "  --fixtures      pasta de accounting.sql, rules.sql e rules-data.sql (padrão: a do código-fonte)\n"
    "Os dados são sempre os mesmos para as mesmas opções.\n";

// Flushes after each line so progress shows at once even when output goes to a pipe or file;
// Generate receives it as its log.
void print(const QString& line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// Every error path returns this status 1 from main, with the message after the program's name on
// standard error.
int fail(const QString& message)
{
    std::fprintf(stderr, "sample-db: %s\n", message.toUtf8().constData());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Ctrl+C or SIGTERM stops it at once (a database left half made is replaced with --force).
    db::EndProcessOnStopSignals();
    sample::Options options;
    // Demo is the default here, overriding the Small default of Options, as the usage text states.
    options.scale = sample::Scale::Demo;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // Advances i past the value it takes. When the option is last, it returns an empty string:
        // "--out" alone leaves outDir empty for the check after the loop, and "--year" alone fails
        // toInt.
        auto value = [&]() -> QString { return i + 1 < args.size() ? args[++i] : QString(); };
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(kHelp, stdout);
            return 0;
        } else if (a == QLatin1String("--out")) {
            options.outDir = value();
        } else if (a == QLatin1String("--year")) {
            bool ok = false;
            // Any integer is accepted here, e.g. "--year 2023" gives 2023; "abc" sets ok to false.
            options.year = value().toInt(&ok);
            if (!ok)
                return fail(QStringLiteral("exercício inválido"));
        } else if (a == QLatin1String("--scale")) {
            // ParseScale sets the scale and the commitment count in options itself.
            if (!sample::ParseScale(value(), options))
                return fail(QStringLiteral("escala inválida (small, demo ou um número de empenhos >= 100)"));
        } else if (a == QLatin1String("--force")) {
            options.force = true;
        } else if (a == QLatin1String("--fixtures")) {
            options.fixturesDir = value();
        } else {
            std::fputs(kHelp, stderr);
            return fail(QStringLiteral("opção desconhecida: %1").arg(a));
        }
    }
    // Checked after the loop so the options may come in any order.
    if (options.outDir.isEmpty()) {
        std::fputs(kHelp, stderr);
        return fail(QStringLiteral("informe a pasta de saída (--out)"));
    }
    try {
        QElapsedTimer timer;
        timer.start();
        // The returned Counts are not used; a failure message reaches fail through the handler
        // below.
        sample::Generate(options, print);
        // Milliseconds become seconds with one decimal: 12345 ms prints "Concluído em 12.3 s.".
        print(QStringLiteral("Concluído em %1 s.").arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1));
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }
    return 0;
}
