/*
 * Builds quarterly report sources and an open database for import tests. ImportFixture opens
 * working and service databases in a TestFolder, adds one organization with year 2016 and targets
 * quarter 1. QuarterReport holds attribute lists and writes TableList.inf, waste_fact.xml and
 * klotx.xml into a folder under a QTemporaryDir. importFolder runs QuarterImport on that folder,
 * taking a supplied decision on the objects or accepting all of them. quarterRows, quarterObjects
 * and snapshot read the results back from the working database.
 */
#pragma once

#include "Messenger.h"
#include "OrganizationOps.h"
#include "QuarterImport.h"
#include "ScriptedMessenger.h"
#include "Sql.h"
#include "TDM.h"
#include "TestFolder.h"
#include "YearOps.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <memory>

// Catalogue codes of the shipped FKKO list, and one that is in no list.
inline const QString kCodeA = QStringLiteral("11271201333");
inline const QString kNameA = QStringLiteral("Помет утиный, гусиный свежий");
inline const QString kCodeB = QStringLiteral("20016121395");
inline const QString kCodeC = QStringLiteral("22231111205");
// Used where an import must meet a code that no catalogue lists.
inline const QString kCodeNone = QStringLiteral("99999999999");

using Attributes = QList<QPair<QString, QString>>;

// A ROW element with its attributes escaped.
inline QString rowXml(const Attributes &attributes)
{
    // Two-space indent and a self-closing element per row, matching the DATAPACKET body written by
    // xml().
    QString out = QStringLiteral("  <ROW");
    for (const auto &[name, value] : attributes) {
        QString v = value;
        // The ampersand is replaced first so the entities added after it are not escaped again;
        // for example a"b becomes a&quot;b.
        v.replace(QLatin1Char('&'), QStringLiteral("&amp;")).replace(QLatin1Char('"'), QStringLiteral("&quot;")).replace(QLatin1Char('<'), QStringLiteral("&lt;"));
        // Attributes are written in list order, so tests control their order.
        out += QStringLiteral(" %1=\"%2\"").arg(name, v);
    }
    return out + QStringLiteral("/>\n");
}

// A waste line of waste_fact.xml; `changes` replace or add attributes, an empty value name removes one.
inline Attributes wasteLine(int idp, int id, const Attributes &changes = {})
{
    // Defaults mix comma and dot decimals ("0,5" and "0.25"), so one line exercises both
    // separators.
    Attributes a{{QStringLiteral("PQ"), QStringLiteral("1")},
                 {QStringLiteral("IDP"), QString::number(idp)},
                 {QStringLiteral("NAMENV"), QStringLiteral("Цех %1").arg(idp)},
                 {QStringLiteral("ADRP"), QString()},
                 {QStringLiteral("ID"), QString::number(id)},
                 {QStringLiteral("FORMING"), QStringLiteral("10")},
                 {QStringLiteral("ARRIVAL"), QStringLiteral("1")},
                 {QStringLiteral("ISPOTX"), QStringLiteral("2")},
                 {QStringLiteral("SOTX"), QStringLiteral("3")},
                 {QStringLiteral("DRPREDISP"), QStringLiteral("0,5")},
                 {QStringLiteral("DRPREDOB"), QStringLiteral("0.25")},
                 {QStringLiteral("RAZM"), QStringLiteral("1,125")}};
    // Every attribute with a matching name takes the new value; a name not present is appended at
    // the end.
    for (const auto &[name, value] : changes) {
        bool found = false;
        for (auto &p : a)
            if (p.first == name) {
                p.second = value;
                found = true;
            }
        // An empty value is kept as an empty attribute here; only without() drops an attribute.
        if (!found)
            a.append({name, value});
    }
    return a;
}

inline Attributes without(Attributes a, const QString &name)
{
    // Erase-remove drops every attribute with that name, not just the first.
    a.erase(std::remove_if(a.begin(), a.end(), [&](const auto &p) { return p.first == name; }), a.end());
    return a;
}

inline Attributes klotxLine(int idp, int id, const QString &code, const QString &hazard = QStringLiteral("3"),
                            const QString &name = QStringLiteral("Отход из файла"))
{
    // Hazard defaults to "3" and the name to a fixed text, so tests pass only what they vary.
    return {{QStringLiteral("IDP"), QString::number(idp)}, {QStringLiteral("ID"), QString::number(id)},
            {QStringLiteral("KTV786"), code}, {QStringLiteral("NAME"), name}, {QStringLiteral("KL_OP"), hazard}};
}

// The three files of a quarterly report as bytes.
struct QuarterReport
{
    QString version = QStringLiteral("3.9.3.0");
    QString year = QStringLiteral("2016");
    QList<Attributes> wasteFact;
    QList<Attributes> klotx;
    // One encoding name feeds both the XML declaration and the byte encoder, so the header always
    // matches the bytes.
    QByteArray encoding = "windows-1251";

