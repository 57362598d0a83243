/*
 * Builds the portal's XML document for one object as a single string and returns it as UTF-8. A
 * small Writer puts each element on its own line and indents it by two blanks for every element
 * still open. It escapes text and attribute values through escaped and keeps a stack of open
 * names, so each close must match the most recent open. document writes the root, the organisation
 * data, the object block, then the report with one block per waste row, and closes the report, the
 * organisation block and the root in that order.
 */
#include "XmlReport.h"

#include "ReportText.h"

#include <algorithm>
#include "NumberText.h"

namespace XmlReport {

namespace {

// True for every character that escaped must replace or drop: controls below U+0020 (tab, line
// feed and carriage return included), the four markup characters, either half of a surrogate pair,
// and U+FFFE and U+FFFF. Paired surrogates are flagged too, so escaped checks the pair itself.
bool needsWork(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || u == '&' || u == '<' || u == '>' || u == '"' || c.isSurrogate() || u >= 0xFFFE;
}

// Escapes markup; drops what XML 1.0 cannot carry at all (control characters, lone surrogates); keeps a carriage
// return through a reference.
QString escaped(const QString &text, bool attribute)
{
    // When no character needs work, the input is returned as it is. Otherwise the clean prefix is
    // copied once and the loop handles the rest.
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && !needsWork(text.at(i)))
        ++i;
    if (i == n)
        return text;
    QString out = text.left(i);
    out.reserve(n + 16);
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (!needsWork(c)) {
            out += c;
            continue;
        }
        switch (c.unicode()) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        // Inside text a quote, line feed or tab can stand as it is. Inside a quoted attribute
        // value a quote would end the value, and parsers normalise line feed and tab to spaces, so
        // references keep them. A carriage return gets a reference in both places because parsers
        // turn it into a line feed even in text.
        case '"': out += attribute ? QStringLiteral("&quot;") : QStringLiteral("\""); break;
        case '\r': out += QStringLiteral("&#13;"); break;
        case '\n': out += attribute ? QStringLiteral("&#10;") : QStringLiteral("\n"); break;
        case '\t': out += attribute ? QStringLiteral("&#9;") : QStringLiteral("\t"); break;
        default:
            // Only a high surrogate followed by a low one is kept: both units are copied and the
            // index moves past the second. For example D83D DE00 survives, while a lone D83D is
            // dropped.
            if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
                out += c;
                out += text.at(++i);
            }
            // Other control characters, lone surrogates, U+FFFE and U+FFFF are left out.
        }
    }
    return out;
}

// Streams elements with the report's layout rules.
class Writer
{
public:
    // Indents from the depth before pushing, so the root starts at column zero and its children at
    // two blanks. An empty attribute value is still written, as name="".
    void open(const QString &name, const QList<QPair<QString, QString>> &attributes = {})
    {
        indent();
        m_out += u'<';
        m_out += name;
        for (const auto &a : attributes) {
            m_out += u' ';
            m_out += a.first;
            m_out += u"=\"";
            m_out += escaped(a.second, true);
            m_out += u'"';
        }
        m_out += u">\n";
        m_open.append(name);
    }
    void close()
    {
        // Pops before indenting so the closing tag lines up with its opening tag; an element must
        // still be open.
        const QString name = m_open.takeLast();
        indent();
        m_out += u"</";
        m_out += name;
        m_out += u">\n";
    }
    // An element with text: left out when the text is empty, unless `always`.
    void text(const QString &name, const QString &value, bool always = false)
    {
        // Under `always`, an empty value becomes a self-closing element such as <FINDIVID/>.
        if (value.isEmpty() && !always)
            return;
        indent();
        m_out += u'<';
        m_out += name;
        if (value.isEmpty()) {
            m_out += u"/>\n";
            return;
        }
        m_out += u'>';
        m_out += escaped(value, false);
        m_out += u"</";
        m_out += name;
        m_out += u">\n";
    }
    void always(const QString &name, const QString &value) { text(name, value, true); }

    QString result() const { return m_out; }
    void reserve(qsizetype size) { m_out.reserve(size); }
    void raw(const QString &s) { m_out += s; }

private:
    void indent()
    {
        // Indentation stops at 64 blanks, so every element nested deeper than 32 levels shares
        // that indent.
        static const QString blanks(64, QLatin1Char(' '));
        m_out.append(blanks.constData(), std::min<qsizetype>(m_open.size() * 2, blanks.size()));
    }

