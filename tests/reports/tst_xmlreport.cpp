/*
 * Tests for the XML report and the ReportText helpers it uses. matchesExpectedDocument flattens
 * both the produced document and a stored expected file with xmlElements and compares them entry
 * by entry. layoutAndEncoding checks the raw bytes: the UTF-8 BOM, the declaration, one element
 * per line and indentation in steps of two blanks. The remaining cases check single helpers: OKVED
 * splitting, number, date, OKATO and address formats, MD5 identifiers, scale codes, and how text
 * survives a round trip through Windows-1251.
 */
#include "ReportFixtures.h"
#include "ReportText.h"
#include "XmlElements.h"
#include "XmlReport.h"

#include <QFile>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

// Needed so that QTest::addColumn and QFETCH can carry ReportData and ReportOffice values.
Q_DECLARE_METATYPE(ReportData)
Q_DECLARE_METATYPE(ReportOffice)

class TestXmlReport : public QObject
{
    Q_OBJECT

private slots:
    void matchesExpectedDocument_data();
    void matchesExpectedDocument();
    void layoutAndEncoding();
    void okvedItems_data();
    void okvedItems();
    void valueFormats();
    void codePageRoundTrip_data();
    void codePageRoundTrip();
};

void TestXmlReport::matchesExpectedDocument_data()
{
    QTest::addColumn<QString>("expected");
    QTest::addColumn<ReportData>("data");
    QTest::addColumn<ReportOffice>("office");
    QTest::newRow("empty object") << u"empty-object.xml"_s << ReportFixtures::emptyObject() << ReportFixtures::office();
    QTest::newRow("class-0 rows") << u"class-zero-rows.xml"_s << ReportFixtures::classZeroRows() << ReportFixtures::office();
    QTest::newRow("office with empty code, characters outside Windows-1251")
        << u"outside-code-page.xml"_s << ReportFixtures::outsideCodePage() << ReportFixtures::closedOffice();
}

