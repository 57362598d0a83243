/*
 * Loads a quarterly report into the working database for one year and quarter, from a folder or
 * from an archive. QuarterImport::run builds a Run over a Source and turns any thrown ImportError,
 * ZLBError or DbError into a message and a Refused result. Run::execute checks TableList.inf, asks
 * about existing rows and the year, then, inside one transaction, runs three passes: objects from
 * waste_fact.xml, reviewed through ObjectsReview; names and codes from klotx.xml, checked against
 * catalogue lists in the service database; and quantities from waste_fact.xml again, written
 * through RowWriter in blocks. Success commits and appends the import log; any other ending keeps
 * at most the deletion the user confirmed.
 */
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

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <memory>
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

// Flag columns of ObjectsNV hold 'T' or 'F'; loadObjects reads 'T' back as true and anything else
// as false.
QString tf(bool value)
{
    return value ? QStringLiteral("T") : QStringLiteral("F");
}

// Russian text for a refused archive; the container's own texts are English.
QString archiveErrorText(const ZLBError &e)
{
    // Known refusals are matched on their exact English text, except the file-count one, which is
    // matched on the detail. Any other text is shown inside a general Russian sentence.
    const QString &t = e.text();
    if (e.detail().startsWith(QLatin1String("Too many files in archive")))
        return QStringLiteral("В архиве объявлено слишком много файлов: допускается не более %1.").arg(TZLBArchive::maxFileCount);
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
    // Both forms are read through the same calls: has before open, and open returning a stream the
    // caller owns.
    virtual ~Source() = default;
    virtual bool isArchive() const = 0;
    // The folder or the archive file, for the import log.
    virtual QString path() const = 0;
    virtual bool has(const QString &name) = 0;
    // A file that `has` found, as a stream; a file above the size limit is refused before any of it is read.
    virtual std::unique_ptr<QIODevice> open(const QString &name) = 0;
    // The file as messages name it.
    virtual QString shown(const QString &name) const = 0;
    virtual Undeclared undeclared() const = 0;
};

class QuarterImport::FolderSource : public Source
{
public:
    explicit FolderSource(QString folder) : m_dir(std::move(folder)) {}
    bool isArchive() const override { return false; }
    QString path() const override { return QDir::toNativeSeparators(m_dir.absolutePath()); }
    // Only a regular file counts; a subfolder with the expected name is reported as missing.
    bool has(const QString &name) override { return QFileInfo(m_dir.filePath(name)).isFile(); }
    std::unique_ptr<QIODevice> open(const QString &name) override
    {
        auto file = std::make_unique<QFile>(m_dir.filePath(name));
        // The size comes from the file system before opening, so an oversized file is refused
        // without reading any of it.
        checkFileSize(file->size(), name);
        if (!file->open(QIODevice::ReadOnly))
            throw ImportError(QStringLiteral("Не удалось прочитать файл."), file->fileName());
        return file;
    }
    QString shown(const QString &name) const override { return name; }
    // Folder files that name no encoding are read as UTF-8.
    Undeclared undeclared() const override { return Undeclared::Utf8; }

private:
    QDir m_dir;
};

class QuarterImport::ArchiveSource : public Source
{
public:
    explicit ArchiveSource(TZLBArchive &archive) : m_archive(archive) {}
    bool isArchive() const override { return true; }
    QString path() const override { return QDir::toNativeSeparators(QFileInfo(m_archive.fileName()).absoluteFilePath()); }
    bool has(const QString &name) override { return m_archive.fileInArchive(name) >= 0; }
    std::unique_ptr<QIODevice> open(const QString &name) override
    {
        const int index = m_archive.fileInArchive(name);
        // The size the archive states for the member is checked before the member stream is
        // created.
        checkFileSize(m_archive.fileItem(index).osize, shown(name));
        try {
            return m_archive.openMember(index);
        } catch (const ZLBError &) {
            // A member that cannot be opened is reported against the archive file, not the member.
            throw ImportError(QStringLiteral("Ошибка создания файла потока."), m_archive.fileName());
        }
    }
    QString shown(const QString &name) const override { return name + QStringLiteral(" в архиве ") + m_archive.fileName(); }
    // Archive members that name no encoding are read as Windows-1251.
    Undeclared undeclared() const override { return Undeclared::Ansi; }

private:
    TZLBArchive &m_archive;
};

// One import under way. The objects pass reads waste_fact.xml, the naming pass klotx.xml into one entry per
// waste line, and the quantities pass reads waste_fact.xml again and writes each row as soon as it is complete.
class QuarterImport::Run
{
public:
    // All writes go to m_db, the working database; fillNames reads the code lists from the service
    // database instead.
    Run(TDM &dm, Messenger &messenger, ObjectsReview &review, ImportProgress *progress, const ImportTarget &target, Source &source)
        : m_dm(dm), m_db(dm.working()), m_messenger(messenger), m_review(review), m_progress(progress), m_target(target), m_source(source)
    {
    }

    ImportResult execute();

private:
    // What the naming pass decided for one waste line (ID of klotx.xml).
    struct Naming
    {
        // Once set, the ID's rows are dropped in the quantities pass.
        bool deleted = false;
        // An entry that is not deleted always gets a valid index, because fillNames deletes any
        // line whose code is not in the catalogue.
        int code = -1; // index into m_codes
        // 0 means not determined; values above 5 are turned into 0 with a note.
        qint8 dangerClass = 0;
    };
    struct Code
    {
        QString fkko;
        QString name; // the catalogue's
    };

