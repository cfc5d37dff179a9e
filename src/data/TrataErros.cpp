#include "data/TrataErros.h"

#include "errors/uAppException.h"
#include "platform/db/Attach.h"
#include "platform/db/Firebird.h"
#include "platform/db/SqlConnection.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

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

// The user sees only that the database was not found; the server's own reason (file locked by
// another process, no permission, wrong password ...) goes to standard error for the technician.
void reportTestFailure(const QString& database, QString reason)
{
    reason.replace(u'\n', QStringLiteral("; "));
    std::fprintf(stderr, "%s\n",
                 QStringLiteral("Teste de conexão com \"%1\" falhou: %2").arg(database, reason).toUtf8().constData());
    std::fflush(stderr);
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

namespace {

// camIniUsuario; `shared` receives the program folder's VELD.INI as it was read for
// TERMINAL_SERVICES, so that a caller opening that same file need not read it again.
QString camIniUsuario(const QString& arqIni, bool substituir, std::optional<ini::IniFile>& shared)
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
    shared.emplace(ini::FindFileNoCase(programFolder, QStringLiteral("VELD.INI")));
    const bool terminalServices =
        shared->ReadString(QStringLiteral("VELD"), QStringLiteral("TERMINAL_SERVICES"), QStringLiteral("N")).trimmed() ==
        QLatin1String("S");
    if (terminalServices && (!existsNoCase(caminhoAux, arqIni) || substituir)) {
        if (caminhoAux.isEmpty() || !QDir().mkpath(caminhoAux))
            return programFolder;
        // The copy is made from what was read (a file that is not a regular one is never
        // copied), appears whole or not at all (a full disk leaves none), and never replaces an
        // existing file.
        const QString source = ini::FindFileNoCase(programFolder, arqIni);
        std::optional<ini::IniFile> other;
        if (source != shared->FileName())
            other.emplace(source);
        const ini::IniFile& from = other ? *other : *shared;
        rtl::SafeFile target(caminhoAux + arqIni);
        if (!from.Loaded() || !target.open(QIODevice::WriteOnly))
            return programFolder;
        target.write(from.Data());
        if (!target.commitNew())
            return programFolder;
    }
    if (terminalServices)
        return existsNoCase(caminhoAux, arqIni) ? caminhoAux : programFolder;
    return programFolder;
}

}  // namespace

QString camIniUsuario(const QString& arqIni, bool substituir)
{
    std::optional<ini::IniFile> shared;
    return camIniUsuario(arqIni, substituir, shared);
}

QString VeldIniPath()
{
    return ini::FindFileNoCase(camIniUsuario(QStringLiteral("VELD.INI"), false), QStringLiteral("Veld.ini"));
}

ini::IniFile LerVeldIni()
{
    std::optional<ini::IniFile> shared;
    const QString path =
        ini::FindFileNoCase(camIniUsuario(QStringLiteral("VELD.INI"), false, shared), QStringLiteral("Veld.ini"));
    return shared && shared->FileName() == path ? std::move(*shared) : ini::IniFile(path);
}

ini::IniFile AbrirVeldIni()
{
    ini::IniFile f = LerVeldIni();
    if (!f.Error().isEmpty())
        throw rtl::Exception(f.Error());
    return f;
}

QString LerVeld(const QString& key, const QString& fallback)
{
    return AbrirVeldIni().ReadString(QStringLiteral("VELD"), key, fallback);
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
    return CaminhoDB(Tipo, AbrirVeldIni());
}

QString CaminhoDB(const QString& Tipo, const ini::IniFile& f)
{
    const QString s = QStringLiteral("VELD");
    const QString Ano = f.ReadString(s, QStringLiteral("Ano"), QString());
    QString Servidor = f.ReadString(s, QStringLiteral("Servidor"), QString());
    QString ServidorTABDEF = f.ReadString(s, QStringLiteral("ServidorTABDEF"), QString());
    const QString SO_Servidor = f.ReadString(s, QStringLiteral("SO_Servidor"), QStringLiteral("WINDOWS"));
    const QString Caminho_Base_Dados = f.ReadString(s, QStringLiteral("Caminho_Base_Dados"), QString());
    const QString Diretorio_Servidor = f.ReadString(s, QStringLiteral("Diretorio_Servidor"), QString());
    QString Caminho_Base_Dados_TABDEF = f.ReadString(s, QStringLiteral("Caminho_Base_Dados_TABDEF"), QString());
    QString Diretorio_Servidor_TABDEF = f.ReadString(s, QStringLiteral("Diretorio_Servidor_TABDEF"), QString());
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
        return StatusConexao(Caminho, Tipo, LerVeldIni());
    } catch (...) {
    }
    return false;
}

