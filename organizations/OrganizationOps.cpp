/*
 * Reads and writes rows of the Organizations table in the working database, and deletes an
 * organization together with its dependent rows. add and save check the name and report through
 * the Messenger. remove asks first, takes a backup through Backups::beforeDeletion, then deletes
 * everything in one transaction. load maps a row to OrgRequisites texts, and save asks about the
 * problems found by problems before an update whose reg_date part appears only for a valid date.
 */
#include "OrganizationOps.h"

#include "Backups.h"
#include "Messenger.h"
#include "ProblemsQuestion.h"
#include "Sql.h"
#include "TDM.h"
#include "TaxIds.h"

#include <algorithm>

using RequisiteValues::indexValue;
using RequisiteValues::stored;
using RequisiteValues::text;

namespace {
// The longest name add accepts, counted in QString characters.
constexpr int kNameLength = 150;
} // namespace

namespace OrganizationOps {

QList<Entry> list(TDM &dm)
{
    QList<Entry> out;
    QSqlQuery q = Sql::exec(dm.working(), QStringLiteral("select \"_ID_ORG\", NAME from Organizations order by \"_ID_ORG\" ASC"));
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString()});
    return out;
}

bool exists(TDM &dm, int orgId)
{
    return Sql::scalar(dm.working(), QStringLiteral("select count(*) from Organizations where \"_ID_ORG\" = ?"), {orgId})
               .toInt()
           > 0;
}

int add(TDM &dm, Messenger &messenger, const QString &name)
{
    // An empty name returns 0 silently, while a name made only of blanks gets an error message.
    if (name.isEmpty())
        return 0;
    // Blanks are no name: the editor refuses them too.
    if (name.trimmed().isEmpty()) {
        messenger.error(QStringLiteral("Поле {Наименование организации} не может быть пустым."));
        return 0;
    }
    if (name.size() > kNameLength) {
        messenger.error(QStringLiteral("Название организации длиннее %1 символов.").arg(kNameLength));
        return 0;
    }
    const QSqlDatabase db = dm.working();
    // The insert does not return the new id. The select that follows reads the ids of that name in
    // ascending order and keeps the last, the highest; with a duplicate name at ids 3 and 8, add
    // returns 8.
    Sql::exec(db, QStringLiteral("INSERT INTO Organizations(Name) values(?)"), {name});
    QSqlQuery q = Sql::exec(db, QStringLiteral("SELECT \"_ID_ORG\" FROM Organizations WHERE Name=? order by \"_ID_ORG\""), {name});
    int id = 0;
    while (q.next())
        id = q.value(0).toInt();
    messenger.status(QStringLiteral("Организация добавлена"));
    return id;
}

bool remove(TDM &dm, Messenger &messenger, int orgId)
{
    if (!messenger.confirm(QStringLiteral("Вы действительно хотите удалить выбранную организацию?")))
        return false;
    // What is deleted can only come back from a backup.
    if (!Backups::beforeDeletion(dm, messenger))
        return false;
    const QSqlDatabase db = dm.working();
    // Children are deleted before their parents: waste rows by organization first, then objects of
    // negative impact and objects through the organization's years. These run while the Years rows
    // still exist for the subqueries; the years and the organization itself go last.
    Transaction transaction(db);
    Sql::exec(db, QStringLiteral("DELETE FROM \"2TP\" WHERE ID_Org=?"), {orgId});
    Sql::exec(db, QStringLiteral("DELETE FROM \"2TP_QUARTERS\" WHERE ID_Org=?"), {orgId});
    Sql::exec(db, QStringLiteral("DELETE FROM ObjectsNV WHERE ID_Year in (select \"_ID_YEAR\" from Years where ID_Org=?)"), {orgId});
    Sql::exec(db, QStringLiteral("Delete from \"OBJECTS\" Where ID_Year in (select \"_ID_YEAR\" from Years where ID_Org=?)"), {orgId});
    Sql::exec(db, QStringLiteral("DELETE FROM Years WHERE ID_Org=?"), {orgId});
    Sql::exec(db, QStringLiteral("DELETE FROM Organizations WHERE \"_ID_ORG\"=?"), {orgId});
    transaction.commit();
    messenger.status(QStringLiteral("Организация удалена"));
    return true;
}

