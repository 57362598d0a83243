#include "QuarterImport.h"

#include "ImportError.h"
#include "ImportProgress.h"
#include "Messenger.h"
#include "NumberText.h"
#include "QuarterFiles.h"
#include "Sql.h"
#include "TDM.h"
#include "TZLBArchive.h"
#include "Version.h"
#include "WasteRow.h"
#include "ZLBError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <optional>

using namespace QuarterFiles;

namespace {

const QString kOldFormat = QStringLiteral(
    "Квартальный отчет в старом формате. Обновите программу Kestrivan до версии не ниже 3.7.0.0, снова выгрузите "
    "квартальный отчет, после чего станет возможным его загрузка в программу Kestrivan. 2-ТП (отходы).");
const QString kTooNew = QStringLiteral("Невозможно выполинить загрузку квартального отчета из программы Kestrivan версии 4.0 и выше.");
const QString kHasRows = QStringLiteral(
    "В текущем квартале текущего года уже есть данные. Удалить уже имеющиеся данные для продолжения загрузки?");
const QString kCancelled = QStringLiteral("Загрузка данных отменена.");
const QString kDone = QStringLiteral("Данные по кварталу успешно импортированы");

QString missingText(const QString &name)
{
    return QStringLiteral("Файл ") + name + QStringLiteral(" в папке не найден.");
}

QString tf(bool value)
{
    return value ? QStringLiteral("T") : QStringLiteral("F");
}

// Russian text for a refused archive; the container's own texts are English.
QString archiveErrorText(const ZLBError &e)
{
    const QString &t = e.text();
    if (t == QLatin1String("Archive file not found"))
        return QStringLiteral("Файл архива не найден.");
    if (t == QLatin1String("The archive file appears to be corrupted"))
        return QStringLiteral("Файл архива поврежден: его контрольная сумма не совпадает с содержимым.");
    if (t == QLatin1String("Unable to read archive file list"))
        return QStringLiteral("Файл архива поврежден: не удалось прочитать список файлов архива.");
    if (t.startsWith(QLatin1String("Unable to open file")))
        return QStringLiteral("Не удалось открыть файл архива.");
    return QStringLiteral("Не удалось прочитать архив (%1).").arg(t);
}

} // namespace

// Where the three files come from.
class QuarterImport::Source
{
public:
    virtual ~Source() = default;
    virtual bool isArchive() const = 0;
    virtual bool has(const QString &name) = 0;
    // Decoded text of a file that `has` found.
    virtual QString text(const QString &name) = 0;
};

class QuarterImport::FolderSource : public Source
{
public:
    explicit FolderSource(QString folder) : m_dir(std::move(folder)) {}
    bool isArchive() const override { return false; }
    bool has(const QString &name) override { return QFileInfo(m_dir.filePath(name)).isFile(); }
    QString text(const QString &name) override
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw ImportError(QStringLiteral("Не удалось прочитать файл."), file.fileName());
        const QByteArray bytes = file.readAll();
        return name == tableListName() ? decodeAnsi(bytes) : decodeXmlFile(bytes, name);
    }

private:
    QDir m_dir;
};

class QuarterImport::ArchiveSource : public Source
{
public:
    explicit ArchiveSource(TZLBArchive &archive) : m_archive(archive) {}
    bool isArchive() const override { return true; }
    bool has(const QString &name) override { return m_archive.fileInArchive(name) >= 0; }
    QString text(const QString &name) override { return memberText(m_archive, m_archive.fileInArchive(name)); }

private:
    TZLBArchive &m_archive;
};

// One import under way: the passes over the parsed files, kept in memory and written once.
class QuarterImport::Run
{
public:
    Run(TDM &dm, Messenger &messenger, ObjectsReview &review, ImportProgress *progress, const ImportTarget &target, Source &source)
        : m_dm(dm), m_db(dm.working()), m_messenger(messenger), m_review(review), m_progress(progress), m_target(target), m_source(source)
    {
    }

