/*
 * Runs the command-line front end. run first refuses any raw argument that is not UTF-8 or that
 * starts with a BOM. It then reads the global options (--yes, --help, --dir) up to the command
 * name and finds the command in the table from commandTable. The remaining words are split into
 * positionals and options, the folder is checked, and the command is called with a Context whose
 * open callback connects a TDM only when asked. Commands report through CliMessenger and the
 * listing helpers; Args and the parse helpers throw UsageError, and run turns UsageError and
 * DbError into the Usage and Refused exit codes.
 */
#include "Cli.h"

#include "ConnectToBase.h"
#include "DbError.h"
#include "OrganizationOps.h"
#include "ProgramFolder.h"
#include "YearOps.h"
#include "TDM.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QLocale>
#include <QStringDecoder>
#include <QTextStream>

#include <cstdio>

namespace Cli {

namespace {

QTextStream &errStream()
{
    // One stderr stream is shared by all errors. It is set to UTF-8 on every call, so non-ASCII
    // text prints the same under any locale.
    static QTextStream err(stderr);
    err.setEncoding(QStringConverter::Utf8);
    return err;
}

void printError(const QString &text)
{
    // Each message ends with a blank line and is flushed at once, so it appears before anything
    // written later.
    errStream() << text << "\n\n";
    errStream().flush();
}

// The columns that tie a row to its organization and year; columnValues refuses to change them.
const QStringList kKeyColumns{QStringLiteral("ID_ORG"), QStringLiteral("ID_YEAR")};

} // namespace

void CliMessenger::message(const QString &text, const QString &, Icon)
{
    // With m_toStdout set, messages are normal output on stdout; otherwise they go to stderr.
    if (m_toStdout) {
        QTextStream out(stdout);
        out.setEncoding(QStringConverter::Utf8);
        out << text << "\n\n";
        return;
    }
    printError(text);
}

// Nothing is asked interactively: the answer is m_yes, set from --yes in run. A no is recorded in
// m_declined, and when output is not going to stdout the question is printed to stderr so the user
// sees what was declined.
bool CliMessenger::ask(const QString &text, const QString &title, Icon icon, Buttons)
{
    if (m_toStdout)
        message(text, title, icon);
    if (!m_yes) {
        m_declined = true;
        if (!m_toStdout)
            printError(text);
    }
    return m_yes;
}

void CliMessenger::status(const QString &text)
{
    // Status lines go to stderr, so they never mix into listings on stdout.
    printError(text);
}

// Reads positional i as a record id. A missing argument or text that is not an integer raises
// UsageError.
int Args::id(int i) const
{
    if (i >= m_pos.size())
        throw UsageError{QStringLiteral("Не хватает аргументов.")};
    bool ok = false;
    const int value = m_pos.at(i).toInt(&ok);
    if (!ok)
        throw UsageError{QStringLiteral("Ожидался числовой код записи: %1").arg(m_pos.at(i))};
    return value;
}

void Args::expectCount(int min, int max) const
{
    if (m_pos.size() < min)
        throw UsageError{QStringLiteral("Не хватает аргументов.")};
    // A negative max means there is no upper bound. When there are too many arguments, the first
    // extra one, at index max, is named.
    if (max >= 0 && m_pos.size() > max)
        throw UsageError{QStringLiteral("Лишний аргумент: %1").arg(m_pos.at(max))};
}

void Args::expectOptions(const QStringList &allowed) const
{
    // Any option not in allowed is a usage error, so a command that passes {} accepts no options.
    for (auto it = m_opt.cbegin(); it != m_opt.cend(); ++it)
        if (!allowed.contains(it.key()))
            throw UsageError{QStringLiteral("Неизвестный параметр: %1").arg(it.key())};
}

QString numberText(double value)
{
    // Also catches -0.0, which compares equal to 0. Other values print the shortest round-trip
    // digits in fixed notation, e.g. 1.5 prints as 1.5, and 1e20 prints with no exponent.
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString listingValue(const QVariant &value)
{
    // A null value prints as an empty cell.
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble());
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        // A date-time shows only its date.
        return value.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
    default:
        break;
    }
    // A stored name must not drive the terminal: tabs and line breaks become one blank (a CR LF pair is one
    // line break), every other control character is shown as \xHH.
    const QString text = value.toString();
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\t' || c == u'\n') {
            shown += QLatin1Char(' ');
        } else if (c == u'\r') {
            shown += QLatin1Char(' ');
            // A CR LF pair becomes a single blank because the LF is skipped.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c < 0x20 || (c >= 0x7f && c <= 0x9f)) {
            // C0 controls, DEL and C1 controls print as \x plus two upper-case hex digits, e.g.
            // character 27 shows as \x1B.
            shown += QStringLiteral("\\x") + QString::number(int(c), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        } else {
            shown += text.at(i);
        }
    }
    return shown;
}

