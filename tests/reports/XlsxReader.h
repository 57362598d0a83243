/*
 * Reads an .xlsx back by pulling each part out with the unzip program and parsing it with
 * QXmlStreamReader. The constructor reads the shared strings, then the styles, then the sheets,
 * and the order matters: readSheet turns text cells into strings by indexing m_strings. A cell's
 * style number is an index into m_styles, built from cellXfs in document order. Sheets take their
 * names from workbook.xml, and the i-th one is read from sheet(i+1).xml. Tests then look cells up
 * by sheet index and an A1 reference.
 */
#pragma once

#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <cmath>
#include <utility>

// Reads a workbook back as a spreadsheet program would: the zip entries through Debian's unzip, then the sheet,
// string and style parts.
class XlsxReader
{
public:
    // One entry per cellXfs <xf>, with its font and border looked up already.
    struct Style
    {
        QString numberFormat; // "General" when none
        QString font;
        double size = 0;
        bool bold = false;
        // True when the xf's border has a styled left or top edge; right and bottom are not read.
        bool border = false;
        QString horizontal, vertical;
        bool wrap = false;
    };
    struct Cell
    {
        QString value; // shared strings resolved
        QString type;  // "s" text, "" number, "str" formula text
        QString formula;
        int style = 0;
        // A cell with a style but no value is not a number.
        bool isNumber() const { return type.isEmpty() && !value.isEmpty(); }
        double number() const { return value.toDouble(); }
    };
    struct Sheet
    {
        QString name;
        bool hidden = false;
        QHash<QString, Cell> cells;
        QStringList merged;
        QHash<int, double> rowHeights; // sheet row number -> points, rows of the default height absent
        // Entries are added in pairs: each <col> adds its own width and a -1 marker one past its
        // last column.
        QList<std::pair<int, double>> columnWidths; // first column (1 = A) of each <col> with its width; -1 default
        QHash<QString, QString> pageSetup; // attributes of <pageSetup>, plus "fitToPage" of <pageSetUpPr>
        // Points across columns first..last (1 = A), as the workbook format counts them.
        double widthPoints(int first, int last) const
        {
            // A stored width already holds the cell padding: pixels are its digits of 7 pixels each.
            double points = 0;
            // Example: <col min="2" max="3" width="10"> stores (2, 10) and (4, -1); column 2 gets
            // floor(70.5) = 70 pixels, or 52.5 points, column 4 goes back to 64 pixels, or 48
            // points, and column 1 matches no entry and gets 48 points. The last matching entry
            // wins, so this relies on <col> elements coming in rising order.
            for (int c = first; c <= last; ++c) {
                double pixels = 64;
                for (const auto &[from, w] : columnWidths)
                    if (from <= c)
                        pixels = w < 0 ? 64 : std::floor(w * 7 + 0.5);
                points += pixels * 0.75;
            }
            return points;
        }
        // A row with no custom height gets the default of 15 points.
        double rowHeight(int row) const { return rowHeights.value(row, 15.0); }
    };

    explicit XlsxReader(const QString &path) : m_path(path)
    {
        readStrings();
        readStyles();
        readSheets();
    }

    // Runs "unzip -p", which writes the part to stdout, and waits up to 30 seconds. ok is true
    // only if the process finished with exit code 0. The output is returned even on failure, so a
    // missing part gives empty bytes, and parsing empty bytes yields no elements.
    static QByteArray entry(const QString &path, const QString &name, bool *ok = nullptr)
    {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, name});
        const bool done = unzip.waitForFinished(30000);
        if (ok)
            *ok = done && unzip.exitCode() == 0;
        return unzip.readAllStandardOutput();
    }

    const QList<Sheet> &sheets() const { return m_sheets; }
    const Sheet &sheet(int i) const { return m_sheets.at(i); }
    Cell cell(int sheet, const QString &ref) const { return m_sheets.at(sheet).cells.value(ref); }
    Style style(const Cell &c) const { return m_styles.value(c.style); }