    ImportResult execute();

private:
    void deleteQuarter(bool withObjects);
    // Ends with only the confirmed deletion kept.
    ImportResult keepConfirmedDeletion();
    bool matchObjectsNV(const QList<QuarterRecord> &records);
    QList<QuarterObject> loadObjects();
    void storeReview(const QList<QuarterObject> &objects);
    void fillQuantities(const QList<QuarterRecord> &records);
    void fillNames(const QList<QuarterRecord> &records);
    void writeRows();

    void report(int percent, const QString &stage)
    {
        if (m_progress)
            m_progress->progress(percent, stage);
    }
    QString attribute(const QuarterRecord &r, const QString &name) const;
    int wholeNumber(const QuarterRecord &r, const QString &name) const;
    double quantity(const QuarterRecord &r, const QString &name) const;

    TDM &m_dm;
    QSqlDatabase m_db;
    Messenger &m_messenger;
    ObjectsReview &m_review;
    ImportProgress *m_progress;
    const ImportTarget &m_target;
    Source &m_source;

    std::optional<Transaction> m_transaction;
    bool m_rowsDeleted = false;
    QString m_importVersion;
    QString m_file; // the file being read, for messages

    QHash<int, QuarterObject> m_objectsByNv; // the imported objects, first by id for each IDP
    QList<WasteRow> m_rows;
    QList<bool> m_deleted;
    QHash<int, QList<int>> m_rowsById; // ID_ROW -> indexes into m_rows
    QStringList m_log;
};

QString QuarterImport::Run::attribute(const QuarterRecord &r, const QString &name) const
{
    const std::optional<QString> value = r.value(name);
    if (!value)
        throw ImportError(QStringLiteral("В записи нет атрибута %1.").arg(name), m_file, &r);
    return *value;
}

int QuarterImport::Run::wholeNumber(const QuarterRecord &r, const QString &name) const
{
    const QString text = attribute(r, name);
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw ImportError(QStringLiteral("Значение атрибута %1 \"%2\" не является целым числом.").arg(name, text), m_file, &r);
    return value;
}

double QuarterImport::Run::quantity(const QuarterRecord &r, const QString &name) const
{
    const QString text = attribute(r, name);
    bool ok = false;
    const QString normal = NumberText::normalizeNumberText(text, false, &ok);
    const std::optional<double> value = ok ? NumberText::parse(normal) : std::nullopt;
    if (!value)
        throw ImportError(QStringLiteral("Значение атрибута %1 \"%2\" не является числом.").arg(name, text), m_file, &r);
    if (!isWithinQuantityLimit(*value))
        throw ImportError(QStringLiteral("Значение атрибута %1 \"%2\" превышает допустимое количество отходов (по модулю не более "
                                         "%3).")
                              .arg(name, text, Quantity::limitText()),
                          m_file, &r);
    return *value;
}

void QuarterImport::Run::deleteQuarter(bool withObjects)
{
    Sql::exec(m_db, QStringLiteral("DELETE FROM \"2TP_QUARTERS\" WHERE ID_Year=? AND Quarter=?"), {m_target.yearId, m_target.quarter});
    if (withObjects)
        Sql::exec(m_db, QStringLiteral("DELETE FROM ObjectsNV WHERE ID_Year=? AND Quarter=?"), {m_target.yearId, m_target.quarter});
}

ImportResult QuarterImport::Run::keepConfirmedDeletion()
{
    m_transaction.reset();
    if (m_rowsDeleted) {
        Transaction t(m_db);
        deleteQuarter(m_source.isArchive());
        t.commit();
    }
    return {ImportResult::Outcome::Cancelled, {}};
}

