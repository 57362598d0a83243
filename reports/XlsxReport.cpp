/*
 * Writes the yearly waste report as an xlsx workbook through libxlsxwriter: a title sheet, the
 * main table, a supplement sheet and a hidden fourth sheet. write() first clears scratch files
 * left by writes that never finished. It then creates a locked scratch file beside the target and
 * builds every sheet into it through Book, which remembers any failed library call. Finally it
 * syncs the bytes, renames the scratch file over the target and syncs the folder. SheetGrid tracks
 * column widths and row heights so that merged, wrapped texts get rows tall enough to show them,
 * and formula cells carry cached results summed in Quantity from the values written.
 */
#include "XlsxReport.h"

#include "CellWrap.h"
#include "ReportText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <xlsxwriter.h>

#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace XlsxReport {

namespace {

// Graphs written as numbers, by sheet column (E..S = 4..18); 0 for the computed graphs 7, 12, 15.
constexpr int kGraphOfColumn[19] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 0, 8, 9, 10, 11, 0, 13, 14, 0};
// Graph g sits in column g + 3, so E..S covers graphs 1..15. kGraphOfColumn maps the 12 columns
// that hold stored values and leaves K, P and S to formulas.
constexpr int kFirstGraphColumn = 4; // E
constexpr int kLastGraphColumn = 18; // S
// tableHeadings sets column B to this width, and the row heights for names are computed from the
// same value, so the two agree.
constexpr double kNameColumnWidth = 40; // B of the form's table, in characters

QString columnName(int col)
{
    // One letter only, so it is valid for columns 0..25; the table asks for E..S.
    return QString(QChar(u'A' + col));
}

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

// A quantity as the form's class rows take it: rounded half to even to 4 decimals by its digits.
Quantity fourDecimals(double value)
{
    return Quantity::fromDouble(value).rounded(4);
}

const char *romanNumeral(int k)
{
    // Index 0 is empty so that class k maps straight to its numeral; valid for k in 0..5.
    static const char *const numerals[] = {"", "I", "II", "III", "IV", "V"};
    return numerals[k];
}

// Owns the workbook; remembers whether any call failed.
class Book
{
public:
    explicit Book(const QString &path)
    {
        // The library's own scratch files go beside the report, not to a shared temporary folder.
        m_tmpdir = QFile::encodeName(QFileInfo(path).absolutePath());
        lxw_workbook_options options{};
        // options.tmpdir points into m_tmpdir's bytes, which this object keeps alive.
        options.tmpdir = m_tmpdir.data();
        m_book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
        // If the open fails, m_book stays null, ok() is false and sheet() adds nothing.
        m_ok = m_book != nullptr;
    }
    // Closes a workbook that was never closed, for example when write() returns early. The result
    // is ignored on this path.
    ~Book()
    {
        if (m_book && !m_closed)
            workbook_close(m_book);
    }
    bool ok() const { return m_ok; }
    // Writes the file out. Its result is also false if any earlier call failed. m_closed is set
    // first, so the destructor never closes the workbook a second time.
    bool close()
    {
        m_closed = true;
        const lxw_error e = workbook_close(m_book);
        return m_ok && e == LXW_NO_ERROR;
    }

    lxw_worksheet *sheet(const QString &name)
    {
        // A null sheet marks the whole book as failed; write() checks this after adding all four
        // sheets.
        lxw_worksheet *s = m_book ? workbook_add_worksheet(m_book, utf8(name).constData()) : nullptr;
        if (!s)
            m_ok = false;
        return s;
    }
    lxw_format *format() { return workbook_add_format(m_book); }
    lxw_workbook *get() { return m_book; }

    // Every write goes through check, so one failed call anywhere is enough to make close() report
    // failure.
    void check(lxw_error e)
    {
        if (e != LXW_NO_ERROR)
            m_ok = false;
    }

