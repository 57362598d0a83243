#pragma once

#include <QString>

// The trace of operations written to Log.txt in the program folder. Each channel has a switch; both are off and
// nothing turns them on, so normal runs write nothing. Kept for diagnosing a customer's installation.
namespace TraceLog {

enum class Channel { MainWindow, DataModule };

void setFolder(const QString &programFolder);
void setEnabled(Channel channel, bool on);
bool isEnabled(Channel channel);

// "<time> <text> " and a line break; a second failed attempt to open the file drops the line.
void write(Channel channel, const QString &text);
// 70 "-" without the time.
void separator(Channel channel);

// Writes ">name" now and "<name" when it goes out of scope.
class Scope
{
public:
    Scope(Channel channel, const char *name);
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

private:
    Channel m_channel;
    const char *m_name;
};

} // namespace TraceLog
