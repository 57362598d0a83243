#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A fresh program folder with both databases, made from one template per test process (creating the service
// database with the whole catalogue takes a second; copying it takes milliseconds).
class TestFolder
{
public:
    TestFolder();
    // True when the folder and its databases exist.
    bool isValid() const { return m_valid; }
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const;
    // Path of the command line tool beside the test binaries.
    static QString cliPath();

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};
