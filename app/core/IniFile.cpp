/*
 * Keeps settings.ini as a list of lines without their line breaks, together with the BOM, the
 * line-break style and whether the file ends in a newline. From these, save rebuilds the original
 * text, with only the edited lines changed. Lookups scan the lines from the top, and each section
 * header switches whether the following keys count. setValue edits the list in place and marks it
 * modified, and save writes through QSaveFile.
 */
#include "IniFile.h"

#include <QFile>
#include <QSaveFile>

namespace {

bool isComment(QStringView line)
{
    // Blanks before ';' or '#' still make the line a comment.
    const QStringView t = line.trimmed();
    return t.startsWith(u';') || t.startsWith(u'#');
}

// The section name of a "[name]" line, or a null view.
QStringView sectionName(QStringView line)
{
    const QStringView t = line.trimmed();
    // For example, "  [ Backup ] " yields "Backup".
    if (t.size() < 2 || !t.startsWith(u'[') || !t.endsWith(u']'))
        return {};
    return t.mid(1, t.size() - 2).trimmed();
}

bool isSection(QStringView line) { return !sectionName(line).isNull(); }

// The key of a "key=value" line, or a null view.
QStringView keyOf(QStringView line)
{
    // Comments and headers never yield a key, even when they contain '='.
    if (isComment(line) || isSection(line))
        return {};
    const qsizetype eq = line.indexOf(u'=');
    // A line with no '=' or starting with '=' (eq 0) has no key.
    if (eq <= 0)
        return {};
    return line.left(eq).trimmed();
}

bool same(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// This break style is used when the file is missing or has no line break at all.
QString defaultNewline()
{
#ifdef Q_OS_WIN
    return QStringLiteral("\r\n");
#else
    return QStringLiteral("\n");
#endif
}

} // namespace

IniFile::IniFile(const QString &path)
    : m_path(path), m_newline(defaultNewline())
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_exists = true;
    QByteArray bytes = file.readAll();
    // The UTF-8 BOM is removed before decoding and remembered so that save writes it back.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        m_bom = true;
        bytes.remove(0, 3);
    }
    QString text = QString::fromUtf8(bytes);
    const qsizetype lf = text.indexOf(u'\n');
    // The first line break decides the style for the whole file. For example, "a\r\nb\n" is saved
    // as CRLF.
    if (lf >= 0)
        m_newline = lf > 0 && text.at(lf - 1) == u'\r' ? QStringLiteral("\r\n") : QStringLiteral("\n");
    if (text.isEmpty())
        return;
    // The final break is chopped so that split gives no trailing empty line. For example, "a\nb\n"
    // becomes ["a","b"], and save adds the break again.
    m_finalNewline = text.endsWith(u'\n');
    if (m_finalNewline)
        text.chop(text.endsWith(QLatin1String("\r\n")) ? 2 : 1);
    m_lines = text.split(u'\n');
    // This strips the '\r' that split leaves on each CRLF line.
    for (QString &line : m_lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
}

int IniFile::findKey(QStringView section, QStringView key) const
{
    bool inSection = false;
    for (int i = 0; i < m_lines.size(); ++i) {
        const QStringView line = m_lines.at(i);
        const QStringView name = sectionName(line);
        if (!name.isNull()) {
            // A header with another name ends the section. A later header with the same name
            // resumes matching, so a key can be found in a repeated section.
            inSection = same(name, section);
            continue;
        }
        if (inSection && same(keyOf(line), key))
            return i;
    }
    return -1;
}

int IniFile::sectionEnd(int headerLine) const
{
    int end = headerLine + 1;
    // Trailing blank lines are not counted. For example, with header 0, "a=1", "" and "[X]", end
    // is 2, so a new key lands before the blank line.
    for (int i = headerLine + 1; i < m_lines.size() && !isSection(m_lines.at(i)); ++i)
        if (!m_lines.at(i).trimmed().isEmpty())
            end = i + 1;
    return end;
}

QString IniFile::value(QStringView section, QStringView key, const QString &fallback) const
{
    const int i = findKey(section, key);
    if (i < 0)
        return fallback;
    const QString &line = m_lines.at(i);
    // Everything after the first '=' is the value, so "k=a=b" reads as "a=b".
    QStringView v = QStringView(line).mid(line.indexOf(u'=') + 1).trimmed();
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
        v = v.mid(1, v.size() - 2);
    return v.toString();
}

bool IniFile::contains(QStringView section, QStringView key) const { return findKey(section, key) >= 0; }

void IniFile::setValue(QStringView section, QStringView key, const QString &value)
{
    const int i = findKey(section, key);
    if (i >= 0) {
        // An equal value leaves the file unmodified, so save writes nothing. Otherwise only the
        // text up to and including '=' is kept, and any quotes or spacing after it are replaced.
        if (this->value(section, key) == value)
            return;
        QString &line = m_lines[i];
        line = line.left(line.indexOf(u'=') + 1) + value;
        m_modified = true;
        return;
    }
    const QString entry = key.toString() + u'=' + value;
    for (int h = 0; h < m_lines.size(); ++h) {
        if (same(sectionName(m_lines.at(h)), section)) {
            m_lines.insert(sectionEnd(h), entry);
            m_modified = true;
            return;
        }
    }
    // A blank line separates a new section from existing content.
    if (!m_lines.isEmpty() && !m_lines.constLast().trimmed().isEmpty())
        m_lines.append(QString());
    m_lines.append(u'[' + section.toString() + u']');
    m_lines.append(entry);
    m_finalNewline = true;
    m_modified = true;
}

bool IniFile::save()
{
    // Returns true without touching the disk when nothing changed, even if the file does not
    // exist.
    if (!m_modified)
        return true;
    QByteArray bytes = m_bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    QString text = m_lines.join(m_newline);
    if (m_finalNewline)
        text += m_newline;
    bytes += text.toUtf8();
    QSaveFile file(m_path);
    // On failure, m_modified stays true, so a later save tries again.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    m_exists = true;
    m_modified = false;
    return true;
}

QString IniFile::read(const QString &path, QStringView section, QStringView key, const QString &fallback)
{
    // Each call reads and parses the whole file.
    return IniFile(path).value(section, key, fallback);
}