    // An empty value writes nothing, or a blank cell when a format is given, so borders and number
    // formats still show.
    void text(lxw_worksheet *s, int row, int col, const QString &value, lxw_format *f = nullptr)
    {
        if (value.isEmpty()) {
            if (f)
                check(worksheet_write_blank(s, lxw_row_t(row), lxw_col_t(col), f));
            return;
        }
        check(worksheet_write_string(s, lxw_row_t(row), lxw_col_t(col), utf8(value).constData(), f));
    }
    void text(lxw_worksheet *s, const char *cell, const QString &value, lxw_format *f = nullptr)
    {
        // The library turns a name such as "J13" into a zero-based row and column: row 12, column
        // 9.
        text(s, int(lxw_name_to_row(cell)), int(lxw_name_to_col(cell)), value, f);
    }
    void number(lxw_worksheet *s, int row, int col, double value, lxw_format *f = nullptr)
    {
        check(worksheet_write_number(s, lxw_row_t(row), lxw_col_t(col), value, f));
    }
    void number(lxw_worksheet *s, const char *cell, double value, lxw_format *f = nullptr)
    {
        number(s, int(lxw_name_to_row(cell)), int(lxw_name_to_col(cell)), value, f);
    }
    // A stored figure; an empty cell for NULL.
    void figure(lxw_worksheet *s, const char *cell, const std::optional<double> &value, lxw_format *f)
    {
        // NULL goes through text() with an empty string, which writes a formatted blank cell.
        if (value)
            number(s, cell, *value, f);
        else
            text(s, cell, QString(), f);
    }
    void formula(lxw_worksheet *s, int row, int col, const QString &formula, double result, lxw_format *f)
    {
        // result is stored as the formula's cached value, which readers that do not recalculate
        // show as is.
        check(worksheet_write_formula_num(s, lxw_row_t(row), lxw_col_t(col), utf8(formula).constData(), f, result));
    }
    void merge(lxw_worksheet *s, const char *range, const QString &value, lxw_format *f)
    {
        // range must contain a colon. "G2:H2" splits into G2 and H2, which is row 1, columns 6..7.
        const QByteArray r(range);
        const int colon = r.indexOf(':');
        const QByteArray a = r.left(colon), b = r.mid(colon + 1);
        check(worksheet_merge_range(s, lxw_name_to_row(a.constData()), lxw_name_to_col(a.constData()),
                                    lxw_name_to_row(b.constData()), lxw_name_to_col(b.constData()),
                                    utf8(value).constData(), f));
    }

private:
    QByteArray m_tmpdir;
    lxw_workbook *m_book = nullptr;
    bool m_ok = false;
    bool m_closed = false;
};

// Each call adds a new format to the workbook, and the workbook owns it.
lxw_format *makeFormat(Book &book, const char *font, double size, bool bold = false, bool border = false)
{
    lxw_format *f = book.format();
    format_set_font_name(f, font);
    format_set_font_size(f, size);
    if (bold)
        format_set_bold(f);
    if (border)
        format_set_border(f, LXW_BORDER_THIN);
    return f;
}

const char *const kFont = "Arial Cyr";

// Column widths and row heights of one sheet. Rows keep the default height unless a wrapped text needs more.
class SheetGrid
{
public:
    SheetGrid(Book &book, lxw_worksheet *sheet) : m_book(book), m_sheet(sheet) {}

    // Widths are also kept in m_widths for fit(). A column that was never set counts with the
    // library's default width.
    void columns(int first, int last, double characters)
    {
        for (int c = first; c <= last; ++c)
            m_widths[c] = characters;
        m_book.check(worksheet_set_column(m_sheet, lxw_col_t(first), lxw_col_t(last), characters, nullptr));
    }
    // The height is only remembered here. It reaches the sheet in apply(), which must come after
    // the merges.
    void row(int row, double points) { m_heights[row] = points; }

    // Merges `range` with `value` and makes its rows together tall enough for the text wrapped in it.
    void merge(const char *range, const QString &value, lxw_format *f)
    {
        m_book.merge(m_sheet, range, value, f);
        const QByteArray r(range);
        const int colon = r.indexOf(':');
        const QByteArray a = r.left(colon), b = r.mid(colon + 1);
        // Rows and columns come from both corners, so a one-row range gives firstRow == lastRow.
        fit(int(lxw_name_to_row(a.constData())), int(lxw_name_to_row(b.constData())),
            int(lxw_name_to_col(a.constData())), int(lxw_name_to_col(b.constData())), value, f);
    }
    // Writes the heights that differ from the default.
    void apply()
    {
        // Only rows given through row() or raised by fit() are written. A grid merge made after
        // apply() does not get its height written.
        for (auto it = m_heights.cbegin(); it != m_heights.cend(); ++it)
            m_book.check(worksheet_set_row(m_sheet, lxw_row_t(it.key()), it.value(), nullptr));
    }

private:
    double height(int row) const { return m_heights.value(row, LXW_DEF_ROW_HEIGHT); }

    void fit(int firstRow, int lastRow, int firstCol, int lastCol, const QString &value, const lxw_format *f)
    {
        // Only a wrapping format with non-empty text can need taller rows.
        if (!f || !f->text_wrap || value.isEmpty())
            return;
        double width = 0;
        // The width in points is summed over every column of the merge.
        for (int c = firstCol; c <= lastCol; ++c)
            width += CellWrap::columnPoints(m_widths.value(c, LXW_DEF_COL_WIDTH));
        const double needed =
            CellWrap::rowHeight(CellWrap::lineCount(value, width, f->font_size, f->bold), f->font_size);
        double have = 0;
        for (int r = firstRow; r <= lastRow; ++r)
            have += height(r);
        // Any shortfall goes to the last row of the range, capped at CellWrap::kMaxRowHeight; the
        // rows above keep their heights. Example: two 9-point rows that need 30 points make the
        // last row 9 + 30 - 18 = 21.
        if (needed > have)
            m_heights[lastRow] = std::min(CellWrap::kMaxRowHeight, height(lastRow) + needed - have);
    }

