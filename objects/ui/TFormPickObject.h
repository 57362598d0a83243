#pragma once

#include "ObjectTree.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;
class TDM;

// "Выбор объекта": the object whose rows the annual table shows, or the organization as a whole.
class TFormPickObject : public QDialog
{
    Q_OBJECT
public:
    TFormPickObject(TDM &dm, int yearId, int currentObject, QWidget *parent = nullptr);

    // Kind and id of the choice: (5, object) or (0, year). Without a node selected, the year.
    int kind() const { return m_kind; }
    int id() const { return m_id; }

    QTreeWidget *tree() const { return m_tree; }

public slots:
    void take();

private:
    QTreeWidget *m_tree;
    int m_kind = ObjectTree::RootKind;
    int m_id = 0;
};
