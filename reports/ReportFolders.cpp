/*
 * Builds the paths and file names of the report tree. Every organization or year text passes
 * through namePart, which drops separators, characters file systems reject and leading dots, so
 * the text cannot add a level or climb out. makeYearFolder also checks the folder it made with
 * isInsideTree. XML names are cut to at most 255 bytes of UTF-8. Workbook names get the
 * organization's id when the INN or KPP was altered on the way.
 */
#include "ReportFolders.h"

#include <QDir>
#include <QFileInfo>

namespace ReportFolders {

namespace {

// Longest file name the common file systems take, in bytes of UTF-8.
constexpr int kMaxNameBytes = 255;

bool isDropped(QChar c)
{
    static const QString removed = QStringLiteral("\\/:*?\"<>|");
    // Control characters and line and paragraph separators go too, so a name stays on one line.
    return removed.contains(c) || c.category() == QChar::Other_Control || c == QChar::LineSeparator
           || c == QChar::ParagraphSeparator;
}

// Cuts `text` to at most `bytes` bytes of UTF-8 without splitting a character.
QString fitBytes(const QString &text, int bytes)
{
    // A text that already fits is returned as it is, untrimmed.
    if (text.toUtf8().size() <= bytes)
        return text;
    QString out;
    int used = 0;
    for (int i = 0; i < text.size(); ++i) {
        // A surrogate pair is taken as one unit, so a character outside the BMP is never split; a
        // lone high surrogate at the end counts alone.
        const int len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        // Cyrillic letters take 2 bytes each: with a budget of 5, "Ром" becomes "Ро" (4 bytes),
        // because the third letter would make 6.
        const int size = int(text.mid(i, len).toUtf8().size());
        if (used + size > bytes)
            break;
        out += text.mid(i, len);
        used += size;
        i += len - 1;
    }
    // Trimmed so a cut just after a blank leaves no trailing space.
    return out.trimmed();
}

} // namespace

QString rootName()
{
    return QStringLiteral("Отчеты");
}

QString namePart(const QString &text, const QString &fallback)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!isDropped(c))
            out += c;
    out = out.trimmed();
    // The loop removes dots with blanks between them, so " . .имя" becomes "имя" and ".." falls
    // back, never naming a parent folder.
    while (out.startsWith(QLatin1Char('.')))
        out = out.mid(1).trimmed();
    return out.isEmpty() ? fallback : out;
}

QString innPart(const QString &inn)
{
    return namePart(inn, QStringLiteral("Без ИНН"));
}

QString kppPart(const QString &kpp)
{
    return namePart(kpp, QStringLiteral("Без КПП"));
}

QString okatoPart(const QString &okato)
{
    return namePart(okato, QStringLiteral("Без ОКАТО"));
}

QString yearFolder(const QString &programFolder, const QString &inn, const QString &kpp, int year)
{
    // The same three levels as makeYearFolder, joined onto programFolder.
    return QDir(programFolder).absoluteFilePath(rootName() + QLatin1Char('/') + innPart(inn) + QLatin1Char('-')
                                                + kppPart(kpp) + QLatin1Char('/') + QString::number(year));
}

bool makeYearFolder(const QString &programFolder, const QString &inn, const QString &kpp, int year)
{
    QDir dir(programFolder);
    const QStringList levels{rootName(), innPart(inn) + QLatin1Char('-') + kppPart(kpp), QString::number(year)};
    for (const QString &level : levels) {
        // Existing levels are reused; each missing one is created on its own with mkdir.
        if (!dir.exists(level) && !dir.mkdir(level))
            return false;
        if (!dir.cd(level))
            return false;
    }
    // Checked after the levels exist, so folders already made stay even when this returns false.
    return isInsideTree(programFolder, dir.absolutePath());
}

QString existingYearFolder(const QString &programFolder, const QString &inn, const QString &kpp, int year)
{
    QDir dir(programFolder);
    const QStringList levels{rootName(), innPart(inn) + QLatin1Char('-') + kppPart(kpp), QString::number(year)};
    for (const QString &level : levels)
        if (!dir.cd(level))
            return QString();
    return dir.absolutePath();
}

bool isInsideTree(const QString &programFolder, const QString &path)
{
    const QString root = QDir::cleanPath(QDir(programFolder).absoluteFilePath(rootName()));
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Both paths are compared after cleanPath; the added '/' keeps a sibling such as "Отчеты2"
    // from counting as inside.
    return clean == root || clean.startsWith(root + QLatin1Char('/'));
}

QString xmlFileName(const QString &yearOkato, const QString &shortName, int year, const QDateTime &stamp)
{
    // Only the first two characters of the cleaned OKATO are kept; an empty OKATO makes the name
    // start with "_2тпо_".
    const QString okato = namePart(yearOkato, QString()).left(2);
    const QString tail = QStringLiteral("_%1_год_%2_%3.xml")
                             .arg(year)
                             .arg(stamp.date().toString(QStringLiteral("dd-MM-yyyy")),
                                  stamp.time().toString(QStringLiteral("HH-mm-ss")));
    const QString head = okato + QStringLiteral("_2тпо_");
    // A long short name would make the name longer than the file system takes: it is cut to fit.
    const int room = kMaxNameBytes - int(head.toUtf8().size()) - int(tail.toUtf8().size());
    const QString name = fitBytes(namePart(shortName, QStringLiteral("Без названия")), room);
    // namePart runs again because the cut may leave leading dots or nothing at all; it then falls
    // back to "Без названия".
    return head + namePart(name, QStringLiteral("Без названия")) + tail;
}

namespace {

// " (код N)" when the INN or KPP had to be cleaned or replaced for the name: other organizations may come out the
// same, and the organization's id keeps their files apart.
QString organizationMark(const QString &inn, const QString &kpp, int orgId)
{
    // The mark is added when namePart changed either text: "770/1" becomes "7701" and gets " (код
    // 7)" for id 7, while "7701" stays unmarked.
    if (innPart(inn) == inn && kppPart(kpp) == kpp)
        return QString();
    return QStringLiteral(" (код %1)").arg(orgId);
}

} // namespace

QString workbookFileName(const QString &inn, const QString &kpp, const QString &yearOkato, int orgId)
{
    return innPart(inn) + QLatin1Char('-') + kppPart(kpp) + QLatin1Char('-') + okatoPart(yearOkato)
           + organizationMark(inn, kpp, orgId) + QStringLiteral(".xlsx");
}

QString proposedWorkbookName(const QString &inn, const QString &kpp, int orgId)
{
    // The proposed name leaves out the OKATO part.
    return innPart(inn) + QLatin1Char('-') + kppPart(kpp) + organizationMark(inn, kpp, orgId) + QStringLiteral(".xlsx");
}

QString withWorkbookSuffix(const QString &path)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".xlsx") : path;
}

QString newFolderPath(const QString &parent)
{
    const QDir dir(parent);
    // The loop stops at the first n whose path is not a folder; a plain file with that name does
    // not count as taken.
    for (int n = 1;; ++n) {
        const QString candidate = dir.absoluteFilePath(QStringLiteral("Новая папка %1").arg(n));
        if (!QFileInfo(candidate).isDir())
            return candidate;
    }
}

} // namespace ReportFolders
