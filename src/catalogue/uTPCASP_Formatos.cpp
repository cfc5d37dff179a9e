// Levels, masks and code formats of revenue codes and expense natures.

#include "catalogue/uTPCASP.h"
#include "platform/rtl/Convert.h"

namespace {

// Order of the tables: AC AL AM AP BA CE DF ES GO MA MG MS MT PA PB PE PI PR RJ RN RO RR RS SC SE SP TO
constexpr int kCodrePadrao = 8;
constexpr const char* kSubdesdobroPadrao = "00";

// A per-state table's entry; a code that is none of the 27 gets the value most states have.
template <typename T>
T porUF(const TPorUF<T>& tabela, std::optional<TPCASPUF> uf, T padrao)
{
    return uf ? tabela[size_t(*uf)] : padrao;
}

bool em(const QString& s, std::initializer_list<const char*> lista)
{
    for (const char* x : lista)
        if (s == QLatin1String(x))
            return true;
    return false;
}

}  // namespace

//                                 AC AL  AM AP BA  CE  DF ES GO MA  MG MS  MT  PA  PB PE PI PR  RJ  RN  RO  RR RS  SC SE SP  TO
const TPorUF<int> TPCASPCodre =     {8, 16, 8, 8, 8,  8,  8, 8, 8, 8,  8, 8,  10, 10, 8, 8, 8, 12, 8,  8,  14, 8, 14, 8, 8, 8,  16};
const TPorUF<int> TPCASPCodre2018 = {10, 14, 8, 8, 12, 10, 8, 8, 8, 8,  8, 8,  14, 10, 8, 8, 8, 14, 8,  10, 14, 8, 14, 8, 8, 8,  16};
const TPorUF<int> TPCASPCodre2019 = {10, 14, 8, 8, 12, 10, 8, 8, 8, 8,  8, 8,  14, 10, 8, 8, 8, 14, 10, 10, 14, 8, 14, 8, 8, 10, 16};
const TPorUF<int> TPCASPCodre2021 = {10, 14, 8, 8, 12, 10, 8, 8, 8, 10, 8, 12, 14, 10, 8, 8, 8, 14, 10, 10, 14, 8, 14, 8, 8, 10, 16};
const TPorUF<const char*> TPCASPSubdesdobroDespesa = {
    "00",   "00000000", "00", "00", "00", "00",     "00",   "00", "00", "00", "00",     "00", "0000", "0000",
    "00",   "00",       "00", "0000", "00", "00", "000000", "00", "000000", "00", "00", "00", "00000000",
};

