#include "reports/UAnexosZUQ.h"

// The statement dialogs are not part of the program yet.
void ExecutarDialogoQuadro(int, const QString&, const QString&)
{
}