ImportResult QuarterImport::Run::execute()
{
    const ImportResult cancelled{ImportResult::Outcome::Cancelled, {}};
    const ImportResult refused{ImportResult::Outcome::Refused, {}};

    report(0, QStringLiteral("Проверка квартального отчета"));
    if (!m_source.has(tableListName())) {
        m_messenger.error(missingText(tableListName()));
        return refused;
    }
    m_file = tableListName();
    const TableList tableList = parseTableList(m_source.text(tableListName()));
    m_importVersion = tableList.version;
    if (Version::compare(m_importVersion, QStringLiteral("3.7.0.0")) < 0) {
        m_messenger.error(kOldFormat);
        return refused;
    }
    if (Version::compare(m_importVersion, QStringLiteral("4.0")) >= 0) {
        m_messenger.error(kTooNew);
        return refused;
    }
    const QString fileYear = yearText(tableList);

    const int rowCount = Sql::scalar(m_db, QStringLiteral("SELECT COUNT(Quarter) AS idNum FROM \"2TP_QUARTERS\" WHERE ID_Year=? AND Quarter=?"),
                                     {m_target.yearId, m_target.quarter})
                             .toInt();
    if (rowCount > 0 && !m_messenger.confirm(kHasRows)) {
        m_messenger.notice(kCancelled);
        return cancelled;
    }
    m_transaction.emplace(m_db);
    if (rowCount > 0) {
        // The archive form takes the quarter's objects with its rows; the folder form drops them below anyway.
        deleteQuarter(m_source.isArchive());
        m_rowsDeleted = true;
    }

    if (fileYear != m_target.yearText) {
        const QString question = QStringLiteral("Текущий год [") + m_target.yearText + QStringLiteral("] ")
                                 + QStringLiteral("не совпадает с годом файлов отчета [") + fileYear + QStringLiteral("]. ")
                                 + QStringLiteral("Продолжить?");
        const auto buttons = m_source.isArchive() ? Messenger::Buttons::YesNo : Messenger::Buttons::OkCancel;
        if (!m_messenger.ask(question, Messenger::titleMessage(), Messenger::Icon::Question, buttons)) {
            m_transaction->commit();
            return cancelled;
        }
    }
    if (!m_source.isArchive())
        Sql::exec(m_db, QStringLiteral("DELETE FROM ObjectsNV WHERE ID_Year=? AND Quarter=?"), {m_target.yearId, m_target.quarter});

    if (!m_source.has(wasteFactName())) {
        m_messenger.error(missingText(wasteFactName()));
        return refused;
    }
    m_file = wasteFactName();
    report(5, QStringLiteral("Чтение файла waste_fact.xml"));
    const QList<QuarterRecord> wasteFact = parseRecords(m_source.text(wasteFactName()), wasteFactName());
    report(15, QStringLiteral("Объекты негативного воздействия"));
    if (!matchObjectsNV(wasteFact))
        return keepConfirmedDeletion();

    QList<QuarterObject> objects = loadObjects();
    if (m_review.review(objects) == ObjectsReview::Decision::Cancel) {
        m_transaction.reset();
        m_messenger.notice(kCancelled);
        return cancelled;
    }
    storeReview(objects);
    report(30, QStringLiteral("Заполнение численных данных"));
    fillQuantities(wasteFact);

    if (!m_source.has(klotxName())) {
        m_messenger.error(missingText(klotxName()));
        return refused;
    }
    m_file = klotxName();
    report(45, QStringLiteral("Заполнение наименований, кодов ФККО и классов опасности"));
    fillNames(parseRecords(m_source.text(klotxName()), klotxName()));

    report(55, QStringLiteral("Перерасчет столбцов"));
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (!m_deleted.at(i))
            recalc(m_rows[i], WasteTable::Quarterly);
    writeRows();
    report(99, QStringLiteral("Фиксация изменений"));
    m_transaction->commit();
    report(100, QStringLiteral("Импорт завершен"));
    m_messenger.status(kDone);
    return {ImportResult::Outcome::Imported, m_log};
}

