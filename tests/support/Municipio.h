#pragma once
// The program started on an installation as main() starts it, and the small municipality, made by
// hand, that the statement tests print from.

#include "support/TestSupport.h"

#include <QString>
#include <QStringList>

class TFrmPrincipal;

namespace test {

// The program on a program folder (VELD.INI and the databases it names): started as main() starts
// it, ended in the program's shutdown order. Statements meant for the preview go to no window.
class Programa {
public:
    explicit Programa(const QString& programFolder);
    ~Programa();
    Programa(const Programa&) = delete;
    Programa& operator=(const Programa&) = delete;
    // The data module and the image module; with `mainWindow` also the main window, created first
    // and shown maximised once the modules are there (showing it reads the exercise into `mexer`).
    // Without it the exercise is read into `mexer` as the main window reads it.
    void start(bool mainWindow = false);
    TFrmPrincipal* principal = nullptr;
};

// A municipality of the exercise 2023: an installation whose accounting database has the schema,
// the entity (municipio.sql) and the rows of `scripts` (files of tests/fixtures, each placed to show
// the rules of one statement), then the statements of `sql`. With `somenteLeitura` the database is
// switched to read-only before the program starts, so that anything that writes to it fails.
class Municipio {
public:
    explicit Municipio(const QStringList& scripts = {}, const QStringList& sql = {}, bool somenteLeitura = false);
    void start(bool mainWindow = false) { programa.start(mainWindow); }
    // Runs statements on the accounting database through a connection of its own.
    void exec(const QStringList& sql) const;
    // A file of the installation's folder.
    QString file(const QString& name) const;
    // A file of the installation's folder, removed, where the statements meant for the preview are
    // written from now on.
    QString pdf(const QString& name) const;

    Installation inst;
    Programa programa;
};

}  // namespace test
