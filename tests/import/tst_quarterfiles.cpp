#include "ImportError.h"
#include "QuarterFiles.h"

#include <QStringEncoder>
#include <QTest>

using namespace QuarterFiles;

class TestQuarterFiles : public QObject
{
    Q_OBJECT

private slots:
    void tableList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("year");
        QTest::newRow("crlf") << QStringLiteral("[Main]\r\nVersion=3.9.3.0\r\nYEAR_=2016\r\n") << "3.9.3.0" << "2016";
        QTest::newRow("key case") << QStringLiteral("version=3.8\nyear_=2017") << "3.8" << "2017";
        QTest::newRow("value not trimmed") << QStringLiteral("Version= 3.8 \rYEAR_=2017=x") << " 3.8 " << "2017=x";
        QTest::newRow("key must stand alone") << QStringLiteral("Version =3.8\nMyYEAR_=1\nVersionX=2") << "" << "";
        QTest::newRow("missing keys") << QStringLiteral("Other=1") << "" << "";
        QTest::newRow("first wins") << QStringLiteral("Version=3.8\nVersion=4.0") << "3.8" << "";
    }

    void tableList()
    {
        QFETCH(QString, text);
        QFETCH(QString, version);
        QFETCH(QString, year);
        const TableList list = parseTableList(text);
        QCOMPARE(list.version, version);
        QCOMPARE(list.year, year);
    }

    void year_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "2016" << "2016";
        QTest::newRow("leading zero") << "02016" << "2016";
        QTest::newRow("not a number") << "2016г" << "";
        QTest::newRow("empty") << "" << "";
    }

    void year()
    {
        QFETCH(QString, year);
        QFETCH(QString, text);
        TableList list;
        list.year = year;
        try {
            QCOMPARE(yearText(list), text);
            QVERIFY(!text.isEmpty());
        } catch (const ImportError &e) {
            QVERIFY(text.isEmpty());
            QVERIFY(e.text().contains(QStringLiteral("TableList.inf")));
        }
    }

    void decoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        const QString name = QStringLiteral("Цех № 1 «Основной»");
        const QByteArray cp1251 = QStringEncoder("windows-1251").encode(name);
        const QByteArray utf8 = name.toUtf8();
        QTest::newRow("windows-1251") << ("<?xml version=\"1.0\" encoding=\"windows-1251\"?><R><ROW NAMENV=\"" + cp1251 + "\"/></R>") << name;
        QTest::newRow("WINDOWS-1251 single quotes") << ("<?xml version='1.0' encoding='WINDOWS-1251'?>\n<R><ROW NAMENV=\"" + cp1251 + "\"/></R>") << name;
        QTest::newRow("utf-8") << ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><R><ROW NAMENV=\"" + utf8 + "\"/></R>") << name;
        QTest::newRow("no declaration") << ("<R><ROW NAMENV=\"" + utf8 + "\"/></R>") << name;
        QTest::newRow("bom") << ("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1251\"?><R><ROW NAMENV=\"" + utf8 + "\"/></R>") << name;
    }

    void decoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        const QList<QuarterRecord> rows = parseRecords(decodeXmlFile(bytes, wasteFactName()), wasteFactName());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(QStringLiteral("NAMENV")).value_or(QString()), name);
    }

    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("part");
        QTest::newRow("unknown encoding") << QByteArray("<?xml version=\"1.0\" encoding=\"x-none\"?><R/>") << "x-none";
        QTest::newRow("bad utf-8") << QByteArray("<R><ROW NAME=\"\xff\xfe\xfa\"/></R>") << "UTF-8";
        QTest::newRow("unclosed") << QByteArray("<R>\n<ROW ID=\"1\">\n</R>") << "строка 3";
        QTest::newRow("attribute without quotes") << QByteArray("<R>\n  <ROW ID=1/></R>") << "строка 2";
        QTest::newRow("empty") << QByteArray() << "строка";
    }

    void badFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, part);
        try {
            parseRecords(decodeXmlFile(bytes, klotxName()), klotxName());
            QFAIL("parsed");
        } catch (const ImportError &e) {
            QVERIFY2(e.text().contains(part), qPrintable(e.text()));
            QVERIFY(e.text().contains(QStringLiteral("klotx.xml")));
        }
    }

    void recordsInDocumentOrder()
    {
        const QString text = QStringLiteral("<Doc><ROW ID=\"1\"><ROW ID=\"2\"/><row ID=\"x\"/></ROW>\n"
                                            "<Group><ROW ID=\"3\" EMPTY=\"\"/></Group><ROW ID=\"4\"/></Doc>");
        const QList<QuarterRecord> rows = parseRecords(text, wasteFactName());
        QStringList ids;
        for (const QuarterRecord &r : rows)
            ids << r.value(QStringLiteral("ID")).value_or(QString());
        QCOMPARE(ids, QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
        QCOMPARE(rows.at(2).number, 3);
        QCOMPARE(rows.at(2).line, 2);
        QCOMPARE(rows.at(2).value(QStringLiteral("EMPTY")), std::optional<QString>(QString()));
        QVERIFY(!rows.at(2).value(QStringLiteral("IDP")).has_value());
    }

    void ansiIgnoresDeclaration()
    {
        const QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><R><ROW NAME=\"\xd6\xe5\xf5\"/></R>";
        const QList<QuarterRecord> rows = parseRecords(decodeAnsi(bytes), wasteFactName());
        QCOMPARE(rows.first().value(QStringLiteral("NAME")).value_or(QString()), QStringLiteral("Цех"));
    }
};

QTEST_GUILESS_MAIN(TestQuarterFiles)
#include "tst_quarterfiles.moc"
