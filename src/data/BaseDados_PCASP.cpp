#include "data/BaseDados.h"

// The rule catalogue is not built yet: the data module completes without a rule object.
void Tdm::CreateRuleObject(const QString&, const QString&)
{
}
