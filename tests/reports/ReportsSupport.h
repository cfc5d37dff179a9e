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

namespace rep {

// An installation whose accounting database has the schema and the rows of `script` (a file of
// tests/reports), then the statements of `extraSql`; the program folder points at it.
class Municipio {
public:
    explicit Municipio(const QString& script, const QStringList& extraSql = {});
    ~Municipio();
    // Creates the data module and the image module, as the program does at start-up.
    void start();
    // Runs statements on the accounting database through a connection of its own.
    void exec(const QStringList& sql) const;
    QString file(const QString& name) const;

    test::Installation inst;
};

// A script of tests/reports.
QString Script(const QString& name);

// The PDF's text: as laid out (-layout) or in reading order with every run of blanks and line
// breaks made one blank (so a head wrapped over two lines reads as one text).
QString PdfText(const QString& path);
QString PdfWords(const QString& path);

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
