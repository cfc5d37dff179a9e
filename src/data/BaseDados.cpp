/*
 * Builds the data module. The unit's globals and the `dm` pointer are defined here. Three Firebird
 * connections get shared parameters, and each has a BeforeConnect hook that reads the
 * configuration, tests the target database and fills in its path. Provider datasets are wired to
 * their queries. On creation, the entity register is opened and the rule object is created from
 * it. A failed database test in the main or rules hook ends the program through `finalizar`, and
 * `RBPrint` applies the settings every printed report shares.
 */
#include "data/BaseDados.h"

#include "data/TrataErros.h"
#include "data/classe.cadcli.h"
#include "platform/db/StopSignals.h"
#include "platform/report/Report.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

// Set by the constructor and cleared by the destructor only while it still points at that
// instance.
Tdm* dm = nullptr;

QString ResolucaoPI;
QString mexer;
QString ANO;
QString ANOSCHEMA;
QString VELD_LOGIN;
QString VERSAO_DIARIO;
QString VERSAO_EVENTOS;
QString Exercicio;
QString UfPlano;
QString ArquivoWeb;

// Walks pointers to the globals so each one is emptied in place.
void ClearDataModuleGlobals()
{
    for (QString* s : {&ResolucaoPI, &mexer, &ANO, &ANOSCHEMA, &VELD_LOGIN, &VERSAO_DIARIO, &VERSAO_EVENTOS,
                       &Exercicio, &UfPlano, &ArquivoWeb})
        s->clear();
}

// End_CGC strips '.' and '-' from CGC and puts the punctuation back by position. For example,
// "12.345.678/0001-90" becomes "12345678/000190", and characters 1-2, 3-5, 6-8, 10-13 and 14-15
// are rejoined as "12.345.678/0001-90". Position 9, the '/', is skipped and re-added.
const QString Tdm::CabRelSql = QStringLiteral(
    "SELECT\r\n"
    "  (A.ENDERE||'  -  CNPJ: '||\r\n"
    "   SUBSTRING( REPLACE(REPLACE(A.CGC, '.', ''),'-','') FROM 1 FOR 2)||'.'||\r\n"
    "   SUBSTRING( REPLACE(REPLACE(A.CGC, '.', ''),'-','') FROM 3 FOR 3)||'.'||\r\n"
    "   SUBSTRING( REPLACE(REPLACE(A.CGC, '.', ''),'-','') FROM 6 FOR 3)||'/'||\r\n"
    "   SUBSTRING( REPLACE(REPLACE(A.CGC, '.', ''),'-','') FROM 10 FOR 4)||'-'||\r\n"
    "   SUBSTRING( REPLACE(REPLACE(A.CGC, '.', ''),'-','') FROM 14 FOR 2)) AS End_CGC,\r\n"
    "  'Orçamento Programa     -     Exercício de  '||A.Mexer as Ano,\r\n"
    "  A.*\r\n"
    "FROM CADCLI A");

namespace {

const QString kErroBase = QStringLiteral("Erro na Base de Dados");
const QString kVeld = QStringLiteral("VELD");

// Defaults give a field with no size that is neither required nor read-only.
db::FieldDef fd(const char* name, db::FieldType type, int size = 0, bool required = false, bool readOnly = false)
{
    db::FieldDef d;
    d.name = QString::fromLatin1(name);
    d.type = type;
    d.size = size;
    d.required = required;
    d.readOnly = readOnly;
    return d;
}

// Ends the program after a start-up failure: the system's message with the cause below it, an exit
// status that says the start failed, and the connect that triggered it stops silently. A failure
// that a stop signal brought about (the attach it cancelled) is no failure: the program just ends.
[[noreturn]] void finalizar(const QString& text, const QString& causa = QString())
{
    // Read once so that the message and the exit status agree: 0 after a stop, 1 after a real
    // failure.
    const bool stopping = db::StopRequested();
    if (!stopping)
        ui::ShowMessageBox(causa.isEmpty() ? text : text + QStringLiteral("\r\r") + causa, kErroBase, ui::MsgIcon::Error);
    if (ui::Application* app = ui::Application::Instance())
        app->Terminate(stopping ? 0 : 1);
    rtl::Abort();
}

}  // namespace