    Book &m_book;
    lxw_worksheet *m_sheet;
    QMap<int, double> m_widths;
    QMap<int, double> m_heights;
};

// Every merge here goes through the grid, so wrapped texts can raise row heights before apply().
void titlePage(Book &book, lxw_worksheet *s, const ReportData &d)
{
    // Thirteen columns that fill an A4 page across at full size: long texts wrap inside the form's width and make
    // their rows taller, so the page is never shrunk to fit a long name.
    SheetGrid grid(book, s);
    grid.columns(0, 0, 5);
    grid.columns(1, 12, 6.6);

    lxw_format *label = makeFormat(book, kFont, 10);
    format_set_align(label, LXW_ALIGN_VERTICAL_TOP);
    lxw_format *heading = makeFormat(book, kFont, 10, true, true);
    format_set_align(heading, LXW_ALIGN_CENTER);
    format_set_align(heading, LXW_ALIGN_VERTICAL_CENTER);
    format_set_text_wrap(heading);
    lxw_format *title = makeFormat(book, kFont, 11, true, true);
    format_set_align(title, LXW_ALIGN_CENTER);
    format_set_align(title, LXW_ALIGN_VERTICAL_CENTER);
    format_set_text_wrap(title);
    lxw_format *box = makeFormat(book, kFont, 9, false, true);
    format_set_align(box, LXW_ALIGN_CENTER);
    format_set_align(box, LXW_ALIGN_VERTICAL_CENTER);
    format_set_text_wrap(box);
    lxw_format *boxBold = makeFormat(book, kFont, 10, true, true);
    format_set_align(boxBold, LXW_ALIGN_CENTER);
    format_set_align(boxBold, LXW_ALIGN_VERTICAL_CENTER);
    format_set_text_wrap(boxBold);
    lxw_format *value = makeFormat(book, kFont, 10, true);
    format_set_bottom(value, LXW_BORDER_THIN);
    format_set_align(value, LXW_ALIGN_VERTICAL_TOP);
    format_set_text_wrap(value);
    lxw_format *yearCell = makeFormat(book, kFont, 11, true);
    format_set_align(yearCell, LXW_ALIGN_CENTER);
    format_set_bottom(yearCell, LXW_BORDER_THIN);
    lxw_format *right = makeFormat(book, kFont, 11, true);
    format_set_align(right, LXW_ALIGN_RIGHT);

    // The empty rows between the blocks are kept low, leaving the page's height to the texts that grow.
    for (const int row : {0, 2, 4, 11, 13, 14, 19, 27, 29})
        grid.row(row, 9);
    for (const int row : {5, 6, 7, 8, 21, 22, 23, 24, 25, 30, 31, 32})
        grid.row(row, 10);

    grid.merge("B2:M2", QStringLiteral("ФЕДЕРАЛЬНОЕ СТАТИСТИЧЕСКОЕ НАБЛЮДЕНИЕ"), heading);
    grid.merge("B4:M4", QStringLiteral("КОНФИДЕНЦИАЛЬНОСТЬ ГАРАНТИРУЕТСЯ ПОЛУЧАТЕЛЕМ ИНФОРМАЦИИ"), heading);
    // Sheet rows 10 and 11 start at 30 points each for the two-line title; fit() only raises them
    // further.
    grid.row(9, 30);
    grid.row(10, 30);
    grid.merge("B10:M11",
               QStringLiteral("СВЕДЕНИЯ ОБ ОБРАЗОВАНИИ, ИСПОЛЬЗОВАНИИ, ОБЕЗВРЕЖИВАНИИ, ТРАНСПОРТИРОВАНИИ И РАЗМЕЩЕНИИ "
                              "ОТХОДОВ ПРОИЗВОДСТВА И ПОТРЕБЛЕНИЯ"),
               title);
    book.text(s, "I13", QStringLiteral("за"), right);
    // The year is written as a number, centred over its underline.
    book.number(s, "J13", d.year.year, yearCell);
    book.text(s, "L13", QStringLiteral(" г."), makeFormat(book, kFont, 11, true));

    grid.merge("J16:M17", QStringLiteral("Форма № 2-ТП (отходы)"), boxBold);
    // Sheet row 18 is set before J18:M19 is merged, so fit() counts its 26 points.
    grid.row(17, 26);
    grid.merge("J18:M19", QStringLiteral("Утверждена приказом Росстата от 28.01.2011 № 17"), box);
    grid.merge("J21:M21", QStringLiteral("Годовая"), boxBold);

    book.text(s, "B27", QStringLiteral("Наименование отчитывающейся организации"), label);
    // The value format wraps, so a long name raises sheet row 27 instead of running past column M.
    grid.merge("I27:M27", d.org.name + QStringLiteral(" (") + d.org.sname + QLatin1Char(')'), value);
    book.text(s, "B29", QStringLiteral("Почтовый адрес"), label);
    grid.merge("E29:M29", d.year.index + QStringLiteral(", ") + d.year.address + QStringLiteral(", ") + d.year.street,
               value);

    // Sheet row 35 is set before the merges that span it, so fit() counts its 36 points.
    grid.row(34, 36);
    grid.merge("A34:D35", QStringLiteral("Код формы по ОКУД"), box);
    grid.merge("E34:M34", QStringLiteral("Код"), box);
    grid.merge("E35:G35", QStringLiteral("отчитывающейся организации по ОКПО"), box);
    grid.merge("H35:I35", QStringLiteral("вида деятельности по ОКВЭД"), box);
    grid.merge("J35:M35", QStringLiteral("территории по ОКТМО"), box);
    grid.merge("A36:D36", QStringLiteral("1"), box);
    grid.merge("E36:G36", QStringLiteral("2"), box);
    grid.merge("H36:I36", QStringLiteral("3"), box);
    grid.merge("J36:M36", QStringLiteral("4"), box);
    // The OKUD code is fixed; the other three codes come from the report data.
    grid.merge("A37:D37", QStringLiteral("0609013"), boxBold);
    grid.merge("E37:G37", d.year.okpo, boxBold);
    grid.merge("H37:I37", d.year.okved, boxBold);
    grid.merge("J37:M37", d.object->oktmo, boxBold);
    // apply() comes after the last grid merge and writes every height gathered.
    grid.apply();

    worksheet_set_portrait(s);
    // Paper 9 is A4.
    worksheet_set_paper(s, 9);
    worksheet_set_margins(s, 0.5, 0.5, 0.6, 0.6);
    // Across one page; downwards as many pages as a very long text needs, never smaller print.
    worksheet_fit_to_pages(s, 1, 0);
}

