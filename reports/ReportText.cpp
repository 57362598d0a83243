/*
 * Turns report values into the text the report writers put in cells. It covers a Windows-1251
 * round trip that swaps characters the code page lacks for "?", an MD5 hex id, OKATO padding,
 * splitting an OKVED list, joining an address, and number, date, flag and scale formats. The
 * code-page character set is built once, on first use, and every later call reuses it.
 */
#include "ReportText.h"

#include <QCryptographicHash>
#include <QSet>
#include <QStringDecoder>

#include <cmath>

namespace ReportText {

namespace {

// The characters Windows-1251 can hold, made once from the code page itself.
const QSet<char16_t> &cp1251Characters()
{
    // The 256 single bytes are decoded in one pass. Bytes the code page leaves undefined come back
    // as U+FFFD and are dropped, so the set holds only characters the page can encode.
    static const QSet<char16_t> set = [] {
        QSet<char16_t> s;
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        QStringDecoder decoder("windows-1251");
        const QString decoded = decoder(all);
        for (const QChar c : decoded)
            if (c != QChar::ReplacementCharacter)
                s.insert(c.unicode());
        return s;
    }();
    return set;
}

} // namespace

QString throughCp1251(const QString &text)
{
    const QSet<char16_t> &known = cp1251Characters();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A complete surrogate pair is one character outside the page, so it gives a single "?"
        // and the low half is skipped. A lone surrogate is never in the set, so it also becomes
        // "?".
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += QLatin1Char('?');
            ++i;
        } else {
            out += known.contains(c.unicode()) ? c : QLatin1Char('?');
        }
    }
    return out;
}

QString md5Id(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString orgOkato(const QString &okato)
{
    // A code shorter than 8 characters is taken whole: "1234" gives "1234000".
    return okato.left(8) + QStringLiteral("000");
}

QStringList okvedItems(const QString &okved)
{
    QStringList items;
    // A comma separates items, and so does any space or control character (code up to 0x20).
    const auto isSeparator = [](QChar c) { return c == QLatin1Char(',') || c.unicode() <= ' '; };
    qsizetype i = 0;
    const qsizetype n = okved.size();
    while (i < n) {
        while (i < n && isSeparator(okved.at(i)))
            ++i;
        if (i >= n)
            break;
        QString item;
        // Inside quotes, a doubled quote stands for one quote, and commas and blanks are kept. For
        // example, "46.1, 46.2",47 gives the items 46.1, 46.2 and 47.
        if (okved.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (okved.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && okved.at(i + 1) == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += okved.at(i++);
            }
            // Whatever sticks to the closing quote belongs to the same item.
            while (i < n && !isSeparator(okved.at(i)))
                item += okved.at(i++);
        } else {
            while (i < n && !isSeparator(okved.at(i)))
                item += okved.at(i++);
        }
        // Trimming removes blanks kept inside quotes at either end. An item that is then empty,
        // such as "", is skipped.
        item = item.trimmed();
        if (!item.isEmpty())
            items << item;
    }
    return items;
}

QString addressLine(const QString &index, const QString &address, const QString &street)
{
    QString out;
    if (!index.isEmpty())
        out += index + QStringLiteral(", ");
    if (!address.isEmpty())
        out += address + QStringLiteral(", ");
    return out + street;
}

QString countText(double value)
{
    // 2.9 gives "2" and -2.9 gives "-2".
    return QString::number(qint64(std::trunc(value)));
}

QString areaText(double value)
{
    return QString::number(value, 'f', 2);
}

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString flagText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString scaleText(int choice)
{
    // Any choice outside 1..4 gives "0", not just 0 itself; 3 gives "5".
    return QString::number(choice >= 1 && choice <= 4 ? choice + 2 : 0);
}

} // namespace ReportText