    QByteArray tableList() const
    {
        // An ini-style Info section with CRLF breaks; toLatin1 means version and year must be
        // Latin-1 text.
        return QStringLiteral("[Info]\r\nVersion=%1\r\nYEAR_=%2\r\n").arg(version, year).toLatin1();
    }
    QByteArray xml(const QList<Attributes> &rows) const
    {
        QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n<DATAPACKET>\n").arg(QString::fromLatin1(encoding));
        for (const Attributes &r : rows)
            text += rowXml(r);
        text += QStringLiteral("</DATAPACKET>\n");
        // The declared encoding turns the text into bytes, e.g. Cyrillic names become single
        // windows-1251 bytes.
        return QStringEncoder(encoding.constData()).encode(text);
    }
    void writeFolder(const QString &dir) const
    {
        // mkpath creates any missing parent folders.
        QDir().mkpath(dir);
        auto put = [&](const QString &name, const QByteArray &bytes) {
            QFile f(QDir(dir).filePath(name));
            // Truncate makes a rewrite of the same folder replace old file contents.
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(bytes);
        };
        put(QStringLiteral("TableList.inf"), tableList());
        put(QStringLiteral("waste_fact.xml"), xml(wasteFact));
        put(QStringLiteral("klotx.xml"), xml(klotx));
    }
};

// Reviews by a function, for tests that untick or flag objects.
class LambdaReview : public ObjectsReview
{
public:
    std::function<Decision(QList<QuarterObject> &)> body;
    QList<QuarterObject> seen;
    // Records the list as passed in before the function may change it; with no function set it
    // returns Continue.
    Decision review(QList<QuarterObject> &objects) override
    {
        seen = objects;
        return body ? body(objects) : Decision::Continue;
    }
};

// A program folder with one organization and its year 2016, open.
struct ImportFixture
{
    TestFolder folder;
    std::unique_ptr<TDM> dm;
    ScriptedMessenger messenger;
    ImportTarget target;
    QTemporaryDir sources;

    ImportFixture()
    {
        dm = std::make_unique<TDM>(folder.path());
        dm->openWorking();
        dm->openService();
        // A separate messenger keeps setup messages out of the texts the test's messenger records.
        ScriptedMessenger quiet(true);
        target.orgId = OrganizationOps::add(*dm, quiet, QStringLiteral("ООО Ромашка"));
        // Dereferences the optional result, so setup expects the year to be created.
        target.yearId = *YearOps::add(*dm, quiet, target.orgId, QStringLiteral("2016"), false);
        target.yearText = QStringLiteral("2016");
        target.quarter = 1;
    }

    QSqlDatabase db() const { return dm->working(); }

    QVariant scalar(const QString &sql, const QVariantList &values = {}) const { return Sql::scalar(db(), sql, values); }
    int quarterRows(int quarter = 1) const
    {
        // Counts only rows of the fixture's year and the given quarter.
        return scalar(QStringLiteral("select count(*) from \"2TP_QUARTERS\" where ID_YEAR=? and QUARTER=?"), {target.yearId, quarter}).toInt();
    }
    int quarterObjects(int quarter = 1) const
    {
        return scalar(QStringLiteral("select count(*) from OBJECTSNV where ID_YEAR=? and QUARTER=?"), {target.yearId, quarter}).toInt();
    }
    // Everything the import may touch, as text, to compare before and after.
    QString snapshot() const
    {
        QString out;
        // Ordering by the first column keeps the text stable, so two snapshots compare equal when
        // no rows changed.
        for (const QString &sql : {QStringLiteral("select * from \"2TP_QUARTERS\" order by 1"), QStringLiteral("select * from OBJECTSNV order by 1")}) {
            QSqlQuery q = Sql::exec(db(), sql);
            while (q.next()) {
                // Reads at most 30 columns, stopping at the first invalid value, with '|' after
                // each value.
                for (int i = 0; i < 30 && q.value(i).isValid(); ++i)
                    out += q.value(i).toString() + QLatin1Char('|');
                out += QLatin1Char('\n');
            }
        }
        return out;
    }

    QString folderOf(const QuarterReport &report, const QString &name = QStringLiteral("report"))
    {
        // Each report goes to a named subfolder; writing under the same name again rewrites that
        // folder's files.
        const QString dir = sources.filePath(name);
        report.writeFolder(dir);
        return dir;
    }

    ImportResult importFolder(const QuarterReport &report, ObjectsReview &review)
    {
        // A new importer per call, sharing the fixture's database and messenger.
        QuarterImport importer(*dm, messenger, review);
        return importer.importFromFolder(target, folderOf(report));
    }
    ImportResult importFolder(const QuarterReport &report)
    {
        // The overload for tests that keep every object found in the report.
        AcceptAllObjects all;
        return importFolder(report, all);
    }

    // Seeds the service database, not the working one the import writes to.
    void addService(const QString &sql, const QVariantList &values) { Sql::exec(dm->service(), sql, values); }
};
