#pragma once

#include "ReportDesktop.h"

#include <QDialog>

class QComboBox;
class QLabel;

// "Параметры сохранения отчета": where the workbook goes. The form type and edition choices exist but stay hidden:
// only one form and one edition are offered.
class TFormExport : public QDialog
{
    Q_OBJECT

public:
    explicit TFormExport(QWidget *parent = nullptr);

    // Valid after the dialog closed with OK.
    ReportDesktop::ExportOptions options() const { return m_options; }

private:
    void choose(int mode);

    QLabel *m_typeLabel;
    QComboBox *m_type;
    QLabel *m_editionLabel;
    QComboBox *m_edition;
    ReportDesktop::ExportOptions m_options;
};
