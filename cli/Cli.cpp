#include "Cli.h"

#include "ConnectToBase.h"
#include "DbError.h"
#include "OrganizationOps.h"
#include "YearOps.h"
#include "TDM.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QLocale>
#include <QTextStream>

#include <cstdio>

namespace Cli {

namespace {

QTextStream &errStream()
{
    static QTextStream err(stderr);
    err.setEncoding(QStringConverter::Utf8);
    return err;
}

void printError(const QString &text)
{
    errStream() << text << "\n\n";
    errStream().flush();
}

const QStringList kKeyColumns{QStringLiteral("ID_ORG"), QStringLiteral("ID_YEAR")};

} // namespace

void CliMessenger::message(const QString &text, const QString &, Icon)
{
    if (m_toStdout) {
        QTextStream out(stdout);
        out.setEncoding(QStringConverter::Utf8);
        out << text << "\n\n";
        return;
    }
    printError(text);
}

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
    printError(text);
}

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
    if (max >= 0 && m_pos.size() > max)
        throw UsageError{QStringLiteral("Лишний аргумент: %1").arg(m_pos.at(max))};
}

void Args::expectOptions(const QStringList &allowed) const
{
    for (auto it = m_opt.cbegin(); it != m_opt.cend(); ++it)
        if (!allowed.contains(it.key()))
            throw UsageError{QStringLiteral("Неизвестный параметр: %1").arg(it.key())};
}

QString numberText(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString listingValue(const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble());
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
    default:
        break;
    }
    QString text = value.toString();
    for (QChar &c : text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return text;
}

void printListing(QTextStream &out, const QStringList &header, const QList<QVariantList> &rows)
{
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
    context.messenger->error(QStringLiteral("Запись с кодом %1 не найдена.").arg(id));
    return Refused;
}

TDM *openYear(Context &context, int yearId)
{
    TDM *dm = context.open();
    if (dm && YearOps::organizationOf(*dm, yearId) == 0) {
        notFound(context, yearId);
        return nullptr;
    }
    return dm;
}

TDM *openOrganization(Context &context, int orgId)
{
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
        if (eq <= 0)
            throw UsageError{QStringLiteral("Ожидалось COLUMN=VALUE: %1").arg(pair)};
        const QString column = pair.left(eq).trimmed().toUpper();
        if (column.startsWith(QLatin1Char('_')) || column.startsWith(QStringLiteral("_ID")) || kKeyColumns.contains(column))
            throw UsageError{QStringLiteral("Ключевой столбец нельзя изменить: %1").arg(column)};
        out.append({column, pair.mid(eq + 1)});
    }
    return out;
}

QVariant parseIndex(const QString &column, const QString &text)
{
    if (text.isEmpty())
        return QVariant(QMetaType(QMetaType::LongLong));
    // The editors' field takes at most six digits; a longer text would not even fit the column.
    constexpr qsizetype kIndexDigits = 6;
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
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || t.count(QLatin1Char('.')) > 1)
        throw UsageError{QStringLiteral("Неверное число %1: %2").arg(column, text)};
    return value;
}

bool parseFlag(const QString &column, const QString &text)
{
    if (text == QLatin1String("0"))
        return false;
    if (text == QLatin1String("1"))
        return true;
    throw UsageError{QStringLiteral("Флаг %1 принимает 0 или 1: %2").arg(column, text)};
}

int run(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList argsIn = app.arguments().mid(1);

    QString folder = QCoreApplication::applicationDirPath();
    bool yes = false;
    while (!argsIn.isEmpty() && argsIn.first().startsWith(QStringLiteral("--"))) {
        const QString option = argsIn.takeFirst();
        if (option == QLatin1String("--yes")) {
            yes = true;
        } else if (option == QLatin1String("--dir") && !argsIn.isEmpty()) {
            folder = QDir(argsIn.takeFirst()).absolutePath();
        } else {
            printError(QStringLiteral("Неизвестный параметр: %1").arg(option));
            return Usage;
        }
    }
    if (argsIn.isEmpty()) {
        printError(QStringLiteral("Не указана команда."));
        return Usage;
    }
    const QString name = argsIn.takeFirst();

    CommandTable table;
    registerStorageCommands(table);
    registerRequisiteCommands(table);
    registerUpdateCommands(table);
    registerWasteCommands(table);
    registerImportCommands(table);
    registerReportCommands(table);
    registerObjectCommands(table);
    registerBackupCommands(table);

    const Command *command = nullptr;
    for (const Command &c : table)
        if (c.name == name)
            command = &c;
    if (!command) {
        printError(QStringLiteral("Неизвестная команда: %1").arg(name));
        return Usage;
    }

    CliMessenger messenger(yes);
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    std::unique_ptr<TDM> dm;
    Context context;
    context.folder = folder;
    context.messenger = &messenger;
    context.out = &out;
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
            if (a.startsWith(QStringLiteral("--")) && a.size() > 2) {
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
        const int code = command->run(context, Args(positionals, options));
        out.flush();
        return code;
    } catch (const UsageError &e) {
        out.flush();
        printError(e.text);
        return Usage;
    } catch (const DbError &e) {
        out.flush();
        printError(e.message());
        return Refused;
    }
}

} // namespace Cli
