/*
 * Appends diagnostic lines to Log.txt in a folder given once by setFolder, with an on/off switch
 * per channel held in file-level state. write and separator drop their line while the channel is
 * off or no folder is set. Otherwise each line opens the file for appending, writes UTF-8 and
 * closes it when the QFile goes out of scope. A Scope writes a '>' line when built and a matching
 * '<' line when destroyed, so nested scopes bracket each other in the log.
 */
#include "TraceLog.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTime>

namespace {

QString g_folder;
bool g_enabled[2] = {false, false};

// MainWindow uses the first slot and every other channel the second; returning a reference lets
// setEnabled and isEnabled share one lookup.
bool &switchOf(TraceLog::Channel channel)
{
    return g_enabled[channel == TraceLog::Channel::MainWindow ? 0 : 1];
}

void append(const QString &line)
{
    QFile file(QDir(g_folder).absoluteFilePath(QStringLiteral("Log.txt")));
    if (!file.open(QIODevice::Append | QIODevice::Text) && !file.open(QIODevice::Append | QIODevice::Text))
        return;
    file.write(line.toUtf8());
}

} // namespace

namespace TraceLog {

void setFolder(const QString &programFolder)
{
    g_folder = programFolder;
}

void setEnabled(Channel channel, bool on)
{
    switchOf(channel) = on;
}

bool isEnabled(Channel channel)
{
    return switchOf(channel);
}

void write(Channel channel, const QString &text)
{
    if (!isEnabled(channel) || g_folder.isEmpty())
        return;
    append(QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat) + QLatin1Char(' ') + text
           + QStringLiteral(" \n"));
}

void separator(Channel channel)
{
    if (!isEnabled(channel) || g_folder.isEmpty())
        return;
    append(QString(70, QLatin1Char('-')) + QStringLiteral(" \n"));
}

// Only the pointer is kept, so name must stay valid until the destructor runs, as a string literal
// does.
Scope::Scope(Channel channel, const char *name) : m_channel(channel), m_name(name)
{
    write(m_channel, QLatin1Char('>') + QString::fromLatin1(m_name));
}

Scope::~Scope()
{
    write(m_channel, QLatin1Char('<') + QString::fromLatin1(m_name));
}

} // namespace TraceLog