struct TableFormats
{
    lxw_format *lineNumber, *name, *totalName, *code, *danger, *quantity, *grandName, *grandQuantity, *grandNumber;
};

// Fills sheet rows 1..5: the unit note, the merged captions, and a row that labels A..D with
// letters and E..S with graph numbers 1..15.
void tableHeadings(Book &book, lxw_worksheet *s)
{
    lxw_format *head = makeFormat(book, kFont, 8, false, true);
    format_set_align(head, LXW_ALIGN_CENTER);
    format_set_align(head, LXW_ALIGN_VERTICAL_CENTER);
    format_set_text_wrap(head);
    lxw_format *unit = makeFormat(book, kFont, 8);
    format_set_align(unit, LXW_ALIGN_RIGHT);

    // Widths are set directly on the sheet here, not through SheetGrid, so none of these headings
    // changes a row height.
    worksheet_set_column(s, 0, 0, 6, nullptr);
    worksheet_set_column(s, 1, 1, kNameColumnWidth, nullptr);
    worksheet_set_column(s, 2, 2, 12, nullptr);
    worksheet_set_column(s, 3, 3, 8, nullptr);
    worksheet_set_column(s, 4, 18, 11, nullptr);
    worksheet_set_row(s, 1, 24, nullptr);
    worksheet_set_row(s, 2, 24, nullptr);
    worksheet_set_row(s, 3, 48, nullptr);

    book.merge(s, "A1:S1", QStringLiteral("Коды по ОКЕИ: тонна - 168"), unit);
    book.merge(s, "A2:A4", QStringLiteral("№ строки"), head);
    book.merge(s, "B2:B4", QStringLiteral("Наименование видов отходов"), head);
    book.merge(s, "C2:C4", QStringLiteral("Код отхода по ФККО"), head);
    book.merge(s, "D2:D4", QStringLiteral("Класс опасности отхода"), head);
    book.merge(s, "E2:E4", QStringLiteral("Наличие отходов на начало отчетного года"), head);
    book.merge(s, "F2:F4", QStringLiteral("Образование отходов за отчетный год"), head);
    book.merge(s, "G2:H2", QStringLiteral("Поступление отходов из других организаций"), head);
    book.merge(s, "G3:G4", QStringLiteral("всего"), head);
    book.merge(s, "H3:H4", QStringLiteral("в том числе по импорту"), head);
    book.merge(s, "I2:I4", QStringLiteral("Использование отходов"), head);
    book.merge(s, "J2:J4", QStringLiteral("Обезвреживание отходов"), head);
    book.merge(s, "K2:O2", QStringLiteral("Передача отходов другим организациям"), head);
    book.merge(s, "K3:K4", QStringLiteral("всего"), head);
    book.merge(s, "L3:O3", QStringLiteral("из них:"), head);
    book.text(s, "L4", QStringLiteral("для использования"), head);
    book.text(s, "M4", QStringLiteral("для обезвреживания"), head);
    book.text(s, "N4", QStringLiteral("для хранения"), head);
    book.text(s, "O4", QStringLiteral("для захоронения"), head);
    book.merge(s, "P2:R2", QStringLiteral("Размещение отходов на эксплуатируемых объектах (собственных)"), head);
    book.merge(s, "P3:P4", QStringLiteral("всего"), head);
    book.merge(s, "Q3:R3", QStringLiteral("из них:"), head);
    book.text(s, "Q4", QStringLiteral("хранение"), head);
    book.text(s, "R4", QStringLiteral("захоронение"), head);
    book.merge(s, "S2:S4", QStringLiteral("Наличие в организации на конец отчетного года"), head);

    // Column C keeps the number format "0" from its heading down, so FKKO codes show all their digits.
    lxw_format *headCode = makeFormat(book, kFont, 8, false, true);
    format_set_align(headCode, LXW_ALIGN_CENTER);
    format_set_align(headCode, LXW_ALIGN_VERTICAL_CENTER);
    format_set_text_wrap(headCode);
    format_set_num_format(headCode, "0");
    // C4 lies inside the C2:C4 merge; writing its blank here gives it the "0" number format.
    book.check(worksheet_write_blank(s, 3, 2, headCode));

    static const char16_t letters[] = {u'А', u'Б', u'В', u'Г'};
    for (int col = 0; col < 4; ++col)
        book.text(s, 4, col, QString(QChar(letters[col])), col == 2 ? headCode : head);
    for (int g = 1; g <= 15; ++g)
        book.number(s, 4, kFirstGraphColumn + g - 1, g, head);
}

