#pragma once
// Sample data: the databases and VELD.INI of a fictitious municipality, Santa Aurora (SP), filled
// deterministically so that every statement has real figures to print.
//
// Layout made under the output folder DIR (the paths the program derives from VELD.INI):
//   DIR/VELD.INI                       section VELD: ano, DLL, Servidor, SO_Servidor=LINUX,
//                                      Caminho_Base_Dados=DIR/, TERMINAL_SERVICES=N
//   DIR/ARQ<year>/VELD<year>.FDB       the exercise's accounting database
//   DIR/ARQ<year-1>/VELD<year-1>.FDB   the previous exercise's accounting database
//   ROOT/TABDEF/ZUQ_PCASP.FDB          the rules database
// ROOT is the installation root of DIR: DIR itself, or, when DIR's path holds a folder named
// VELD_8, the path up to and including that folder (the program always spells it VELD_8 in upper
// case). So DIR = /x/VELD_8 or DIR = /x/demo both give DIR/TABDEF; DIR = /x/VELD_8/DADOS gives
// /x/VELD_8/TABDEF.

#include <QString>
#include <functional>

namespace sample {

enum class Scale { Small, Demo, Large };

struct Options {
    QString outDir;
    int year = 2023;
    Scale scale = Scale::Small;
    int commitments = 0;     // Large: how many commitments (about five cash movements each)
    bool force = false;      // replace databases that already exist
    QString fixturesDir;     // folder of accounting.sql, rules.sql (and rules-data.sql); empty = the source tree's
};

// "small", "demo" or a whole number of commitments (at least 100). False on anything else.
bool ParseScale(const QString& text, Options& options);

struct Layout {
    QString dataFolder;      // Caminho_Base_Dados: absolute, with a trailing "/"
    QString ini;
    QString yearDb;
    QString previousYearDb;
    QString rulesDb;
};

// Where the files of `outDir` and `year` go.
Layout LayoutFor(const QString& outDir, int year);

struct Counts {
    int commitments = 0;     // DESPES rows with a positive value
    int cancellations = 0;   // DESPES rows with a negative value
    int liquidations = 0;
    int payments = 0;        // RATEIO_PAGAMENTO rows
    int cashMovements = 0;   // ORDCAI rows
    int revenueEntries = 0;  // RECALP rows
    int allocationMoves = 0; // DESALD rows
};

// Creates the databases and VELD.INI. Raises rtl::Exception (or db::ESqlError) with a message in
// Portuguese when a file exists (without `force`) or cannot be made. `log` receives progress lines.
Counts Generate(const Options& options, const std::function<void(const QString&)>& log = {});

}  // namespace sample
