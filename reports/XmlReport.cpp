#include "XmlReport.h"

#include "ReportText.h"
#include "NumberText.h"

namespace XmlReport {

namespace {

bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// Escapes markup; drops what XML 1.0 cannot carry at all; keeps a carriage return through a reference.
QString escaped(const QString &text, bool attribute)
{
    QString out;
    out.reserve(text.size() + 8);
    const QList<uint> codes = text.toUcs4();
    for (const uint code : codes) {
        if (!isXmlChar(code))
            continue;
        switch (code) {
        case '&': out += QStringLiteral("&amp;"); break;
        case '<': out += QStringLiteral("&lt;"); break;
        case '>': out += QStringLiteral("&gt;"); break;
        case '"':
            out += attribute ? QStringLiteral("&quot;") : QStringLiteral("\"");
            break;
        case '\r': out += QStringLiteral("&#13;"); break;
        case '\n':
            out += attribute ? QStringLiteral("&#10;") : QStringLiteral("\n");
            break;
        case '\t':
            out += attribute ? QStringLiteral("&#9;") : QStringLiteral("\t");
            break;
        default: out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        }
    }
    return out;
}

// Streams elements with the report's layout rules.
class Writer
{
public:
    void open(const QString &name, const QList<QPair<QString, QString>> &attributes = {})
    {
        indent();
        m_out += QLatin1Char('<') + name;
        for (const auto &a : attributes)
            m_out += QLatin1Char(' ') + a.first + QStringLiteral("=\"") + escaped(a.second, true) + QLatin1Char('"');
        m_out += QStringLiteral(">\n");
        m_open.append(name);
    }
    void close()
    {
        const QString name = m_open.takeLast();
        indent();
        m_out += QStringLiteral("</") + name + QStringLiteral(">\n");
    }
    // An element with text: left out when the text is empty, unless `always`.
    void text(const QString &name, const QString &value, bool always = false)
    {
        if (value.isEmpty()) {
            if (always) {
                indent();
                m_out += QLatin1Char('<') + name + QStringLiteral("/>\n");
            }
            return;
        }
        indent();
        m_out += QLatin1Char('<') + name + QLatin1Char('>') + escaped(value, false) + QStringLiteral("</") + name
                 + QStringLiteral(">\n");
    }
    void always(const QString &name, const QString &value) { text(name, value, true); }

    QString result() const { return m_out; }
    void reserve(qsizetype size) { m_out.reserve(size); }
    void raw(const QString &s) { m_out += s; }

private:
    void indent() { m_out += QString(m_open.size() * 2, QLatin1Char(' ')); }

    QString m_out;
    QStringList m_open;
};

void okved(Writer &w, const QStringList &items, const QString &okvedText)
{
    if (okvedText.trimmed().isEmpty())
        return;
    w.open(QStringLiteral("OKVED"));
    for (const QString &item : items)
        w.text(QStringLiteral("OKVED_CODE"), item);
    w.close();
}

const char *const kGraphElements[15] = {
    "TP2_BP_ACCUM_WASTE", "TP2_FORMING", "TP2_ARRIVAL", "TP2_IMP_ARRIVAL", "TP2_ISPOTX",
    "TP2_SOTX",           "TP2_TRANSF",  "TP2_TR_ISPOTX", "TP2_TR_SOTX", "TP2_TR_STOR",
    "TP2_TR_DISP",        "TP2_RAZM",    "TP2_RAZM_STOR", "TP2_RAZM_DISP", "TP2_ACCUM_WASTE",
};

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
    const QString objectId = md5Id(org.inn + QString::number(object.id));

    Writer w;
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
    w.always(QStringLiteral("CREATE_DATE"), year.documentDate.isValid() ? dateText(year.documentDate) : QString());
    w.text(QStringLiteral("NEXP_DISPFASIL"), countText(year.burialCount));
    w.text(QStringLiteral("NEXP_BADDISPFASIL"), countText(year.burialCountNotStd));
    w.text(QStringLiteral("SEXP_DISPFASIL"), areaText(year.burialArea));
    w.text(QStringLiteral("RPT_OKATO"), object.oktmo);
    for (const WasteRow &row : d.rows) {
        w.open(QStringLiteral("RPT_2TP_WASTE_FACT"));
        w.text(QStringLiteral("NONE_FKKO_NAME"), throughCp1251(row.name));
        w.text(QStringLiteral("WST_CODE"), throughCp1251(row.fkko));
        w.text(QStringLiteral("WSTYPE"), QString::number(row.classOrZero()));
        for (int g = 0; g < 15; ++g)
            w.always(QString::fromLatin1(kGraphElements[g]), NumberText::quantityReportText(row.value(g + 1)));
        w.close();
    }
    w.close(); // RPT_2TP_WASTE
    w.close(); // ORG_INFO
    w.close(); // DATA_PACKET_NI
    return w.result().toUtf8();
}

QByteArray fileContent(const ReportData &data, const ReportOffice &office, const QDateTime &stamp)
{
    return QByteArray("\xEF\xBB\xBF") + document(data, office, stamp);
}

} // namespace XmlReport
