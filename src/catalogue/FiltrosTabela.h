#pragma once
// The engine behind the standard filters of expenses, current accounts and revenue: each filter's
// texts are rows of a table ({members, first exercise, texts}) written with placeholders where the
// caller's aliases go, so that a new band of years is one more row; a call picks the row in force
// and puts the aliases in.

#include "catalogue/uIPCASP.h"

#include <QString>
#include <QStringList>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>

// Where a text takes the caller's aliases, written between two string literals so that the texts
// read as they are answered: the budget alias of the expense filters (FILTRO_A), their commitment
// alias (FILTRO_B), the one alias of the current-account and revenue filters (FILTRO_T); the value
// of the member in a row two members share (FILTRO_VALOR) and the text the state picks
// (FILTRO_ESTADO).
#define FILTRO_A "\x01"
#define FILTRO_B "\x02"
#define FILTRO_T FILTRO_A
#define FILTRO_VALOR "\x03"
#define FILTRO_ESTADO "\x04"

namespace catalogue::filtros {

// The first exercise of a member's earliest texts, and of texts that hold in every exercise.
constexpr int kDesdeSempre = INT_MIN;

// The one or two members a row answers.
struct Membros {
    constexpr Membros(int um) : a(um), b(um) {}
    constexpr Membros(int um, int outro) : a(um), b(outro) {}
    constexpr bool Tem(int f) const { return f == a || f == b; }
    int a, b;
};

// A member's texts from an exercise on (N texts: budget and commitment parts, or one).
template <int N> struct Linha {
    Membros membros;
    int desde;
    const char* textos[N];
};

// The row of member f in force in an exercise: the one with the latest first exercise not after it;
// null when f has no row. The exercise (ano(), which may raise) is read only when f's texts change
// with it.
template <int N, std::size_t M, typename Ano> const Linha<N>* LinhaDe(const Linha<N> (&tabela)[M], int f, Ano ano)
{
    const Linha<N>* escolhida = nullptr;
    bool porAno = false;
    for (const Linha<N>& l : tabela)
        if (l.membros.Tem(f)) {
            escolhida = &l;
            porAno = porAno || l.desde != kDesdeSempre;
        }
    if (!porAno)
        return escolhida;
    const int y = ano();
    escolhida = nullptr;
    for (const Linha<N>& l : tabela)
        if (l.membros.Tem(f) && l.desde <= y && (!escolhida || l.desde > escolhida->desde))
            escolhida = &l;
    return escolhida;
}

// Which aliases a call gives; a one-alias filter gives kSoA or kNenhum.
enum Aliases : uint8_t { kNenhum = 1, kSoA = 2, kSoB = 4, kAB = 8, kQualquer = 15 };
inline Aliases AliasesDados(bool temA, bool temB)
{
    return temA ? (temB ? kAB : kSoA) : (temB ? kSoB : kNenhum);
}

// A text that a state picks when the call gives one of the aliases in quando; estado "" stands for
// every state without a row of its own.
struct DoEstado {
    const char* estado;
    uint8_t quando;
    const char* texto;
};

// The state's text for the aliases given, else the text for every other state; null when neither
// answers.
template <std::size_t M> const char* TextoDoEstado(const DoEstado (&tabela)[M], const QString& estado, Aliases aliases)
{
    for (bool outros : {false, true})
        for (const DoEstado& l : tabela)
            if ((outros ? *l.estado == '\0' : estado == QLatin1String(l.estado)) && (l.quando & aliases))
                return l.texto;
    return nullptr;
}

// A text with its placeholders filled: the aliases as given (untrimmed), the member's value and the
// state's text (whose own aliases are filled too).
QString Preenche(const char* texto, const QString& a, const QString& b = QString(), const char* valor = nullptr,
                 const char* estado = nullptr);

// The driver of the three operations. Retorno pedidoLista fills a check-list box with the captions
// (item i stands for member i); pedidoCombinar joins with " OR " the conditions of the checked items
// (and, where numeros is set, of the members in a list of whole numbers); any other Retorno is one
// member's condition. The result is wrapped in parentheses, or empty when blank.
QString FiltroPadrao(int retorno, int pedidoCombinar, int pedidoLista, const QStringList& legendas,
                     const TComponente& componente, bool numeros, const std::function<QString(int)>& condicao);

}  // namespace catalogue::filtros
