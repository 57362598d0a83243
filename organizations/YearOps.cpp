/*
 * Stores an organization's reporting years in the working database: listing them, finding the
 * earliest, latest or owning year, adding, deleting, loading and saving the year's requisites, and
 * setting its burial figures. add and remove each work in one transaction that is committed at its
 * end. Both report to the user through the Messenger. add creates a Years row, copies the
 * organization's requisites into it when asked, then builds the year's first object from what the
 * row ends up holding. save warns about missing fields through problems, but still lets the user
 * store them.
 */
#include "YearOps.h"

#include "Backups.h"
#include "Messenger.h"
#include "ProblemsQuestion.h"
#include "Sql.h"
#include "TDM.h"

using RequisiteValues::indexValue;
using RequisiteValues::stored;
using RequisiteValues::text;

namespace {

// `order` is put into the SQL text as is, so it must be "ASC" or "DESC". Ties between rows of the
// same year are broken by year id.
int yearEdge(TDM &dm, int orgId, const char *order)
{
    const QVariant id = Sql::scalar(dm.working(),
                                    QStringLiteral("SELECT first 1 \"_ID_YEAR\" FROM Years WHERE ID_Org=? ORDER BY \"YEAR\" %1, \"_ID_YEAR\" %1")
                                        .arg(QLatin1String(order)),
                                    {orgId});
    // No matching row leaves the variant invalid, which gives -1.
    return id.isValid() ? id.toInt() : -1;
}

// The first object's address: index, address and street joined by ", ", empty parts left out as the year
// record gives them.
QString firstObjectAddress(const QVariant &index, const QString &address, const QString &street)
{
    QString out;
    // A null or empty index adds nothing. Any other index goes through toLongLong, so the output
    // is its integer form. Example: index 123456, address "Town" and street "Main 1" give "123456,
    // Town, Main 1".
    if (!index.isNull() && !index.toString().isEmpty())
        out += QString::number(index.toLongLong()) + QStringLiteral(", ");
    if (!address.isEmpty())
        out += address + QStringLiteral(", ");
    return out + street;
}

} // namespace

namespace YearOps {

QList<Entry> list(TDM &dm, int orgId)
{
    QList<Entry> out;
    // Years of the same value are ordered by id, in the same order that yearEdge uses.
    QSqlQuery q = Sql::exec(dm.working(), QStringLiteral("SELECT \"_ID_YEAR\", \"YEAR\" FROM Years WHERE ID_Org=? ORDER BY \"YEAR\" ASC, \"_ID_YEAR\" ASC"),
                            {orgId});
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toInt()});
    return out;
}

int latest(TDM &dm, int orgId)
{
    return yearEdge(dm, orgId, "DESC");
}

int earliest(TDM &dm, int orgId)
{
    return yearEdge(dm, orgId, "ASC");
}

int organizationOf(TDM &dm, int yearId)
{
    // When there is no such row the variant is invalid and toInt gives 0, which is what the header
    // promises.
    return Sql::scalar(dm.working(), QStringLiteral("select ID_ORG from Years where \"_ID_YEAR\" = ?"), {yearId}).toInt();
}