TableFormats tableFormats(Book &book)
{
    TableFormats f;
    // Every quantity format shows three decimals; the grand formats differ only in being bold.
    f.lineNumber = makeFormat(book, kFont, 8, true, true);
    format_set_align(f.lineNumber, LXW_ALIGN_CENTER);
    format_set_align(f.lineNumber, LXW_ALIGN_VERTICAL_TOP);
    f.name = makeFormat(book, kFont, 8, false, true);
    format_set_text_wrap(f.name);
    f.totalName = makeFormat(book, kFont, 9, false, true);
    f.code = makeFormat(book, kFont, 8, false, true);
    format_set_num_format(f.code, "0");
    f.danger = makeFormat(book, kFont, 8, false, true);
    f.quantity = makeFormat(book, kFont, 8, false, true);
    format_set_num_format(f.quantity, "0.000");
    f.grandName = makeFormat(book, kFont, 9, true, true);
    f.grandQuantity = makeFormat(book, kFont, 8, true, true);
    format_set_num_format(f.grandQuantity, "0.000");
    f.grandNumber = makeFormat(book, kFont, 8, true, true);
    format_set_align(f.grandNumber, LXW_ALIGN_CENTER);
    return f;
}

// An FKKO code is stored as a number when that loses nothing (digits only, no leading zero, exact in a double).
void writeCode(Book &book, lxw_worksheet *s, int row, const QString &fkko, lxw_format *f)
{
    // More than 15 digits may not be exact in a double, and a leading zero would be lost in a
    // number, so such codes stay text. Example: "12345678901" becomes a number, "0123" stays text.
    bool digits = !fkko.isEmpty() && fkko.size() <= 15 && fkko.at(0) != QLatin1Char('0');
    for (const QChar c : fkko)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (digits)
        book.number(s, row, 2, fkko.toDouble(), f);
    else
        book.text(s, row, 2, fkko, f);
}

