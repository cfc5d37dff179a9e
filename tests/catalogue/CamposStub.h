#pragma once
// What the stand-ins of the field tables last received (this test program only).

#include "catalogue/CamposContaCorrente.h"

namespace camposstub {
struct Chamada {
    QString operacao;
    catalogue::CamposContexto ctx;
    int contaCorrente = 0;
    QString tipo;
};
extern Chamada ultima;
}  // namespace camposstub
