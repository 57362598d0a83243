#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// updates.ini as published on the update server: sections in file order, each describing one file.
// Section and key names are compared without regard to case; values are trimmed.
class UpdateManifest
{
public:
    struct Section
    {
        QString name;
        QList<QPair<QString, QString>> keys;
        // The value of `key`, empty when absent.
        QString value(const QString &key) const;
    };

    // Decodes UTF-8, or Windows-1251 when the bytes are not valid UTF-8.
    static UpdateManifest parse(const QByteArray &bytes);

    const QList<Section> &sections() const { return m_sections; }
    const Section *section(const QString &name) const;
    QStringList sectionNames() const;

private:
    QList<Section> m_sections;
};
