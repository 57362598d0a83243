#pragma once

#include "Messenger.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class TDM;
class QTextStream;

namespace Cli {

enum Exit { Done = 0, Refused = 1, Usage = 2, Cancelled = 3 };

// Thrown for bad usage; ends the command with exit 2 and the text on stderr.
struct UsageError
{
    QString text;
};

// Prints messages as the command line contract says: boxes and questions answered No on stderr, each followed
// by an empty line; with `toStdout` (check, update) every box goes to stdout in order instead.
class CliMessenger : public Messenger
{
public:
    explicit CliMessenger(bool yes) : m_yes(yes) {}
    void message(const QString &text, const QString &title, Icon icon) override;
    bool ask(const QString &text, const QString &title, Icon icon, Buttons buttons) override;
    void status(const QString &text) override;

    void setMessagesToStdout(bool on) { m_toStdout = on; }
    bool answersYes() const { return m_yes; }
    // Whether a question was answered No/Cancel since the command began.
    bool declined() const { return m_declined; }

private:
    bool m_yes;
    bool m_toStdout = false;
    bool m_declined = false;
};

// One parsed invocation: positionals and options after the command.
class Args
{
public:
    Args(QStringList positionals, QHash<QString, QString> options) : m_pos(std::move(positionals)), m_opt(std::move(options)) {}
    int count() const { return int(m_pos.size()); }
    const QString &at(int i) const { return m_pos.at(i); }
    QStringList from(int i) const { return m_pos.mid(i); }
    bool has(const QString &option) const { return m_opt.contains(option); }
    QString option(const QString &option) const { return m_opt.value(option); }
    // Positional i as a whole number; usage error otherwise.
    int id(int i) const;
    void expectCount(int min, int max) const;
    void expectOptions(const QStringList &allowed) const;

private:
    QStringList m_pos;
    QHash<QString, QString> m_opt;
};

struct Command;
using CommandTable = QList<Command>;

struct Context
{
    QString folder;
    // The dispatcher's table, for `help`.
    const CommandTable *table = nullptr;
    CliMessenger *messenger = nullptr;
    QTextStream *out = nullptr;
    // Opens both databases as the start-up does; null after printing the refusal.
    std::function<TDM *()> open;
};

// One row per command: the dispatcher, `--help` and `COMMAND --help` all read it, and cli/COMMANDS.md is checked
// against it.
struct Command
{
    QString name;
    // Options that take a value (all others are flags).
    QStringList valueOptions;
    std::function<int(Context &, const Args &)> run;
    // What follows the name; several forms one per line (zlb).
    QString usage;
    // One line for the list of commands.
    QString summary;
};

// The full table the dispatcher uses, in the order `--help` lists it.
CommandTable commandTable();
// `--help`: the invocation and one line per command.
QString commandList(const CommandTable &table);
// `COMMAND --help`: every form of the command's usage, then its summary.
QString commandUsage(const Command &command);
// Why a raw argument cannot be taken (not UTF-8, or a byte-order mark first); empty when it can.
QString argumentRefusal(const QByteArray &raw, int position);

// Listing output: header and rows, tab-separated, values cleaned as the contract says.
void printListing(QTextStream &out, const QStringList &header, const QList<QVariantList> &rows);
QString listingValue(const QVariant &value);
// Shortest text that reads back to the same double, with ".".
QString numberText(double value);

// "Запись с кодом <id> не найдена." and exit 1.
int notFound(Context &context, int id);
// Open the databases and check that the year (organization) exists; null after the refusal was printed.
TDM *openYear(Context &context, int yearId);
TDM *openOrganization(Context &context, int orgId);

// COLUMN=VALUE pairs, column names upper-cased; usage error on a pair without "=" or a key column.
QList<QPair<QString, QString>> columnValues(const QStringList &pairs);
// Value parsers of the contract; each throws UsageError on a malformed value.
QVariant parseIndex(const QString &column, const QString &text);
QVariant parseDate(const QString &column, const QString &text);
QVariant parseNumber(const QString &column, const QString &text);
bool parseFlag(const QString &column, const QString &text);

void registerStorageCommands(CommandTable &table);
void registerRequisiteCommands(CommandTable &table);
void registerUpdateCommands(CommandTable &table);
void registerWasteCommands(CommandTable &table);
void registerImportCommands(CommandTable &table);
void registerReportCommands(CommandTable &table);
void registerObjectCommands(CommandTable &table);
void registerBackupCommands(CommandTable &table);
void registerHelpCommand(CommandTable &table);

int run(int argc, char **argv);

} // namespace Cli
