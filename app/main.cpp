#include "Startup.h"
#include "TApplication.h"
#include "Wiring.h"

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    StartupOptions options;
    options.wire = wireCommands;
    return runProgram(app, QCoreApplication::applicationDirPath(), options);
}
