/*
 * Runs the report commands: each click handler calls the ReadinessCheck steps, then a writing
 * function, then shows a closing message or opens the result. writeXml and writeWorkbook load
 * ReportData once through ReportSource and pick a folder in the report tree or one given to them.
 * They turn every failure, a DbError included, into a single Messenger error and an empty result.
 * The message texts are exposed as functions, and every path that shows them uses those functions.
 */
#include "ReportCommands.h"

#include "DbError.h"
#include "Messenger.h"
#include "OrganizationOps.h"
#include "ReportDesktop.h"
#include "ReportFolders.h"
#include "SupervisingOffices.h"
#include "TDM.h"
#include "XlsxReport.h"
#include "XmlReport.h"
#include "YearOps.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace ReportCommands {

namespace {

// The year folder of the report tree, created where missing; empty when it cannot be made.
QString madeYearFolder(TDM &dm, const ReportData &data)
{
    // makeYearFolder also returns false when the folder it made lies outside the report tree; in
    // that case the result is empty as well.
    const QString folder = dm.programFolder();
    if (!ReportFolders::makeYearFolder(folder, data.org.inn, data.org.kpp, data.year.year))
        return QString();
    return ReportFolders::yearFolder(folder, data.org.inn, data.org.kpp, data.year.year);
}

} // namespace

bool checkXml(TDM &dm, Messenger &messenger, const Selection &selection)
{
    // Stopped and Cancelled both give false.
    return ReadinessCheck::xml(dm, messenger, selection) == ReadinessCheck::Outcome::GoOn;
}

std::optional<ReportDesktop::ExportOptions> checkExcel(TDM &dm, Messenger &messenger, const Selection &selection,
                                                       ReportDesktop &desktop)
{
    // The order is preconditions, then the save-options dialog, then the remaining checks. A
    // cancelled dialog ends the command without further messages.
    if (ReadinessCheck::excelPreconditions(dm, messenger, selection) != ReadinessCheck::Outcome::GoOn)
        return std::nullopt;
    const std::optional<ReportDesktop::ExportOptions> options = desktop.exportOptions();
    if (!options)
        return std::nullopt;
    if (ReadinessCheck::excel(dm, messenger, selection) != ReadinessCheck::Outcome::GoOn)
        return std::nullopt;
    return options;
}

OfficeLookup officeTable()
{
    // The lambda holds no state; each call searches SupervisingOffices by the exact short name.
    return [](const QString &shortName) -> std::optional<ReportOffice> {
        const std::optional<SupervisingOffice> office = SupervisingOffices::find(shortName);
        if (!office)
            return std::nullopt;
        // The code is empty for an office that no longer exists; writeXml then still writes the
        // file and warns with X3.
        return ReportOffice{office->fullName, office->code};
    };
}

QString openFolderCaption()
{
    return QStringLiteral("Отрыть папку\r\nс отчетом");
}

QString textX1()
{
    return QStringLiteral("Не удалось определить код управления РПН.");
}

QString textX2()
{
    return QStringLiteral("Не удалось определить объект.");
}

QString textX3()
{
    return QStringLiteral("Указанный орган Росприроднадзора не действует!\nДля передачи отчета через портал приема "
                          "отчетности выберите действующий орган Росприроднадзора.");
}

QString textX4()
{
    return QStringLiteral(
        "XML отчет успешно сформирован. Открыть папку с отчетом?\n\nИмя файла XML отчета содержит дату и время "
        "формирования отчета с точностью до секунды. В связи с этим, повторно сформированный отчет НЕ ЗАМЕНЯЕТ "
        "предыдущий, а создается НОВЫЙ файл. При сдаче XML отчета через портал Росприроднадзора обратите внимание на "
        "дату-время отчета в имени файла для исключения сдачи старых отчетов.");
}

QString textX5()
{
    return QStringLiteral("Возникли ошибки при формировании отчета.");
}

QString textE1()
{
    return QStringLiteral("Для данной организации отчет за указанный отчетный период уже существует. Заменить текущий?");
}

