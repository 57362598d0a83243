#pragma once

#include "DisplaySettings.h"
#include "WasteSelection.h"

#include <QString>

class Messenger;
class OwnWasteList;
class TDM;

// What the waste windows share with the main window: the data module, the message channel, the current selection
// (the main window's own; the pages change its object and quarter), the organization's own waste list and the
// applied display settings. All pointers are owned by the main window and outlive the windows.
struct WasteUiContext
{
    TDM *dm = nullptr;
    Messenger *messenger = nullptr;
    WasteSelection *selection = nullptr;
    OwnWasteList *ownList = nullptr;
    AppliedDisplay *display = nullptr;
    QString settingsIni; // where the grids keep the users' column widths; empty keeps them for the run only
};