bool QuarterImport::Run::matchObjectsNV(const QList<QuarterRecord> &records)
{
    QSet<int> known;
    QSqlQuery existing = Sql::exec(m_db, QStringLiteral("SELECT ID_NV FROM ObjectsNV WHERE ID_Year=? AND Quarter=?"),
                                   {m_target.yearId, m_target.quarter});
    while (existing.next())
        known.insert(existing.value(0).toInt());

    QSqlQuery insert = Sql::prepare(
        m_db, QStringLiteral("insert into ObjectsNV (ID_YEAR, QUARTER, NAMENV, NAME, ADDRESS, ID_NV, ISUSED, ISINACTIVE, "
                             "ISSTORAGE, ISBURIAL, ISOTHERSTORAGE, ISOTHERBURIAL, ISOWNSTORAGE, ISOWNBURIAL, IMPORT) "
                             "values (?, ?, ?, ?, ?, ?, 'F', 'T', 'F', 'T', 'F', 'T', 'F', 'F', 'T')"));
    bool askQuarter = true;
    for (const QuarterRecord &r : records) {
        if (askQuarter) {
            const int pq = wholeNumber(r, QStringLiteral("PQ"));
            if (pq != m_target.quarter) {
                askQuarter = false;
                const QString question = QStringLiteral("Выбранный квартал [") + QString::number(m_target.quarter) + QStringLiteral("] ")
                                         + QStringLiteral("не совпадает с кварталом файлов отчета [") + attribute(r, QStringLiteral("PQ"))
                                         + QStringLiteral("]. ")
                                         + QStringLiteral("В случае продолжения записи будут добавлены в указанный квартал. Продолжить?");
                if (!m_messenger.ask(question, Messenger::titleMessage(), Messenger::Icon::Question, Messenger::Buttons::YesNo))
                    return false;
            }
        }
        const int idp = wholeNumber(r, QStringLiteral("IDP"));
        if (known.contains(idp))
            continue;
        const QString name = attribute(r, QStringLiteral("NAMENV"));
        const QString address = attribute(r, QStringLiteral("ADRP"));
        const QString shown = address.isEmpty() ? name : name + QStringLiteral(" - (") + address + QStringLiteral(") ");
        Sql::run(insert, {m_target.yearId, m_target.quarter, shown, name, address, idp});
        known.insert(idp);
    }
    return true;
}

QList<QuarterObject> QuarterImport::Run::loadObjects()
{
    QList<QuarterObject> objects;
    QSqlQuery q = Sql::exec(m_db, QStringLiteral("SELECT \"_ID_OBJECTNV\", ID_NV, NAMENV, NAME, ADDRESS, IMPORT, ISUSED, ISINACTIVE, "
                                                 "ISSTORAGE, ISBURIAL, ISOTHERSTORAGE, ISOTHERBURIAL, ISOWNSTORAGE, ISOWNBURIAL "
                                                 "FROM ObjectsNV WHERE ID_Year=? AND Quarter=? ORDER BY \"_ID_OBJECTNV\""),
                            {m_target.yearId, m_target.quarter});
    while (q.next()) {
        QuarterObject o;
        o.id = q.value(0).toInt();
        o.idNv = q.value(1).toInt();
        o.nameNv = q.value(2).toString();
        o.name = q.value(3).toString();
        o.address = q.value(4).toString();
        bool *flags[] = {&o.import, &o.isUsed, &o.isInactive, &o.isStorage, &o.isBurial,
                         &o.isOtherStorage, &o.isOtherBurial, &o.isOwnStorage, &o.isOwnBurial};
        for (int i = 0; i < 9; ++i)
            *flags[i] = q.value(5 + i).toString() == QLatin1String("T");
        objects.append(o);
    }
    return objects;
}