QString textE3()
{
    return QStringLiteral("Отчет 2-ТП (отходы) успешно сформирован.");
}

QString textE4()
{
    return QStringLiteral("Возникли ошибки при формировании отчета.");
}

QString textE5()
{
    return QStringLiteral("Возникла ошибка при создании файла отчета. Возможно, файл уже изпользуется другой "
                          "программой. Формирование отчета прервано.");
}

std::optional<QString> writeXml(TDM &dm, Messenger &messenger, int yearId, int objectId, const QString &outDir,
                                const QDateTime &stamp, const OfficeLookup &offices)
{
    try {
        // Nothing comes back when the year or its organization is missing, and X5 is shown.
        const std::optional<ReportData> data = ReportSource::load(dm, yearId, objectId);
        if (!data) {
            messenger.error(textX5());
            return std::nullopt;
        }
        QString folder;
        // An empty outDir means the default report tree. Otherwise mkpath creates every missing
        // level of outDir; if it fails, folder stays empty and X5 follows.
        if (outDir.isEmpty())
            folder = madeYearFolder(dm, *data);
        else if (QDir().mkpath(outDir))
            folder = QDir(outDir).absolutePath();
        if (folder.isEmpty()) {
            messenger.error(textX5());
            return std::nullopt;
        }

        // The office is checked before the object, so a year with an unknown office shows X1 even
        // when the object is also missing.
        const std::optional<ReportOffice> office = offices(data->year.rosprir);
        if (!office) {
            messenger.error(textX1());
            return std::nullopt;
        }
        if (!data->object) {
            messenger.error(textX2());
            return std::nullopt;
        }

        // The name carries the stamp to the second, so two runs within the same second give the
        // same path.
        const QString path = QDir(folder).absoluteFilePath(
            ReportFolders::xmlFileName(data->year.okato, data->org.sname, data->year.year, stamp));
        // Written whole or not at all: a file of the same second is replaced only by a complete one.
        QSaveFile file(path);
        // QSaveFile writes to a temporary file and only commit puts it in place; a failed write or
        // commit leaves any earlier file of that name untouched.
        if (!file.open(QIODevice::WriteOnly) || file.write(XmlReport::fileContent(*data, *office, stamp)) < 0
            || !file.commit()) {
            messenger.error(textX5());
            return std::nullopt;
        }
        // A defunct office only draws a warning: the file exists and its path is returned.
        if (office->code.isEmpty())
            messenger.message(textX3(), Messenger::titleAttention(), Messenger::Icon::Warning);
        return path;
    } catch (const DbError &) {
        messenger.error(textX5());
        return std::nullopt;
    }
}

std::optional<QString> defaultWorkbookPath(TDM &dm, int yearId)
{
    // Builds the path without creating any folder; nothing when the year or its organization is
    // missing.
    const std::optional<YearRequisites> year = YearOps::load(dm, yearId);
    if (!year)
        return std::nullopt;
    const std::optional<OrgRequisites> org = OrganizationOps::load(dm, year->orgId);
    if (!org)
        return std::nullopt;
    return QDir(ReportFolders::yearFolder(dm.programFolder(), org->inn, org->kpp, year->year))
        .absoluteFilePath(ReportFolders::workbookFileName(org->inn, org->kpp, year->okato, year->orgId));
}

