#include "Wiring.h"

#include "TMF.h"

void wireCommands(TMF &mf)
{
    // Each subsystem adds its line here, e.g.
    // mf.setCommand(TMF::Command::EditOrganization, [&mf] { ... }, TMF::Needs::Organization);
    (void)mf;
}
