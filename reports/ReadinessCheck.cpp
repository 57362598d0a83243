/*
 * Decides, before a report is formed, whether it may go ahead, speaking to the user through
 * Messenger. Each command returns Stopped after an error it has shown, Cancelled when the user
 * declines a warning, and GoOn otherwise. xml checks the selection, rows with class 0, rows
 * painted red and differences between periods, then the requisites in two passes, fatal errors and
 * then warnings, and ends with a summary of the object. For Excel the work is split:
 * excelPreconditions checks the selection and shows the summary, while excel treats every
 * requisite gap as a warning and then runs the same table checks; excel itself does not check the
 * selection.
 */
#include "ReadinessCheck.h"

#include "Messenger.h"
#include "OrganizationOps.h"
#include "ProblemsQuestion.h"
#include "Reconciliation.h"
#include "Requisites.h"
#include "Sql.h"
#include "TDM.h"
#include "TaxIds.h"
#include "WasteRow.h"
#include "WasteRules.h"
#include "YearOps.h"

#include <optional>

namespace {

using ReadinessCheck::Outcome;
using ReadinessCheck::Selection;

// Columns of one row of objects.
struct ObjectRow
{
    QString name, address, okato, oktmo;
};

// Requisites as the main window shows them; a missing row shows as empty fields.
struct Shown
{
    OrgRequisites org;
    YearRequisites year;
};

// A missing year gives all-empty requisites, so the checks report every field as not filled
// instead of failing; a year without its organization gives empty organization fields.
Shown shownRequisites(TDM &dm, int yearId)
{
    Shown shown;
    if (const std::optional<YearRequisites> year = YearOps::load(dm, yearId)) {
        shown.year = *year;
        if (const std::optional<OrgRequisites> org = OrganizationOps::load(dm, year->orgId))
            shown.org = *org;
    }
    return shown;
}

std::optional<ObjectRow> findObject(TDM &dm, int objectId)
{
    // One row by object id, the id bound as a parameter.
    QSqlQuery q = Sql::exec(dm.working(), QStringLiteral("select NAME, ADDRESS, OKATO, OKTMO from objects where \"_ID_OBJECT\" = ?"),
                            {objectId});
    if (!q.next())
        return std::nullopt;
    return ObjectRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
}

bool hasUnclassifiedRows(TDM &dm, const Selection &s)
{
    // Only rows of the selected object count here, unlike hasInadmissibleRows, which scans the
    // whole year.
    return Sql::scalar(dm.working(),
                       QStringLiteral("select count(*) from \"2TP\" where ID_Year = ? AND DangerClass = 0 and ID_OBJECT = ?"),
                       {s.yearId, s.objectId})
               .toInt()
           > 0;
}

// Rows of the whole year, every object, that the waste table marks in red: graph 3 below its part graph 4, or
// graph 15 negative, by the very rule that paints the cells (quantities at 3 decimals, ties to even by the digits).
bool hasInadmissibleRows(TDM &dm, const Selection &s)
{
    QSqlQuery q = Sql::exec(dm.working(),
                            QStringLiteral("select GARBAGEFROMOTHERORGTOTAL, GARBAGEFROMOTHERORGIMPORT, GARBAGEONENDPERIOD "
                                           "from \"2TP\" where ID_Year = ?"),
                            {s.yearId});
    // NULL becomes an empty optional, not 0, so an unfilled graph reaches the rule as absent.
    const auto value = [](const QVariant &v) { return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble()); };
    while (q.next()) {
        // Only graphs 3, 4 and 15 are set on each row; the first breaking row ends the scan.
        WasteRow row;
        row.setGraph(3, value(q.value(0)));
        row.setGraph(4, value(q.value(1)));
        row.setGraph(WasteGraph::OnEndPeriod, value(q.value(2)));
        if (WasteRules::breaksGraph3Or15(row))
            return true;
    }
    return false;
}

// Collects the lines of one group in the order the checks run.
class Lines
{
public:
    // `trimmed`: blanks at both ends do not count.
    void filled(const QString &value, bool trimmed, const char *line)
    {
        // With trimmed false a value of blanks counts as filled: "  " adds a line only when
        // trimmed is true.
        if ((trimmed ? value.trimmed() : value).isEmpty())
            m_lines << QString::fromUtf8(line);
    }
    void require(bool ok, const char *line)
    {
        if (!ok)
            m_lines << QString::fromUtf8(line);
    }
    void taxIds(const OrgRequisites &org)
    {
        require(isInnValid(org.inn), "Поле {ИНН организации}: некорректное значение");
        // The KPP check is given the INN as well.
        require(isKppValid(org.kpp, org.inn), "Поле {КПП организации}: некорректное значение");
    }
    void object(const ObjectRow &o)
    {
        filled(o.name, false, "Поле {Наименование} объекта: не заполнено");
        filled(o.address, false, "Поле {Адрес} объекта: не заполнено");
        filled(o.okato, false, "Поле {ОКАТО} объекта: не заполнено");
        filled(o.oktmo, false, "Поле {ОКТMО} объекта: не заполнено"); // Latin M, as the message has always read
    }
    const QStringList &list() const { return m_lines; }

private:
    // Lines appear in the order the checks are called.
    QStringList m_lines;
};