    // The caller owns the transaction these deletions run in.
    void deleteQuarter(bool withObjects);
    // Ends with only the confirmed deletion kept.
    ImportResult keepConfirmedDeletion();
    std::unique_ptr<RecordReader> openRecords(const QString &name, std::unique_ptr<QIODevice> &device);
    bool matchObjectsNV();
    QList<QuarterObject> loadObjects();
    void storeReview(const QList<QuarterObject> &objects);
    void fillNames();
    void fillQuantities();
    QStringList heading() const;

    void report(int percent, const QString &stage)
    {
        if (m_progress)
            m_progress->progress(percent, stage);
    }
    QString attribute(const QuarterRecord &r, QLatin1StringView name) const;
    int wholeNumber(const QuarterRecord &r, QLatin1StringView name) const;
    // The one place where a quantity text of a record becomes a number.
    double quantity(const QuarterRecord &r, QLatin1StringView name) const;
    // Refuses a text longer than its column, naming the attribute and the column.
    void checkLength(const QuarterRecord &r, const QString &value, const QString &attributes, const QString &table,
                     const QString &column) const;
    int columnLength(const QString &table, const QString &column) const;
    [[noreturn]] void databaseFailed(const DbError &e, const QuarterRecord &r, const QString &table) const;

    TDM &m_dm;
    QSqlDatabase m_db;
    Messenger &m_messenger;
    ObjectsReview &m_review;
    ImportProgress *m_progress;
    const ImportTarget &m_target;
    Source &m_source;

    // Holds every write of the passes; only execute commits it, and reset() without commit
    // discards the work so far.
    std::optional<Transaction> m_transaction;
    // Set once the user has confirmed deleting existing rows, so keepConfirmedDeletion can repeat
    // that deletion alone.
    bool m_rowsDeleted = false;
    QString m_importVersion;
    QString m_file; // the file being read, for messages
    // Declared column lengths keyed "TABLE.COLUMN", asked of the database once each.
    mutable QHash<QString, int> m_columnLengths;

    QHash<int, QuarterObject> m_objectsByNv; // the imported objects, first by id for each IDP
    int m_wasteLines = 0;                    // ROW elements of waste_fact.xml, for progress
    QHash<int, Naming> m_naming;             // by ID
    QList<Code> m_codes;
    // Maps a code to its place in m_codes, so each catalogue code is stored once however many
    // lines use it.
    QHash<QString, int> m_codeIndex;
    QStringList m_log;          // the naming pass's lines, in its order
    QStringList m_quantityNotes; // out-of-range values of waste_fact.xml
    QStringList m_classNotes;    // out-of-range values of klotx.xml
    // Counters for heading(): rows handed to the writer, and naming decisions counted per
    // klotx.xml record.
    int m_rowsStored = 0;
    int m_withdrawn = 0;
    int m_changed = 0;
    int m_notInCatalogue = 0;
};

QString QuarterImport::Run::attribute(const QuarterRecord &r, QLatin1StringView name) const
{
    // A missing attribute refuses the record; an empty one comes back as empty text.
    std::optional<QString> value = r.value(name);
    if (!value)
        throw ImportError(QStringLiteral("В записи нет атрибута %1.").arg(name), m_file, &r);
    return std::move(*value);
}

int QuarterImport::Run::wholeNumber(const QuarterRecord &r, QLatin1StringView name) const
{
    const QString text = attribute(r, name);
    bool ok = false;
    // Spaces around the number are allowed: " 12 " gives 12, while "12a" or an empty text refuses
    // the record.
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw ImportError(QStringLiteral("Значение атрибута %1 \"%2\" не является целым числом.").arg(name, text.left(100)), m_file, &r);
    return value;
}

double QuarterImport::Run::quantity(const QuarterRecord &r, QLatin1StringView name) const
{
    const QString text = attribute(r, name);
    // An empty quantity means zero.
    if (text.isEmpty())
        return 0.0;
    // Plain decimals return at once; the per-row limit check in fillQuantities still applies to
    // them.
    if (const std::optional<double> plain = plainDecimal(text))
        return *plain;
    bool ok = false;
    // Other texts are normalised and then parsed, and failure of either step refuses the record.
    // Only this path checks the single value against the quantity limit.
    const QString normal = NumberText::normalizeNumberText(text, false, &ok);
    const std::optional<double> value = ok ? NumberText::parse(normal) : std::nullopt;
    if (!value)
        throw ImportError(QStringLiteral("Значение атрибута %1 \"%2\" не является числом.").arg(name, text.left(100)), m_file, &r);
    if (!isWithinQuantityLimit(*value))
        throw ImportError(QStringLiteral("Значение атрибута %1 \"%2\" превышает допустимое количество отходов (по модулю не более "
                                         "%3).")
                              .arg(name, text.left(100), Quantity::limitText()),
                          m_file, &r);
    return *value;
}