void printListing(QTextStream &out, const QStringList &header, const QList<QVariantList> &rows)
{
    // Prints the header and then one line per row, with cells separated by tabs and each value
    // shaped by listingValue.
    out << header.join(QLatin1Char('\t')) << '\n';
    for (const QVariantList &row : rows) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << listingValue(v);
        out << cells.join(QLatin1Char('\t')) << '\n';
    }
}

int notFound(Context &context, int id)
{
    // Reports the missing id through the messenger and returns Refused for the caller to pass on.
    context.messenger->error(QStringLiteral("Запись с кодом %1 не найдена.").arg(id));
    return Refused;
}

TDM *openYear(Context &context, int yearId)
{
    // Opens the databases, then treats an organization of 0 from organizationOf as no such year.
    // Returns null when opening fails, or when the year is missing after reporting it.
    TDM *dm = context.open();
    if (dm && YearOps::organizationOf(*dm, yearId) == 0) {
        notFound(context, yearId);
        return nullptr;
    }
    return dm;
}

TDM *openOrganization(Context &context, int orgId)
{
    // Works like openYear but checks that the organization exists.
    TDM *dm = context.open();
    if (dm && !OrganizationOps::exists(*dm, orgId)) {
        notFound(context, orgId);
        return nullptr;
    }
    return dm;
}

QList<QPair<QString, QString>> columnValues(const QStringList &pairs)
{
    QList<QPair<QString, QString>> out;
    for (const QString &pair : pairs) {
        const int eq = pair.indexOf(QLatin1Char('='));
        // An eq of 0 (empty column name) or -1 (no '=') is refused. The value is everything after
        // the first '=', and may be empty or contain further '=' signs.
        if (eq <= 0)
            throw UsageError{QStringLiteral("Ожидалось COLUMN=VALUE: %1").arg(pair)};
        // The name is trimmed and upper-cased, so 'id_org=5' is compared as ID_ORG and refused.
        const QString column = pair.left(eq).trimmed().toUpper();
        // Refuses any column that starts with '_' and both key columns.
        if (column.startsWith(QLatin1Char('_')) || column.startsWith(QStringLiteral("_ID")) || kKeyColumns.contains(column))
            throw UsageError{QStringLiteral("Ключевой столбец нельзя изменить: %1").arg(column)};
        out.append({column, pair.mid(eq + 1)});
    }
    return out;
}

QVariant parseIndex(const QString &column, const QString &text)
{
    // Empty text gives a null LongLong, which clears the column.
    if (text.isEmpty())
        return QVariant(QMetaType(QMetaType::LongLong));
    // The editors' field takes at most six digits; a longer text would not even fit the column.
    constexpr qsizetype kIndexDigits = 6;
    // Only 1 to 6 ASCII digits pass: '012345' gives 12345, while '1234567' and '-1' are refused.
    bool digitsOnly = text.size() <= kIndexDigits;
    for (const QChar c : text)
        digitsOnly = digitsOnly && c.unicode() >= '0' && c.unicode() <= '9';
    if (!digitsOnly)
        throw UsageError{QStringLiteral("Неверное значение %1: %2").arg(column, text)};
    return text.toLongLong();
}

QVariant parseDate(const QString &column, const QString &text)
{
    if (text.isEmpty())
        return QVariant(QMetaType(QMetaType::QDate));
    // The text must be exactly dd.MM.yyyy. A date that does not exist, such as 31.02.2020, is
    // invalid and refused.
    const QDate date = QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
    if (!date.isValid())
        throw UsageError{QStringLiteral("Неверная дата %1: %2").arg(column, text)};
    return date;
}

