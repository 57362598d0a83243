/*
 * Parses the INI-style update description into sections kept in file order, each holding an
 * ordered list of key/value pairs. parse decodes the bytes, drops a byte-order mark, skips blank
 * and comment lines, and files each key line under the latest section header. section and value
 * look names up without case and return the first match.
 */
#include "UpdateManifest.h"

#include <QStringDecoder>

namespace {

QString decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // One invalid UTF-8 sequence sends the whole file to the fallback; a mixed file is not decoded
    // piece by piece.
    if (!utf8.hasError())
        return text;
    // Files written on Windows by hand are often in the ANSI code page.
    QStringDecoder ansi("windows-1251");
    if (ansi.isValid())
        return ansi.decode(bytes);
    // Latin-1 maps every byte to a character, so it is the last resort when the windows-1251 codec
    // is not available.
    return QString::fromLatin1(bytes);
}

} // namespace

QString UpdateManifest::Section::value(const QString &key) const
{
    for (const auto &[k, v] : keys)
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return v;
    return QString();
}

UpdateManifest UpdateManifest::parse(const QByteArray &bytes)
{
    UpdateManifest manifest;
    QString text = decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    Section *current = nullptr;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            current = nullptr;
            // A repeated section adds to the first one of that name, as the INI readers of Windows do.
            for (Section &s : manifest.m_sections)
                if (s.name.compare(name, Qt::CaseInsensitive) == 0)
                    current = &s;
            if (!current) {
                manifest.m_sections.append(Section{name, {}});
                current = &manifest.m_sections.last();
            }
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Keys before any section header, lines without '=', and lines that start with '=' (an
        // empty key) are all dropped.
        if (!current || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        bool known = false;
        for (const auto &kv : current->keys)
            known = known || kv.first.compare(key, Qt::CaseInsensitive) == 0;
        // The first value of a repeated key wins, which matches Section::value returning the first
        // match.
        if (!known)
            current->keys.append({key, line.mid(eq + 1).trimmed()});
    }
    return manifest;
}

const UpdateManifest::Section *UpdateManifest::section(const QString &name) const
{
    for (const Section &s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

QStringList UpdateManifest::sectionNames() const
{
    QStringList names;
    for (const Section &s : m_sections)
        names << s.name;
    return names;
}
