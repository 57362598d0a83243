/*
 * Unit tests for the QuarterFiles readers, each fed in-memory text or bytes instead of files.
 * parseTableList and readTableList extract the Version and YEAR_ keys, and yearText turns the year
 * into digits or throws ImportError. parseRecords collects ROW records, each with its number and
 * line, and decodes the bytes by the XML declaration, a byte-order mark or the Undeclared
 * fallback. plainDecimal is a fast path for number text that must agree bit for bit with
 * NumberText. Every failure arrives as an ImportError whose text names the file.
 */
#include "ImportError.h"
#include "NumberText.h"
#include "QuarterFiles.h"

#include <QBuffer>
#include <QStringEncoder>
#include <QTest>

#include <bit>

using namespace QuarterFiles;

class TestQuarterFiles : public QObject
{
    Q_OBJECT

private slots:
    // Keys match regardless of case, only at the start of a line, and only when = follows
    // directly. The value is everything after the first = and is not trimmed. Lines may end in CR,
    // LF or CRLF, section headers are ignored, and the first occurrence of a key wins.
    void tableList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("year");
        QTest::newRow("crlf") << QStringLiteral("[Main]\r\nVersion=3.9.3.0\r\nYEAR_=2016\r\n") << "3.9.3.0" << "2016";
        QTest::newRow("key case") << QStringLiteral("version=3.8\nyear_=2017") << "3.8" << "2017";
        // A lone CR ends the Version line here, so " 3.8 " keeps its spaces and YEAR_ keeps its
        // second "=x".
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