// Every connection gets the same connection name, driver and parameter set with an empty Database.
// Each BeforeConnect hook fills in the path later.
void Tdm::setCommonParams(db::SqlConnection& c)
{
    c.ConnectionName = QStringLiteral("FBConnection");
    c.DriverName = QStringLiteral("Firebird");
    c.LoginPrompt = false;
    const std::pair<const char*, const char*> params[] = {
        {"DriverName", "Firebird"}, {"Database", ""},          {"RoleName", "RoleName"},
        {"User_Name", "ECVETAL5"},  {"Password", "qvxz"},      {"ServerCharSet", ""},
        {"SQLDialect", "3"},        {"ErrorResourceFile", ""}, {"LocaleCode", "0000"},
        {"BlobSize", "-1"},         {"CommitRetain", "False"}, {"WaitOnLocks", "True"},
        {"IsolationLevel", "ReadCommitted"}, {"Trim Char", "False"}, {"UseUnicode", "False"},
    };
    for (const auto& p : params)
        c.SetParam(QString::fromLatin1(p.first), QString::fromLatin1(p.second));
}

Tdm::Tdm(QObject* parent)
    : QObject(parent),
      qrAux(&Conexao, QStringLiteral("qrAux")),
      sqlAUX(&Conexao, QStringLiteral("sqlAUX")),
      cdsAUX(QStringLiteral("cdsAUX")),
      Conexao(QStringLiteral("Conexao")),
      sqlCabRel(&Conexao, QStringLiteral("sqlCabRel")),
      cdsCabRel(QStringLiteral("cdsCabRel")),
      ConexaoPCASP(QStringLiteral("ConexaoPCASP")),
      sqlCliente(&Conexao, QStringLiteral("sqlCliente")),
      qrCliente(QStringLiteral("qrCliente")),
      ConexaoAnt(QStringLiteral("ConexaoAnt")),
      sqlEntidade(&Conexao, QStringLiteral("sqlEntidade")),
      cdsEntidade(QStringLiteral("cdsEntidade"))
{
    setObjectName(QStringLiteral("dm"));
    // Assigned before DataModuleCreate runs, so code reached from it can already use `dm`.
    dm = this;
    for (db::SqlConnection* c : {&Conexao, &ConexaoPCASP, &ConexaoAnt})
        setCommonParams(*c);
    // The hooks run at each connect, so each connect reads the configuration again. They must be
    // in place before DataModuleCreate queries through Conexao.
    Conexao.BeforeConnect = [this](db::SqlConnection& s) { ConexaoBeforeConnect(s); };
    ConexaoAnt.BeforeConnect = [this](db::SqlConnection& s) { ConexaoAntBeforeConnect(s); };
    ConexaoPCASP.BeforeConnect = [this](db::SqlConnection& s) { ConexaoPCASPBeforeConnect(s); };

    cdsAUX.SetProviderDataSet(&sqlAUX);
    sqlCabRel.SetSQL(CabRelSql);
    cdsCabRel.SetProviderDataSet(&sqlCabRel);
    sqlCliente.SetSQL(QStringLiteral("SELECT * FROM CADCLI"));
    qrCliente.SetProviderDataSet(&sqlCliente);
    sqlEntidade.SetSQL(QStringLiteral("select * from TABEMPRESA"));
    cdsEntidade.SetProviderDataSet(&sqlEntidade);
    using db::FieldType;
    // EMPRESA and NOME are required and read-only; the other fields are optional.
    cdsEntidade.SetStoredFields({
        fd("EMPRESA", FieldType::Integer, 0, true, true),
        fd("NOME", FieldType::String, 80, true, true),
        fd("CODAUDESP", FieldType::Integer),
        fd("CODLO_ZUQ", FieldType::String, 7),
        fd("MNOME", FieldType::String, 1),
        fd("ENDERECO", FieldType::String, 60),
        fd("FONE", FieldType::String, 15),
        fd("FAX", FieldType::String, 15),
        fd("BAIRRO", FieldType::String, 60),
        fd("CGC", FieldType::String, 18),
    });

    // Guarded sends an error to the application's exception handler, so the constructor still
    // completes.
    ui::Guarded([this] { DataModuleCreate(); });
}

