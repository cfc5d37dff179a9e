#include "data/TrataErros.h"

#include "errors/uAppException.h"
#include "platform/db/SqlConnection.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString g_programFolder;

// The module name of the suite's server program: this program never has it.
const char* const kServerModule = "veldsrvapp";
// The maker's own Windows domain.
const char* const kMakerDomain = "TARQUENDNET";

// Kind "FD" connections build local paths; nothing in this program sets it.
QString vTipo;

QString withSlash(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

bool existsNoCase(const QString& folder, const QString& name)
{
    return QFileInfo::exists(ini::FindFileNoCase(folder, name));
}

}  // namespace

QString ProgramFolder()
{
    if (!g_programFolder.isEmpty())
        return g_programFolder;
    return withSlash(QCoreApplication::applicationDirPath());
}

void SetProgramFolder(const QString& folder)
{
    g_programFolder = withSlash(folder);
}

QString GetEnvVarValue(const QString& VarName)
{
    return qEnvironmentVariable(VarName.toLocal8Bit().constData());
}

QString GetNomeAplicacao()
{
    const QFileInfo fi(QCoreApplication::applicationFilePath());
    QString name = fi.fileName().toLower();
    const QString suffix = fi.suffix().toLower();
    if (!suffix.isEmpty())
        name.remove(u'.' + suffix);
    return name.trimmed();
}

void verificaAppException()
{
    InstallAppExceptionHandler();
}

QString camIniUsuario(const QString& arqIni, bool substituir)
{
    if (GetNomeAplicacao() != QLatin1String(kServerModule))
        verificaAppException();
    const QString programFolder = ProgramFolder();
    QString caminhoAux = GetEnvVarValue(QStringLiteral("APPDATA"));
    if (!caminhoAux.trimmed().isEmpty()) {
        const QString barraSO = caminhoAux.contains(u'/') ? QStringLiteral("/") : QStringLiteral("\\");
        caminhoAux += barraSO + QStringLiteral("Tarquend") + barraSO;
        if (GetEnvVarValue(QStringLiteral("USERDOMAIN")).trimmed().toUpper() == QLatin1String(kMakerDomain)) {
            QString p = programFolder;
            p.replace(u' ', u'_');
            const QStringList items = p.trimmed().split(u'\\');
            if (items.size() > 2 && !items[items.size() - 3].trimmed().isEmpty())
                caminhoAux += items[items.size() - 3].trimmed() + barraSO;
        }
        caminhoAux += QStringLiteral("VELD_8") + barraSO;
    }
    // Per-user mode is read from the shared file only.
    const ini::IniFile shared(ini::FindFileNoCase(programFolder, QStringLiteral("VELD.INI")));
    const bool terminalServices =
        shared.ReadString(QStringLiteral("VELD"), QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("N")).trimmed() ==
        QLatin1String("S");
    if (terminalServices && (!existsNoCase(caminhoAux, arqIni) || substituir)) {
        if (caminhoAux.isEmpty() || !QDir().mkpath(caminhoAux))
            return programFolder;
        const QString source = ini::FindFileNoCase(programFolder, arqIni);
        const QString target = caminhoAux + arqIni;
        if (QFileInfo::exists(target) || !QFile::copy(source, target))
            return programFolder;
    }
    if (terminalServices)
        return existsNoCase(caminhoAux, arqIni) ? caminhoAux : programFolder;
    return programFolder;
}

QString VeldIniPath()
{
    return ini::FindFileNoCase(camIniUsuario(QStringLiteral("VELD.INI"), false), QStringLiteral("Veld.ini"));
}

QString LerVeld(const QString& key, const QString& fallback)
{
    const ini::IniFile f(VeldIniPath());
    return f.ReadString(QStringLiteral("VELD"), key, fallback);
}

QString RaizInstalacao(const QString& path)
{
    const int at = int(path.indexOf(QLatin1String("VELD_8"), 0, Qt::CaseInsensitive));
    if (at < 0)
        return path;
    return path.left(at) + QStringLiteral("VELD_8");
}