    QString m_out;
    QStringList m_open;
};

// The raw text decides whether the block appears, not the list. Blank text writes nothing;
// otherwise an OKVED element holds one OKVED_CODE per non-empty item. It is written in both the
// organisation block and the report block.
void okved(Writer &w, const QStringList &items, const QString &okvedText)
{
    if (okvedText.trimmed().isEmpty())
        return;
    w.open(QStringLiteral("OKVED"));
    for (const QString &item : items)
        w.text(QStringLiteral("OKVED_CODE"), item);
    w.close();
}

// Elements of graphs 1..15.
const QStringList &graphElements()
{
    // Each position is the graph number minus one: graph 1 is TP2_BP_ACCUM_WASTE and graph 15 is
    // TP2_ACCUM_WASTE.
    static const QStringList names{
        QStringLiteral("TP2_BP_ACCUM_WASTE"), QStringLiteral("TP2_FORMING"),   QStringLiteral("TP2_ARRIVAL"),
        QStringLiteral("TP2_IMP_ARRIVAL"),    QStringLiteral("TP2_ISPOTX"),    QStringLiteral("TP2_SOTX"),
        QStringLiteral("TP2_TRANSF"),         QStringLiteral("TP2_TR_ISPOTX"), QStringLiteral("TP2_TR_SOTX"),
        QStringLiteral("TP2_TR_STOR"),        QStringLiteral("TP2_TR_DISP"),   QStringLiteral("TP2_RAZM"),
        QStringLiteral("TP2_RAZM_STOR"),      QStringLiteral("TP2_RAZM_DISP"), QStringLiteral("TP2_ACCUM_WASTE"),
    };
    return names;
}

} // namespace

