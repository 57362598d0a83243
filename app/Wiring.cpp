#include "Wiring.h"

#include "TMF.h"

void wireCommands(TMF &mf)
{
    // One line per subsystem.
    wireRequisites(mf);
    wireUpdate(mf);
    wireImport(mf);
}
