#pragma once

#include <QString>

#include <exception>

// A refused archive operation; `text()` is one of the container's fixed texts ("Archive file not found", ...).
class ZLBError : public std::exception
{
public:
    explicit ZLBError(QString text, QString detail = QString())
        : m_text(std::move(text)), m_detail(std::move(detail)), m_utf8(m_text.toUtf8())
    {
    }
    const QString &text() const { return m_text; }
    // Why, where the fixed text does not say it (a limit, for instance); may be empty.
    const QString &detail() const { return m_detail; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QString m_detail;
    QByteArray m_utf8;
};