// Owned objects go first: the register and the rule object. Then every dataset is closed, and the
// connections are closed last, after nothing reads through them.
Tdm::~Tdm()
{
    delete CadCli;
    CadCli = nullptr;
    PCASP_OBJ.reset();
    for (db::DataSet* d : std::initializer_list<db::DataSet*>{&cdsAUX, &cdsCabRel, &qrCliente, &cdsEntidade, &qrAux,
                                                              &sqlAUX, &sqlCabRel, &sqlCliente, &sqlEntidade})
        d->Close();
    Conexao.Close();
    ConexaoPCASP.Close();
    ConexaoAnt.Close();
    // Checked so that a newer module that took over `dm` is not cleared.
    if (dm == this)
        dm = nullptr;
}

void Tdm::DataModuleCreate()
{
    // Created only once, even if DataModuleCreate runs again.
    if (!CadCli)
        CadCli = new TCadCli(&Conexao, -1);
    qrCliente.Open();
    const QString exercicio = qrCliente.FieldByName(QStringLiteral("mexer"))->AsString();
    // The rule object is created before Exercicio is assigned. If CreateRuleObject throws,
    // Exercicio keeps its old value.
    CreateRuleObject(qrCliente.FieldByName(QStringLiteral("est"))->AsString(), exercicio);
    Exercicio = qrCliente.FieldByName(QStringLiteral("mexer"))->AsString();
}

