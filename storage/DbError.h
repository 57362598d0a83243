#pragma once

#include <QString>

#include <exception>

// A statement or connection that failed. It travels up to the command's top-level handler, which shows
// `message()` in an error box; the program keeps running.
class DbError : public std::exception
{
public:
    explicit DbError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
