#pragma once
// Helpers of the statement tests: the amounts of a printed page, a fingerprint of a database's rows,
// the wait boxes. The municipality, the program and the PDF reader are those of tests/support.

#include "platform/ui/Dialogs.h"
#include "support/Municipio.h"
#include "support/TestSupport.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable QStrings in GoogleTest's messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace rep {

using test::Municipio;
using test::PdfInfo;
using test::PdfText;
using test::PdfWords;
using test::Programa;

// Every row of every table of the database (its own connection, committed data only), as text;
// equal before and after means nothing was written.
QString Fingerprint(const QString& database);

// An amount as the statements print it ("-1.234,56").
QString Money(double v);
// The amounts of the first line of a page's text that holds every one of `marks`, left to right.
QStringList AmountsOnLine(const QString& pageText, const QStringList& marks);
// The lines of `texto` that contain `parte`, with their runs of blanks made one.
QStringList Linhas(const QString& texto, const QString& parte);

// Whether a wait box of either kind still exists.
bool WaitBoxAlive();

// A test on the municipality: Abrir makes it (see test::Municipio) and starts the program on it;
// the messages the program shows are recorded until the program has ended.
class NoMunicipio : public testing::Test {
protected:
    void Abrir(const QStringList& scripts = {}, const QStringList& sql = {}, bool somenteLeitura = false)
    {
        mun.reset();  // the program ends before another starts
        mun = std::make_unique<Municipio>(scripts, sql, somenteLeitura);
        mun->start();
    }
    void TearDown() override { mun.reset(); }
    // A file of the municipality's folder where the statements meant for the preview are written.
    QString Pdf(const QString& nome) const { return mun->pdf(nome); }
    static QString Texto(const QString& pdf) { return PdfText(pdf); }

    ui::MessageRecorder messages;
    std::unique_ptr<Municipio> mun;
};

}  // namespace rep
