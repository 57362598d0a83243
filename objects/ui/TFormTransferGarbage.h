#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;
class TDM;

// "Перенос вещества": the object a waste row moves to. The caller moves the row (RowMove) once it is accepted.
class TFormTransferGarbage : public QDialog
{
    Q_OBJECT
public:
    // `hasRow` false (empty annual table): "Принять" keeps the dialog open.
    TFormTransferGarbage(TDM &dm, int orgId, int yearId, int rowObjectId, bool hasRow, QWidget *parent = nullptr);

    // The chosen object, 0 before "Принять".
    int objectId() const { return m_objectId; }

    QTreeWidget *tree() const { return m_tree; }
    QPushButton *acceptButton() const { return m_accept; }

public slots:
    void take();

private:
    int selectedObject() const;

    QTreeWidget *m_tree;
    QPushButton *m_accept;
    bool m_hasRow;
    int m_objectId = 0;
};
