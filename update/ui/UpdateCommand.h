#pragma once

#include "Updater.h"

#include <QByteArray>

class Messenger;
class QWidget;
class TDM;

namespace UpdateUi {

// The main window's command "Обновление": asks, checks the server named in settings.ini, downloads with the
// progress window over `parent`, and on an accepted restart starts the program anew and quits this instance.
// `publicKeyPem` defaults to the key compiled in. A second call while one runs does nothing.
Updater::Outcome sB_UpdateProgramClick(TDM &dm, Messenger &messenger, QWidget *parent);
Updater::Outcome sB_UpdateProgramClick(TDM &dm, Messenger &messenger, QWidget *parent, const QByteArray &publicKeyPem,
                                       const QString &server);

} // namespace UpdateUi
