/*
 * Settings dialog with seven check boxes in three groups, matching the fields of DisplaySettings.
 * The constructor builds the layout, reads the ini file into the boxes and applies them at once,
 * so the caller's AppliedDisplay holds the stored state from the start. "Принять" converts the
 * boxes, saves the same values to the file and closes with accept. "Отменить" closes with reject
 * and does not reset the boxes, so their ticks stay for the next opening.
 */
#include "TFormSettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Stacks the given boxes vertically in a titled group; the group is a child of parent, and its
// layout takes over the boxes.
QGroupBox *group(const QString &title, const QList<QCheckBox *> &boxes, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(box);
    for (QCheckBox *b : boxes)
        layout->addWidget(b);
    return box;
}

} // namespace

TFormSettings::TFormSettings(const QString &iniPath, AppliedDisplay *applied, QWidget *parent)
    : QDialog(parent), m_iniPath(iniPath), m_applied(applied),
      m_enableChangeNotZero(new QCheckBox(QStringLiteral("Допускать изменение класса опасности для веществ у которых последняя цифра кода ФККО отлична от 0."), this)),
      m_annualSum(new QCheckBox(QStringLiteral("Отображать суммы"), this)),
      m_annualGroup(new QCheckBox(QStringLiteral("Отображать группы"), this)),
      m_annualLock(new QCheckBox(QStringLiteral("Закрепить столбцы"), this)),
      m_quarterSum(new QCheckBox(QStringLiteral("Отображать суммы"), this)),
      m_quarterGroup(new QCheckBox(QStringLiteral("Отображать группы"), this)),
      m_quarterLock(new QCheckBox(QStringLiteral("Закрепить столбцы"), this)),
      m_apply(new QPushButton(QStringLiteral("Принять"), this)), m_cancel(new QPushButton(QStringLiteral("Отменить"), this))
{
    setWindowTitle(QStringLiteral("Настройки"));
    // These flags keep only the title bar and close button, and mark the dialog as fixed in size
    // on Windows.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    auto *layout = new QVBoxLayout(this);
    // The dialog always takes the size its contents need, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(group(QStringLiteral("Общие"), {m_enableChangeNotZero}, this));
    layout->addWidget(group(QStringLiteral("Форма 2-ТП"), {m_annualSum, m_annualGroup, m_annualLock}, this));
    layout->addWidget(group(QStringLiteral("Квартальные отчеты"), {m_quarterSum, m_quarterGroup, m_quarterLock}, this));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_apply);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    // Enter presses "Принять"; cancel must not become the default when it gets focus.
    m_apply->setDefault(true);
    m_cancel->setAutoDefault(false);
    connect(m_apply, &QPushButton::clicked, this, &TFormSettings::sB_applyClick);
    connect(m_cancel, &QPushButton::clicked, this, &TFormSettings::sB_cancelClick);

    // The order matters: the boxes must hold the file's values before they are applied. The signal
    // sent here reaches no outside slot, since nothing can connect before construction ends, so
    // owners have to read `applied` or refresh themselves.
    loadSettings();
    applySettings();
}

// Snapshot of what is ticked right now, whether or not it was applied or saved.
DisplaySettings TFormSettings::boxes() const
{
    DisplaySettings s;
    s.enableChangeNotZero = m_enableChangeNotZero->isChecked();
    s.annualShowSum = m_annualSum->isChecked();
    s.annualShowGroup = m_annualGroup->isChecked();
    s.annualLockColumn = m_annualLock->isChecked();
    s.quarterShowSum = m_quarterSum->isChecked();
    s.quarterShowGroup = m_quarterGroup->isChecked();
    s.quarterLockColumn = m_quarterLock->isChecked();
    return s;
}

void TFormSettings::loadSettings()
{
    const DisplaySettings s = DisplaySettings::load(m_iniPath);
    m_enableChangeNotZero->setChecked(s.enableChangeNotZero);
    m_annualSum->setChecked(s.annualShowSum);
    m_annualGroup->setChecked(s.annualShowGroup);
    m_annualLock->setChecked(s.annualLockColumn);
    m_quarterSum->setChecked(s.quarterShowSum);
    m_quarterGroup->setChecked(s.quarterShowGroup);
    m_quarterLock->setChecked(s.quarterLockColumn);
}

void TFormSettings::applySettings()
{
    // The target is written only when the constructor was given one; the signal is sent either
    // way.
    const AppliedDisplay display = AppliedDisplay::from(boxes());
    if (m_applied)
        *m_applied = display;
    emit settingsApplied(display);
}

void TFormSettings::saveSettings()
{
    // Nothing is reported when the file cannot be written; the boxes stay in force for this run.
    boxes().save(m_iniPath);
}

void TFormSettings::sB_applyClick()
{
    // The boxes are applied first, so the running program follows them even if the later write to
    // the file fails.
    applySettings();
    saveSettings();
    accept();
}

void TFormSettings::sB_cancelClick()
{
    // Nothing is reverted: the boxes keep what was ticked.
    reject();
}
