/*
 * Drives the embedded engine's service manager through its C API. Each public call builds a
 * parameter block with Request and hands it to run, which attaches, starts the action, drains its
 * output lines and detaches. A failure at attach, at start or while reading output becomes a
 * DbError with the engine's interpreted status text. A database held elsewhere is turned into the
 * shared locked message.
 */
#include "EngineService.h"

#include "DbError.h"
#include "Sql.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include <ibase.h>

namespace {

QString statusText(const ISC_STATUS *status)
{
    QStringList lines;
    char buffer[1024];
    const ISC_STATUS *p = status;
    // fb_interpret advances p through the status vector and returns 0 when no message remains.
    // Each non-blank message becomes one line.
    while (fb_interpret(buffer, sizeof buffer, &p)) {
        const QString line = QString::fromLocal8Bit(buffer).trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    const QString text = lines.join(QLatin1Char('\n'));
    // A database held by another process maps to the same text that Sql::errorText gives, so both
    // paths show one message.
    if (text.contains(QStringLiteral("Database already opened with engine instance"), Qt::CaseInsensitive))
        return Sql::lockedText();
    return text.isEmpty() ? QStringLiteral("Ошибка сервиса базы данных.") : text;
}

// A service parameter block: tags with 2-byte lengths (strings) or 4-byte values, little-endian as the engine
// reads them on every platform.
class Request
{
public:
    explicit Request(char action) { m_bytes.append(action); }
    void text(char tag, const QString &value)
    {
        const QByteArray bytes = QFile::encodeName(value);
        m_bytes.append(tag);
        // The length goes out as two bytes, low byte first: a 300-byte path gives 0x2C, then 0x01.
        m_bytes.append(char(bytes.size() & 0xff));
        m_bytes.append(char((bytes.size() >> 8) & 0xff));
        m_bytes.append(bytes);
    }
    void number(char tag, quint32 value)
    {
        m_bytes.append(tag);
        // Four bytes, low byte first: the value 0x00000102 is written as 02 01 00 00.
        for (int i = 0; i < 4; ++i)
            m_bytes.append(char((value >> (8 * i)) & 0xff));
    }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Attaches to the service manager, starts the request and reads its output until it ends. The engine reports
// a failed service through the status of the query that reads its output.
void run(const Request &request)
{
    ISC_STATUS_ARRAY status = {};
    isc_svc_handle service = 0;
    QByteArray attach;
    // The attach block holds the version tags, then the user name as a one-byte length followed by
    // its bytes.
    attach.append(char(isc_spb_version));
    attach.append(char(isc_spb_current_version));
    const QByteArray user("SYSDBA");
    attach.append(char(isc_spb_user_name));
    attach.append(char(user.size()));
    attach.append(user);
    char name[] = "service_mgr";
    if (isc_service_attach(status, 0, name, &service, static_cast<unsigned short>(attach.size()), attach.constData()))
        throw DbError(statusText(status));

    QString error;
    if (isc_service_start(status, &service, nullptr, static_cast<unsigned short>(request.bytes().size()),
                          request.bytes().constData())) {
        error = statusText(status);
    } else {
        const char items[] = {isc_info_svc_line};
        char buffer[4096];
        bool finished = false;
        while (!finished) {
            if (isc_service_query(status, &service, nullptr, 0, nullptr, sizeof items, items, sizeof buffer, buffer)) {
                error = statusText(status);
                break;
            }
            const char *p = buffer;
            const char *end = buffer + sizeof buffer;
            // Walks the reply items. Each isc_info_svc_line carries a 2-byte length and that many
            // bytes of text. A zero-length line means the service has no more output, and this
            // ends the outer loop.
            while (p < end && *p != isc_info_end) {
                const char tag = *p++;
                if (tag != isc_info_svc_line) {
                    // Truncated or not ready: ask again.
                    break;
                }
                const int length = isc_portable_integer(reinterpret_cast<const ISC_UCHAR *>(p), 2);
                p += 2 + length;
                if (length == 0)
                    finished = true;
            }
        }
    }
    // Detach uses its own status vector, so it cannot overwrite the error already captured. It
    // runs before the throw, so the handle is released on both paths.
    ISC_STATUS_ARRAY detach = {};
    isc_service_detach(detach, &service);
    if (!error.isEmpty())
        throw DbError(error);
}

} // namespace

namespace EngineService {

void backup(const QString &database, const QString &backupFile)
{
    Request request(isc_action_svc_backup);
    request.text(isc_spb_dbname, database);
    request.text(isc_spb_bkp_file, backupFile);
    // Collecting old record versions is the engine's work, not the backup's: it would only make a backup slower.
    request.number(isc_spb_options, isc_spb_bkp_no_garbage_collect);
    run(request);
}

void restore(const QString &backupFile, const QString &database)
{
    Request request(isc_action_svc_restore);
    request.text(isc_spb_bkp_file, backupFile);
    request.text(isc_spb_dbname, database);
    request.number(isc_spb_options, isc_spb_res_create);
    run(request);
}

void validate(const QString &database)
{
    Request request(isc_action_svc_repair);
    request.text(isc_spb_dbname, database);
    request.number(isc_spb_options, isc_spb_rpr_validate_db | isc_spb_rpr_full);
    run(request);
}

} // namespace EngineService
