#pragma once

#include <QByteArray>
#include <QString>

// Addresses the program reaches outside: the update server and the web pages, read from settings.ini
// (sections Update and Web). A Web key absent from the file takes the address compiled in; a key present but
// empty means "not configured".
struct UpdateSettings
{
    QString server;  // [Update] Server: scheme and host of the update server
    QString portal;  // [Web] Portal: the authority's reporting portal
    QString support; // [Web] Support: the support site
    QString reader;  // [Web] Reader: the download page of a PDF reader

    static UpdateSettings read(const QString &programFolder);
    // The reporting portal of the federal supervisory service.
    static QString defaultPortal() { return QStringLiteral("https://lk.rpn.gov.ru"); }
    // The project has no support page yet.
    static QString defaultSupport() { return {}; }
    // Windows has a download page for a PDF reader; on Linux the reader comes from the distribution's packages.
    static QString defaultReader()
    {
#ifdef Q_OS_WIN
        return QStringLiteral("https://get.adobe.com/reader/");
#else
        return {};
#endif
    }
    // The key compiled in from UPDATE_PUBLIC_KEY_PEM; empty when the build named none.
    static QByteArray compiledPublicKey();
};
