#include "Wiring.h"

#include "ImportCommand.h"
#include "TFormLog.h"
#include "TMF.h"
#include "WindowObjectsReview.h"

#include <QApplication>
#include <QTimer>

#include <memory>

namespace {

// The archive the program was opened with: its import starts as soon as a year is current and no dialog is open
// (the organization manager closes after the choice that made the year current).
void importWhenYearChosen(TMF &mf, const std::shared_ptr<ImportSession> &session)
{
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [&mf, session, weak = std::weak_ptr<std::function<void()>>(attempt)] {
        if (session->openedArchive.isEmpty() || mf.currentYear() == -1)
            return;
        if (QApplication::activeModalWidget() || !mf.isVisible()) {
            if (const auto again = weak.lock())
                QTimer::singleShot(100, &mf, *again);
            return;
        }
        mf.runCommand(TMF::Command::ImportXml);
    };
    QObject::connect(&mf, &TMF::yearChanged, &mf, [attempt](int yearId) {
        if (yearId != -1)
            QTimer::singleShot(0, *attempt);
    });
}

} // namespace

void wireImport(TMF &mf, const QString &openedArchive)
{
    // Kept for the whole run: the last folders chosen and the archive of the last archive import.
    auto session = std::make_shared<ImportSession>();
    session->openedArchive = openedArchive;
    if (!openedArchive.isEmpty())
        importWhenYearChosen(mf, session);
    auto *log = new TFormLog(&mf);

    mf.setCommand(TMF::Command::ImportXml, [&mf, session, log] {
        const ImportTarget target{mf.currentOrganization(), mf.currentYear(), mf.currentYearText(), mf.currentQuarter()};
        // The objects of the quarter go through "Назначение объектов негативного воздействия" before the quantities.
        WindowObjectsReview review(&mf);
        const auto showLog = [log](const QStringList &lines) {
            log->clearLines();
            for (const QString &line : lines)
                log->addLine(line);
            if (!log->isEmpty())
                log->exec();
        };
        const ImportResult result =
            ImportCommand::sRB_ImportFromXMLClick(&mf, mf.dm(), mf.messenger(), target, *session, review, showLog);
        // A cancelled import may have kept a deletion the user confirmed: the table is shown again then too.
        if (result.outcome != ImportResult::Outcome::Refused && mf.hooks().show2tpQ)
            mf.hooks().show2tpQ();
    }, TMF::Needs::Year);

    auto previous = mf.hooks().closing;
    mf.hooks().closing = [previous, session] {
        if (previous)
            previous();
        session->archive.closeArchive();
    };
}
