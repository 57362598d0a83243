#pragma once

#include <QString>
#include <QStringList>

// settings.ini as users edit it by hand: sections and keys are found without regard to letter case, and a
// change rewrites only the lines of the keys that changed; comments, order, blank lines and the file's line
// breaks (CRLF or LF) stay as they were. The file is replaced atomically, and not written at all when nothing
// changed.
//
//   IniFile ini(path);
//   const QString folder = ini.value(u"Backup", u"Folder");
//   ini.setValue(u"LastExecution", u"Version", version);
//   ini.save();
class IniFile
{
public:
    explicit IniFile(const QString &path); // reads the file; a missing or unreadable one reads as empty

    const QString &path() const { return m_path; }
    bool exists() const { return m_exists; }

    // The first occurrence of the key in a section of that name; the value without surrounding blanks and
    // without one pair of enclosing double quotes. `fallback` when the key is absent.
    QString value(QStringView section, QStringView key, const QString &fallback = {}) const;
    bool contains(QStringView section, QStringView key) const;

    // Replaces the value on the key's line, keeping the key as it is spelled there; a new key goes after the
    // last entry of its section, a new section at the end of the file.
    void setValue(QStringView section, QStringView key, const QString &value);

    bool isModified() const { return m_modified; }
    // Writes the file when something changed; false when it could not be written.
    bool save();

    // One value, read once.
    static QString read(const QString &path, QStringView section, QStringView key, const QString &fallback = {});

private:
    int findKey(QStringView section, QStringView key) const; // line index or -1
    int sectionEnd(int headerLine) const;                    // one past its last non-blank line

    QString m_path;
    QStringList m_lines;
    QString m_newline;
    bool m_bom = false;
    bool m_finalNewline = true;
    bool m_exists = false;
    bool m_modified = false;
};
