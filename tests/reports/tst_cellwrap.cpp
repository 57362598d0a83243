#include "CellWrap.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestCellWrap : public QObject
{
    Q_OBJECT

private slots:
    void lineCount_data();
    void lineCount();
    void rowHeights();
};

void TestCellWrap::lineCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("fewest");
    QTest::addColumn<int>("most");
    QTest::newRow("empty") << u""_s << 100.0 << 1 << 1;
    QTest::newRow("short") << u"Лампы ртутные"_s << 200.0 << 1 << 1;
    QTest::newRow("line breaks start lines") << u"Лампы\nртутные\r\nотработанные"_s << 200.0 << 3 << 3;
    // 40 words of 6 letters at 8 points: in Arial six words fill a line of a 200-point cell, so 7 lines; the
    // estimate may add one or two, never take one away.
    QTest::newRow("many words") << QStringList(40, u"отходы"_s).join(u' ') << 200.0 << 7 << 9;
    // A word without blanks breaks wherever the line is full.
    QTest::newRow("one long word") << QString(120, QChar(u'о')) << 200.0 << 3 << 4;
    QTest::newRow("cell narrower than a letter") << u"ЖЖЖ"_s << 1.0 << 3 << 3;
}

void TestCellWrap::lineCount()
{
    QFETCH(QString, text);
    QFETCH(double, width);
    QFETCH(int, fewest);
    QFETCH(int, most);
    const int lines = CellWrap::lineCount(text, width, 8, false);
    QVERIFY2(lines >= fewest && lines <= most, qPrintable(QString::number(lines)));
    QVERIFY(CellWrap::lineCount(text, width, 8, true) >= lines);
}

void TestCellWrap::rowHeights()
{
    // One line of 8 or 10 points fits the default row of 15 points, as in Excel.
    QCOMPARE(CellWrap::rowHeight(1, 8), 11.25);
    QVERIFY(CellWrap::rowHeight(1, 10) <= 15);
    QVERIFY(CellWrap::rowHeight(3, 8) >= 3 * 8 * 1.15);
    QCOMPARE(CellWrap::rowHeight(1000, 10), CellWrap::kMaxRowHeight);
}

QTEST_GUILESS_MAIN(TestCellWrap)
#include "tst_cellwrap.moc"