// Sheet "2-ТП": class totals 100..500 each followed by its rows, class-0 rows after class V; returns nothing,
// the book remembers failures.
void table(Book &book, lxw_worksheet *s, const ReportData &d)
{
    tableHeadings(book, s);
    const TableFormats f = tableFormats(book);

    // Rows whose class is outside 0..5 are left out of the sheet.
    QList<const WasteRow *> byClass[6];
    for (const WasteRow &r : d.rows)
        if (r.classOrZero() >= 0 && r.classOrZero() <= 5)
            byClass[r.classOrZero()].append(&r);

    // Values as written, for the cached results of the formulas: [row index][column]. The results are exact
    // decimal sums, so the cached figures are the program's own.
    struct Written
    {
        int row;
        std::array<Quantity, 19> values;
    };
    // totalRow[k] is the total row of class k. totalRow[6] is the row just past the last data row
    // and closes class V's SUM range.
    int totalRow[7] = {};
    QList<Written> blocks[6];
    // Rows 1..5 hold the headings and row 6 the grand total, so class I's total lands on sheet row
    // 7.
    int r = 6; // zero-based: sheet row 7
    for (int k = 1; k <= 5; ++k) {
        totalRow[k] = r;
        ++r;
        QList<const WasteRow *> rows = byClass[k];
        // Class-0 rows join the class V block: they count in its total and are numbered after
        // class V's own rows, for example 503 after 501 and 502.
        if (k == 5)
            rows += byClass[0];
        int n = 0;
        for (const WasteRow *row : rows) {
            ++n;
            // For class-0 rows the cell gets the raw value, while the cached sums use quantityOf
            // of the stored graph. For other rows, both come from the same 4-decimal rounding.
            const bool unrounded = row->classOrZero() == 0;
            const QString sheetRow = QString::number(r + 1);
            Written w{r, {}};
            // Line numbers are 100k + n, so the second row of class III is 302.
            book.number(s, r, 0, 100 * k + n, f.lineNumber);
            const QString name = ReportText::throughCp1251(row->name);
            book.text(s, r, 1, name, f.name);
            // The row grows with its wrapped name, so a long name never runs into the next row in print.
            const int lines = CellWrap::lineCount(name, CellWrap::columnPoints(kNameColumnWidth), f.name->font_size,
                                                  f.name->bold);
            // A name that fits on one line keeps the default height.
            if (lines > 1)
                book.check(worksheet_set_row(s, lxw_row_t(r), CellWrap::rowHeight(lines, f.name->font_size), nullptr));
            writeCode(book, s, r, row->fkko, f.code);
            book.number(s, r, 3, row->classOrZero(), f.danger);
            for (int col = kFirstGraphColumn; col <= kLastGraphColumn; ++col) {
                const int graph = kGraphOfColumn[col];
                if (!graph)
                    continue;
                const Quantity v = unrounded ? quantityOf(row->graph(graph)) : fourDecimals(row->value(graph));
                w.values[size_t(col)] = v;
                book.number(s, r, col, unrounded ? row->value(graph) : v.toDouble(), f.quantity);
            }
            const auto &v = w.values;
            // K, P and S are computed in Quantity exactly as their formulas compute them, so the
            // cached results match. K is filled before S because S subtracts it.
            w.values[10] = v[11] + v[12] + v[13] + v[14];
            w.values[15] = v[16] + v[17];
            w.values[18] = v[4] + v[5] + v[6] - v[8] - v[9] - v[10] - v[17];
            book.formula(s, r, 10, QStringLiteral("=SUM(L%1:O%1)").arg(sheetRow), w.values[10].toDouble(), f.quantity);
            book.formula(s, r, 15, QStringLiteral("=SUM(Q%1:R%1)").arg(sheetRow), w.values[15].toDouble(), f.quantity);
            book.formula(s, r, 18, QStringLiteral("=E%1+F%1+G%1-I%1-J%1-K%1-R%1").arg(sheetRow), w.values[18].toDouble(),
                         f.quantity);
            blocks[k].append(w);
            ++r;
        }
    }
    // The blank written at this row carries format "0" in column C, so the format continues below
    // the table.
    totalRow[6] = r;
    lxw_format *codeBelow = makeFormat(book, kFont, 8);
    format_set_num_format(codeBelow, "0");
    book.text(s, r, 2, QString(), codeBelow);

    std::array<Quantity, 19> grand{};
    for (int k = 1; k <= 5; ++k) {
        const int t = totalRow[k];
        book.number(s, t, 0, 100 * k, f.lineNumber);
        book.text(s, t, 1, QStringLiteral("Всего по %1 классу опасности").arg(QString::fromLatin1(romanNumeral(k))),
                  f.totalName);
        book.text(s, t, 2, QString(), f.code);
        book.text(s, t, 3, QString(), f.danger);
        for (int col = kFirstGraphColumn; col <= kLastGraphColumn; ++col) {
            // An empty class gets plain zeros instead of a SUM over an empty range, and it adds
            // nothing to grand.
            if (blocks[k].isEmpty()) {
                book.number(s, t, col, 0, f.quantity);
                continue;
            }
            Quantity sum;
            for (const Written &w : blocks[k])
                sum += w.values[size_t(col)];
            grand[size_t(col)] += sum;
            const QString c = columnName(col);
            // The range runs from the row under the total to the row before the next total.
            // Example: a total at index 6 with two rows, and totalRow[2] = 9, gives SUM(E8:E9).
            book.formula(s, t, col,
                         QStringLiteral("=SUM(%1%2:%1%3)").arg(c).arg(t + 2).arg(totalRow[k + 1]), sum.toDouble(), f.quantity);
        }
    }

    // Row 6 adds the five class totals cell by cell rather than as one range, because data rows
    // lie between them.
    book.number(s, 5, 0, 1, f.grandNumber);
    book.text(s, 5, 1, QStringLiteral("ВСЕГО"), f.grandName);
    book.text(s, 5, 2, QString(), f.code);
    book.text(s, 5, 3, QString(), f.danger);
    for (int col = kFirstGraphColumn; col <= kLastGraphColumn; ++col) {
        const QString c = columnName(col);
        QStringList terms;
        for (int k = 1; k <= 5; ++k)
            terms << c + QString::number(totalRow[k] + 1);
        book.formula(s, 5, col, QLatin1Char('=') + terms.join(QLatin1Char('+')), grand[size_t(col)].toDouble(), f.grandQuantity);
    }

    worksheet_set_landscape(s);
    worksheet_set_paper(s, 9);
    worksheet_fit_to_pages(s, 1, 0);
    // Sheet rows 2..5 repeat on every printed page, and rows 1..5 stay in view when scrolling.
    worksheet_repeat_rows(s, 1, 4);
    worksheet_freeze_panes(s, 5, 0);
}