// Each connection reads the configuration once, afresh.
void Tdm::ConexaoBeforeConnect(db::SqlConnection& Sender)
{
    // A configuration that cannot be read is one more reason the database is not found.
    const ini::IniFile veld = LerVeldIni();
    // No default is given. A missing "ano" makes the file name "VELD.FDB".
    const QString ano = veld.ReadString(kVeld, QStringLiteral("ano"), QString());
    QString dll = veld.ReadString(kVeld, QStringLiteral("DLL"), QString());
    // Set before the test, so `mexer` holds the configured year even when the program then ends.
    mexer = ano;
    QString causa;
    // StatusConexao turns kind "D" into "B", so it tests the same path that is set below. Suppose
    // Servidor is "srv", Caminho_Base_Dados is "C:\VELD_8\" and ano is "2024". The path is then
    // "srv:C:\VELD_8\ARQ2024\VELD2024.FDB".
    if (!StatusConexao(QStringLiteral("VELD") + ano + QStringLiteral(".FDB"), QStringLiteral("D"), veld, &causa))
        finalizar(QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado."), causa);
    // A blank DLL entry falls back to the default client library.
    if (dll.isEmpty())
        dll = QStringLiteral("gds32.DLL");
    Sender.LibraryName = ProgramFolder() + QStringLiteral("dbexpida30.dll");
    Sender.SetParam(QStringLiteral("DataBase"), CaminhoDB(QStringLiteral("B"), veld) + QStringLiteral("VELD") + ano +
                                                    QStringLiteral(".FDB"));
    Sender.VendorLib = dll;
}

void Tdm::ConexaoAntBeforeConnect(db::SqlConnection& Sender)
{
    // Unlike LerVeldIni, this throws when the configuration could not be read.
    const ini::IniFile veld = AbrirVeldIni();
    const QString ano = veld.ReadString(kVeld, QStringLiteral("ano"), QString());
    QString dll = veld.ReadString(kVeld, QStringLiteral("DLL"), QString());
    // The previous exercise, e.g. "2024" gives "2023".
    const QString anterior = QString::number(rtl::StrToInt(ano) - 1);
    // Kind "DA" is tested as "BA", and "BA" with no number means one year back. The database is
    // therefore in the previous year's folder.
    if (!StatusConexao(QStringLiteral("VELD") + anterior + QStringLiteral(".FDB"), QStringLiteral("DA"), veld)) {
        ui::MessageDlg(QStringLiteral("Não foi encontrada a Base de Dados do ano Anterior ! Alguns relatórios "
                                      "ficarão incompletos sem essas informações!"),
                       ui::MsgDlgType::Information, ui::mbOK);
        // This connect is abandoned after a notice; unlike the main connection, the program is not
        // ended.
        rtl::Abort();
    }
    if (dll.isEmpty())
        dll = QStringLiteral("gds32.DLL");
    Sender.LibraryName = ProgramFolder() + QStringLiteral("dbexpida.dll");
    Sender.VendorLib = dll;
    Sender.SetParam(QStringLiteral("DataBase"), CaminhoDB(QStringLiteral("BA"), veld) + QStringLiteral("VELD") + anterior +
                                                    QStringLiteral(".FDB"));
}

void Tdm::ConexaoPCASPBeforeConnect(db::SqlConnection& Sender)
{
    // The driver library's stand-in is Qt SQL's Firebird driver.
    if (!db::SqlConnection::DriverAvailable())
        finalizar(QStringLiteral(
            "Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado (dbxfb.dlll) !!! "
            "\r\rSOLUÇÃO:\rFaça atualização do sistema utilizando o atualizador automático e marque a opção "
            "\"Biblioteca para Conexão Nova\" .\r\rO Sistema será finalizado."));
    const ini::IniFile veld = LerVeldIni();
    // The result is discarded; the year plays no part in this connection.
    veld.ReadString(kVeld, QStringLiteral("ano"), QStringLiteral("2007"));
    QString dll = veld.ReadString(kVeld, QStringLiteral("DLL"), QStringLiteral("FBCLIENT.DLL"));
    // The default also covers a DLL entry that is present but empty.
    if (dll.isEmpty())
        dll = QStringLiteral("FBCLIENT.DLL");
    QString causa;
    // Kind "TD" is tested as "TB", the rules folder that the path below is built from.
    if (StatusConexao(QStringLiteral("ZUQ_PCASP.FDB"), QStringLiteral("TD"), veld, &causa)) {
        Sender.VendorLib = dll;
        Sender.SetParam(QStringLiteral("DataBase"), CaminhoDB(QStringLiteral("TB"), veld) + QStringLiteral("ZUQ_PCASP.FDB"));
        // Only this connection sets a server character set.
        Sender.SetParam(QStringLiteral("ServerCharSet"), QStringLiteral("WIN1252"));
        Sender.LoginPrompt = false;
    } else {
        finalizar(QStringLiteral("Base de Dados do sistema não encontrada ") + QStringLiteral("ZUQ_PCASP.FDB") +
                      QStringLiteral("!!! O Sistema será finalizado."),
                  causa);
    }
}

void Tdm::RBPrint(report::Report& R)
{
    // The report's data pipeline, which may be null.
    db::DataSet* ds = R.DataPipeline();
    // Moving through the rows while printing must repaint nothing.
    if (ds && ds->Active() && !ds->IsEmpty())
        ds->DisableControls();
    // Settings shared by every report: continuous preview at full size, and PDF as the default
    // file format. PDF output is PDF/A, and XLSX output carries all element kinds and opens after
    // writing.
    R.Preview.Display = report::PageDisplay::Continuous;
    R.Preview.Zoom = 100;
    R.File.DefaultFormat = report::FileFormat::Pdf;
    const QString autor = QStringLiteral("Tarquend Sociedade Civil Ltda. - Software");
    R.Pdf.Author = autor;
    R.Pdf.PdfA = true;
    R.Xlsx.ApplicationName = QStringLiteral("VELD 8.0");
    R.Xlsx.Author = autor;
    R.Xlsx.ExportedKinds = report::ekText | report::ekImage | report::ekRichText | report::ekBarCode | report::ekOther;
    R.Xlsx.OpenAfterWriting = true;
    // A report with no rows still prints a blank report.
    R.NoDataBehavior = report::NoData::BlankReport;
    R.Print();
    if (ds)
        ds->EnableControls();
}