void TestXmlReport::matchesExpectedDocument()
{
    QFETCH(QString, expected);
    QFETCH(ReportData, data);
    QFETCH(ReportOffice, office);

    // K2TP_EXPECTED_DIR is a string literal glued to "/" at compile time.
    QFile file(QStringLiteral(K2TP_EXPECTED_DIR "/") + expected);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(QStringLiteral("missing expected document ") + file.fileName()));
    QString error;
    const QStringList want = xmlElements(file.readAll(), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QStringList got = xmlElements(XmlReport::document(data, office, ReportFixtures::stamp()), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Comparing entries up to the shorter length first reports the first entry that differs,
    // before the sizes are compared.
    for (qsizetype i = 0; i < std::min(want.size(), got.size()); ++i)
        QCOMPARE(got.at(i), want.at(i));
    QCOMPARE(got.size(), want.size());
}

void TestXmlReport::layoutAndEncoding()
{
    const QByteArray bytes = XmlReport::fileContent(ReportFixtures::classZeroRows(), ReportFixtures::office(),
                                                    ReportFixtures::stamp());
    // EF BB BF is the UTF-8 byte order mark, and it comes before the declaration.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<DATA_PACKET_NI "));
    // mid(3) drops the byte order mark before decoding.
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(lines.contains(QStringLiteral("  <ORG_INFO>")));
    QVERIFY(lines.contains(QStringLiteral("    <EMISS_OBJECT>")));
    // ID_EO is the MD5 of the two fixture strings joined together.
    QVERIFY(lines.contains(QStringLiteral("      <ID_EO>") + ReportText::md5Id(QStringLiteral("7707083893") + QStringLiteral("23"))
                           + QStringLiteral("</ID_EO>")));
    QVERIFY(lines.contains(QStringLiteral("        <TP2_ARRIVAL>0.062000</TP2_ARRIVAL>")));
    QVERIFY(lines.contains(QStringLiteral("    <ADDJ_INDEX>117997</ADDJ_INDEX>")));
    QCOMPARE(lines.last(), QStringLiteral("</DATA_PACKET_NI>"));
    // Every line is indented by whole steps of two blanks and holds one element.
    for (const QString &line : lines.mid(1)) {
        const qsizetype indent = line.indexOf(QLatin1Char('<'));
        QVERIFY2(indent % 2 == 0 && line.left(indent).trimmed().isEmpty(), qPrintable(line));
    }
}

void TestXmlReport::okvedItems_data()
{
    QTest::addColumn<QString>("okved");
    QTest::addColumn<QStringList>("items");
    // Commas, blanks, tabs and line breaks separate items, empty items are dropped, and quotes
    // keep an item whole.
    QTest::newRow("commas and blanks") << u"01.11, 01.12 ,,01.13"_s << QStringList{u"01.11"_s, u"01.12"_s, u"01.13"_s};
    QTest::newRow("blanks only") << u"   "_s << QStringList{};
    QTest::newRow("one") << u"46.90"_s << QStringList{u"46.90"_s};
    QTest::newRow("quoted item keeps comma and blank") << u"\"01.11, 01.12\" 02.1"_s << QStringList{u"01.11, 01.12"_s, u"02.1"_s};
    QTest::newRow("tabs and line breaks") << u"01.11\t01.12\r\n01.13"_s << QStringList{u"01.11"_s, u"01.12"_s, u"01.13"_s};
}

void TestXmlReport::okvedItems()
{
    QFETCH(QString, okved);
    QFETCH(QStringList, items);
    QCOMPARE(ReportText::okvedItems(okved), items);
}

void TestXmlReport::valueFormats()
{
    using namespace ReportText;
    // Counts are cut toward zero, so 2.9 and -2.9 give 2 and -2.
    QCOMPARE(countText(2.9), QStringLiteral("2"));
    QCOMPARE(countText(-2.9), QStringLiteral("-2"));
    QCOMPARE(countText(0), QStringLiteral("0"));
    QCOMPARE(areaText(12.5), QStringLiteral("12.50"));
    QCOMPARE(areaText(0), QStringLiteral("0.00"));
    QCOMPARE(dateText(QDate(2017, 3, 5)), QStringLiteral("2017-03-05"));
    QCOMPARE(orgOkato(QStringLiteral("45286555000")), QStringLiteral("45286555000"));
    // Shown by example: a short code gets "000" appended, an empty one becomes "000", and an
    // 11-digit code is unchanged.
    QCOMPARE(orgOkato(QStringLiteral("452")), QStringLiteral("452000"));
    QCOMPARE(orgOkato(QString()), QStringLiteral("000"));
    // An empty middle part is left out together with its separator, yet a lone city keeps the
    // trailing ", ".
    QCOMPARE(addressLine(QStringLiteral("101000"), QString(), QStringLiteral("ул. Ленина, 1")),
             QStringLiteral("101000, ул. Ленина, 1"));
    QCOMPARE(addressLine(QString(), QStringLiteral("г. Тверь"), QString()), QStringLiteral("г. Тверь, "));
    QCOMPARE(md5Id(QStringLiteral("7707083893773601001") + QStringLiteral("7")), QStringLiteral("4207680c5d9c8907dd3061e7ae671513"));
    // This is the well-known MD5 digest of empty input.
    QCOMPARE(md5Id(QString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    // Choices 1 to 4 map to "3" to "6"; choices 0 and 5 both give "0".
    const QStringList scales{u"0"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"0"_s};
    for (int choice = 0; choice <= 5; ++choice)
        QCOMPARE(scaleText(choice), scales.at(choice));
}

void TestXmlReport::codePageRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    // «», —, № and € all exist in Windows-1251, so they survive the round trip.
    QTest::newRow("Cyrillic and typography stay") << u"Отходы «ртутные» — №1 €"_s << u"Отходы «ртутные» — №1 €"_s;
    QTest::newRow("missing characters") << u"✓ü₂Ÿ"_s << u"????"_s;
    // The emoji is two UTF-16 units but becomes a single "?".
    QTest::newRow("a surrogate pair is one character") << u"a😀b"_s << u"a?b"_s;
    QTest::newRow("empty") << u""_s << u""_s;
}

void TestXmlReport::codePageRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(QString, after);
    QCOMPARE(ReportText::throughCp1251(text), after);
}

QTEST_GUILESS_MAIN(TestXmlReport)
#include "tst_xmlreport.moc"
