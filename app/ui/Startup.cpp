/*
 * Runs the program from splash screen to the end of its event loop. It builds the data module,
 * messenger and main window, runs the options' hooks, creates the forms, and enters app.exec()
 * only if the first show succeeds.
 */
#include "Startup.h"

#include "EndSignals.h"

#include "TApplication.h"
#include "TDM.h"
#include "TMF.h"
#include "TSplash.h"
#include "WidgetMessenger.h"

int runProgram(TApplication &app, const QString &programFolder, const StartupOptions &options)
{
    auto splash = std::make_unique<TSplash>();
    splash->start();
    splash->waitAtLeast(options.splashMs);

    QCoreApplication::setApplicationName(QStringLiteral("Kestrivan. 2-ТП (отходы)"));

    TDM dm(programFolder);
    WidgetMessenger messenger;
    TMF mf(dm, messenger);
    messenger.setParent(&mf);
    messenger.setStatusSink([&mf](const QString &text) { mf.showStatus(text); });
    app.setMessenger(&messenger);
    // Queued, so quit runs only after the handler that emitted programEnds has returned to the
    // event loop.
    QObject::connect(&mf, &TMF::programEnds, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    // From here on a signal to end goes through the main window: edits posted, then a clean end.
    EndSignals endSignals;
    QObject::connect(&endSignals, &EndSignals::endRequested, &mf, &TMF::endOnRequest);

    if (options.wire)
        options.wire(mf);
    mf.createForms();
    splash.reset();

    if (options.beforeFirstShow)
        options.beforeFirstShow(mf);
    int result = 0;
    if (mf.doFirstShow())
        result = app.exec();
    // A nonzero exit code set by the main window overrides what exec returned.
    if (mf.exitCode() != 0)
        result = mf.exitCode();
    // Detached before the messenger goes away, so notify no longer reports through it.
    app.setMessenger(nullptr);
    return result;
}
