#pragma once

#include "Backups.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

// "Восстановить из копии": the backups of the program folder, newest first; the chosen one is read after OK.
class TFormRestore : public QDialog
{
    Q_OBJECT
public:
    TFormRestore(const QString &folder, const QList<Backups::Entry> &backups, QWidget *parent = nullptr);

    // Path of the chosen backup; empty when none is chosen.
    QString chosenBackup() const;

    QTreeWidget *list() const { return m_list; }
    QPushButton *restoreButton() const { return m_restore; }
    QPushButton *closeButton() const { return m_close; }

    // "12,3 МБ".
    static QString sizeText(qint64 bytes);

private:
    QTreeWidget *m_list;
    QPushButton *m_restore;
    QPushButton *m_close;
};
