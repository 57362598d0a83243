#pragma once

#include <QSqlDatabase>
#include <QString>

// The data module: owns the working and the service connection of one program folder.
// Connections are named per instance, so tests may hold several program folders in one process.
class TDM
{
public:
    explicit TDM(const QString &programFolder);
    ~TDM();
    TDM(const TDM &) = delete;
    TDM &operator=(const TDM &) = delete;

    const QString &programFolder() const { return m_folder; }
    // Absolute path of a file in the program folder.
    QString path(const QString &fileName) const;

    QSqlDatabase working() const;
    QSqlDatabase service() const;

    // Throw DbError when the file is missing or the engine refuses it.
    void openWorking();
    void openService();
    void close();
    bool isWorkingOpen() const;
    bool isServiceOpen() const;
    bool isOpen() const { return isWorkingOpen() && isServiceOpen(); }

    // SPR_VERSION of the service database as read at start-up.
    const QString &referenceVersion() const { return m_referenceVersion; }
    void setReferenceVersion(const QString &version) { m_referenceVersion = version; }

    // The refusal to show when the disk of the program folder or of the engine's lock folder is (nearly) full,
    // else empty. The engine would die attaching there.
    QString spaceShortage() const;

    // Points the embedded engine's lock folder into the program folder unless the environment names one:
    // every process using these databases must share it. Call before the first connection of the process.
    static void prepareEngine(const QString &programFolder);
    // Where the engine of this process keeps its lock files.
    static QString lockFolder();

private:
    void open(QSqlDatabase &db, const QString &fileName);

    QString m_folder;
    QString m_workingName;
    QString m_serviceName;
    QString m_referenceVersion;
};