void supplement(Book &book, lxw_worksheet *s, const ReportData &d)
{
    SheetGrid grid(book, s);
    // 26 narrow columns, A..Z, form the fine grid on which labels and values are placed.
    grid.columns(0, 25, 4.5);
    lxw_format *plain = makeFormat(book, kFont, 9);
    lxw_format *plainWrapped = makeFormat(book, kFont, 9);
    format_set_text_wrap(plainWrapped);
    format_set_align(plainWrapped, LXW_ALIGN_VERTICAL_CENTER);
    lxw_format *bold = makeFormat(book, kFont, 9, true);
    lxw_format *valueCell = makeFormat(book, kFont, 9, true, true);
    format_set_align(valueCell, LXW_ALIGN_CENTER);
    lxw_format *line = makeFormat(book, kFont, 9);
    format_set_bottom(line, LXW_BORDER_THIN);
    format_set_align(line, LXW_ALIGN_CENTER);
    lxw_format *note = makeFormat(book, kFont, 7);
    format_set_align(note, LXW_ALIGN_CENTER);
    lxw_format *center = makeFormat(book, kFont, 9);
    format_set_align(center, LXW_ALIGN_CENTER);

    book.text(s, "B1", QStringLiteral("Справочно указывается:"), bold);
    // The label ends where its value cell J2 begins: it wraps rather than run under the value.
    grid.merge("B2:I2", QStringLiteral("Количество эксплуатируемых объектов размещения отходов"), plainWrapped);
    // apply() follows the only grid merge. Cells written later go through book directly and do not
    // change heights.
    grid.apply();
    book.figure(s, "J2", d.year.burialCount, valueCell);
    book.text(s, "K2", QStringLiteral("ед."), plain);
    book.text(s, "B3", QStringLiteral("из них объектов, не отвечающих установленным требованиям (нормам и правилам)"),
              plain);
    book.figure(s, "W3", d.year.burialCountNotStd, valueCell);
    book.text(s, "X3", QStringLiteral("ед."), plain);
    book.text(s, "B4", QStringLiteral("Площадь эксплуатируемых объектов размещения отходов"), plain);
    book.figure(s, "Q4", d.year.burialArea, valueCell);
    book.text(s, "R4", QStringLiteral("га"), plain);

    book.text(s, "B13", QStringLiteral("Должностное лицо, ответственное за"), plain);
    book.text(s, "B14", QStringLiteral("составление формы"), plain);
    book.merge(s, "F15:I15", ReportText::throughCp1251(d.year.compiledFormPost), line);
    book.merge(s, "J15:N15", ReportText::throughCp1251(d.year.compiledFormName), line);
    book.merge(s, "P15:S15", QString(), line);
    book.merge(s, "F16:I16", QStringLiteral("(должность)"), note);
    book.merge(s, "J16:N16", QStringLiteral("(Ф.И.О.)"), note);
    book.merge(s, "P16:S16", QStringLiteral("(подпись)"), note);

    book.merge(s, "F18:I18", ReportText::throughCp1251(d.year.compilerPhone), line);
    book.text(s, "J18", QStringLiteral("«"), center);
    const QDate date = d.year.documentDate;
    // An invalid date leaves the day, month and year cells blank but still underlined.
    if (date.isValid()) {
        book.number(s, "K18", date.day(), line);
        book.merge(s, "O18:P18", monthName(date.month()), line);
        // Only the last two digits are written; the fixed "20" in Q18 prints in front of them.
        book.text(s, "R18", date.toString(QStringLiteral("yy")), line);
    } else {
        book.text(s, "K18", QString(), line);
        book.merge(s, "O18:P18", QString(), line);
        book.text(s, "R18", QString(), line);
    }
    book.text(s, "L18", QStringLiteral("»"), center);
    book.text(s, "Q18", QStringLiteral("20"), center);
    book.text(s, "S18", QStringLiteral(" год"), plain);
    book.merge(s, "F19:I19", QStringLiteral("(номер контактного телефона)"), note);
    book.merge(s, "J19:S19", QStringLiteral("(дата составления документа)"), note);

    worksheet_set_landscape(s);
    worksheet_set_paper(s, 9);
    worksheet_fit_to_pages(s, 1, 0);
}

// Replaces `target` by `source` in one step (a reader sees the old file or the new one, never a part).
bool putInPlace(const QString &source, const QString &target)
{
    // std::rename replaces an existing target in one step, but only within one filesystem, which
    // is why the scratch file is created in the target's folder.
    return std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0;
}