void QuarterImport::Run::storeReview(const QList<QuarterObject> &objects)
{
    QSqlQuery update = Sql::prepare(m_db, QStringLiteral("UPDATE ObjectsNV SET IMPORT=?, ISUSED=?, ISINACTIVE=?, ISSTORAGE=?, ISBURIAL=?, "
                                                         "ISOTHERSTORAGE=?, ISOTHERBURIAL=?, ISOWNSTORAGE=?, ISOWNBURIAL=? "
                                                         "WHERE \"_ID_OBJECTNV\"=?"));
    for (const QuarterObject &o : objects) {
        Sql::run(update, {tf(o.import), tf(o.isUsed), tf(o.isInactive), tf(o.isStorage), tf(o.isBurial), tf(o.isOtherStorage),
                          tf(o.isOtherBurial), tf(o.isOwnStorage), tf(o.isOwnBurial), o.id});
    }
    // Unticked objects go, and with them everything the later passes would attach to them.
    Sql::exec(m_db, QStringLiteral("DELETE FROM ObjectsNV WHERE ID_Year=? AND Quarter=? and Import = 'F'"), {m_target.yearId, m_target.quarter});
    for (const QuarterObject &o : loadObjects())
        if (!m_objectsByNv.contains(o.idNv))
            m_objectsByNv.insert(o.idNv, o);
}

void QuarterImport::Run::fillQuantities(const QList<QuarterRecord> &records)
{
    m_file = wasteFactName();
    m_rows.reserve(records.size());
    for (const QuarterRecord &r : records) {
        const auto object = m_objectsByNv.constFind(wholeNumber(r, QStringLiteral("IDP")));
        if (object == m_objectsByNv.cend())
            continue;
        const QuarterObject &o = *object;
        WasteRow row;
        row.orgId = m_target.orgId;
        row.yearId = m_target.yearId;
        row.quarter = m_target.quarter;
        row.rowRef = wholeNumber(r, QStringLiteral("ID"));
        row.objectNvId = o.id;
        row.setGraph(1, 0.0);
        row.setGraph(2, quantity(r, QStringLiteral("FORMING")));
        row.setGraph(3, quantity(r, QStringLiteral("ARRIVAL")));
        row.setGraph(4, 0.0);
        row.setGraph(5, quantity(r, QStringLiteral("ISPOTX")));
        row.setGraph(6, quantity(r, QStringLiteral("SOTX")));
        row.setGraph(7, 0.0);
        const double handedOver = quantity(r, QStringLiteral("DRPREDISP"));
        row.setGraph(8, o.isUsed ? handedOver : 0.0);
        row.setGraph(9, o.isUsed ? 0.0 : handedOver);
        const double forPlacement = quantity(r, QStringLiteral("DRPREDOB"));
        row.setGraph(10, o.isStorage ? forPlacement : 0.0);
        row.setGraph(11, o.isStorage ? 0.0 : forPlacement);
        row.setGraph(12, 0.0);
        if (o.hasPlacement()) {
            const double placed = quantity(r, QStringLiteral("RAZM"));
            if (o.isOtherStorage) {
                row.setGraph(10, (quantityOf(row.graph(10)) + Quantity::fromDouble(placed)).toDouble());
                row.setGraph(13, 0.0);
                row.setGraph(14, 0.0);
            }
            if (o.isOtherBurial) {
                row.setGraph(11, (quantityOf(row.graph(11)) + Quantity::fromDouble(placed)).toDouble());
                row.setGraph(13, 0.0);
                row.setGraph(14, 0.0);
            }
            if (o.isOwnStorage) {
                row.setGraph(13, placed);
                row.setGraph(14, 0.0);
            }
            if (o.isOwnBurial) {
                row.setGraph(13, 0.0);
                row.setGraph(14, placed);
            }
        }
        row.setGraph(15, 0.0);
        if (const int graph = graphBeyondLimitOnPost(row, WasteTable::Quarterly))
            throw ImportError(QStringLiteral("Отход с ID %1, графа %2: количество превышает допустимое значение (по модулю не более %3).")
                                  .arg(*row.rowRef)
                                  .arg(graph)
                                  .arg(Quantity::limitText()),
                              m_file, &r);
        m_rowsById[*row.rowRef].append(int(m_rows.size()));
        m_rows.append(std::move(row));
        m_deleted.append(false);
    }
}