    // yearText accepts only a run of digits and drops leading zeros, so "02016" gives "2016". A
    // trailing letter or an empty year throws.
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
        // Both outcomes share one body. A success requires a non-empty expected text, and a throw
        // requires an empty one plus a message that names TableList.inf.
        try {
            QCOMPARE(yearText(list), text);
            QVERIFY(!text.isEmpty());
        } catch (const ImportError &e) {
            QVERIFY(text.isEmpty());
            QVERIFY(e.text().contains(QStringLiteral("TableList.inf")));
        }
    }

    // Every row must decode to the same name, with the UTF-8 fallback covering the undeclared row.
    // In the bom row the mark overrides the windows-1251 declaration, because the bytes that
    // follow it are UTF-8.
    void decoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        const QString name = QStringLiteral("Цех № 1 «Основной»");
        // The windows-1251 bytes are built with QStringEncoder, so the test contains no encoded
        // literals.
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
        const QList<QuarterRecord> rows = parseRecords(bytes, wasteFactName(), Undeclared::Utf8);
        QCOMPARE(rows.size(), 1);
        // value() returns an optional, and value_or turns a missing NAMENV into an empty string
        // that fails the comparison.
        QCOMPARE(rows.first().value(QStringLiteral("NAMENV")).value_or(QString()), name);
    }

    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("part");
        // Each bad input must throw, and the message must contain the part given here: the unknown
        // encoding name, "UTF-8" for undecodable bytes, or the line where parsing stopped.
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
            parseRecords(bytes, klotxName(), Undeclared::Utf8);
            // Reaching this line means parseRecords accepted bytes that it must refuse.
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
        const QList<QuarterRecord> rows = parseRecords(text.toUtf8(), wasteFactName(), Undeclared::Utf8);
        QStringList ids;
        for (const QuarterRecord &r : rows)
            ids << r.value(QStringLiteral("ID")).value_or(QString());
        QCOMPARE(ids, QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
        QCOMPARE(rows.at(2).number, 3);
        QCOMPARE(rows.at(2).line, 2);
        QCOMPARE(rows.at(2).value(QStringLiteral("EMPTY")), std::optional<QString>(QString()));
        QVERIFY(!rows.at(2).value(QStringLiteral("IDP")).has_value());
    }

    // Archive members: undeclared bytes are Windows-1251; a declaration or a byte-order mark is honoured.
    void archiveMemberEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The same name in both encodings, which every row must decode to under the Ansi fallback.
        const QByteArray utf8 = QStringLiteral("Цех №1").toUtf8();
        const QByteArray ansi = QStringEncoder("windows-1251").encode(QStringLiteral("Цех №1"));
        QTest::newRow("no declaration") << ("<R><ROW NAME=\"" + ansi + "\"/></R>");
        QTest::newRow("declaration without encoding") << ("<?xml version=\"1.0\"?><R><ROW NAME=\"" + ansi + "\"/></R>");
        QTest::newRow("declared windows-1251") << ("<?xml version=\"1.0\" encoding=\"windows-1251\"?><R><ROW NAME=\"" + ansi + "\"/></R>");
        QTest::newRow("declared UTF-8") << ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><R><ROW NAME=\"" + utf8 + "\"/></R>");
        QTest::newRow("UTF-8 byte-order mark") << ("\xEF\xBB\xBF<R><ROW NAME=\"" + utf8 + "\"/></R>");
    }

    void archiveMemberEncoding()
    {
        QFETCH(QByteArray, bytes);
        // Undeclared::Ansi applies only when neither a declaration nor a byte-order mark names the
        // encoding.
        const QList<QuarterRecord> rows = parseRecords(bytes, wasteFactName(), Undeclared::Ansi);
        QCOMPARE(rows.first().value(QStringLiteral("NAME")).value_or(QString()), QStringLiteral("Цех №1"));
    }

    // Characters split between the pieces the reader is fed must come out whole.
    void multiByteCharactersAcrossPieces()
    {
        // 20000 lines of two- and three-byte characters give the boundaries between pieces many
        // chances to fall inside a character.
        QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<R>\n";
        for (int i = 0; i < 20000; ++i)
            bytes += "<ROW N=\"" + QByteArray::number(i) + "\" NAME=\"" + QStringLiteral("Цех №%1 «Ю»").arg(i).toUtf8() + "\"/>\n";
        bytes += "</R>\n";
        const QList<QuarterRecord> rows = parseRecords(bytes, wasteFactName(), Undeclared::Ansi);
        QCOMPARE(rows.size(), 20000);
        for (const QuarterRecord &r : rows)
            QCOMPARE(r.value(QStringLiteral("NAME")).value_or(QString()), QStringLiteral("Цех №%1 «Ю»").arg(r.number - 1));
        QCOMPARE(rows.last().line, 20002);
    }

    // The shortcut for plain decimal texts gives exactly what the general conversion gives, and stands aside for
    // every other text.
    void plainDecimalMatchesTheGeneralConversion_data()
    {
        // These rows mark the boundary of the shortcut. Up to fifteen digits with one comma or
        // point and an optional minus pass. Sixteen or more digits, a plus sign, a blank, an
        // exponent, a missing integer or fraction part, a second separator or non-ASCII digits
        // make it return no value.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("plain");
        QTest::newRow("integer") << "12" << true;
        QTest::newRow("comma") << "-1,5" << true;
        QTest::newRow("point") << "0.125" << true;
        // 0,1 has no exact binary value, so this row shows that the shortcut rounds exactly as the
        // general conversion does.
        QTest::newRow("tenths that are not exact") << "0,1" << true;
        QTest::newRow("fifteen digits") << "12345678,9012345" << true;
        QTest::newRow("fifteen digits, fourteen decimals") << "0.12345678901234" << true;
        QTest::newRow("leading zeros") << "007,50" << true;
        QTest::newRow("minus zero") << "-0" << true;
        QTest::newRow("sixteen digits") << "1234567890123456" << false;
        QTest::newRow("seventeen significant") << "0,30000000000000004" << false;
        QTest::newRow("no integer part") << ",5" << false;
        QTest::newRow("no decimals") << "5." << false;
        QTest::newRow("two separators") << "1,5.2" << false;
        QTest::newRow("plus") << "+1" << false;
        QTest::newRow("blank") << " 1" << false;
        QTest::newRow("exponent") << "1e3" << false;
        QTest::newRow("other digits") << QStringLiteral("١٢") << false;
    }

    void plainDecimalMatchesTheGeneralConversion()
    {
        QFETCH(QString, text);
        QFETCH(bool, plain);
        const std::optional<double> fast = plainDecimal(text);
        QCOMPARE(fast.has_value(), plain);
        if (!fast)
            return;
        bool ok = false;
        // The general path normalizes the text and then parses it, and both steps must succeed for
        // every row marked plain.
        const std::optional<double> general = NumberText::parse(NumberText::normalizeNumberText(text, false, &ok));
        QVERIFY(ok && general);
        // Bit patterns are compared instead of values, which separates -0 from 0 and catches a
        // difference in the last bit.
        QCOMPARE(std::bit_cast<quint64>(*fast), std::bit_cast<quint64>(*general));
    }

    void tableListBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("version");
        // The texts are ASCII, so these rows only check that a leading UTF-8 byte-order mark is
        // dropped, including when a section header follows it.
        QTest::newRow("windows-1251") << QByteArray("Version=3.9.3.0\r\nYEAR_=2016\r\n") << "3.9.3.0";
        QTest::newRow("UTF-8 byte-order mark") << QByteArray("\xEF\xBB\xBFVersion=3.9.3.0\r\nYEAR_=2016\r\n") << "3.9.3.0";
        QTest::newRow("mark before a section") << QByteArray("\xEF\xBB\xBF[Info]\nVersion=3.8\nYEAR_=2016") << "3.8";
    }

    void tableListBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, version);
        // QBuffer reads the bytes in place, so bytes must outlive the read.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const TableList list = readTableList(buffer, tableListName());
        QCOMPARE(list.version, version);
        QCOMPARE(yearText(list), QStringLiteral("2016"));
    }
};

QTEST_GUILESS_MAIN(TestQuarterFiles)
#include "tst_quarterfiles.moc"
