#include "data/BaseDados.h"

#include "catalogue/uTPCASP.h"
#include "data/uTPCASPDataVELD.h"

// The rule object of the entity. Its first catalogue query connects the rules database. An
// exception leaves PCASP_OBJ and UfPlano as they were and goes on to the creation's handler.
void Tdm::CreateRuleObject(const QString& estado, const QString& exercicio)
{
    auto dados = std::make_shared<TPCASPDataVELD>();
    PCASP_OBJ = std::make_shared<TPCASP>(estado, exercicio, dados, -1);
    UfPlano = PCASP_OBJ->getPlanoUFPadrao();
}
