/*
 * A self-contained ribbon panel for the three burial-object figures of the current year. It builds
 * its own form, sets validators on the fields and loads them in its constructor. showYear reads
 * the figures, shows any database error and enables the panel only while a year is current. It
 * also tolerates a missing selection or database manager. Editing marks the figures dirty; leaving
 * a field saves them at once. post clears the dirty flag before writing, so a failed write is not
 * retried until the user edits again.
 */
#include "BurialObjectsPanel.h"

#include "BurialFigures.h"
#include "DbError.h"
#include "Messenger.h"
#include "NumberText.h"
#include "WasteRules.h"
#include "WasteUiContext.h"

#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

QVariant wholeNumber(const QLineEdit *edit)
{
    const QString text = edit->text().trimmed();
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? QVariant(double(value)) : QVariant();
}

QVariant areaNumber(const QLineEdit *edit)
{
    const auto value = NumberText::parse(edit->text());
    return value ? QVariant(*value) : QVariant();
}

QString wholeText(const QVariant &v)
{
    return v.isNull() || !v.isValid() ? QString() : QString::number(qRound64(v.toDouble()));
}

QString areaText(const QVariant &v)
{
    // Mask "0.00", in the program's number format.
    return v.isNull() || !v.isValid() ? QString() : QString::number(v.toDouble(), 'f', 2).replace(u'.', NumberText::decimalSeparator);
}

} // namespace

BurialObjectsPanel::BurialObjectsPanel(const WasteUiContext &context, QWidget *parent)
    : QWidget(parent), m_context(context), m_count(new QLineEdit(this)), m_notStandard(new QLineEdit(this)),
      m_area(new QLineEdit(this))
{
    auto *layout = new QFormLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setVerticalSpacing(2);
    layout->addRow(QStringLiteral("Количество объектов:"), m_count);
    layout->addRow(QStringLiteral("Не отвечающих нормативам:"), m_notStandard);
    layout->addRow(QStringLiteral("Занимаемая площадь, га:"), m_area);
    // Both counts accept whole numbers from 0 to 1000000000.
    m_count->setValidator(new QIntValidator(0, 1000000000, this));
    m_notStandard->setValidator(new QIntValidator(0, 1000000000, this));
    // Up to 12 integer digits, then an optional point or comma with at most two decimals; an empty
    // field matches too.
    m_area->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,12}([.,]\\d{0,2})?")), this));
    for (QLineEdit *edit : {m_count, m_notStandard, m_area}) {
        edit->setMaximumWidth(90);
        edit->setAlignment(Qt::AlignRight);
        connect(edit, &QLineEdit::textEdited, this, [this] {
            m_dirty = true;
            updateInvalidState();
        });
        connect(edit, &QLineEdit::editingFinished, this, [this] { post(); });
    }
    // The panel is filled and its enabled state set on construction, without waiting for a year
    // change.
    showYear();
}

void BurialObjectsPanel::showYear()
{
    // A missing selection counts as no year, so the panel shows defaults and disables itself.
    const bool hasYear = m_context.selection && m_context.selection->hasYear();
    BurialFigures figures;
    // The figures are loaded only with a year and a database manager; otherwise defaults are
    // shown.
    if (hasYear && m_context.dm) {
        try {
            figures = BurialFigures::load(*m_context.dm, m_context.selection->yearId);
        } catch (const DbError &e) {
            m_context.messenger->error(e.message());
        }
    }
    m_count->setText(wholeText(figures.count));
    m_notStandard->setText(wholeText(figures.notStandard));
    m_area->setText(areaText(figures.area));
    m_dirty = false;
    setEnabled(hasYear);
    updateInvalidState();
}

bool BurialObjectsPanel::isNotStandardInvalid() const
{
    return WasteRules::isBurialNotStandardInvalid(wholeNumber(m_count), wholeNumber(m_notStandard));
}

void BurialObjectsPanel::updateInvalidState()
{
    // The required/invalid look of the field: more non-standard objects than objects.
    m_notStandard->setStyleSheet(isNotStandardInvalid() ? QStringLiteral("QLineEdit { background: #FF8080; }") : QString());
}

void BurialObjectsPanel::post()
{
    if (!m_dirty || !m_context.selection || !m_context.selection->hasYear())
        return;
    // The flag is cleared before the write, so a failing save is not attempted again on the next
    // focus loss.
    m_dirty = false;
    BurialFigures figures{wholeNumber(m_count), wholeNumber(m_notStandard), areaNumber(m_area)};
    try {
        figures.save(*m_context.dm, m_context.selection->yearId);
    } catch (const DbError &e) {
        m_context.messenger->error(e.message());
    }
    // The area is shown in two-decimal form even when the save failed.
    m_area->setText(areaText(figures.area));
}
