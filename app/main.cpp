/*
 * Starts the program: checks the launch arguments, prepares the program folder, then hands over to
 * runProgram with a hook that wires in the commands for the launch's archive.
 */
#include "ProgramLaunch.h"
#include "Startup.h"
#include "TApplication.h"
#include "WidgetMessenger.h"
#include "Wiring.h"

#include <cstdio>

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    const ProgramLaunch launch = ProgramLaunch::fromArguments(app.arguments(), QCoreApplication::applicationDirPath());
    WidgetMessenger startMessenger;
    if (!launch.refusal.isEmpty()) {
        // Also for a terminal or a script: the box waits for a click.
        std::fprintf(stderr, "%s\n", launch.refusal.toUtf8().constData());
        startMessenger.error(launch.refusal);
        // A refused launch exits with 2 and an unprepared folder with 1, so callers can tell the
        // two apart.
        return 2;
    }
    if (!prepareProgramFolder(launch.folder, startMessenger))
        return 1;
    StartupOptions options;
    // launch is captured by reference; it lives in main's frame until runProgram returns.
    options.wire = [&launch](TMF &mf) { wireCommands(mf, launch.archive); };
    return runProgram(app, launch.folder, options);
}