bool validDate(const QString &text)
{
    // A date counts as filled only when it parses to a valid date, so a malformed date is reported
    // as not filled.
    return parseRequisiteDate(text).isValid();
}

void objectNotFound(Messenger &m)
{
    m.error(QStringLiteral("Не найден объект."));
}

// The common start of both commands: a year and one concrete object.
bool selectionMade(Messenger &m, const Selection &s)
{
    // -1 means no year is chosen and is a guard message; objectId 0 means the whole organization,
    // which cannot be reported.
    if (s.yearId == -1) {
        m.guard(QStringLiteral("Не выбран год отчетности."));
        return false;
    }
    if (s.objectId == 0) {
        m.error(QStringLiteral("Нельзя выгрузить отчет по всей организации. Выберите конкретный объект."));
        return false;
    }
    return true;
}

void showSummary(Messenger &m, const ObjectRow &o)
{
    // Only a notice: the user cannot stop here, and the command returns GoOn after it.
    m.notice(QStringLiteral("Будет сформирован отчет по объекту:\n") + QStringLiteral("Наименование объекта: ") + o.name
             + QStringLiteral("\nАдрес: ") + o.address + QStringLiteral("\nОКАТО: ") + o.okato + QStringLiteral("\nОКТМО: ") + o.oktmo);
}

bool askWarning(Messenger &m, const QString &text)
{
    // A true answer is taken as consent to go on; false becomes Cancelled in the callers.
    return m.ask(text, Messenger::titleMessage(), Messenger::Icon::Warning, Messenger::Buttons::OkCancel);
}

bool continueDespite(Messenger &m, const QStringList &lines)
{
    // The collected lines and the closing question are joined by problemsText into one warning.
    return askWarning(m, problemsText(lines, QStringLiteral("Сформированный отчет, возможно, не будет принят в Управлении "
                                                            "Росприроднадзора.\n\nПродолжить формирование отчета?")));
}

// After the table's own checks: the year against the previous one and against its quarterly tables.
bool differencesAccepted(TDM &dm, Messenger &m, const Selection &s)
{
    // No difference passes without any message.
    if (!Reconciliation::anyDifference(dm, s.yearId))
        return true;
    // When asking is switched off, the text is only shown and the check passes whatever the user
    // does.
    if (!s.askAboutDifferences) {
        m.message(Reconciliation::question(), Messenger::titleAttention(), Messenger::Icon::Warning);
        return true;
    }
    return askWarning(m, Reconciliation::question());
}

void inadmissibleRows(Messenger &m)
{
    m.error(QStringLiteral("В таблице присутствуют вещества с недопустимым значением в 3(4) и 15 графах (выделены красным "
                           "цветом). Формирование отчета невозможно."));
}

} // namespace

