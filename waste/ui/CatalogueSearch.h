#pragma once

#include <QGroupBox>

class QLineEdit;
class QToolButton;

// The group "Поиск" of the catalogue pickers: a code part and a name part; every change asks for a new search.
class CatalogueSearch : public QGroupBox
{
    Q_OBJECT
public:
    explicit CatalogueSearch(QWidget *parent = nullptr);

    QString code() const;
    QString name() const;
    QLineEdit *codeEdit() const { return m_code; }
    QLineEdit *nameEdit() const { return m_name; }
    QToolButton *clearButton() const { return m_clear; }
    // Empties both fields (one search for both).
    void clear();

signals:
    void changed(const QString &code, const QString &name);

private:
    QLineEdit *m_code;
    QLineEdit *m_name;
    QToolButton *m_clear;
    bool m_clearing = false;
};
