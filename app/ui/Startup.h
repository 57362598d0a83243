#pragma once

#include <functional>

class QString;
class TApplication;
class TMF;

// The program from launch to the end of its event loop.
struct StartupOptions
{
    // How long the splash stays at least; benchmarks pass 0.
    int splashMs = 3000;
    // Plugs the other subsystems' commands and windows into the main window, before its forms are created.
    std::function<void(TMF &)> wire;
    // Runs just before the organization manager opens.
    std::function<void(TMF &)> beforeFirstShow;
};

int runProgram(TApplication &app, const QString &programFolder, const StartupOptions &options);