QString ProblemaConfiguracao(const ini::IniFile& veld)
{
    auto arquivo = [](const QString& path, const char* what) {
        return QStringLiteral("O arquivo de configuração \"%1\" ").arg(path) + QString::fromUtf8(what);
    };
    if (!veld.Loaded()) {
        // a folder of that name, in any letter case (the file's lookup passes folders over)
        const QFileInfo procurado(veld.FileName());
        for (const QString& p : procurado.dir().entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
            if (p.compare(procurado.fileName(), Qt::CaseInsensitive) == 0)
                return arquivo(procurado.dir().filePath(p), "é uma pasta.");
        return veld.Error().isEmpty() ? arquivo(veld.FileName(), "não existe.") : veld.Error();
    }
    if (veld.Blank())
        return arquivo(veld.FileName(), "está vazio.");
    if (!veld.SectionExists(QStringLiteral("VELD")))
        return arquivo(veld.FileName(), "não tem a seção [VELD].");
    return QString();
}

namespace {

// The name of the user the program runs as.
QString usuario()
{
    if (const passwd* pw = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(::geteuid());
}

// The embedded engine's lock folder, or a file in it, that keeps the user from opening any local
// database, in Portuguese with what the administrator can do; empty when the server's message on
// `database` is about something else. `negado`: the message says permission was denied.
QString causaPastaDeTravas(const QString& database, const QString& m, bool negado)
{
    const QString pasta = db::EngineLockFolder();
    const QString quem = usuario();
    const QString precisa =
        QStringLiteral("de que o Firebird precisa para abrir qualquer banco de dados neste computador");
    // made when missing, in a folder where the user may not create it
    if (m.contains(QLatin1String("Can not access lock files directory"), Qt::CaseInsensitive))
        return QStringLiteral("A pasta de travas \"%1\", %2, não existe e o usuário \"%3\" não pode criá-la. Peça ao "
                              "administrador do computador que crie a pasta com permissão de leitura e escrita para o "
                              "usuário.")
            .arg(pasta, precisa, quem);
    // the folder itself (its name, with or without the separator), or one of its files
    const QString semBarra = pasta.left(pasta.size() - 1);
    const qsizetype at = semBarra.isEmpty() ? -1 : m.indexOf(semBarra);
    if (!negado || at < 0)
        return QString();
    qsizetype end = at + semBarra.size();
    while (end < m.size() && m[end] != u'"' && m[end] != u'\n')
        ++end;
    const QString item = m.mid(at, end - at);
    if (item == database)
        return QString();
    const bool isPasta = item == semBarra || item == pasta;
    const QString onde = isPasta ? QStringLiteral("na pasta") : QStringLiteral("no arquivo");
    const QString texto = isPasta
        ? QStringLiteral("Sem permissão na pasta de travas \"%1\", %2.").arg(pasta, precisa)
        : QStringLiteral("Sem permissão no arquivo \"%1\" da pasta de travas \"%2\", %3.").arg(item, pasta, precisa);
    // The group that may use it: the user joins it (a group that must be given all of read, write
    // and, for the folder, search; never the system's own).
    QString grupo;
    struct stat st {};
    const mode_t needed = isPasta ? 070 : 060;
    if (::stat(QFile::encodeName(item).constData(), &st) == 0 && st.st_gid != 0 && (st.st_mode & needed) == needed)
        if (const group* g = ::getgrgid(st.st_gid))
            grupo = QString::fromLocal8Bit(g->gr_name);
    if (!grupo.isEmpty())
        return texto +
            QStringLiteral(" Peça ao administrador do computador que inclua o usuário \"%1\" no grupo \"%2\" "
                           "(o grupo %3; vale depois que o usuário entrar de novo no computador) ou que lhe dê "
                           "permissão de leitura e escrita %4.")
                .arg(quem, grupo, isPasta ? QStringLiteral("da pasta") : QStringLiteral("do arquivo"), onde);
    return texto +
        QStringLiteral(" Peça ao administrador do computador que dê ao usuário \"%1\" permissão de leitura e "
                       "escrita %2.")
            .arg(quem, onde);
}

// A database the engine could open for reading only.
QString soLeitura(const QString& database, bool local)
{
    const QString precisa = QStringLiteral("e o sistema precisa também gravar nele");
    if (!local)
        return QStringLiteral(
                   "O Firebird do servidor só pode ler o banco de dados \"%1\", %2. Peça ao administrador do "
                   "servidor que dê ao Firebird permissão de escrita no arquivo.")
            .arg(database, precisa);
    struct statvfs fs {};
    if (::statvfs(QFile::encodeName(database).constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY))
        return QStringLiteral("O banco de dados \"%1\" está num disco montado só para leitura, %2. Peça ao "
                              "administrador do computador que o monte para leitura e escrita.")
            .arg(database, precisa);
    return QStringLiteral("O usuário \"%1\" só pode ler o banco de dados \"%2\", %3. Peça ao administrador do "
                          "computador que dê ao usuário permissão de escrita no arquivo.")
        .arg(usuario(), database, precisa);
}

}  // namespace

QString CausaFalhaConexao(const QString& database, const QString& serverMessage)
{
    const QString& m = serverMessage;
    const bool local = db::IsLocalDatabase(database.toLocal8Bit());
    const QString servidor = database.left(database.indexOf(u':'));
    const QString banco = QStringLiteral("O banco de dados \"%1\" ").arg(database);
    auto has = [&m](const char* text) { return m.contains(QLatin1String(text), Qt::CaseInsensitive); };
    // the system's text of an error number comes in the regional language, or in English
    auto system = [&m, &has](int code, const char* english) {
        return has(english) || m.contains(QString::fromLocal8Bit(std::strerror(code)), Qt::CaseInsensitive);
    };
    // the database layer's own text for an attach out of time is Portuguese already
    if (m.startsWith(QLatin1String("tempo esgotado"))) {
        const QString first = m.section(u'\n', 0, 0);
        return first.left(1).toUpper() + first.mid(1) + u'.';
    }
    if (has("Database already opened with engine instance") || has("\"lock\" operation"))
        return banco + QStringLiteral("está em uso por outro programa.");
    if (local) {
        const QString travas = causaPastaDeTravas(database, m, system(EACCES, "Permission denied"));
        if (!travas.isEmpty())
            return travas;
    }
    if (has("no permission for read-write access to database"))
        return soLeitura(database, local);
    if (system(EACCES, "Permission denied"))
        return QStringLiteral("Sem permissão para abrir o banco de dados \"%1\".").arg(database);
    if (system(ENOENT, "No such file or directory"))
        return banco + QStringLiteral("não existe.");
    if (has("is not a valid database"))
        return QStringLiteral("O arquivo \"%1\" não é um banco de dados do Firebird.").arg(database);
    if (has("unsupported on-disk structure"))
        return banco + QStringLiteral("é de uma versão do Firebird que este sistema não abre.");
    if (has("user name and password are not defined"))
        return QStringLiteral("O servidor não aceitou o usuário e a senha do sistema.");
    if (!local && (has("Failed to locate host machine") || has("host unknown")))
        return QStringLiteral("O servidor \"%1\" não foi encontrado na rede.").arg(servidor);
    // a refused connect or an unreachable network: the client library does not tell them apart
    if (!local && has("Failed to establish a connection"))
        return QStringLiteral("Não foi possível conectar ao servidor \"%1\": o Firebird não está ativo nele, a porta "
                              "está errada ou a rede não o alcança.")
            .arg(servidor);
    return banco + QStringLiteral("não pôde ser aberto: ") + QString(m).replace(u'\n', QStringLiteral("; "));
}

bool StatusConexao(const QString& Caminho, const QString& Tipo, const ini::IniFile& veld, QString* causa)
{
    if (!veld.Error().isEmpty()) {
        reportTestFailure(Caminho, veld.Error());
        if (causa)
            *causa = ProblemaConfiguracao(veld);
        return false;
    }
    QString path = Caminho;
    QString why;
    try {
        QString dll = veld.ReadString(QStringLiteral("VELD"), QStringLiteral("DLL"), QString());
        if (dll.isEmpty())
            dll = QStringLiteral("fbclient.dll");
        QString kind = Tipo;
        const int d = int(kind.indexOf(u'D'));
        if (d >= 0)
            kind[d] = u'B';
        path = CaminhoDB(kind, veld) + Caminho;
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
        if (db::SqlConnection::TestConnect(params, &why))
            return true;
        reportTestFailure(path, why);
        why = CausaFalhaConexao(path, why);
    } catch (const rtl::Exception& e) {
        reportTestFailure(path, e.Message());
        why = e.Message();
    } catch (...) {
    }
    // What the configuration lacks explains a failed test better than the server can.
    if (causa) {
        const QString problema = ProblemaConfiguracao(veld);
        *causa = problema.isEmpty() ? why : problema;
    }
    return false;
}