std::optional<int> add(TDM &dm, Messenger &messenger, int orgId, const QString &yearText, bool copyRequisites)
{
    bool ok = false;
    // A text that is not a number becomes -1, so the range check below also rejects it.
    int year = yearText.toInt(&ok);
    if (!ok)
        year = -1;
    if (year < firstYear || year > lastYear) {
        messenger.message(QStringLiteral("Указанный год выходит за границы допустимого диапазона [2005-2050]"),
                          Messenger::titleMessage(), Messenger::Icon::Error);
        return std::nullopt;
    }
    const QSqlDatabase db = dm.working();
    // The duplicate check runs before the transaction opens and only shows a message; nothing has
    // been written yet at this point.
    const int existing = Sql::scalar(db, QStringLiteral("SELECT COUNT(\"YEAR\") AS ExistOrgYear FROM Years WHERE ID_Org=? AND \"YEAR\"=?"),
                                     {orgId, year})
                             .toInt();
    if (existing != 0) {
        messenger.message(QStringLiteral("Указанный год уже есть в списках для данной организации"),
                          Messenger::titleMessage(), Messenger::Icon::Error);
        return std::nullopt;
    }

    // The year insert, the requisite copy and the first object are committed together at the end
    // of the function.
    Transaction transaction(db);
    const int yearId = Sql::scalar(db, QStringLiteral("insert into Years (\"ID_ORG\", \"YEAR\") values(?, ?) returning \"_ID_YEAR\""),
                                   {orgId, year})
                           .toInt();
    QSqlQuery org = Sql::exec(db, QStringLiteral("SELECT * FROM Organizations WHERE \"_ID_ORG\"=?"), {orgId});
    // A missing organization row still lets the year be created; requisites are then not copied
    // and the object name is empty.
    const bool hasOrg = org.next();
    if (copyRequisites && hasOrg) {
        // A column the organization never had set arrives as NULL: the year stores empty text, as the editors do.
        auto t = [&](const char *column) { return stored(text(org, column)); };
        Sql::exec(db,
                  QStringLiteral("UPDATE Years set OKPO=?, OKVED=?, OKONH=?, OKATO=?, OKOGU=?, OKOPF=?, OKFS=?, "
                                 "Director=?, Address=?, PhoneNumber=?, OKTMO=?, ADDJ_INDEX=?, ADDJ_STREET=? "
                                 "WHERE \"_ID_YEAR\"=?"),
                  {t("OKPO"), t("OKVED"), t("OKONH"), t("OKATO"), t("OKOGU"), t("OKOPF"), t("OKFS"), t("DIRECTOR"),
                   t("ADDRESS"), t("PHONENUMBER"), t("OKTMO"), org.value(QStringLiteral("ADDJ_INDEX")), t("ADDJ_STREET"), yearId});
    }
    // Reads the year back so the object takes the copied address and codes, or the empty columns
    // when nothing was copied.
    QSqlQuery y = Sql::exec(db, QStringLiteral("select ADDJ_INDEX, ADDRESS, ADDJ_STREET, OKATO, OKTMO from Years where \"_ID_YEAR\"=?"),
                            {yearId});
    y.next();
    // The object's id is drawn from the generator before the insert, because the statement writes
    // _ID_OBJECT explicitly.
    const int objectId = Sql::nextId(db, QStringLiteral("GEN_ID_OBJECT"));
    Sql::exec(db,
              QStringLiteral("insert into \"OBJECTS\" (\"_ID_OBJECT\", \"ID_YEAR\", \"NAME\", \"ADDRESS\", \"OKATO\", \"OKTMO\") "
                             "VALUES (?, ?, ?, ?, ?, ?)"),
              {objectId, yearId, stored(hasOrg ? text(org, "SNAME") : QString()),
               stored(firstObjectAddress(y.value(0), y.value(1).toString(), y.value(2).toString())),
               stored(y.value(3).toString()), stored(y.value(4).toString())});
    transaction.commit();
    messenger.status(QStringLiteral("Год добавлен"));
    return yearId;
}

bool remove(TDM &dm, Messenger &messenger, int yearId)
{
    // Confirmation comes before the backup, so a cancel costs no backup.
    if (!messenger.confirm(QStringLiteral("Удалить данные выбранного года?")))
        return false;
    // What is deleted can only come back from a backup.
    if (!Backups::beforeDeletion(dm, messenger))
        return false;
    const QSqlDatabase db = dm.working();
    Transaction transaction(db);
    // Rows keyed by the year are deleted first and the Years row last, so nothing points at a year
    // that is already gone.
    Sql::exec(db, QStringLiteral("Delete from \"2TP\" Where ID_Year=?"), {yearId});
    Sql::exec(db, QStringLiteral("Delete from \"2TP_QUARTERS\" Where ID_Year=?"), {yearId});
    Sql::exec(db, QStringLiteral("Delete from \"OBJECTSNV\" Where ID_Year=?"), {yearId});
    Sql::exec(db, QStringLiteral("Delete from \"OBJECTS\" Where ID_Year=?"), {yearId});
    Sql::exec(db, QStringLiteral("Delete from Years Where \"_ID_YEAR\"=?"), {yearId});
    transaction.commit();
    messenger.status(QStringLiteral("Год удален"));
    return true;
}

std::optional<YearRequisites> load(TDM &dm, int yearId)
{
    QSqlQuery q = Sql::exec(dm.working(), QStringLiteral("SELECT * FROM Years WHERE \"_ID_YEAR\"=?"), {yearId});
    if (!q.next())
        return std::nullopt;
    YearRequisites r;
    r.id = yearId;
    r.orgId = q.value(QStringLiteral("ID_ORG")).toInt();
    r.year = q.value(QStringLiteral("YEAR")).toInt();
    const QVariant index = q.value(QStringLiteral("ADDJ_INDEX"));
    // The index is shown as integer text, or empty when the column is NULL.
    r.index = index.isNull() ? QString() : QString::number(index.toLongLong());
    r.address = text(q, "ADDRESS");
    r.street = text(q, "ADDJ_STREET");
    r.phone = text(q, "PHONENUMBER");
    r.director = text(q, "DIRECTOR");
    r.edocId = text(q, "EDOC_ID");
    r.rosprir = text(q, "ROSPRIR");
    r.okpo = text(q, "OKPO");
    r.okved = text(q, "OKVED");
    r.okonh = text(q, "OKONH");
    r.okato = text(q, "OKATO");
    r.oktmo = text(q, "OKTMO");
    r.okogu = text(q, "OKOGU");
    r.okopf = text(q, "OKOPF");
    r.okfs = text(q, "OKFS");
    r.compiledFormPost = text(q, "COMPILEDFORMPOST");
    r.compiledFormName = text(q, "COMPILEDFORMNAME");
    r.compilerPhone = text(q, "COMPILERPHONE");
    // The date is kept as text in the requisite format, so load and save work on the same string
    // that the date field edits.
    r.documentDate = requisiteDateText(q.value(QStringLiteral("DOCUMENTDATE")).toDate());
    return r;
}

