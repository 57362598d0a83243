#pragma once

#include "DisplaySettings.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

// "Настройки": the display preferences in three groups. Created once at start: it reads settings.ini into its
// boxes and applies them. "Принять" applies, writes the file and closes; "Отменить" only closes (the boxes keep
// what was ticked and take effect at the next "Принять").
class TFormSettings : public QDialog
{
    Q_OBJECT
public:
    // `applied` receives what the boxes say whenever they are applied (the main window's applied state).
    TFormSettings(const QString &iniPath, AppliedDisplay *applied, QWidget *parent = nullptr);

    DisplaySettings boxes() const;
    QCheckBox *enableChangeNotZeroBox() const { return m_enableChangeNotZero; }
    QCheckBox *annualSumBox() const { return m_annualSum; }
    QCheckBox *annualGroupBox() const { return m_annualGroup; }
    QCheckBox *annualLockBox() const { return m_annualLock; }
    QCheckBox *quarterSumBox() const { return m_quarterSum; }
    QCheckBox *quarterGroupBox() const { return m_quarterGroup; }
    QCheckBox *quarterLockBox() const { return m_quarterLock; }
    QPushButton *applyButton() const { return m_apply; }
    QPushButton *cancelButton() const { return m_cancel; }

public slots:
    void loadSettings();
    void applySettings();
    void saveSettings();
    void sB_applyClick();
    void sB_cancelClick();

signals:
    // The grids reshape themselves (footers recomputed when shown).
    void settingsApplied(const AppliedDisplay &display);

private:
    QString m_iniPath;
    AppliedDisplay *m_applied;
    QCheckBox *m_enableChangeNotZero;
    QCheckBox *m_annualSum;
    QCheckBox *m_annualGroup;
    QCheckBox *m_annualLock;
    QCheckBox *m_quarterSum;
    QCheckBox *m_quarterGroup;
    QCheckBox *m_quarterLock;
    QPushButton *m_apply;
    QPushButton *m_cancel;
};
