#pragma once

#include <QString>

#include <exception>

// A refused archive operation; `text()` is one of the container's fixed texts ("Archive file not found", ...).
class ZLBError : public std::exception
{
public:
    explicit ZLBError(QString text) : m_text(std::move(text)), m_utf8(m_text.toUtf8()) {}
    const QString &text() const { return m_text; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};