QStringList problems(const YearRequisites &r)
{
    QStringList out;
    auto need = [&out](bool missing, const char *line) {
        if (missing)
            out << QString::fromUtf8(line);
    };
    // Only the index and street are trimmed, so an address or code made only of blanks counts as
    // filled. Lines come out in this fixed order.
    need(r.index.trimmed().isEmpty(), "Поле {Индекс}: не заполнено");
    need(r.address.isEmpty(), "Поле {Адрес}: не заполнено");
    need(r.street.trimmed().isEmpty(), "Поле {Улица}: не заполнено");
    need(r.phone.isEmpty(), "Поле {Телефон}: не заполнено");
    need(r.director.isEmpty(), "Поле {Руководитель организации}: не заполнено");
    need(r.okpo.isEmpty(), "Поле {Код организации по ОКПО}: не заполнено");
    need(r.okved.isEmpty(), "Поле {Код организации по ОКВЕД}: не заполнено");
    need(r.okato.isEmpty(), "Поле {Код организации по ОКАТО}: не заполнено");
    need(r.oktmo.isEmpty(), "Поле {Код организации по ОКТMО}: не заполнено");
    need(r.compiledFormPost.isEmpty(), "Поле {Должность}: не заполнено");
    need(r.compiledFormName.isEmpty(), "Поле {ФИО}: не заполнено");
    need(r.compilerPhone.isEmpty(), "Поле {Номер телефона}: не заполнено");
    // A date that does not parse counts as not filled, even when text was typed.
    need(!parseRequisiteDate(r.documentDate).isValid(), "Поле {Дата заполнения}: не заполнено");
    need(r.rosprir.isEmpty(), "Поле {Орган РПН}: не заполнено");
    return out;
}

SaveOutcome save(TDM &dm, Messenger &messenger, const YearRequisites &r)
{
    const QStringList found = problems(r);
    // Missing fields only warn: the user can still save, and Declined means only a "No" answer.
    if (!found.isEmpty()
        && !messenger.ask(problemsText(found, QStringLiteral("Сохранить изменения?")), Messenger::titleMessage(),
                          Messenger::Icon::Warning, Messenger::Buttons::YesNo))
        return SaveOutcome::Declined;

    QString sql = QStringLiteral("UPDATE Years set address = ?, addj_index = ?, addj_street = ?, phonenumber = ?, "
                                 "director = ?, edoc_id = ?, rosprir = ?, okpo = ?, okved = ?, okonh = ?, okato = ?, "
                                 "oktmo = ?, okogu = ?, okopf = ?, okfs = ?, CompiledFormPost = ?, CompiledFormName = ?, "
                                 "CompilerPhone = ?");
    // Values must follow the placeholders: address and index first, then the 16 texts in the same
    // order as the columns in the SQL.
    QVariantList values{stored(r.address), indexValue(r.index)};
    for (const QString *text : {&r.street, &r.phone, &r.director, &r.edocId, &r.rosprir, &r.okpo, &r.okved, &r.okonh, &r.okato,
                                &r.oktmo, &r.okogu, &r.okopf, &r.okfs, &r.compiledFormPost, &r.compiledFormName, &r.compilerPhone})
        values << stored(*text);
    const QDate date = parseRequisiteDate(r.documentDate);
    // An unparsable date leaves DocumentDate out of the statement, so the stored date stays as it
    // was.
    if (date.isValid()) {
        sql += QStringLiteral(", DocumentDate = ?");
        values << date;
    }
    sql += QStringLiteral(" where \"_ID_YEAR\" = ?");
    values << r.id;
    Sql::exec(dm.working(), sql, values);
    messenger.status(QStringLiteral("Данные организации изменены"));
    return SaveOutcome::Saved;
}

void setBurialFigures(TDM &dm, int yearId, const QVariant &count, const QVariant &notStandard, const QVariant &area)
{
    auto number = [](const QVariant &v) { return v.isNull() ? Sql::nullDouble() : QVariant(v.toDouble()); };
    Sql::exec(dm.working(),
              QStringLiteral("update Years set NumberOfBurialObjects = ?, NumberOfBurialObjectsNotStd = ?, "
                             "AreaOfBurialObjets = ? where \"_ID_YEAR\" = ?"),
              {number(count), number(notStandard), number(area), yearId});
}

} // namespace YearOps
