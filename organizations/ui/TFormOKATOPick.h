#pragma once

#include <QDialog>

class QLineEdit;
class QTableWidget;
class TDM;

// Territory picker: searches the OKATO/OKTMO classifier and yields the OKATO and OKTMO codes of the chosen row.
// Accepted only with a row chosen; the codes are empty until then.
class TFormOKATOPick : public QDialog
{
    Q_OBJECT
public:
    explicit TFormOKATOPick(TDM &dm, QWidget *parent = nullptr);

    QString okato() const { return m_okato; }
    QString oktmo() const { return m_oktmo; }

    QLineEdit *okatoSearch() const { return m_okatoSearch; }
    QLineEdit *oktmoSearch() const { return m_oktmoSearch; }
    QLineEdit *nameSearch() const { return m_nameSearch; }
    QTableWidget *list() const { return m_list; }

public slots:
    // "Выбрать": takes the current row; without one the picker stays open.
    void choose();

private:
    void reload(int field, const QString &text);

    TDM &m_dm;
    QLineEdit *m_okatoSearch;
    QLineEdit *m_oktmoSearch;
    QLineEdit *m_nameSearch;
    QTableWidget *m_list;
    QString m_okato, m_oktmo;
};