QVariant parseNumber(const QString &column, const QString &text)
{
    if (text.isEmpty())
        return QVariant(QMetaType(QMetaType::Double));
    QString t = text;
    // Accepts a decimal comma: '1,5' becomes 1.5. Text with two separators, such as '1,5.2', is
    // refused.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || t.count(QLatin1Char('.')) > 1)
        throw UsageError{QStringLiteral("Неверное число %1: %2").arg(column, text)};
    return value;
}

bool parseFlag(const QString &column, const QString &text)
{
    // Accepts only the exact texts 0 and 1.
    if (text == QLatin1String("0"))
        return false;
    if (text == QLatin1String("1"))
        return true;
    throw UsageError{QStringLiteral("Флаг %1 принимает 0 или 1: %2").arg(column, text)};
}

QString argumentRefusal(const QByteArray &raw, int position)
{
    // The UTF-8 byte order mark gets its own message, checked before decoding. position is the
    // argument's index in argv.
    if (raw.startsWith("\xEF\xBB\xBF"))
        return QStringLiteral("Аргумент %1 начинается с метки порядка байтов (BOM): такой аргумент не принимается.").arg(position);
    // The decoder keeps no BOM of its own and reports every malformed sequence instead of replacing it silently.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder(raw);
    Q_UNUSED(text);
    // Any malformed sequence sets hasError. The decoded text is not used; only the check matters.
    if (decoder.hasError())
        return QStringLiteral("Аргумент %1 не в кодировке UTF-8: такой аргумент не принимается.").arg(position);
    return QString();
}

CommandTable commandTable()
{
    // The registration order sets the order in which help lists the commands.
    CommandTable table;
    registerStorageCommands(table);
    registerRequisiteCommands(table);
    registerUpdateCommands(table);
    registerWasteCommands(table);
    registerImportCommands(table);
    registerReportCommands(table);
    registerObjectCommands(table);
    registerBackupCommands(table);
    registerHelpCommand(table);
    return table;
}

QString commandList(const CommandTable &table)
{
    QString text = QStringLiteral("Использование: kestrivan-2tp-cli [--dir ПАПКА] [--yes] КОМАНДА [АРГУМЕНТЫ]\n"
                                  "Справка по команде: kestrivan-2tp-cli КОМАНДА --help\n\nКоманды:\n");
    // Names are padded to the longest name plus two, so every summary starts in the same column.
    qsizetype width = 0;
    for (const Command &c : table)
        width = std::max(width, c.name.size());
    for (const Command &c : table)
        text += QStringLiteral("  ") + c.name.leftJustified(width + 2) + c.summary + QLatin1Char('\n');
    return text;
}

QString commandUsage(const Command &command)
{
    QString text;
    // Each line of usage is one form. The first form gets the usage heading and later ones are
    // indented under it; an empty form prints just the command name.
    const QStringList forms = command.usage.split(QLatin1Char('\n'));
    for (int i = 0; i < forms.size(); ++i) {
        text += (i == 0 ? QStringLiteral("Использование: ") : QStringLiteral("               "))
              + QStringLiteral("kestrivan-2tp-cli ") + command.name;
        if (!forms.at(i).isEmpty())
            text += QLatin1Char(' ') + forms.at(i);
        text += QLatin1Char('\n');
    }
    return text + command.summary + QLatin1Char('\n');
}

namespace {

int help(Context &c, const Args &args)
{
    args.expectCount(0, 1);
    args.expectOptions({});
    if (args.count() == 0) {
        *c.out << commandList(*c.table);
        return Done;
    }
    // Looks for an exact name match; an unknown name is a usage error.
    for (const Command &command : *c.table)
        if (command.name == args.at(0)) {
            *c.out << commandUsage(command);
            return Done;
        }
    throw UsageError{QStringLiteral("Неизвестная команда: %1").arg(args.at(0))};
}

} // namespace

void registerHelpCommand(CommandTable &table)
{
    table.append({QStringLiteral("help"), {}, help, QStringLiteral("[КОМАНДА]"),
                  QStringLiteral("список команд или справка по одной команде")});
}

