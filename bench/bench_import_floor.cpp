// The engine's floor for an import: a process that stores finished quarterly rows into the working database of a
// program folder with one prepared INSERT in one transaction, and nothing else. bench_import_process times it
// from start to exit beside the real import.
//
// bench_import_floor FOLDER ROWS_FILE
// ROWS_FILE: one row per line, the columns of kColumns separated by tabs, an empty field a NULL.

#include "Sql.h"
#include "TDM.h"
#include "WasteRow.h"

#include <QCoreApplication>
#include <QFile>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        qFatal("usage: bench_import_floor FOLDER ROWS_FILE");
    QStringList columns{QStringLiteral("ID_ORG"), QStringLiteral("ID_YEAR"), QStringLiteral("QUARTER"), QStringLiteral("ID_ROW"),
                        QStringLiteral("ID_OBJECTNV"), QStringLiteral("NAME"), QStringLiteral("FKKO"), QStringLiteral("DANGERCLASS")};
    columns += WasteGraph::columns();

    QFile file(args.at(2));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(args.at(2)));
    TDM dm(args.at(1));
    dm.openWorking();
    const QSqlDatabase db = dm.working();
    {
        Transaction transaction(db);
        const QStringList marks(columns.size(), QStringLiteral("?"));
        QSqlQuery insert = Sql::prepare(db, QStringLiteral("insert into \"2TP_QUARTERS\" (%1) values (%2)")
                                                .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        QVariantList values;
        while (!file.atEnd()) {
            const QList<QByteArray> fields = file.readLine().chopped(1).split('\t');
            values.clear();
            for (int i = 0; i < columns.size(); ++i) {
                const QByteArray &f = fields.value(i);
                if (i == 5 || i == 6)
                    values << (f.isEmpty() ? Sql::nullText() : QVariant(QString::fromUtf8(f)));
                else if (i < 8)
                    values << (f.isEmpty() ? Sql::nullInt() : QVariant(f.toInt()));
                else
                    values << (f.isEmpty() ? Sql::nullDouble() : QVariant(f.toDouble()));
            }
            Sql::run(insert, values);
        }
        transaction.commit();
    }
    return 0;
}