namespace ReadinessCheck {

Outcome xml(TDM &dm, Messenger &m, const Selection &s)
{
    if (!selectionMade(m, s))
        return Outcome::Stopped;
    // Class 0 is asked about before red rows are checked, so declining here ends as Cancelled even
    // when red rows also exist.
    if (hasUnclassifiedRows(dm, s)
        && !askWarning(m, QStringLiteral("В таблице присутствуют вещества с неопределенным классом опасности (0). Укажите класс "
                                         "опасности для этих веществ (в графе «Г» ячейки выделены красным цветом).\n\n"
                                         "Продолжить формирование отчета?")))
        return Outcome::Cancelled;
    if (hasInadmissibleRows(dm, s)) {
        inadmissibleRows(m);
        return Outcome::Stopped;
    }
    if (!differencesAccepted(dm, m, s))
        return Outcome::Cancelled;

    // Requisites are read from storage after the table checks.
    const Shown shown = shownRequisites(dm, s.yearId);
    const OrgRequisites &org = shown.org;
    const YearRequisites &year = shown.year;
    Lines fatal;
    fatal.filled(org.name, true, "Поле {Наименование организации}: не заполнено");
    fatal.filled(org.sname, true, "Поле {Краткое наименование}: не заполнено");
    fatal.taxIds(org);
    fatal.filled(year.okato, true, "Поле {ОКАТО}: не заполнено");
    fatal.filled(year.index, true, "Поле {Индекс}: не заполнено");
    fatal.filled(year.address, true, "Поле {Адрес}: не заполнено");
    fatal.filled(year.street, true, "Поле {Улица}: не заполнено");
    fatal.filled(year.rosprir, true, "Поле {Орган РПН}: не заполнено");
    // The object is looked up before its lines are added so its gaps join the same error list; a
    // missing object stops before any field message is shown.
    std::optional<ObjectRow> object = findObject(dm, s.objectId);
    if (!object) {
        objectNotFound(m);
        return Outcome::Stopped;
    }
    fatal.object(*object);
    // All fatal lines go out in one error, and nothing further is checked.
    if (!fatal.list().isEmpty()) {
        m.error(problemsText(fatal.list(), QStringLiteral("Для формирования отчета указанные поля должны быть заполнены.")));
        return Outcome::Stopped;
    }

    Lines warnings;
    // Warnings are gathered only when no fatal line was found.
    warnings.filled(year.okved, true, "Поле {ОКВЭД}: не заполнено");
    warnings.filled(year.compiledFormPost, true, "Поле {Должность}: не заполнено");
    warnings.filled(year.compiledFormName, true, "Поле {ФИО}: не заполнено");
    warnings.filled(year.compilerPhone, true, "Поле {Номер телефона}: не заполнено");
    warnings.require(validDate(year.documentDate), "Поле {Дата заполнения}: не заполнено");
    if (!warnings.list().isEmpty() && !continueDespite(m, warnings.list()))
        return Outcome::Cancelled;

    // The object is read again after the questions; a missing row here still stops before the
    // summary.
    object = findObject(dm, s.objectId);
    if (!object) {
        objectNotFound(m);
        return Outcome::Stopped;
    }
    showSummary(m, *object);
    return Outcome::GoOn;
}

Outcome excelPreconditions(TDM &dm, Messenger &m, const Selection &s)
{
    // No requisite or table checks here, only the selection, the object and the summary.
    if (!selectionMade(m, s))
        return Outcome::Stopped;
    const std::optional<ObjectRow> object = findObject(dm, s.objectId);
    if (!object) {
        objectNotFound(m);
        return Outcome::Stopped;
    }
    showSummary(m, *object);
    return Outcome::GoOn;
}

Outcome excel(TDM &dm, Messenger &m, const Selection &s)
{
    // Every gap is only a warning here, the organization name and tax ids included, which xml
    // treats as fatal. The short name is not checked at all.
    const Shown shown = shownRequisites(dm, s.yearId);
    const OrgRequisites &org = shown.org;
    const YearRequisites &year = shown.year;
    Lines warnings;
    // Untrimmed, as for OKPO, OKVED, OKATO and OKTMO below: a value of blanks passes these.
    warnings.filled(org.name, false, "Поле {Наименование организации}: не заполнено");
    warnings.taxIds(org);
    warnings.filled(year.index, true, "Поле {Индекс}: не заполнено");
    warnings.filled(year.address, true, "Поле {Адрес}: не заполнено");
    warnings.filled(year.street, true, "Поле {Улица}: не заполнено");
    warnings.filled(year.okpo, false, "Поле {ОКПО}: не заполнено");
    warnings.filled(year.okved, false, "Поле {ОКВЭД}: не заполнено");
    warnings.filled(year.okato, false, "Поле {ОКАТО}: не заполнено");
    warnings.filled(year.oktmo, false, "Поле {ОКТМО}: не заполнено");
    warnings.filled(year.compiledFormPost, true, "Поле {Должность}: не заполнено");
    warnings.filled(year.compiledFormName, true, "Поле {ФИО}: не заполнено");
    warnings.filled(year.compilerPhone, true, "Поле {Номер телефона}: не заполнено");
    warnings.require(validDate(year.documentDate), "Поле {Дата заполнения}: не заполнено");
    // A missing object stops the command before the gathered warnings are shown.
    const std::optional<ObjectRow> object = findObject(dm, s.objectId);
    if (!object) {
        objectNotFound(m);
        return Outcome::Stopped;
    }
    warnings.object(*object);
    if (!warnings.list().isEmpty() && !continueDespite(m, warnings.list()))
        return Outcome::Cancelled;

    // Table checks come after the requisite warnings here, the reverse of xml's order.
    if (hasUnclassifiedRows(dm, s)
        && !askWarning(m, QStringLiteral("В таблице присутствуют вещества с классом опасности равным 0. Исправить класс опасности "
                                         "удобнее в программе. Продолжить формирование отчета?")))
        return Outcome::Cancelled;
    if (hasInadmissibleRows(dm, s)) {
        inadmissibleRows(m);
        return Outcome::Stopped;
    }
    if (!differencesAccepted(dm, m, s))
        return Outcome::Cancelled;
    return Outcome::GoOn;
}

} // namespace ReadinessCheck