int run(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Taken from the raw bytes: a decoded argument would already hold replacement characters.
    QStringList argsIn;
    for (int i = 1; i < argc; ++i) {
        const QByteArray raw(argv[i]);
        // An argument that is not UTF-8 or starts with a BOM stops the program with Usage before
        // any parsing.
        const QString refusal = argumentRefusal(raw, i);
        if (!refusal.isEmpty()) {
            printError(refusal);
            return Usage;
        }
        argsIn << QString::fromUtf8(raw);
    }

    QString dirOption;
    bool yes = false;
    bool helpAsked = false;
    // Global options are read only until the first word without '--', which is the command name. A
    // '--dir' at the very end falls through to the unknown-option message.
    while (!argsIn.isEmpty() && argsIn.first().startsWith(QStringLiteral("--"))) {
        const QString option = argsIn.takeFirst();
        if (option == QLatin1String("--yes")) {
            yes = true;
        } else if (option == QLatin1String("--help")) {
            helpAsked = true;
        } else if (option == QLatin1String("--dir") && !argsIn.isEmpty()) {
            dirOption = argsIn.takeFirst();
            if (dirOption.isEmpty()) {
                printError(QStringLiteral("Параметру --dir нужно значение."));
                return Usage;
            }
        } else {
            printError(QStringLiteral("Неизвестный параметр: %1").arg(option));
            return Usage;
        }
    }

    const CommandTable table = commandTable();
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    // '--help' with no command prints the list and succeeds. No command at all is an error, and
    // the same list then goes to stderr.
    if (helpAsked && argsIn.isEmpty()) {
        out << commandList(table);
        return Done;
    }
    if (argsIn.isEmpty()) {
        printError(QStringLiteral("Не указана команда.\n") + commandList(table));
        return Usage;
    }
    const QString name = argsIn.takeFirst();

    const Command *command = nullptr;
    for (const Command &c : table)
        if (c.name == name)
            command = &c;
    if (!command) {
        printError(QStringLiteral("Неизвестная команда: %1\nСписок команд: kestrivan-2tp-cli --help").arg(name));
        return Usage;
    }

    // The folder comes from --dir, or from the program's own folder when none is given. The choice
    // is checked further down, and only for commands other than help.
    const ProgramFolder::Choice choice = ProgramFolder::resolve(dirOption, QCoreApplication::applicationDirPath());
    const QString folder = choice.folder;

    CliMessenger messenger(yes);
    std::unique_ptr<TDM> dm;
    Context context;
    context.folder = folder;
    context.table = &table;
    context.messenger = &messenger;
    context.out = &out;
    // Called by commands that need the databases. It creates the TDM in dm, which run owns, so the
    // TDM lives until run returns. It yields null when connectToBase does not report Connected.
    context.open = [&]() -> TDM * {
        dm = std::make_unique<TDM>(folder);
        if (connectToBase(*dm, messenger) != ConnectState::Connected)
            return nullptr;
        return dm.get();
    };

    try {
        QStringList positionals;
        QHash<QString, QString> options;
        for (int i = 0; i < argsIn.size(); ++i) {
            const QString &a = argsIn.at(i);
            // '--help' anywhere after the command asks for that command's usage, whatever else is
            // given.
            if (a == QLatin1String("--help"))
                helpAsked = true;
            else if (a.startsWith(QStringLiteral("--")) && a.size() > 2) {
                // Options listed in valueOptions take the next word as their value, even one
                // starting with '--'. Any other option is a flag stored with an empty value.
                if (command->valueOptions.contains(a)) {
                    if (i + 1 >= argsIn.size())
                        throw UsageError{QStringLiteral("Параметру %1 нужно значение.").arg(a)};
                    options.insert(a, argsIn.at(++i));
                } else {
                    options.insert(a, QString());
                }
            } else {
                positionals << a;
            }
        }
        if (helpAsked) {
            out << commandUsage(*command);
            return Done;
        }
        if (command->name != QLatin1String("help")) {
            // Checked before anything touches the folder: the engine's lock folder would create it.
            const QString refusal = ProgramFolder::refusal(choice);
            if (!refusal.isEmpty()) {
                messenger.error(refusal);
                return Refused;
            }
        }
        // The command's own result is the exit code, and stdout is flushed before it is returned.
        const int code = command->run(context, Args(positionals, options));
        out.flush();
        return code;
    } catch (const UsageError &e) {
        out.flush();
        printError(e.text);
        return Usage;
    } catch (const DbError &e) {
        // A DbError thrown by a command ends the program as Refused, with its message on stderr
        // after any output written so far.
        out.flush();
        printError(e.message());
        return Refused;
    }
}

} // namespace Cli
