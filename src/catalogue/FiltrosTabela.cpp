/*
 * Fills placeholder texts with the caller's aliases and builds the standard filters' conditions.
 * Preenche copies a text in one pass, swapping each placeholder byte for its alias, value or state
 * text; the state text is filled with no state of its own. FiltroPadrao either fills a check-list
 * box, joins the conditions of the chosen members, or gives one member's condition, wrapped in
 * parentheses.
 */
#include "catalogue/FiltrosTabela.h"

#include "catalogue/uTPCASP_Componentes.h"

#include <QListWidget>
#include <stdexcept>

namespace catalogue::filtros {

namespace {

[[noreturn]] void ErroDeTabela(const char* motivo)
{
    // A badly written table raises std::logic_error instead of producing a wrong filter text.
    throw std::logic_error(std::string("tabela de filtros mal escrita: ") + motivo);
}

// One pass over the text, so that an alias holding a placeholder character stays as given.
void Acrescenta(QString& saida, const char* texto, const QString& a, const QString& b, const char* valor,
                const char* estado)
{
    const char* trecho = texto;
    // Appends the unchanged run of text from trecho up to, but not including, fim.
    auto fechaTrecho = [&](const char* fim) { saida += QLatin1String(trecho, fim - trecho); };
    for (const char* c = texto;; ++c) {
        switch (*c) {
        case '\0': fechaTrecho(c); return;
        // Each placeholder macro is one byte, so its first character serves as the case label.
        case FILTRO_A[0]:
            fechaTrecho(c);
            saida += a;
            break;
        case FILTRO_B[0]:
            fechaTrecho(c);
            saida += b;
            break;
        case FILTRO_VALOR[0]:
            fechaTrecho(c);
            if (!valor)
                ErroDeTabela("texto com valor de um membro que não tem valor");
            saida += QLatin1String(valor);
            break;
        case FILTRO_ESTADO[0]:
            fechaTrecho(c);
            if (!estado)
                ErroDeTabela("texto do estado fora de um filtro por estado");
            // The state text is filled with estado null, so a state placeholder nested inside it
            // raises.
            Acrescenta(saida, estado, a, b, valor, nullptr);
            break;
        // Ordinary characters leave trecho in place, so they are copied later as one run.
        default: continue;
        }
        trecho = c + 1;
    }
}

}  // namespace

QString Preenche(const char* texto, const QString& a, const QString& b, const char* valor, const char* estado)
{
    QString saida;
    Acrescenta(saida, texto, a, b, valor, estado);
    return saida;
}

QString FiltroPadrao(int retorno, int pedidoCombinar, int pedidoLista, const QStringList& legendas,
                     const TComponente& componente, bool numeros, const std::function<QString(int)>& condicao)
{
    using namespace componentes;
    if (retorno == pedidoLista) {
        if (QListWidget* lista = listaMarcavel(componente))
            preencheLista(lista, legendas);
        // A list request only fills the box and always answers with an empty string.
        return QString();
    }
    QString texto;
    if (retorno == pedidoCombinar) {
        if (QListWidget* lista = listaMarcavel(componente)) {
            for (int i : itensMarcados(lista))
                juntaComOu(texto, i < pedidoCombinar ? condicao(i) : QString());
        } else if (const QList<int>* lidos = numeros ? listaNumeros(componente) : nullptr) {
            for (int v : *lidos)
                if (v >= 0 && v < pedidoCombinar)
                    juntaComOu(texto, condicao(v));
        }
    } else {
        texto = condicao(retorno);
    }
    return entreParenteses(texto);
}

}  // namespace catalogue::filtros