// The scratch file of one write, beside the report: a short name, so that every name the folder takes for the
// report works, and one that shows whose it is, so that those of a killed write can be cleared. The write holds an
// exclusive lock on it until the file is in place; the lock ends with the process, however it ends.
class ScratchFile
{
public:
    explicit ScratchFile(const QDir &folder)
        : m_path(QFile::encodeName(folder.absoluteFilePath(QStringLiteral(".k2tp-XXXXXX.part"))))
    {
        // mkostemps replaces the six X's and keeps the ".part" suffix, whose length it is given.
        // O_CLOEXEC keeps child processes from inheriting the descriptor and its lock.
        m_fd = ::mkostemps(m_path.data(), int(qstrlen(".part")), O_CLOEXEC);
        if (m_fd < 0)
            return;
        ::flock(m_fd, LOCK_EX | LOCK_NB);
        // The report gets the usual permissions of a document.
        ::fchmod(m_fd, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
    }
    ~ScratchFile()
    {
        // Unless keep() was called, the scratch file is deleted before its descriptor closes, and
        // closing releases the lock.
        if (m_fd < 0)
            return;
        if (!m_kept)
            ::unlink(m_path.constData());
        ::close(m_fd);
    }
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    QString fileName() const { return QFile::decodeName(m_path); }
    void keep() { m_kept = true; }

private:
    QByteArray m_path;
    int m_fd = -1;
    bool m_kept = false;
};

// Scratch names this program uses and used before (".<report>.xlsx.XXXXXX.part").
QStringList scratchPatterns()
{
    // Each '?' matches exactly one character of the six-character unique part.
    return {QStringLiteral(".k2tp-??????.part"), QStringLiteral(".*.xlsx.??????.part")};
}

// Removes the scratch files that writes which never finished left in `folder`; a file another write holds stays.
void removeStaleScratch(const QDir &folder)
{
    // Hidden is needed because the names start with a dot; symbolic links are skipped.
    const QStringList names = folder.entryList(scratchPatterns(), QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        QFile file(folder.absoluteFilePath(name));
        // A refused lock means a running write still holds the file, so it stays. The lock taken
        // here ends when file goes out of scope.
        if (file.open(QIODevice::ReadOnly) && ::flock(file.handle(), LOCK_EX | LOCK_NB) == 0)
            ::unlink(QFile::encodeName(file.fileName()).constData());
    }
}

// Makes what was written to `path` durable: the report is put in place only once its bytes are on the disk.
bool syncPath(const QString &path, int flags = 0)
{
    // flags lets the caller add O_DIRECTORY to sync a folder.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

// Month names for the supplement's date line; a month outside 1..12 gives an empty string.
QString monthName(int month)
{
    static const char16_t *const names[] = {u"января", u"февраля", u"марта",    u"апреля",  u"мая",    u"июня",
                                            u"июля",   u"августа", u"сентября", u"октября", u"ноября", u"декабря"};
    return month >= 1 && month <= 12 ? QString::fromUtf16(names[month - 1]) : QString();
}

Outcome write(const ReportData &data, const QString &target)
{
    // titlePage reads data.object->oktmo, so object must be set.
    Q_ASSERT(data.object);
    const QDir folder = QFileInfo(target).absoluteDir();
    // Old scratch files are cleared before this write creates its own, so the new file is never
    // one of the candidates.
    removeStaleScratch(folder);
    ScratchFile scratch(folder);
    if (!scratch.isOpen())
        return Outcome::CannotCreate;

    {
        // The Book lives in this block, so the workbook is closed or destroyed before the file is
        // synced and renamed.
        Book book(scratch.fileName());
        if (!book.ok())
            return Outcome::Failed;
        lxw_worksheet *title = book.sheet(QStringLiteral("Титульный лист"));
        lxw_worksheet *form = book.sheet(QStringLiteral("2-ТП"));
        lxw_worksheet *extra = book.sheet(QStringLiteral("2-ТП-доп"));
        lxw_worksheet *guard = book.sheet(QStringLiteral("ЗАЩИТА"));
        // Checked once after all four sheets, so that a null sheet pointer never reaches the
        // layout functions.
        if (!book.ok())
            return Outcome::Failed;
        titlePage(book, title, data);
        table(book, form, data);
        supplement(book, extra, data);
        worksheet_activate(title);
        // The fourth sheet is left empty and hidden, and the title sheet opens first.
        worksheet_hide(guard);
        if (!book.close())
            return Outcome::Failed;
    }

    // Every return before the rename leaves scratch unkept, so its destructor deletes the partial
    // file and the target is untouched.
    if (!syncPath(scratch.fileName()))
        return Outcome::Failed;
    if (!putInPlace(scratch.fileName(), target))
        return Outcome::CannotCreate;
    // keep() comes after the rename because the scratch name no longer exists and must not be
    // unlinked.
    scratch.keep();
    // The new name itself is made durable too; a folder that cannot be synced leaves the report in place all the same.
    syncPath(folder.absolutePath(), O_DIRECTORY);
    return Outcome::Written;
}

} // namespace XlsxReport
