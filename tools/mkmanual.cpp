#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextStream>

// Renders the user manual from its HTML source to PDF. Pictures are looked up beside the source; a figure whose
// picture is not there yet is left out, so the manual builds before its screenshots exist.
// Usage: kestrivan-2tp-mkmanual SOURCE.html OUTPUT.pdf
int main(int argc, char **argv)
{
    // Rendering needs no screen: the build machine may have none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err << "usage: kestrivan-2tp-mkmanual SOURCE.html OUTPUT.pdf\n";
        return 2;
    }
    QFile source(args.at(1));
    if (!source.open(QIODevice::ReadOnly)) {
        err << "cannot read " << args.at(1) << '\n';
        return 1;
    }
    QString html = QString::fromUtf8(source.readAll());
    const QDir base = QFileInfo(source).absoluteDir();

    // <p class="figure"><img src="..."> caption</p>: kept with an absolute picture path, or dropped.
    static const QRegularExpression figure(QStringLiteral("<p class=\"figure\">.*?</p>"),
                                           QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression image(QStringLiteral("src=\"([^\"]+)\""));
    QString out;
    qsizetype last = 0;
    int missing = 0;
    for (auto it = figure.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += html.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        QString block = m.captured();
        const QRegularExpressionMatch src = image.match(block);
        const QString path = src.hasMatch() ? base.absoluteFilePath(src.captured(1)) : QString();
        if (path.isEmpty() || !QFileInfo::exists(path)) {
            ++missing;
            continue;
        }
        block.replace(src.capturedStart(1), src.capturedLength(1), QUrl::fromLocalFile(path).toString());
        out += block;
    }
    out += html.mid(last);
    if (missing > 0)
        err << "kestrivan-2tp-mkmanual: " << missing << " figure(s) without a picture left out\n";

    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    document.setHtml(out);

    const QString target = args.at(2);
    const QString temporary = target + QStringLiteral(".part");
    {
        QPdfWriter writer(temporary);
        writer.setTitle(QStringLiteral("Руководство по Kestrivan-2ТП (отходы)"));
        writer.setCreator(QStringLiteral("Kestrivan 2-ТП (отходы)"));
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        // print() lays the text out on the pages with 2 cm margins and numbers them.
        document.print(&writer);
    }
    QFile::remove(target);
    if (!QFile::rename(temporary, target)) {
        err << "cannot write " << target << '\n';
        return 1;
    }
    return 0;
}