void QuarterImport::Run::fillNames(const QList<QuarterRecord> &records)
{
    const QSqlDatabase service = m_dm.service();
    const bool applyLists = Version::compare(m_importVersion, QStringLiteral("3.9.3")) <= 0;
    QSqlQuery withdrawn = Sql::prepare(service, QStringLiteral("SELECT REASON from FKKO_DELETED WHERE FKKO=?"));
    QSqlQuery changed = Sql::prepare(service, QStringLiteral("SELECT NEW_FKKO, REASON from FKKO_CHANGED WHERE FKKO=?"));
    QSqlQuery catalogue = Sql::prepare(service, QStringLiteral("SELECT NAME from FKKO_2014 WHERE FKKO=?"));
    // Codes repeat across lines: each list is asked once per code.
    QHash<QString, std::optional<QString>> withdrawnCache, catalogueCache;
    QHash<QString, std::optional<std::pair<QString, QString>>> changedCache;
    auto lookup = [](QSqlQuery &q, const QString &code) -> std::optional<QSqlQuery *> {
        Sql::run(q, {code});
        return q.next() ? std::optional<QSqlQuery *>(&q) : std::nullopt;
    };

    for (const QuarterRecord &r : records) {
        if (!m_objectsByNv.contains(wholeNumber(r, QStringLiteral("IDP"))))
            continue;
        const int id = wholeNumber(r, QStringLiteral("ID"));
        QString code = attribute(r, QStringLiteral("KTV786"));
        QString name = attribute(r, QStringLiteral("NAME"));
        const QString hazard = attribute(r, QStringLiteral("KL_OP"));
        if (hazard.isEmpty())
            throw ImportError(QStringLiteral("Не указан класс опасности (атрибут KL_OP пуст)."), m_file, &r);
        if (!hazard.at(0).isDigit() || hazard.at(0).unicode() > '9')
            throw ImportError(QStringLiteral("Класс опасности \"%1\" не начинается с цифры.").arg(hazard), m_file, &r);
        const int dangerClass = hazard.at(0).unicode() - '0';
        bool needDelete = false;

        if (applyLists) {
            if (!withdrawnCache.contains(code)) {
                auto q = lookup(withdrawn, code);
                withdrawnCache.insert(code, q ? std::optional<QString>((*q)->value(0).toString()) : std::nullopt);
            }
            if (const std::optional<QString> reason = withdrawnCache.value(code)) {
                needDelete = true;
                m_log << QStringLiteral("[Удалено] Вещество с кодом <") + code + QStringLiteral(">") + QStringLiteral(" [") + name
                             + QStringLiteral("]") + QStringLiteral(" удалено (") + *reason + QStringLiteral(")");
            } else {
                if (!changedCache.contains(code)) {
                    auto q = lookup(changed, code);
                    changedCache.insert(code, q ? std::optional(std::pair((*q)->value(0).toString(), (*q)->value(1).toString()))
                                                : std::nullopt);
                }
                if (const auto change = changedCache.value(code)) {
                    m_log << QStringLiteral("[Изменено] Код <") + code + QStringLiteral(">") + QStringLiteral(" вещества [") + name
                                 + QStringLiteral("]") + QStringLiteral(" изменен на <") + change->first + QStringLiteral(">")
                                 + QStringLiteral(" (") + change->second + QStringLiteral(")");
                    code = change->first;
                }
            }
        }
        if (!needDelete) {
            if (!catalogueCache.contains(code)) {
                auto q = lookup(catalogue, code);
                catalogueCache.insert(code, q ? std::optional<QString>((*q)->value(0).toString()) : std::nullopt);
            }
            if (const std::optional<QString> catalogueName = catalogueCache.value(code))
                name = *catalogueName;
            else
                needDelete = true;
        }
        for (const int i : m_rowsById.value(id)) {
            if (m_deleted.at(i))
                continue;
            if (needDelete) {
                m_deleted[i] = true;
            } else {
                m_rows[i].name = name;
                m_rows[i].fkko = code;
                m_rows[i].dangerClass = dangerClass;
            }
        }
    }
}

