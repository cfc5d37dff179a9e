#pragma once
// Helpers of the statement tests: a small municipality made from a script of this folder, the text
// of a written PDF, and a fingerprint of a database's rows.

#include "support/TestSupport.h"

#include <QString>
#include <QStringList>
#include <ostream>

// Readable QStrings in GoogleTest's messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

class TFrmPrincipal;

namespace rep {

// The program on a program folder (VELD.INI and the databases it names): started as main() starts
// it, ended in the program's shutdown order.
class Programa {
public:
    explicit Programa(const QString& programFolder);
    ~Programa();
    Programa(const Programa&) = delete;
    Programa& operator=(const Programa&) = delete;
    // The data module and the image module; with `mainWindow` also the main window, created first
    // and shown maximised once the modules are there.
    void start(bool mainWindow = false);
    TFrmPrincipal* principal = nullptr;
};

// An installation whose accounting database has the schema and the rows of `script` (a file of
// tests/reports), then the statements of `extraSql`.
class Municipio {
public:
    explicit Municipio(const QString& script, const QStringList& extraSql = {});
    void start(bool mainWindow = false) { programa.start(mainWindow); }
    // Runs statements on the accounting database through a connection of its own.
    void exec(const QStringList& sql) const;
    QString file(const QString& name) const;

    test::Installation inst;
    Programa programa;
};

// A script of tests/reports.
QString Script(const QString& name);

// The PDF's text: as laid out (-layout) or in reading order with every run of blanks and line
// breaks made one blank (so a head wrapped over two lines reads as one text).
QString PdfText(const QString& path);
QString PdfWords(const QString& path);
// What pdfinfo says of the file.
QString PdfInfo(const QString& path);

// Every row of every table of the database (its own connection, committed data only), as text;
// equal before and after means nothing was written.
QString Fingerprint(const QString& database);

// An amount as the statements print it ("-1.234,56").
QString Money(double v);
// The amounts of the first line of a page's text that holds every one of `marks`, left to right.
QStringList AmountsOnLine(const QString& pageText, const QStringList& marks);

// Whether a wait box of either kind still exists.
bool WaitBoxAlive();

}  // namespace rep
