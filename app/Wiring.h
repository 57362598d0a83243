#pragma once

class TMF;

// Connects the commands of the other subsystems to the main window's buttons and hooks.
void wireCommands(TMF &mf);