QByteArray document(const ReportData &d, const ReportOffice &office, const QDateTime &stamp)
{
    using namespace ReportText;
    Q_ASSERT(d.object);
    const ReportObject &object = *d.object;
    const ReportOrganization &org = d.org;
    const ReportYear &year = d.year;

    const QString yearText = QString::number(year.year);
    const QString okato = orgOkato(org.okato);
    const QStringList okvedList = okvedItems(year.okved);
    const QString addr = addressLine(year.index, year.address, year.street);
    // The same identifier goes into EMISS_OBJECT and into the report, which ties the report to the
    // object block.
    const QString objectId = md5Id(org.inn + QString::number(object.id));

    Writer w;
    // This only estimates capacity: 2048 units plus 900 per row, so 10 rows reserve 11048. A
    // longer document simply grows.
    w.reserve(2048 + d.rows.size() * 900);
    w.raw(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"));
    w.open(QStringLiteral("DATA_PACKET_NI"),
           {{QStringLiteral("Version"), QStringLiteral("1.6")},
            {QStringLiteral("Program"), QStringLiteral("Kestrivan. 2-ТП (отходы) (ФККО-2016)")},
            {QStringLiteral("ExpDate"), stamp.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"))},
            {QStringLiteral("NUMB_COR_RPT"), QString()},
            {QStringLiteral("CALC_TYPE"), QStringLiteral("0")},
            {QStringLiteral("RPT_PERIOD"), QStringLiteral("0")},
            {QStringLiteral("YEAR"), yearText},
            {QStringLiteral("DocType"), QStringLiteral("3")},
            {QStringLiteral("RPN_TO"), office.code}});

    w.open(QStringLiteral("ORG_INFO"));
    w.text(QStringLiteral("ID_ORG"), md5Id(org.inn + org.kpp + QString::number(org.id)));
    w.text(QStringLiteral("FNAME"), org.name);
    w.text(QStringLiteral("SNAME"), org.sname);
    w.always(QStringLiteral("FINDIVID"), flagText(org.foreignIndividual));
    w.text(QStringLiteral("INN"), org.inn);
    if (org.regDate.isValid())
        w.text(QStringLiteral("REG_DATE"), dateText(org.regDate));
    w.text(QStringLiteral("KPP"), org.kpp);
    // The legal and the actual address elements take the same organisation fields and the same
    // OKATO.
    w.text(QStringLiteral("ADDJ_OKATO"), okato);
    w.always(QStringLiteral("ADDJ_INDEX"), org.index);
    w.always(QStringLiteral("ADDR_JUR"), org.address);
    w.always(QStringLiteral("ADDJ_STREET"), org.street);
    w.text(QStringLiteral("ADDF_OKATO"), okato);
    w.always(QStringLiteral("ADDF_INDEX"), org.index);
    w.always(QStringLiteral("ADDR_FACT"), org.address);
    w.always(QStringLiteral("ADDF_STREET"), org.street);
    w.text(QStringLiteral("PHONE"), year.phone);
    w.always(QStringLiteral("ORG_SCALE"), scaleText(org.scale));
    w.text(QStringLiteral("CHIEF"), year.director);
    w.always(QStringLiteral("SEP_DIV"), flagText(org.separateDivision));
    w.text(QStringLiteral("OKPO"), year.okpo);
    okved(w, okvedList, year.okved);

    // EMISS_OBJECT closes right away, but ORG_INFO stays open so the report nests inside it.
    w.open(QStringLiteral("EMISS_OBJECT"));
    w.text(QStringLiteral("ID_EO"), objectId);
    w.text(QStringLiteral("NAME_EO"), object.name);
    w.text(QStringLiteral("OKATO"), object.okato);
    w.always(QStringLiteral("ADDR_EO"), object.address);
    w.close();

    w.open(QStringLiteral("RPT_2TP_WASTE"));
    w.text(QStringLiteral("DOC_YEAR"), yearText);
    w.text(QStringLiteral("RPN_CODE"), office.code);
    w.text(QStringLiteral("ROSPRIR"), office.fullName);
    w.text(QStringLiteral("ID_EO"), objectId);
    w.text(QStringLiteral("FNAME"), org.name);
    w.text(QStringLiteral("SNAME"), org.sname);
    w.always(QStringLiteral("ADDR_STR"), addr);
    w.always(QStringLiteral("POST_ADDR"), addr);
    w.text(QStringLiteral("INN"), org.inn);
    w.text(QStringLiteral("OKPO"), year.okpo);
    w.text(QStringLiteral("PHONE"), year.compilerPhone);
    w.text(QStringLiteral("OKATO"), year.oktmo);
    w.text(QStringLiteral("OFFICIAL"), year.compiledFormPost);
    w.text(QStringLiteral("FIO_OFFICIAL"), year.compiledFormName);
    okved(w, okvedList, year.okved);
    // An invalid document date still yields the element, as <CREATE_DATE/>.
    w.always(QStringLiteral("CREATE_DATE"), year.documentDate.isValid() ? dateText(year.documentDate) : QString());
    // Absent counts and area go to the text functions as zero.
    w.text(QStringLiteral("NEXP_DISPFASIL"), countText(year.burialCount.value_or(0)));
    w.text(QStringLiteral("NEXP_BADDISPFASIL"), countText(year.burialCountNotStd.value_or(0)));
    w.text(QStringLiteral("SEXP_DISPFASIL"), areaText(year.burialArea.value_or(0)));
    w.text(QStringLiteral("RPT_OKATO"), object.oktmo);
    for (const WasteRow &row : d.rows) {
        w.open(QStringLiteral("RPT_2TP_WASTE_FACT"));
        w.text(QStringLiteral("NONE_FKKO_NAME"), throughCp1251(row.name));
        w.text(QStringLiteral("WST_CODE"), throughCp1251(row.fkko));
        w.text(QStringLiteral("WSTYPE"), QString::number(row.classOrZero()));
        // Every graph element is written for each row, even when its quantity text is empty.
        for (int g = 1; g <= WasteGraph::Count; ++g)
            w.always(graphElements().at(g - 1), NumberText::quantityReportText(row.value(g)));
        w.close();
    }
    // Closed in reverse order of opening, as the Writer's stack requires.
    w.close(); // RPT_2TP_WASTE
    w.close(); // ORG_INFO
    w.close(); // DATA_PACKET_NI
    return w.result().toUtf8();
}

QByteArray fileContent(const ReportData &data, const ReportOffice &office, const QDateTime &stamp)
{
    // Only the file gets the mark; document returns the bytes without it.
    return QByteArray("\xEF\xBB\xBF") + document(data, office, stamp);
}

} // namespace XmlReport
