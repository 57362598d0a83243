#include "Wiring.h"

#include "ImportCommand.h"
#include "TFormLog.h"
#include "TMF.h"
#include "WindowObjectsReview.h"

#include <memory>

void wireImport(TMF &mf)
{
    // Kept for the whole run: the last folders chosen and the archive of the last archive import.
    auto session = std::make_shared<ImportSession>();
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