std::optional<OrgRequisites> load(TDM &dm, int orgId)
{
    QSqlQuery q = Sql::exec(dm.working(), QStringLiteral("SELECT * FROM Organizations WHERE \"_ID_ORG\"=?"), {orgId});
    if (!q.next())
        return std::nullopt;
    OrgRequisites r;
    r.id = orgId;
    r.name = text(q, "NAME");
    r.sname = text(q, "SNAME");
    r.inn = text(q, "INN");
    r.kpp = text(q, "KPP");
    // The index column is numeric: NULL shows as an empty text, and a number shows as its decimal
    // digits, e.g. 101000 as "101000".
    const QVariant index = q.value(QStringLiteral("ADDJ_INDEX"));
    r.index = index.isNull() ? QString() : QString::number(index.toLongLong());
    r.address = text(q, "ADDRESS");
    r.street = text(q, "ADDJ_STREET");
    r.phone = text(q, "PHONENUMBER");
    r.director = text(q, "DIRECTOR");
    r.scale = q.value(QStringLiteral("ORG_SCALE")).toInt();
    // A NULL date gives an invalid QDate, which is shown as an empty text.
    r.regDate = requisiteDateText(q.value(QStringLiteral("REG_DATE")).toDate());
    r.foreignIndividual = q.value(QStringLiteral("FINDIVID")).toInt() != 0;
    r.separateDivision = q.value(QStringLiteral("SEP_DIV")).toInt() != 0;
    r.okpo = text(q, "OKPO");
    r.okved = text(q, "OKVED");
    r.okonh = text(q, "OKONH");
    r.okato = text(q, "OKATO");
    r.oktmo = text(q, "OKTMO");
    r.okogu = text(q, "OKOGU");
    r.okopf = text(q, "OKOPF");
    r.okfs = text(q, "OKFS");
    return r;
}

QStringList problems(const OrgRequisites &r)
{
    QStringList out;
    // A blank short name, index, address or street is reported. INN and KPP are checked by
    // isInnValid and isKppValid, and the KPP check also receives the INN.
    if (r.sname.trimmed().isEmpty())
        out << QStringLiteral("Поле {Краткое наименование}: не заполнено");
    if (!isInnValid(r.inn))
        out << QStringLiteral("Поле {ИНН организации}: некорректное значение");
    if (!isKppValid(r.kpp, r.inn))
        out << QStringLiteral("Поле {КПП организации}: некорректное значение");
    if (r.index.trimmed().isEmpty())
        out << QStringLiteral("Поле {Индекс}: не заполнено");
    if (r.address.trimmed().isEmpty())
        out << QStringLiteral("Поле {Адрес}: не заполнено");
    if (r.street.trimmed().isEmpty())
        out << QStringLiteral("Поле {Улица}: не заполнено");
    // A typed date that is no date would otherwise be dropped without a word; an empty one is allowed.
    const bool dateTyped = std::any_of(r.regDate.cbegin(), r.regDate.cend(), [](QChar c) { return c.isDigit(); });
    if (dateTyped && !parseRequisiteDate(r.regDate).isValid())
        out << QStringLiteral("Поле {Дата регистрации}: некорректное значение");
    return out;
}

SaveOutcome save(TDM &dm, Messenger &messenger, const OrgRequisites &r)
{
    // Only an empty name stops the save outright; the other problems become a question the user
    // may answer with yes.
    if (r.name.trimmed().isEmpty()) {
        messenger.error(QStringLiteral("Поле {Наименование организации} не может быть пустым."));
        return SaveOutcome::Refused;
    }
    const QStringList found = problems(r);
    if (!found.isEmpty()
        && !messenger.ask(problemsText(found, QStringLiteral("Сохранить изменения?")), Messenger::titleMessage(),
                          Messenger::Icon::Warning, Messenger::Buttons::YesNo))
        return SaveOutcome::Declined;

    // An empty or invalid date leaves reg_date out of the update, so the stored date stays.
    const QDate regDate = parseRequisiteDate(r.regDate);
    QString sql = QStringLiteral("update \"ORGANIZATIONS\" set name = ?, sname = ?, inn = ?, kpp = ?, addj_index = ?, "
                                 "address = ?, addj_street = ?, director = ?, phonenumber = ?, org_scale = ?");
    // Values follow the placeholders exactly; the optional date value is appended between the size
    // class and the flags, in the same place its placeholder is added.
    QVariantList values{stored(r.name), stored(r.sname), stored(r.inn), stored(r.kpp), indexValue(r.index), stored(r.address),
                        stored(r.street), stored(r.director), stored(r.phone), r.scale};
    if (regDate.isValid()) {
        sql += QStringLiteral(", reg_date = ?");
        values << regDate;
    }
    sql += QStringLiteral(", findivid = ?, sep_div = ?, okpo = ?, okved = ?, okonh = ?, okato = ?, oktmo = ?, okogu = ?, "
                          "okopf = ?, okfs = ? where \"_ID_ORG\" = ?");
    // The two flags are stored as 0 or 1.
    values << int(r.foreignIndividual) << int(r.separateDivision);
    for (const QString *code : {&r.okpo, &r.okved, &r.okonh, &r.okato, &r.oktmo, &r.okogu, &r.okopf, &r.okfs})
        values << stored(*code);
    // The id fills the final where placeholder.
    values << r.id;
    Sql::exec(dm.working(), sql, values);
    messenger.status(QStringLiteral("Данные организации изменены"));
    return SaveOutcome::Saved;
}

} // namespace OrganizationOps