QString CaminhoDB(const QString& Tipo)
{
    QString Ano, Servidor, ServidorTABDEF, SO_Servidor, Caminho_Base_Dados, Diretorio_Servidor,
        Caminho_Base_Dados_TABDEF, Diretorio_Servidor_TABDEF;
    {
        const ini::IniFile f(VeldIniPath());
        const QString s = QStringLiteral("VELD");
        Ano = f.ReadString(s, QStringLiteral("Ano"), QString());
        Servidor = f.ReadString(s, QStringLiteral("Servidor"), QString());
        ServidorTABDEF = f.ReadString(s, QStringLiteral("ServidorTABDEF"), QString());
        SO_Servidor = f.ReadString(s, QStringLiteral("SO_Servidor"), QStringLiteral("WINDOWS"));
        Caminho_Base_Dados = f.ReadString(s, QStringLiteral("Caminho_Base_Dados"), QString());
        Diretorio_Servidor = f.ReadString(s, QStringLiteral("Diretorio_Servidor"), QString());
        Caminho_Base_Dados_TABDEF = f.ReadString(s, QStringLiteral("Caminho_Base_Dados_TABDEF"), QString());
        Diretorio_Servidor_TABDEF = f.ReadString(s, QStringLiteral("Diretorio_Servidor_TABDEF"), QString());
    }
    if (Diretorio_Servidor_TABDEF.trimmed().isEmpty())
        Diretorio_Servidor_TABDEF = Diretorio_Servidor;
    if (Caminho_Base_Dados_TABDEF.isEmpty())
        Caminho_Base_Dados_TABDEF = RaizInstalacao(Caminho_Base_Dados);
    if (ServidorTABDEF.isEmpty())
        ServidorTABDEF = Servidor;
    if (vTipo == QLatin1String("FD"))
        Servidor.clear();
    const QString Barra = SO_Servidor == QLatin1String("LINUX") ? QStringLiteral("/") : QStringLiteral("\\");
    const bool server = !Servidor.isEmpty();
    const QString tipo = Tipo.toUpper();
    auto endWith = [](const QString& folder, const QString& sep) {
        return folder.endsWith(sep) ? folder : folder + sep;
    };
    auto yearFolder = [&](const QString& year) {
        const QString folder = Caminho_Base_Dados + QStringLiteral("ARQ") + year + Barra;
        return server ? Servidor + u':' + folder : folder;
    };
    // Folders of this machine, created when missing.
    auto localFolder = [](const QString& folder) {
        if (!QFileInfo::exists(folder) && !QDir().mkpath(folder))
            throw rtl::Exception(QStringLiteral("Não é possível criar o diretório: ") + folder);
        return folder;
    };
    if (tipo == QLatin1String("B"))
        return yearFolder(Ano);
    if (tipo.startsWith(QLatin1String("BA"))) {
        const QString rest = tipo.mid(2);
        const int n = rest.isEmpty() ? 1 : rtl::StrToInt(rest);
        return yearFolder(QString::number(rtl::StrToInt(Ano) - n));
    }
    if (tipo == QLatin1String("TB")) {
        if (server)
            return ServidorTABDEF + u':' + endWith(Caminho_Base_Dados_TABDEF, Barra) + QStringLiteral("TABDEF") + Barra;
        return endWith(RaizInstalacao(Caminho_Base_Dados), Barra) + QStringLiteral("TABDEF") + Barra;
    }
    if (tipo == QLatin1String("D"))
        return localFolder(withSlash(Diretorio_Servidor) + QStringLiteral("ARQ") + Ano + u'/');
    if (tipo.startsWith(QLatin1String("DA"))) {
        const QString rest = tipo.mid(2);
        const int n = rest.isEmpty() ? 1 : rtl::StrToInt(rest);
        return localFolder(withSlash(Diretorio_Servidor) + QStringLiteral("ARQ") +
                           QString::number(rtl::StrToInt(Ano) - n) + u'/');
    }
    if (tipo == QLatin1String("TD"))
        return localFolder(withSlash(RaizInstalacao(Diretorio_Servidor_TABDEF)) + QStringLiteral("TABDEF/"));
    // The suite's other places (photos, backups, exports ...) are never asked for by this program.
    return QString();
}

bool StatusConexao(const QString& Caminho, const QString& Tipo)
{
    try {
        QString dll = LerVeld(QStringLiteral("DLL"));
        if (dll.isEmpty())
            dll = QStringLiteral("fbclient.dll");
        QString kind = Tipo;
        const int d = int(kind.indexOf(u'D'));
        if (d >= 0)
            kind[d] = u'B';
        const QString path = CaminhoDB(kind) + Caminho;
        // The client library named in the configuration is the one the Firebird driver already
        // loaded; the test connection uses it.
        const db::ParamList params = {
            {QStringLiteral("DriverName"), QStringLiteral("Firebird")},
            {QStringLiteral("User_Name"), QStringLiteral("ECVETAL5")},
            {QStringLiteral("Password"), QStringLiteral("qvxz")},
            {QStringLiteral("SQLDialect"), QStringLiteral("3")},
            {QStringLiteral("BlobSize"), QStringLiteral("-1")},
            {QStringLiteral("LocaleCode"), QStringLiteral("0000")},
            {QStringLiteral("IsolationLevel"), QStringLiteral("ReadCommitted")},
            {QStringLiteral("RoleName"), QStringLiteral("RoleName")},
            {QStringLiteral("ErrorResourceFile"), QString()},
            {QStringLiteral("CommitRetain"), QStringLiteral("False")},
            {QStringLiteral("Trim Char"), QStringLiteral("False")},
            {QStringLiteral("UseUnicode"), QStringLiteral("False")},
            {QStringLiteral("DataBase"), path},
        };
        return db::SqlConnection::TestConnect(params);
    } catch (...) {
        return false;
    }
}
