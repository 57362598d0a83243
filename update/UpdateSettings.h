#pragma once

#include <QByteArray>
#include <QString>

// Addresses the program reaches outside: the update server and the web pages, read from settings.ini
// (sections Update and Web); an empty value means "not configured".
struct UpdateSettings
{
    QString server;  // [Update] Server: scheme and host of the update server
    QString portal;  // [Web] Portal: the authority's reporting portal
    QString support; // [Web] Support: the support site
    QString reader;  // [Web] Reader: the download page of a PDF reader

    static UpdateSettings read(const QString &programFolder);
    // The key compiled in from UPDATE_PUBLIC_KEY_PEM; empty when the build named none.
    static QByteArray compiledPublicKey();
};
