#pragma once

#include "ClassifierSearch.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QListWidget;
class QTableWidget;
class TDM;

// OKOGU picker: lists the classifier by section and position-code prefix; "Выбрать" puts the position code of the
// current row into the target field (when one was given) and accepts. An empty classifier is an empty list.
class TFormOKOGU : public QDialog
{
    Q_OBJECT
public:
    TFormOKOGU(TDM &dm, QLineEdit *target, QWidget *parent = nullptr);

    // Position code of the chosen row; empty until one is chosen.
    QString positionCode() const { return m_positionCode; }

    QListWidget *sections() const { return m_sections; }
    QLineEdit *codeSearch() const { return m_code; }
    QTableWidget *list() const { return m_list; }

public slots:
    void choose();

private:
    void reload();
    void fill(const QList<ClassifierSearch::Okogu> &rows);

    TDM &m_dm;
    QPointer<QLineEdit> m_target;
    QListWidget *m_sections;
    QLineEdit *m_code;
    QTableWidget *m_list;
    QString m_positionCode;
};
