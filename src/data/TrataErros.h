#pragma once
// The configuration file VELD.INI and the database paths built from it.

#include "platform/ini/IniFile.h"

#include <QString>

// The folder (with trailing separator) in which to open the configuration file `arqIni`: the
// program's folder, or the per-user copy under APPDATA when TERMINAL_SERVICES is "S". The first
// call installs the application-wide error handler.
QString camIniUsuario(const QString& arqIni, bool substituir);
// A database path prefix or folder for a kind code ("B" year, "BA"/"BAn" earlier years, "TB" rules
// folder; "D", "DA", "TD" the same folders as this machine sees them, created when missing).
// The caller appends the file name. A year that is not a number raises EConvertError.
QString CaminhoDB(const QString& Tipo);
QString CaminhoDB(const QString& Tipo, const ini::IniFile& veld);
// Whether the database file `Caminho` in the folder of kind `Tipo` (a "D" form) can be opened by
// a short-lived test connection. Never raises; when the test fails, the server's reason goes to
// standard error (the user's message stays the caller's) and, in Portuguese, to *causa: what is
// wrong with the configuration file if anything is (see ProblemaConfiguracao; a file that could not
// be read is not tested), else what the server said (see CausaFalhaConexao).
bool StatusConexao(const QString& Caminho, const QString& Tipo);
bool StatusConexao(const QString& Caminho, const QString& Tipo, const ini::IniFile& veld, QString* causa = nullptr);
// What keeps the configuration file from saying where the databases are, in Portuguese and naming
// the file: missing, unreadable (its Error()), a folder, empty, without section [VELD]. Empty when
// nothing does.
QString ProblemaConfiguracao(const ini::IniFile& veld);
// Why a database could not be opened, in Portuguese, from the server's message on `database`:
// missing, in use by another program, no permission, only readable, the embedded engine's lock
// folder out of the user's reach (naming it and what the administrator can do), the server not
// answering in time or refusing the connection, ... An unknown message is given as the server
// wrote it.
QString CausaFalhaConexao(const QString& database, const QString& serverMessage);
QString GetEnvVarValue(const QString& VarName);
// The program file's name without folder and extension, lower case ("quorvex23").
QString GetNomeAplicacao();
// Installs the application-wide error handler (again: only re-assigns the exception event).
void verificaAppException();

// The folder of the running program file, with trailing "/".
QString ProgramFolder();
// Tests point the program's folder elsewhere (an empty text restores the real one).
void SetProgramFolder(const QString& folder);

// The configuration file in use: camIniUsuario("VELD.INI") + its "Veld.ini", found without regard
// to letter case.
QString VeldIniPath();
// The configuration file in use, read once for one operation (a connection, a lookup): the routines
// above that take it read nothing more. Never kept between operations. A file that exists but
// cannot be read (not a regular file, over 1 MB) raises rtl::Exception saying so.
ini::IniFile AbrirVeldIni();
// The same, never raising: the file's Error() says why one that exists was not read.
ini::IniFile LerVeldIni();
// Section "VELD" of the configuration file, read afresh.
QString LerVeld(const QString& key, const QString& fallback = QString());

// The installation root of a path: up to and including the first "VELD_8" (any letter case),
// spelled in upper case, without trailing separator; a path without it is its own root.
QString RaizInstalacao(const QString& path);