int QuarterImport::Run::columnLength(const QString &table, const QString &column) const
{
    // Names are matched against the system tables as given, so callers pass them in the stored
    // case, such as "OBJECTSNV".
    const QString key = table + QLatin1Char('.') + column;
    const auto it = m_columnLengths.constFind(key);
    if (it != m_columnLengths.cend())
        return *it;
    // Firebird's system tables give the declared character length of the column; a result of 0
    // turns the check off in checkLength.
    const int length = Sql::scalar(m_db,
                                   QStringLiteral("select f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS rf join RDB$FIELDS f "
                                                  "on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                                                  "where rf.RDB$RELATION_NAME = ? and rf.RDB$FIELD_NAME = ?"),
                                   {table, column})
                           .toInt();
    m_columnLengths.insert(key, length);
    return length;
}

void QuarterImport::Run::checkLength(const QuarterRecord &r, const QString &value, const QString &attributes, const QString &table,
                                     const QString &column) const
{
    const int limit = columnLength(table, column);
    // Lengths are in characters, so a 300-character name against a column of 255 refuses the
    // record, naming both numbers.
    if (limit > 0 && value.size() > limit)
        throw ImportError(QStringLiteral("Текст из %1 длиннее допустимого: %2 символов, в поле %3 таблицы %4 помещается не более %5.")
                              .arg(attributes)
                              .arg(value.size())
                              .arg(column, table)
                              .arg(limit),
                          m_file, &r);
}

void QuarterImport::Run::databaseFailed(const DbError &e, const QuarterRecord &r, const QString &table) const
{
    // Every write failure of the passes goes through here, so the message names the table as well
    // as the record.
    throw ImportError(QStringLiteral("Импорт прерван ошибкой базы данных при записи в таблицу %1, изменения отменены.\n%2")
                          .arg(table, e.message()),
                      m_file, &r);
}

void QuarterImport::Run::deleteQuarter(bool withObjects)
{
    // Rows of 2TP_QUARTERS always go; ObjectsNV rows only when withObjects is set, which callers
    // pass for the archive form.
    Sql::exec(m_db, QStringLiteral("DELETE FROM \"2TP_QUARTERS\" WHERE ID_Year=? AND Quarter=?"), {m_target.yearId, m_target.quarter});
    if (withObjects)
        Sql::exec(m_db, QStringLiteral("DELETE FROM ObjectsNV WHERE ID_Year=? AND Quarter=?"), {m_target.yearId, m_target.quarter});
}

ImportResult QuarterImport::Run::keepConfirmedDeletion()
{
    // Dropping the open transaction discards everything done so far, including the confirmed
    // deletion, which a fresh transaction then repeats and commits alone.
    m_transaction.reset();
    if (m_rowsDeleted) {
        Transaction t(m_db);
        deleteQuarter(m_source.isArchive());
        t.commit();
    }
    return {ImportResult::Outcome::Cancelled, {}, {}};
}

std::unique_ptr<RecordReader> QuarterImport::Run::openRecords(const QString &name, std::unique_ptr<QIODevice> &device)
{
    // m_file is set first, so every record error of the pass names this file as messages show it.
    m_file = m_source.shown(name);
    // The device goes into the caller's pointer, which must outlive the reader because the reader
    // holds only a reference; callers declare the pointer first so it is destroyed last.
    device = m_source.open(name);
    return std::make_unique<RecordReader>(*device, m_file, m_source.undeclared());
}

ImportResult QuarterImport::Run::execute()
{
    const ImportResult cancelled{ImportResult::Outcome::Cancelled, {}, {}};
    const ImportResult refused{ImportResult::Outcome::Refused, {}, {}};

    report(0, QStringLiteral("Проверка квартального отчета"));
    // The checks before the transaction need no undo: a missing TableList.inf, a version out of
    // range or a non-integer year ends the import with nothing changed.
    if (!m_source.has(tableListName())) {
        m_messenger.error(missingText(tableListName()));
        return refused;
    }
    m_file = m_source.shown(tableListName());
    TableList tableList;
    {
        const std::unique_ptr<QIODevice> device = m_source.open(tableListName());
        tableList = readTableList(*device, m_file);
    }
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
    // Declining keeps the existing rows and writes nothing.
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

    // Declining the year mismatch commits what has been done so far, which is only the deletion
    // the user confirmed above.
    if (fileYear != m_target.yearText) {
        const QString question = QStringLiteral("Текущий год [") + m_target.yearText + QStringLiteral("] ")
                                 + QStringLiteral("не совпадает с годом файлов отчета [") + fileYear + QStringLiteral("]. ")
                                 + QStringLiteral("Продолжить?");
        // Only the buttons offered differ between the two forms; ask gives one answer either way.
        const auto buttons = m_source.isArchive() ? Messenger::Buttons::YesNo : Messenger::Buttons::OkCancel;
        if (!m_messenger.ask(question, Messenger::titleMessage(), Messenger::Icon::Question, buttons)) {
            m_transaction->commit();
            return cancelled;
        }
    }
    // The folder form always replaces the quarter's objects, even when no rows existed. The
    // archive form keeps stored objects unless rows were deleted, and matchObjectsNV then skips
    // IDP values already stored.
    if (!m_source.isArchive())
        Sql::exec(m_db, QStringLiteral("DELETE FROM ObjectsNV WHERE ID_Year=? AND Quarter=?"), {m_target.yearId, m_target.quarter});

    // A missing waste_fact.xml returns with the transaction uncommitted, so the deletions above
    // are not committed.
    if (!m_source.has(wasteFactName())) {
        m_messenger.error(missingText(wasteFactName()));
        return refused;
    }
    report(5, QStringLiteral("Объекты негативного воздействия"));
    // false only when the user declines the quarter mismatch.
    if (!matchObjectsNV())
        return keepConfirmedDeletion();

    QList<QuarterObject> objects = loadObjects();
    // The review may change the placement flags and the Import tick; Cancel drops the transaction,
    // so even the confirmed deletion is undone.
    if (m_review.review(objects) == ObjectsReview::Decision::Cancel) {
        m_transaction.reset();
        m_messenger.notice(kCancelled);
        return cancelled;
    }
    storeReview(objects);

    // klotx.xml is looked for only after the objects are stored; its absence also returns with
    // nothing committed.
    if (!m_source.has(klotxName())) {
        m_messenger.error(missingText(klotxName()));
        return refused;
    }
    report(25, QStringLiteral("Заполнение наименований, кодов ФККО и классов опасности"));
    fillNames();
    report(40, QStringLiteral("Заполнение численных данных и запись строк"));
    fillQuantities();
    report(99, QStringLiteral("Фиксация изменений"));
    // The single commit of a successful import.
    m_transaction->commit();
    report(100, QStringLiteral("Импорт завершен"));
    m_messenger.status(kDone);
    // The log lists the naming pass's lines first, then negative quantities, then out-of-range
    // classes.
    return {ImportResult::Outcome::Imported, m_log + m_quantityNotes + m_classNotes, heading()};
}

bool QuarterImport::Run::matchObjectsNV()
{
    // Seeded with the quarter's stored objects, so an IDP already present is neither inserted
    // again nor counted twice against maxObjects.
    QSet<int> known;
    QSqlQuery existing = Sql::exec(m_db, QStringLiteral("SELECT ID_NV FROM ObjectsNV WHERE ID_Year=? AND Quarter=?"),
                                   {m_target.yearId, m_target.quarter});
    while (existing.next())
        known.insert(existing.value(0).toInt());

    // New objects start inactive, with ISBURIAL and ISOTHERBURIAL set, the other flags clear, and
    // Import ticked so the review sees them selected.
    QSqlQuery insert = Sql::prepare(
        m_db, QStringLiteral("insert into ObjectsNV (ID_YEAR, QUARTER, NAMENV, NAME, ADDRESS, ID_NV, ISUSED, ISINACTIVE, "
                             "ISSTORAGE, ISBURIAL, ISOTHERSTORAGE, ISOTHERBURIAL, ISOWNSTORAGE, ISOWNBURIAL, IMPORT) "
                             "values (?, ?, ?, ?, ?, ?, 'F', 'T', 'F', 'T', 'F', 'T', 'F', 'F', 'T')"));
    const QString table = QStringLiteral("OBJECTSNV");
    std::unique_ptr<QIODevice> device;
    const std::unique_ptr<RecordReader> records = openRecords(wasteFactName(), device);
    bool askQuarter = true;
    while (records->next()) {
        const QuarterRecord &r = records->record();
        // Ends as the number of the last ROW, the total that the quantities pass measures its
        // progress against.
        m_wasteLines = r.number;
        // Progress is reported every 4096 records, and the percentage stays at 5 throughout this
        // pass.
        if ((r.number & 4095) == 0)
            report(5, QStringLiteral("Объекты негативного воздействия"));
        // PQ is compared on each record until the first mismatch; after that one question,
        // answered yes, the rest of the file is not checked. With quarter 2 chosen and PQ 3 on the
        // tenth record, the question comes once.
        if (askQuarter) {
            const int pq = wholeNumber(r, QLatin1StringView("PQ"));
            if (pq != m_target.quarter) {
                askQuarter = false;
                const QString question = QStringLiteral("Выбранный квартал [") + QString::number(m_target.quarter) + QStringLiteral("] ")
                                         + QStringLiteral("не совпадает с кварталом файлов отчета [") + attribute(r, QLatin1StringView("PQ"))
                                         + QStringLiteral("]. ")
                                         + QStringLiteral("В случае продолжения записи будут добавлены в указанный квартал. Продолжить?");
                if (!m_messenger.ask(question, Messenger::titleMessage(), Messenger::Icon::Question, Messenger::Buttons::YesNo))
                    return false;
            }
        }
        // Records of an IDP already known add nothing, so the first record of each IDP supplies
        // its name and address.
        const int idp = wholeNumber(r, QLatin1StringView("IDP"));
        if (known.contains(idp))
            continue;
        // The count includes objects already stored, so maxObjects bounds the whole quarter, not
        // just this file.
        if (known.size() >= maxObjects)
            throw ImportError(QStringLiteral("Объектов негативного воздействия (разных IDP) в квартале больше %1.").arg(maxObjects), m_file, &r);
        const QString name = attribute(r, QLatin1StringView("NAMENV"));
        const QString address = attribute(r, QLatin1StringView("ADRP"));
        // NAMENV "A" with ADRP "B" gives "A - (B) ", trailing space included; an empty address
        // leaves the name as it is.
        const QString shown = address.isEmpty() ? name : name + QStringLiteral(" - (") + address + QStringLiteral(") ");
        // Each text is checked against its column before the insert, so an overlong value refuses
        // the record with a message naming the attribute instead of a database error.
        checkLength(r, shown, QStringLiteral("атрибутов NAMENV и ADRP"), table, QStringLiteral("NAMENV"));
        checkLength(r, name, QStringLiteral("атрибута NAMENV"), table, QStringLiteral("NAME"));
        checkLength(r, address, QStringLiteral("атрибута ADRP"), table, QStringLiteral("ADDRESS"));
        try {
            Sql::run(insert, {m_target.yearId, m_target.quarter, shown, name, address, idp});
        } catch (const DbError &e) {
            databaseFailed(e, r, table);
        }
        known.insert(idp);
    }
    return true;
}

QList<QuarterObject> QuarterImport::Run::loadObjects()
{
    QList<QuarterObject> objects;
    // Ordered by key, so the first object per ID_NV in this list is the one with the lowest id.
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
        // Flag pointers follow the selected columns 5 to 13 in order.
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
    // Every object still in the list gets its flags written; an object missing from the list keeps
    // what was stored.
    for (const QuarterObject &o : objects) {
        Sql::run(update, {tf(o.import), tf(o.isUsed), tf(o.isInactive), tf(o.isStorage), tf(o.isBurial), tf(o.isOtherStorage),
                          tf(o.isOtherBurial), tf(o.isOwnStorage), tf(o.isOwnBurial), o.id});
    }
    // Unticked objects go, and with them everything the later passes would attach to them.
    Sql::exec(m_db, QStringLiteral("DELETE FROM ObjectsNV WHERE ID_Year=? AND Quarter=? and Import = 'F'"), {m_target.yearId, m_target.quarter});
    // Reread after the deletion so that only kept objects remain; when an ID_NV appears twice, the
    // lowest id wins.
    for (QuarterObject o : loadObjects()) {
        if (m_objectsByNv.contains(o.idNv))
            continue;
        // The passes need the key and the flags only.
        o.nameNv.clear();
        o.name.clear();
        o.address.clear();
        m_objectsByNv.insert(o.idNv, o);
    }
}

void QuarterImport::Run::fillNames()
{
    const QSqlDatabase service = m_dm.service();
    // Reports up to 3.9.3 are checked against the withdrawn and changed code lists; later ones
    // only against the catalogue.
    const bool applyLists = Version::compare(m_importVersion, QStringLiteral("3.9.3")) <= 0;
    QSqlQuery withdrawn = Sql::prepare(service, QStringLiteral("SELECT REASON from FKKO_DELETED WHERE FKKO=?"));
    QSqlQuery changed = Sql::prepare(service, QStringLiteral("SELECT NEW_FKKO, REASON from FKKO_CHANGED WHERE FKKO=?"));
    QSqlQuery catalogue = Sql::prepare(service, QStringLiteral("SELECT NAME from FKKO_2014 WHERE FKKO=?"));
    // A code longer than the lists' column is in none of them; asking would only fail on the parameter.
    const int codeLength = Sql::scalar(service,
                                       QStringLiteral("select f.RDB$CHARACTER_LENGTH from RDB$RELATION_FIELDS rf join RDB$FIELDS f "
                                                      "on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                                                      "where rf.RDB$RELATION_NAME = 'FKKO_2014' and rf.RDB$FIELD_NAME = 'FKKO'"))
                               .toInt();
    // Codes repeat across lines: each list is asked once per code.
    QHash<QString, std::optional<QString>> withdrawnCache, catalogueCache;
    QHash<QString, std::optional<std::pair<QString, QString>>> changedCache;
    // Returns the query positioned on its first row, or nothing when the code is too long for the
    // column or has no row. The query is reused on every call, so its values are read before the
    // next lookup.
    auto lookup = [&](QSqlQuery &q, const QString &code) -> std::optional<QSqlQuery *> {
        if (codeLength > 0 && code.size() > codeLength)
            return std::nullopt;
        Sql::run(q, {code});
        return q.next() ? std::optional<QSqlQuery *>(&q) : std::nullopt;
    };

    std::unique_ptr<QIODevice> device;
    const std::unique_ptr<RecordReader> records = openRecords(klotxName(), device);
    while (records->next()) {
        const QuarterRecord &r = records->record();
        if ((r.number & 4095) == 0)
            report(25, QStringLiteral("Заполнение наименований, кодов ФККО и классов опасности"));
        // Lines of objects that were not imported are skipped before any of their other attributes
        // are checked.
        if (!m_objectsByNv.contains(wholeNumber(r, QLatin1StringView("IDP"))))
            continue;
        const int id = wholeNumber(r, QLatin1StringView("ID"));
        QString code = attribute(r, QLatin1StringView("KTV786"));
        const QString name = attribute(r, QLatin1StringView("NAME"));
        const QString hazard = attribute(r, QLatin1StringView("KL_OP"));
        if (hazard.isEmpty())
            throw ImportError(QStringLiteral("Не указан класс опасности (атрибут KL_OP пуст)."), m_file, &r);
        // isDigit alone also accepts digits of other scripts, hence the test against '9'. Only the
        // first character counts, so "3" and "3a" both give 3.
        if (!hazard.at(0).isDigit() || hazard.at(0).unicode() > '9')
            throw ImportError(QStringLiteral("Класс опасности \"%1\" не начинается с цифры.").arg(hazard.left(100)), m_file, &r);
        int dangerClass = hazard.at(0).unicode() - '0';
        bool needDelete = false;

        if (applyLists) {
            if (!withdrawnCache.contains(code)) {
                auto q = lookup(withdrawn, code);
                withdrawnCache.insert(code, q ? std::optional<QString>((*q)->value(0).toString()) : std::nullopt);
            }
            // A withdrawn code deletes the line and is logged; the count and the log line happen
            // for each record, even one whose ID is already deleted.
            if (const std::optional<QString> reason = withdrawnCache.value(code)) {
                needDelete = true;
                ++m_withdrawn;
                m_log << QStringLiteral("[Удалено] Вещество с кодом <") + code + QStringLiteral(">") + QStringLiteral(" [") + name
                             + QStringLiteral("]") + QStringLiteral(" удалено (") + *reason + QStringLiteral(")");
            } else {
                if (!changedCache.contains(code)) {
                    auto q = lookup(changed, code);
                    changedCache.insert(code, q ? std::optional(std::pair((*q)->value(0).toString(), (*q)->value(1).toString()))
                                                : std::nullopt);
                }
                // A changed code is logged and replaced, and the new code is the one looked up in
                // the catalogue below.
                if (const auto change = changedCache.value(code)) {
                    ++m_changed;
                    m_log << QStringLiteral("[Изменено] Код <") + code + QStringLiteral(">") + QStringLiteral(" вещества [") + name
                                 + QStringLiteral("]") + QStringLiteral(" изменен на <") + change->first + QStringLiteral(">")
                                 + QStringLiteral(" (") + change->second + QStringLiteral(")");
                    code = change->first;
                }
            }
        }
        int codeIndex = -1;
        if (!needDelete) {
            // The row stores the catalogue's name, not the file's NAME; a code missing from the
            // catalogue deletes the line.
            if (!catalogueCache.contains(code)) {
                auto q = lookup(catalogue, code);
                catalogueCache.insert(code, q ? std::optional<QString>((*q)->value(0).toString()) : std::nullopt);
            }
            if (const std::optional<QString> catalogueName = catalogueCache.value(code)) {
                auto it = m_codeIndex.constFind(code);
                if (it == m_codeIndex.cend()) {
                    it = m_codeIndex.insert(code, int(m_codes.size()));
                    m_codes.append({code, *catalogueName});
                }
                codeIndex = *it;
            } else {
                needDelete = true;
                ++m_notInCatalogue;
            }
        }
        // The row keeps the last decision for its line; a deletion is final.
        Naming &naming = m_naming[id];
        if (naming.deleted)
            continue;
        // Otherwise this record's code and class replace those of any earlier record with the same
        // ID.
        if (needDelete) {
            naming.deleted = true;
            continue;
        }
        // KL_OP "7" is noted and stored as class 0; "0" to "5" are kept as they are.
        if (dangerClass > 5) {
            // Classes are I to V; anything else is "not determined".
            m_classNotes << QStringLiteral("[Вне диапазона] Файл %1, запись ROW № %2 (ID %3, код %4): класс опасности \"%5\" вне "
                                           "диапазона 0–5, сохранен класс 0 (не определен).")
                                .arg(m_file)
                                .arg(r.number)
                                .arg(id)
                                .arg(code, hazard.left(100));
            dangerClass = 0;
        }
        naming.code = codeIndex;
        naming.dangerClass = qint8(dangerClass);
    }
}

namespace {

// Quarterly rows written a block at a time: one EXECUTE BLOCK of up to `rowsPerBlock` INSERTs costs the engine
// less than as many executions of one prepared INSERT. A block that fails is undone by the engine as a whole;
// its rows are then written one by one so that the message can name the record that failed.
class RowWriter
{
public:
    // A statement's input is limited to 64 KB and a UTF-8 character takes up to 4 bytes: 12 rows fit with names of
    // the column's full length. Larger blocks measured no faster.
    static constexpr int rowsPerBlock = 12;

    // The owner, the year, the quarter and graphs 1 and 4 (always 0 on import) are the same for every row and are
    // written into the statement as literals; the rest is bound: ID_ROW, ID_OBJECTNV, NAME, FKKO, DANGERCLASS and
    // graphs 2, 3 and 5 to 15, in this order.
    RowWriter(const QSqlDatabase &db, int orgId, int yearId, int quarter) : m_db(db)
    {
        // The five values that are the same in every row are spliced into the statement text as
        // numbers, so each row binds only the columns that vary.
        m_fixedColumns = {QStringLiteral("ID_ORG"), QStringLiteral("ID_YEAR"), QStringLiteral("QUARTER"), WasteGraph::column(1),
                          WasteGraph::column(4)};
        m_fixedValues = {QString::number(orgId), QString::number(yearId), QString::number(quarter), QStringLiteral("0"), QStringLiteral("0")};
        m_columns = {QStringLiteral("ID_ROW"), QStringLiteral("ID_OBJECTNV"), QStringLiteral("NAME"), QStringLiteral("FKKO"),
                     QStringLiteral("DANGERCLASS")};
        // Graphs other than 1 and 4 are bound in graph order after the five leading columns.
        for (int g = 1; g <= WasteGraph::Count; ++g)
            if (g != 1 && g != 4)
                m_columns << WasteGraph::column(g);
        // Two statements: one row per execution for failures and short tails, and one block of
        // rowsPerBlock rows.
        m_single = Sql::prepare(m_db, insertText(QStringList(m_columns.size(), QStringLiteral("?"))));
        m_block = Sql::prepare(m_db, blockText(rowsPerBlock));
    }

    // `record` names the row in a message should it fail; its attributes are not kept.
    template<typename Failed>
    void add(QVariantList values, const QuarterRecord &record, const Failed &failed)
    {
        // Only the record's number, line and column are kept, for the message.
        m_pending.append({std::move(values), {record.number, record.line, record.column, {}}});
        if (m_pending.size() == rowsPerBlock)
            flush(failed);
    }

    template<typename Failed>
    void flush(const Failed &failed)
    {
        // Only a full block uses the block statement; a shorter tail, as at the final flush, is
        // written one row per statement.
        if (m_pending.size() == rowsPerBlock) {
            QVariantList all;
            all.reserve(rowsPerBlock * m_columns.size());
            for (const Pending &p : std::as_const(m_pending))
                all += p.values;
            try {
                // Parameters go row by row, each row's values in column order, matching
                // P<row>_<column> of blockText.
                Sql::run(m_block, all);
                m_pending.clear();
                return;
            } catch (const DbError &) {
                // Undone as a whole; the rows one by one find the record.
            }
        }
        flushSingly(failed);
    }

private:
    template<typename Failed>
    void flushSingly(const Failed &failed)
    {
        for (const Pending &p : std::as_const(m_pending)) {
            try {
                Sql::run(m_single, p.values);
            } catch (const DbError &e) {
                // failed is expected to throw; in fillQuantities it does so through
                // databaseFailed, so rows after the failing one are not tried.
                failed(e, p.record);
            }
        }
        m_pending.clear();
    }

    struct Pending
    {
        QVariantList values;
        QuarterRecord record;
    };

    QString insertText(const QStringList &values) const
    {
        // The fixed values are already number texts, so they go into the SQL as they are.
        return QStringLiteral("insert into \"2TP_QUARTERS\" (%1, %2) values (%3, %4)")
            .arg(m_fixedColumns.join(QStringLiteral(", ")), m_columns.join(QStringLiteral(", ")), m_fixedValues.join(QStringLiteral(", ")),
                 values.join(QStringLiteral(", ")));
    }

    QString blockText(int rows) const
    {
        QStringList parameters, statements;
        for (int r = 0; r < rows; ++r) {
            QStringList names;
            for (int c = 0; c < m_columns.size(); ++c) {
                // Parameter names run P<row>_<column>, so P3_2 is the NAME of the fourth row.
                const QString name = QStringLiteral("P%1_%2").arg(r).arg(c);
                // Types follow column positions: 2 (NAME) and 3 (FKKO) are text, 0, 1 and 4
                // (ID_ROW, ID_OBJECTNV, DANGERCLASS) integers, and every graph a double.
                const QString type = c == 2   ? QStringLiteral("VARCHAR(1000)")
                                     : c == 3 ? QStringLiteral("VARCHAR(50)")
                                     : c < 5  ? QStringLiteral("INTEGER")
                                              : QStringLiteral("DOUBLE PRECISION");
                parameters << name + QLatin1Char(' ') + type + QStringLiteral(" = ?");
                names << QLatin1Char(':') + name;
            }
            statements << insertText(names) + QLatin1Char(';');
        }
        return QStringLiteral("EXECUTE BLOCK (%1) AS BEGIN %2 END").arg(parameters.join(QStringLiteral(", ")), statements.join(QLatin1Char(' ')));
    }

    QSqlDatabase m_db;
    QStringList m_fixedColumns, m_fixedValues;
    QStringList m_columns;
    QSqlQuery m_single;
    QSqlQuery m_block;
    QList<Pending> m_pending;
};

} // namespace

void QuarterImport::Run::fillQuantities()
{
    RowWriter writer(m_db, m_target.orgId, m_target.yearId, m_target.quarter);
    const QString table = QStringLiteral("2TP_QUARTERS");
    static const QLatin1StringView quantityNames[] = {QLatin1StringView("FORMING"), QLatin1StringView("ARRIVAL"),
                                                      QLatin1StringView("ISPOTX"), QLatin1StringView("SOTX"),
                                                      QLatin1StringView("DRPREDISP"), QLatin1StringView("DRPREDOB"),
                                                      QLatin1StringView("RAZM")};

    std::unique_ptr<QIODevice> device;
    const std::unique_ptr<RecordReader> records = openRecords(wasteFactName(), device);
    // Hands a failed write to databaseFailed, which throws, naming the table and the record.
    const auto failed = [&](const DbError &e, const QuarterRecord &r) { databaseFailed(e, r, table); };
    QVariantList values;
    while (records->next()) {
        const QuarterRecord &r = records->record();
        // Only records of imported objects are written; the object supplies the placement flags.
        const auto object = m_objectsByNv.constFind(wholeNumber(r, QLatin1StringView("IDP")));
        if (object == m_objectsByNv.cend())
            continue;
        const QuarterObject &o = *object;
        const int id = wholeNumber(r, QLatin1StringView("ID"));
        // Every quantity the record carries for this object, read (and checked) before the row is dropped or kept.
        double q[7] = {};
        QStringList negative;
        // Index 6 (RAZM) is read only for objects with placement; otherwise it stays 0 and the
        // attribute is not required.
        for (int i = 0; i < 7; ++i) {
            if (i == 6 && !o.hasPlacement())
                continue;
            q[i] = quantity(r, quantityNames[i]);
            // Negative values are kept but noted, with the text quoted as written.
            if (q[i] < 0)
                negative << QStringLiteral("%1=%2").arg(quantityNames[i], attribute(r, quantityNames[i]).left(100));
        }
        // The quantities are read first, so a bad number refuses the import even on a line that is
        // then dropped for its code.
        const auto naming = m_naming.constFind(id);
        if (naming != m_naming.cend() && naming->deleted)
            continue;

        WasteRow row;
        row.orgId = m_target.orgId;
        row.yearId = m_target.yearId;
        row.quarter = m_target.quarter;
        row.rowRef = id;
        row.objectNvId = o.id;
        // Graphs 1, 4, 7, 12 and 15 are set to 0 here.
        row.setGraph(1, 0.0);
        row.setGraph(2, q[0]);
        row.setGraph(3, q[1]);
        row.setGraph(4, 0.0);
        row.setGraph(5, q[2]);
        row.setGraph(6, q[3]);
        row.setGraph(7, 0.0);
        const double handedOver = q[4];
        // DRPREDISP goes to graph 8 for a used object and to graph 9 otherwise; DRPREDOB likewise
        // to 10 for storage and 11 otherwise.
        row.setGraph(8, o.isUsed ? handedOver : 0.0);
        row.setGraph(9, o.isUsed ? 0.0 : handedOver);
        const double forPlacement = q[5];
        row.setGraph(10, o.isStorage ? forPlacement : 0.0);
        row.setGraph(11, o.isStorage ? 0.0 : forPlacement);
        row.setGraph(12, 0.0);
        // RAZM is added to graph 10 for other storage and to 11 for other burial; own storage sets
        // 13 and own burial 14, and with both own flags set, burial wins with 13 = 0. Storage plus
        // other storage, with DRPREDOB 2 and RAZM 3, gives graph 10 = 5.
        if (o.hasPlacement()) {
            const double placed = q[6];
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
        // Without a naming entry the row has no name, code or class, which are stored as nulls; a
        // deleted entry never gets here.
        if (naming != m_naming.cend()) {
            const Code &code = m_codes.at(naming->code);
            row.name = code.name;
            row.fkko = code.fkko;
            row.dangerClass = naming->dangerClass;
        }
        // A non-zero result names a graph beyond the limit and refuses the record before anything
        // is written.
        if (const int graph = graphBeyondLimitOnPost(row, WasteTable::Quarterly))
            throw ImportError(QStringLiteral("Отход с ID %1, графа %2: количество превышает допустимое значение (по модулю не более %3).")
                                  .arg(id)
                                  .arg(graph)
                                  .arg(Quantity::limitText()),
                              m_file, &r);
        // recalc runs after the limit check and before the values are taken, so the recalculated
        // graphs are the ones stored.
        recalc(row, WasteTable::Quarterly);
        if (!negative.isEmpty())
            m_quantityNotes << QStringLiteral("[Вне диапазона] Файл %1, запись ROW № %2 (ID %3): отрицательные количества %4 "
                                              "сохранены как есть.")
                                   .arg(m_file)
                                   .arg(r.number)
                                   .arg(id)
                                   .arg(negative.join(QStringLiteral(", ")));

        // Typed nulls from Sql keep each parameter's type when a value is missing.
        values = {id, row.objectNvId, row.name.isNull() ? Sql::nullText() : QVariant(row.name),
                  row.fkko.isNull() ? Sql::nullText() : QVariant(row.fkko), row.dangerClass ? QVariant(*row.dangerClass) : Sql::nullInt()};
        for (int g = 1; g <= WasteGraph::Count; ++g)
            if (g != 1 && g != 4)
                values << (row.graph(g) ? QVariant(*row.graph(g)) : Sql::nullDouble());
        writer.add(std::move(values), r, failed);
        ++m_rowsStored;
        // Progress every 256 records runs from 40 to 99 by ROW number: record 512 of 1024 gives 40
        // + 29 = 69.
        if ((r.number & 255) == 0 && m_wasteLines > 0)
            report(40 + int(59LL * r.number / m_wasteLines), QStringLiteral("Заполнение численных данных и запись строк"));
    }
    // Writes the last partial block one row at a time.
    writer.flush(failed);
}

QStringList QuarterImport::Run::heading() const
{
    // Three lines for the log: a timestamp, the source path, and the counts of rows, objects and
    // naming decisions.
    return {QStringLiteral("=== Импорт %1 ===").arg(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))),
            QStringLiteral("Источник: %1").arg(m_source.path()),
            QStringLiteral("Год %1, квартал %2. Импортировано строк: %3, объектов: %4. Удалено строк с исключенными кодами ФККО: %5, "
                           "изменено кодов ФККО: %6, не найдено в каталоге ФККО: %7.")
                .arg(m_target.yearText)
                .arg(m_target.quarter)
                .arg(m_rowsStored)
                .arg(m_objectsByNv.size())
                .arg(m_withdrawn)
                .arg(m_changed)
                .arg(m_notInCatalogue)};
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
        const ImportResult result = run.execute();
        // A failed log append only warns; the import still counts as done and its result is
        // returned.
        if (result.outcome == ImportResult::Outcome::Imported && !appendImportLog(m_dm.programFolder(), result))
            m_messenger.message(QStringLiteral("Не удалось дописать журнал импорта %1.").arg(importLogFile()), Messenger::titleAttention(),
                                Messenger::Icon::Warning);
        return result;
    } catch (const ImportError &e) {
        m_messenger.error(e.text());
    } catch (const ZLBError &e) {
        m_messenger.error(archiveErrorText(e));
    } catch (const DbError &e) {
        m_messenger.error(QStringLiteral("Импорт прерван ошибкой базы данных, изменения отменены.\n") + e.message());
    }
    return {ImportResult::Outcome::Refused, {}, {}};
}

ImportResult QuarterImport::importFromFolder(const ImportTarget &target, const QString &folder)
{
    FolderSource source(folder);
    return run(target, source);
}

ImportResult QuarterImport::importFromArchive(const ImportTarget &target, TZLBArchive &archive, const QString &fileName)
{
    try {
        // The archive's size on disk is checked before the archive is opened.
        if (QFileInfo(fileName).size() > maxArchiveBytes) {
            m_messenger.error(ImportError(QStringLiteral("Файл архива слишком велик: допускается не более %1 МБ.")
                                              .arg(maxArchiveBytes / (1024 * 1024)),
                                          fileName)
                                  .text());
            return {ImportResult::Outcome::Refused, {}, {}};
        }
        // openArchive returning false is taken as a cancel, with no message shown here.
        if (!archive.openArchive(fileName))
            return {ImportResult::Outcome::Cancelled, {}, {}};
    } catch (const ZLBError &e) {
        m_messenger.error(ImportError(archiveErrorText(e), fileName).text());
        return {ImportResult::Outcome::Refused, {}, {}};
    }
    ArchiveSource source(archive);
    return run(target, source);
}

bool QuarterImport::appendImportLog(const QString &programFolder, const ImportResult &result)
{
    // Appended to the log file in the program folder, each line in UTF-8 ending in CRLF, the
    // heading before the log lines.
    QFile file(QDir(programFolder).filePath(importLogFile()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    QByteArray out;
    for (const QStringList *part : {&result.heading, &result.log})
        for (const QString &line : *part)
            out += line.toUtf8() + "\r\n";
    // True only when every byte was written and flushed.
    return file.write(out) == out.size() && file.flush();
}