// Splits at each delimiter the way the suite's delimited texts are read: blanks (any control
// character) separate parts too, a part between double quotes stays whole (a doubled quote inside
// stands for one), a delimiter at the very end adds an empty part, and a NUL character ends the
// text, as it ends a zero-terminated one.
static QStringList delimitedText(const QString& value, QChar delimitador)
{
    QStringList out;
    const qsizetype nul = value.indexOf(QChar(0));
    const int n = int(nul >= 0 ? nul : value.size());
    auto branco = [&](int i) { return i < n && value[i] <= QChar(u' '); };
    int p = 0;
    while (branco(p))
        ++p;
    while (p < n) {
        QString s;
        if (value[p] == u'"') {
            ++p;
            while (p < n) {
                if (value[p] == u'"') {
                    if (p + 1 < n && value[p + 1] == u'"') {
                        s += u'"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                s += value[p++];
            }
        } else {
            const int ini = p;
            while (p < n && value[p] > QChar(u' ') && value[p] != delimitador)
                ++p;
            s = value.mid(ini, p - ini);
        }
        out << s;
        while (branco(p))
            ++p;
        if (p < n && value[p] == delimitador) {
            if (p + 1 == n)
                out << QString();
            do
                ++p;
            while (branco(p));
        }
    }
    return out;
}

TCatec::TCatec(const QString& Value)
{
    if (Value.isEmpty())
        return;
    const QStringList partes = delimitedText(Value, u'.');
    QString* campos[] = {&Categoria, &Grupo, &Modalidade, &Elemento, &Desdobro};
    for (int i = 0; i < partes.size(); ++i) {
        if (i < 5)
            *campos[i] = partes[i];
        else
            Subdesdobro += partes[i];
    }
}

QString TCatec::ToString() const
{
    QString s = Categoria + u'.' + Grupo + u'.' + Modalidade + u'.' + Elemento;
    if (!Desdobro.isEmpty())
        s += u'.' + Desdobro;
    if (!Subdesdobro.isEmpty())
        s += u'.' + Subdesdobro;
    return s;
}

QString TCatec::ToString(std::optional<TPCASPUF> Uf, const QString&) const
{
    return Categoria + Grupo + Modalidade + Elemento + Desdobro +
           (!Subdesdobro.isEmpty() ? Subdesdobro
                                   : QString::fromLatin1(porUF(TPCASPSubdesdobroDespesa, Uf, kSubdesdobroPadrao)));
}

QString TCodre::ToString(std::optional<TPCASPUF> Uf, const QString& _Exerc) const
{
    QString s = Codre;
    s.remove(u'.');
    const int ano = rtl::StrToInt(_Exerc);
    int n;
    if (ano >= 2021)
        n = porUF(TPCASPCodre2021, Uf, kCodrePadrao);
    else if (ano >= 2019)
        n = porUF(TPCASPCodre2019, Uf, kCodrePadrao);
    else if (ano == 2018)
        n = porUF(TPCASPCodre2018, Uf, kCodrePadrao);
    else
        n = porUF(TPCASPCodre, Uf, kCodrePadrao);
    return s.left(n);
}

bool TPCASP::getNovoEmentarioReceita()
{
    const int y = Ano();
    if (y < 2018)
        return false;
    if (FEstado == QLatin1String("TO") && y == 2018)
        return false;
    return true;
}

int TPCASP::GetNivelReceita()
{
    if (getNovoEmentarioReceita()) {
        if (em(FEstado, {"RS", "MT", "TO", "RO", "PR", "AL"}))
            return 11;
        if (FEstado == QLatin1String("BA"))
            return 10;
        if (FEstado == QLatin1String("MS") && Ano() >= 2021)
            return 10;
        if (em(FEstado, {"AC", "CE", "PA", "RN"}))
            return 9;
        if (em(F_UF_RECEITA, {"SP", "RJ", "ES", "MA"}) && Ano() >= 2019)
            return 9;
        return 8;
    }
    if (em(FEstado, {"TO", "AL"}))
        return 11;
    if (em(FEstado, {"RO", "RS"}))
        return 10;
    if (FEstado == QLatin1String("PR"))
        return 9;
    if (em(FEstado, {"MT", "PA", "AC"}))
        return 8;
    return 7;
}

QString TPCASP::GetMascaraReceita()
{
    const bool novo = getNovoEmentarioReceita();
    const int nivel = GetNivelReceita();
    if (novo) {
        switch (nivel) {
        case 11: return QStringLiteral("0000\\.00\\.0\\.0\\.00\\.00\\.00\\.00;1;_");
        case 10: return QStringLiteral("0000\\.00\\.0\\.0\\.00\\.00\\.00;1;_");
        case 9: return QStringLiteral("0000\\.00\\.0\\.0\\.00\\.00;1;_");
        default: return QStringLiteral("0000\\.00\\.0\\.0\\.00;1;_");
        }
    }
    switch (nivel) {
    case 11: return QStringLiteral("0000\\.00\\.00\\.00\\.00\\.00\\.00\\.00;1;_");
    case 10: return QStringLiteral("0000\\.00\\.00\\.00\\.00\\.00\\.00;1;_");
    case 9: return QStringLiteral("0000\\.00\\.00\\.00\\.00\\.00;1;_");
    case 8: return QStringLiteral("0000\\.00\\.00\\.00\\.00;1;_");
    default: return QStringLiteral("0000\\.00\\.00\\.00;1;_");
    }
}

QString TPCASP::GetMascaraFonteSTN()
{
    const int y = Ano();
    if (y >= 2019 && y <= 2021)
        return QStringLiteral("9.999.9999;1;");
    return QStringLiteral("9.999;1;");
}

uint32_t TPCASP::getSubdesdobroLength(const QString& Uf)
{
    return uint32_t(qstrlen(porUF(TPCASPSubdesdobroDespesa, StringToUF(Uf), kSubdesdobroPadrao)));
}
