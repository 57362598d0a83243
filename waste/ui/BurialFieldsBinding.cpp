/*
 * Binds three existing line edits to the current year's BurialFigures. Editing a field marks the
 * figures dirty and refreshes the invalid look; finishing the edit posts them. showYear loads the
 * figures, shows any database error and clears the dirty flag. post writes only when something
 * changed and a year is current. After a failed write the flag stays set, so the next post or
 * commit retries.
 */
#include "BurialFieldsBinding.h"

#include "BurialFigures.h"
#include "DbError.h"
#include "Messenger.h"
#include "NumberText.h"
#include "WasteRules.h"
#include "WasteUiContext.h"

#include <QLineEdit>

namespace {

QVariant wholeNumber(const QLineEdit *edit)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    // Text that is not a whole number gives an invalid QVariant; a valid one is stored as a
    // double.
    return ok ? QVariant(double(value)) : QVariant();
}

QVariant areaNumber(const QLineEdit *edit)
{
    const auto value = NumberText::parse(edit->text());
    return value ? QVariant(*value) : QVariant();
}

QString wholeText(const QVariant &v)
{
    // Rounds to a whole number for display; a null or invalid value shows as an empty field.
    return !v.isValid() || v.isNull() ? QString() : QString::number(qRound64(v.toDouble()));
}

// Mask "0.00" in the program's number format.
QString areaText(const QVariant &v)
{
    // Always two decimals with the program's separator: 1.5 becomes "1.50", then the point is
    // replaced.
    return !v.isValid() || v.isNull()
               ? QString()
               : QString::number(v.toDouble(), 'f', 2).replace(u'.', NumberText::decimalSeparator);
}

} // namespace

BurialFieldsBinding::BurialFieldsBinding(const WasteUiContext &context, QLineEdit *count, QLineEdit *notStandard,
                                         QLineEdit *area, QObject *parent)
    : QObject(parent), m_context(context), m_count(count), m_notStandard(notStandard), m_area(area)
{
    for (QLineEdit *edit : {m_count, m_notStandard, m_area}) {
        connect(edit, &QLineEdit::textEdited, this, [this] {
            m_dirty = true;
            updateInvalidState();
        });
        connect(edit, &QLineEdit::editingFinished, this, [this] { post(); });
    }
}

void BurialFieldsBinding::showYear()
{
    BurialFigures figures;
    // With no year, or after a load error, the fields show default-constructed figures.
    if (m_context.selection->hasYear()) {
        try {
            figures = BurialFigures::load(*m_context.dm, m_context.selection->yearId);
        } catch (const DbError &e) {
            m_context.messenger->error(e.message());
        }
    }
    m_count->setText(wholeText(figures.count));
    m_notStandard->setText(wholeText(figures.notStandard));
    m_area->setText(areaText(figures.area));
    // Filling the fields from the database is not an edit, so nothing is pending afterwards.
    m_dirty = false;
    updateInvalidState();
}

bool BurialFieldsBinding::isNotStandardInvalid() const
{
    return WasteRules::isBurialNotStandardInvalid(wholeNumber(m_count), wholeNumber(m_notStandard));
}

void BurialFieldsBinding::updateInvalidState()
{
    m_notStandard->setStyleSheet(isNotStandardInvalid() ? QStringLiteral("QLineEdit { background: #FF8080; }") : QString());
}

bool BurialFieldsBinding::commit()
{
    return post();
}

bool BurialFieldsBinding::post()
{
    // Nothing to write, or no year to write to, counts as success.
    if (!m_dirty || !m_context.selection->hasYear())
        return true;
    const BurialFigures figures{wholeNumber(m_count), wholeNumber(m_notStandard), areaNumber(m_area)};
    try {
        figures.save(*m_context.dm, m_context.selection->yearId);
    } catch (const DbError &e) {
        m_context.messenger->error(e.message());
        // m_dirty stays true here, so the figures are written again on the next post.
        return false;
    }
    m_dirty = false;
    // After a successful write the area is shown again in its two-decimal form.
    m_area->setText(areaText(figures.area));
    return true;
}
