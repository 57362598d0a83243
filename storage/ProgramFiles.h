#pragma once

#include <QString>

// Names and versions of the files the program keeps in its folder.
namespace ProgramFiles {

inline QString dataFile() { return QStringLiteral("2TP_DATA.FDB"); }
inline QString serviceFile() { return QStringLiteral("2TP_SERVICE.FDB"); }
inline QString pendingServiceFile() { return QStringLiteral("2TP_SERVICE.FDB.new"); }
inline QString oldServiceFile() { return QStringLiteral("2TP_SERVICE.FDB.OLD"); }
// A pending service database that failed to open is kept under this name for inspection.
inline QString badServiceFile() { return QStringLiteral("2TP_SERVICE.FDB.bad"); }
// The program's record in FILES keeps its historic name.
inline QString programFile() { return QStringLiteral("Kestrivan-2ТП (отходы) (ФККО 2016).exe"); }
inline QString manualFile() { return QStringLiteral("Руководство по Kestrivan-2ТП (отходы).pdf"); }
inline QString pendingManualFile() { return manualFile() + QStringLiteral(".new"); }
inline QString settingsFile() { return QStringLiteral("settings.ini"); }
inline QString updatesFile() { return QStringLiteral("updates.ini"); }

// Stands for the executable's file version.
inline QString programVersion() { return QStringLiteral("6.5.0.0"); }
// Layout version of the working database, written when FILES lacks it.
inline QString dataVersion() { return QStringLiteral("6.0.0.0"); }

} // namespace ProgramFiles