std::optional<QString> writeWorkbook(TDM &dm, Messenger &messenger, int yearId, int objectId,
                                     const WorkbookTarget &target)
{
    try {
        const std::optional<ReportData> data = ReportSource::load(dm, yearId, objectId);
        // Here a missing object is reported as E4, unlike the X2 of writeXml.
        if (!data || !data->object) {
            messenger.error(textE4());
            return std::nullopt;
        }
        QString path = target.path;
        // A path chosen by the user is used as given, with no E1 question, even when the file
        // exists.
        if (target.defaultFolder) {
            const QString folder = madeYearFolder(dm, *data);
            if (folder.isEmpty()) {
                messenger.error(textE5());
                return std::nullopt;
            }
            // Declining E1 ends the command with no further message.
            path = QDir(folder).absoluteFilePath(
                ReportFolders::workbookFileName(data->org.inn, data->org.kpp, data->year.okato, data->org.id));
            // The old file is kept until a complete new one takes its place.
            if (QFileInfo::exists(path) && !messenger.confirm(textE1()))
                return std::nullopt;
        }
        // Written returns the absolute path and CannotCreate shows E5. Failed, or any value
        // outside the enum, leaves the switch and shows E4.
        switch (XlsxReport::write(*data, path)) {
        case XlsxReport::Outcome::Written:
            return QFileInfo(path).absoluteFilePath();
        case XlsxReport::Outcome::CannotCreate:
            messenger.error(textE5());
            return std::nullopt;
        case XlsxReport::Outcome::Failed:
            break;
        }
        messenger.error(textE4());
        return std::nullopt;
    } catch (const DbError &) {
        messenger.error(textE4());
        return std::nullopt;
    }
}

void sRB_exportToXMLClick(TDM &dm, Messenger &messenger, const Selection &selection, ReportDesktop &desktop)
{
    if (!checkXml(dm, messenger, selection))
        return;
    // Uses the default output folder, the current time as stamp and the program's office table.
    if (!writeXml(dm, messenger, selection.yearId, selection.objectId))
        return;
    // Answering yes reuses the folder command, which loads the year and organization again.
    if (messenger.confirm(textX4()))
        sB_OpenExcelDirClick(dm, messenger, selection, desktop);
}

void sRB_exportToExcelClick(TDM &dm, Messenger &messenger, const Selection &selection, ReportDesktop &desktop)
{
    const std::optional<ReportDesktop::ExportOptions> options = checkExcel(dm, messenger, selection, desktop);
    if (!options)
        return;
    WorkbookTarget target;
    // Mode 1 is "save as"; any other mode keeps the default-folder target.
    if (options->mode == 1) {
        const std::optional<YearRequisites> year = YearOps::load(dm, selection.yearId);
        // If the year or its organization cannot be loaded, the command ends without a message.
        const std::optional<OrgRequisites> org = year ? OrganizationOps::load(dm, year->orgId) : std::nullopt;
        if (!org)
            return;
        // The dialog starts in the year folder if it already exists, else in the program folder;
        // nothing is created here.
        QString start = ReportFolders::existingYearFolder(dm.programFolder(), org->inn, org->kpp, year->year);
        if (start.isEmpty())
            start = dm.programFolder();
        const QString chosen = desktop.saveFileName(
            QDir(start).absoluteFilePath(ReportFolders::proposedWorkbookName(org->inn, org->kpp, year->orgId)));
        if (chosen.isEmpty())
            return;
        target.defaultFolder = false;
        // ".xlsx" is added only when the chosen name has no extension.
        target.path = ReportFolders::withWorkbookSuffix(chosen);
    }
    const std::optional<QString> path = writeWorkbook(dm, messenger, selection.yearId, selection.objectId, target);
    if (!path)
        return;
    messenger.notice(textE3());
    desktop.openFile(*path);
}

void sB_OpenExcelDirClick(TDM &dm, Messenger &messenger, const Selection &selection, ReportDesktop &desktop)
{
    // Only a missing year draws a message; every later failure in this command is silent.
    if (selection.yearId < 0) {
        messenger.guard(QStringLiteral("Не выбран год отчетности."));
        return;
    }
    const std::optional<YearRequisites> year = YearOps::load(dm, selection.yearId);
    const std::optional<OrgRequisites> org = year ? OrganizationOps::load(dm, year->orgId) : std::nullopt;
    // Year 0 is treated as no reporting year.
    if (!org || year->year == 0)
        return;
    const QString folder = ReportFolders::existingYearFolder(dm.programFolder(), org->inn, org->kpp, year->year);
    if (!folder.isEmpty())
        desktop.openFolder(folder);
}

} // namespace ReportCommands