private:
    static QString attr(const QXmlStreamReader &r, const char *name)
    {
        return r.attributes().value(QString::fromLatin1(name)).toString();
    }

    // A <si> can hold several <t> runs; they are joined into one string, and its place in
    // m_strings is the shared-string index.
    void readStrings()
    {
        QXmlStreamReader r(entry(m_path, QStringLiteral("xl/sharedStrings.xml")));
        QString current;
        bool inSi = false;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("si")) {
                inSi = true;
                current.clear();
            } else if (r.isStartElement() && r.name() == QLatin1String("t") && inSi) {
                current += r.readElementText();
            } else if (r.isEndElement() && r.name() == QLatin1String("si")) {
                m_strings << current;
                inSi = false;
            }
        }
    }

    void readStyles()
    {
        QXmlStreamReader r(entry(m_path, QStringLiteral("xl/styles.xml")));
        // Built-in formats 0 to 2 are seeded; any other built-in id that the file does not declare
        // maps to an empty string.
        QHash<int, QString> formats{{0, QStringLiteral("General")}, {1, QStringLiteral("0")}, {2, QStringLiteral("0.00")}};
        struct Font { QString name; double size = 0; bool bold = false; };
        QList<Font> fonts;
        QList<bool> borders;
        // cellStyleXfs is tracked as a section of its own so that its <xf> and <alignment>
        // elements are not counted as cell styles.
        QString section;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement()) {
                const QString n = r.name().toString();
                if (n == QLatin1String("fonts") || n == QLatin1String("borders") || n == QLatin1String("cellXfs")
                    || n == QLatin1String("cellStyleXfs"))
                    section = n;
                else if (n == QLatin1String("numFmt"))
                    formats.insert(attr(r, "numFmtId").toInt(), attr(r, "formatCode"));
                else if (n == QLatin1String("font") && section == QLatin1String("fonts"))
                    fonts << Font{};
                else if (n == QLatin1String("b") && section == QLatin1String("fonts"))
                    fonts.last().bold = true;
                else if (n == QLatin1String("sz") && section == QLatin1String("fonts"))
                    fonts.last().size = attr(r, "val").toDouble();
                else if (n == QLatin1String("name") && section == QLatin1String("fonts"))
                    fonts.last().name = attr(r, "val");
                else if (n == QLatin1String("border") && section == QLatin1String("borders"))
                    borders << false;
                else if (section == QLatin1String("borders") && !borders.isEmpty()
                         && (n == QLatin1String("left") || n == QLatin1String("top")) && !attr(r, "style").isEmpty())
                    borders.last() = true;
                else if (n == QLatin1String("xf") && section == QLatin1String("cellXfs")) {
                    // Font and border ids outside the lists read earlier give a default font and
                    // no border.
                    Style s;
                    s.numberFormat = formats.value(attr(r, "numFmtId").toInt());
                    const Font f = fonts.value(attr(r, "fontId").toInt());
                    s.font = f.name;
                    s.size = f.size;
                    s.bold = f.bold;
                    s.border = borders.value(attr(r, "borderId").toInt());
                    m_styles << s;
                } else if (n == QLatin1String("alignment") && section == QLatin1String("cellXfs")) {
                    // An <alignment> changes the last style added, which is the <xf> that encloses
                    // it.
                    m_styles.last().horizontal = attr(r, "horizontal");
                    m_styles.last().vertical = attr(r, "vertical");
                    m_styles.last().wrap = attr(r, "wrapText") == QLatin1String("1");
                }
            }
        }
    }

    void readSheets()
    {
        QXmlStreamReader r(entry(m_path, QStringLiteral("xl/workbook.xml")));
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("sheet")) {
                Sheet s;
                s.name = attr(r, "name");
                s.hidden = attr(r, "state") == QLatin1String("hidden");
                m_sheets << s;
            }
        }
        // Sheet parts are found by position, not through the workbook's relationships.
        for (int i = 0; i < m_sheets.size(); ++i)
            readSheet(m_sheets[i], QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1));
    }

    // cell collects the <c> attributes and its <f> and <v> text, and is stored under its reference
    // only at </c>; a formula cell keeps the value cached in <v>.
    void readSheet(Sheet &sheet, const QString &name)
    {
        QXmlStreamReader r(entry(m_path, name));
        QString ref;
        Cell cell;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement()) {
                if (r.name() == QLatin1String("c")) {
                    ref = attr(r, "r");
                    cell = Cell{};
                    cell.type = attr(r, "t");
                    cell.style = attr(r, "s").toInt();
                } else if (r.name() == QLatin1String("f")) {
                    cell.formula = r.readElementText();
                } else if (r.name() == QLatin1String("v")) {
                    cell.value = r.readElementText();
                } else if (r.name() == QLatin1String("mergeCell")) {
                    sheet.merged << attr(r, "ref");
                } else if (r.name() == QLatin1String("row") && attr(r, "customHeight") == QLatin1String("1")) {
                    sheet.rowHeights.insert(attr(r, "r").toInt(), attr(r, "ht").toDouble());
                } else if (r.name() == QLatin1String("col")) {
                    // Widths apply from "min" to "max"; the lookup takes the last <col> starting at or before a column.
                    sheet.columnWidths.append({attr(r, "min").toInt(), attr(r, "width").toDouble()});
                    // The -1 entry sends widthPoints back to the default width after this range.
                    sheet.columnWidths.append({attr(r, "max").toInt() + 1, -1});
                } else if (r.name() == QLatin1String("pageSetup")) {
                    // Every <pageSetup> attribute is kept under its own name as raw text.
                    for (const QXmlStreamAttribute &a : r.attributes())
                        sheet.pageSetup.insert(a.name().toString(), a.value().toString());
                } else if (r.name() == QLatin1String("pageMargins")) {
                    sheet.pageSetup.insert(QStringLiteral("marginLeft"), attr(r, "left"));
                    sheet.pageSetup.insert(QStringLiteral("marginRight"), attr(r, "right"));
                } else if (r.name() == QLatin1String("pageSetUpPr")) {
                    sheet.pageSetup.insert(QStringLiteral("fitToPage"), attr(r, "fitToPage"));
                }
            } else if (r.isEndElement() && r.name() == QLatin1String("c")) {
                // A shared-string index out of range gives an empty value.
                if (cell.type == QLatin1String("s"))
                    cell.value = m_strings.value(cell.value.toInt());
                sheet.cells.insert(ref, cell);
            }
        }
    }

    QString m_path;
    QStringList m_strings;
    QList<Style> m_styles;
    QList<Sheet> m_sheets;
};
