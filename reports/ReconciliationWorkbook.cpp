/*
 * Writes a reconciliation result to an .xlsx workbook with libxlsxwriter: a bold, wrapped header
 * row frozen at the top, then one row per difference. The workbook is built under the name ".~"
 * plus the target's name in the target's folder, and only after workbook_close succeeds is it
 * renamed to the target. If closing or renaming fails, the temporary file is removed and write
 * returns false. columnCaption supplies the header texts, and failedText the message a caller
 * shows after a false result.
 */
#include "ReconciliationWorkbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <cstdio>

namespace ReconciliationWorkbook {

// `column` must lie in 0..ColumnCount-1; the caption array is indexed without a check.
QString columnCaption(int column)
{
    static const char *const captions[ColumnCount] = {"Сверка с", "Код ФККО", "Наименование отхода", "Класс опасности", "Графа",
                                                      "Значение", "Сравниваемое значение", "Разница"};
    // The captions are UTF-8 literals, hence fromUtf8.
    return QString::fromUtf8(captions[column]);
}

QString failedText(const QString &path)
{
    // Native separators, so the path reads as the platform shows it, with backslashes on Windows.
    return QStringLiteral("Не удалось сохранить файл %1.").arg(QDir::toNativeSeparators(path));
}

bool write(const QString &path, const Reconciliation::Result &result)
{
    const QFileInfo target(path);
    // The temporary name sits in the target's own folder, so the final rename moves the file
    // within one folder.
    const QString temporary = target.absolutePath() + QStringLiteral("/.~") + target.fileName();
    // libxlsxwriter keeps its own scratch files in tmpdir, which points into this QByteArray; the
    // array lives until the function returns, which is after workbook_close.
    const QByteArray tmpdir = QFile::encodeName(target.absolutePath());
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char *>(tmpdir.constData());
    lxw_workbook *book = workbook_new_opt(QFile::encodeName(temporary).constData(), &options);
    if (!book)
        return false;
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Сверка");
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    format_set_text_wrap(bold);
    lxw_format *number = workbook_add_format(book);
    // At least three decimals, and up to seven when the value has them.
    format_set_num_format(number, "0.000####");
    const double widths[ColumnCount] = {18, 14, 50, 10, 8, 14, 14, 14};
    for (int c = 0; c < ColumnCount; ++c) {
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
        worksheet_write_string(sheet, 0, lxw_col_t(c), columnCaption(c).toUtf8().constData(), bold);
    }
    worksheet_freeze_panes(sheet, 1, 0);
    lxw_row_t row = 1;
    // Captures `row` by reference, so it always writes into the row being filled; an empty
    // optional leaves the cell blank.
    const auto quantity = [&](lxw_col_t col, const std::optional<Quantity> &q) {
        if (q)
            worksheet_write_number(sheet, row, col, q->toDouble(), number);
    };
    for (const Reconciliation::Difference &d : result.differences) {
        worksheet_write_string(sheet, row, 0, Reconciliation::kindCaption(d.kind).toUtf8().constData(), nullptr);
        worksheet_write_string(sheet, row, 1, d.fkko.toUtf8().constData(), nullptr);
        worksheet_write_string(sheet, row, 2, d.name.toUtf8().constData(), nullptr);
        worksheet_write_number(sheet, row, 3, d.dangerClass, nullptr);
        // A graph of 0 leaves the cell blank.
        if (d.graph)
            worksheet_write_number(sheet, row, 4, d.graph, nullptr);
        quantity(5, d.value);
        quantity(6, d.other);
        quantity(7, d.difference());
        ++row;
    }
    // workbook_close writes the whole file and frees the book; on error only the partial temporary
    // file is deleted.
    if (workbook_close(book) != LXW_NO_ERROR) {
        QFile::remove(temporary);
        return false;
    }
    // If the rename fails, the temporary file is removed and any file already at the target stays
    // as it was.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

} // namespace ReconciliationWorkbook
