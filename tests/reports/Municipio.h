#pragma once
// A small municipality of the exercise 2023 for the statement tests: the accounting database made
// from accounting.sql plus the rows a test writes, the program's data module started on it, and
// statements printed to PDF files whose text the test reads back.

#include "platform/ui/Dialogs.h"
#include "support/TestSupport.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace stmts {

// The entity (CADCLI, TABEMPRESA) every fixture starts from; exercise `exercicio`.
QString Entidade(const QString& exercicio = QStringLiteral("2023"));

class Municipio : public testing::Test {
protected:
    // Creates the installation (accounting database from `scripts`, then `sql` run on it) and
    // starts the data module. With somenteLeitura the database is switched to read-only first, so
    // any write by what the test runs fails.
    void Abrir(const QString& sql, const QStringList& scripts = {QStringLiteral("accounting.sql")},
               bool somenteLeitura = false);
    void TearDown() override;

    // A path in the test's folder; statements meant for the preview are written there.
    QString Pdf(const QString& nome);
    // The text of a PDF (pdftotext -layout), lines joined by "\n".
    static QString Texto(const QString& pdf);
    // The lines of `texto` that contain `parte`, with their runs of blanks made one.
    static QStringList Linhas(const QString& texto, const QString& parte);

    std::unique_ptr<test::Installation> inst;
    ui::MessageRecorder messages;
};

}  // namespace stmts