void QuarterImport::Run::writeRows()
{
    QStringList columns{QStringLiteral("ID_ORG"), QStringLiteral("ID_YEAR"), QStringLiteral("QUARTER"), QStringLiteral("ID_ROW"),
                        QStringLiteral("ID_OBJECTNV"), QStringLiteral("NAME"), QStringLiteral("FKKO"), QStringLiteral("DANGERCLASS")};
    columns += WasteGraph::columns();
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery insert = Sql::prepare(m_db, QStringLiteral("insert into \"2TP_QUARTERS\" (%1) values (%2)")
                                              .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    QVariantList values;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_deleted.at(i))
            continue;
        const WasteRow &row = m_rows.at(i);
        values = {row.orgId, row.yearId, row.quarter, *row.rowRef, row.objectNvId,
                  row.name.isNull() ? Sql::nullText() : QVariant(row.name),
                  row.fkko.isNull() ? Sql::nullText() : QVariant(row.fkko),
                  row.dangerClass ? QVariant(*row.dangerClass) : Sql::nullInt()};
        for (int g = 1; g <= WasteGraph::Count; ++g)
            values << (row.graph(g) ? QVariant(*row.graph(g)) : Sql::nullDouble());
        Sql::run(insert, values);
        if ((i & 255) == 0)
            report(60 + int(39 * i / m_rows.size()), QStringLiteral("Запись строк квартальной таблицы"));
    }
}

QuarterImport::QuarterImport(TDM &dm, Messenger &messenger, ObjectsReview &review)
    : m_dm(dm), m_messenger(messenger), m_review(review)
{
}

ImportResult QuarterImport::run(const ImportTarget &target, Source &source)
{
    // The run (and its transaction) is gone before the message is shown.
    try {
        Run run(m_dm, m_messenger, m_review, m_progress, target, source);
        return run.execute();
    } catch (const ImportError &e) {
        m_messenger.error(e.text());
    } catch (const ZLBError &e) {
        m_messenger.error(archiveErrorText(e));
    } catch (const DbError &e) {
        m_messenger.error(QStringLiteral("Импорт прерван ошибкой базы данных, изменения отменены.\n") + e.message());
    }
    return {ImportResult::Outcome::Refused, {}};
}

ImportResult QuarterImport::importFromFolder(const ImportTarget &target, const QString &folder)
{
    FolderSource source(folder);
    return run(target, source);
}

ImportResult QuarterImport::importFromArchive(const ImportTarget &target, TZLBArchive &archive, const QString &fileName)
{
    try {
        if (!archive.openArchive(fileName))
            return {ImportResult::Outcome::Cancelled, {}};
    } catch (const ZLBError &e) {
        m_messenger.error(ImportError(archiveErrorText(e), fileName).text());
        return {ImportResult::Outcome::Refused, {}};
    }
    ArchiveSource source(archive);
    return run(target, source);
}

QString QuarterImport::memberText(TZLBArchive &archive, int index)
{
    if (index == -1)
        return QString();
    const QString member = archive.fileItem(index).nameText();
    QByteArray bytes;
    try {
        bytes = archive.extractBytes(index);
    } catch (const ZLBError &e) {
        if (e.text().startsWith(QLatin1String("Unable to open file")))
            throw ImportError(QStringLiteral("Ошибка создания файла потока."), archive.fileName());
        throw ImportError(QStringLiteral("Файл поврежден."), member + QStringLiteral(" в архиве ") + archive.fileName());
    }
    return decodeAnsi(bytes);
}

void QuarterImport::saveImportLog(const QString &programFolder, const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    QSaveFile file(QDir(programFolder).filePath(importLogFile()));
    if (file.open(QIODevice::WriteOnly)) {
        for (const QString &line : lines)
            file.write(line.toUtf8() + "\r\n");
        file.commit();
    }
}
