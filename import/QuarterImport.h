#pragma once

#include "ObjectsReview.h"

#include <QString>
#include <QStringList>

class ImportProgress;
class Messenger;
class TDM;
class TZLBArchive;

// The quarter an import fills: the current organization, reporting year (id and text) and quarter.
struct ImportTarget
{
    int orgId = 0;
    int yearId = 0;
    QString yearText;
    int quarter = 1;
};

struct ImportResult
{
    enum class Outcome {
        Imported,  // the quarter holds the imported rows
        Cancelled, // a question was answered Cancel/No (only a deletion the user confirmed may have been kept)
        Refused    // an error was shown; nothing changed
    };
    Outcome outcome = Outcome::Refused;
    // For the information window and ImportLog.txt: one line per converted FKKO code, then one line per record
    // whose values were out of range (stored as the rules of the waste row say).
    QStringList log;
    // What ImportLog.txt gets before `log`: date, source, counts.
    QStringList heading;
};

// Import of a quarterly report into the quarterly table: from a folder holding TableList.inf, waste_fact.xml and
// klotx.xml, or from a *.kvn archive holding the same files.
//
// Questions and messages go through the Messenger; the objects of the quarter are shown to `review` between the
// objects pass and the quantities pass. Every change is made in one transaction on the working database: an
// error, a missing file or a cancelled review leaves the database as it was. Declining the year question or the
// quarter question keeps only the deletion of the quarter that the user confirmed.
class QuarterImport
{
public:
    QuarterImport(TDM &dm, Messenger &messenger, ObjectsReview &review);
    // Not owned; may be null.
    void setProgress(ImportProgress *progress) { m_progress = progress; }

    ImportResult importFromFolder(const ImportTarget &target, const QString &folder);
    // Opens `fileName` in `archive` (closing what it held) and leaves it open afterwards.
    ImportResult importFromArchive(const ImportTarget &target, TZLBArchive &archive, const QString &fileName);

    // Appends the heading and the lines of a completed import to "ImportLog.txt" in the program folder (newest
    // last), as UTF-8 lines ending in CR LF. False when the file cannot be written.
    static bool appendImportLog(const QString &programFolder, const ImportResult &result);
    static QString importLogFile() { return QStringLiteral("ImportLog.txt"); }

private:
    class Source;
    class FolderSource;
    class ArchiveSource;
    class Run;

    ImportResult run(const ImportTarget &target, Source &source);

    TDM &m_dm;
    Messenger &m_messenger;
    ObjectsReview &m_review;
    ImportProgress *m_progress = nullptr;
};
