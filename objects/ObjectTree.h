#pragma once

#include <QList>
#include <QString>

class TDM;

// The object tree of the manager and the pickers: the organization as root, the year's objects below it.
namespace ObjectTree {

enum Kind { RootKind = 0, ObjectKind = 5 };

struct Node
{
    int kind = RootKind;
    int id = 0;
    QString caption;
};

// Root first (caption = the organization's name, record (0, rootId)), then one node per object of the year in
// id order. The object picker gives the year as rootId, the move dialog the organization.
QList<Node> build(TDM &dm, int yearId, int rootId);

// Node the object picker selects on showing: the object that is current, or the root when the whole
// organization is shown (current object 0); -1 when nothing matches.
int pickSelection(const QList<Node> &nodes, int currentObject);
// Index of the object node with that id, or -1.
int objectIndex(const QList<Node> &nodes, int objectId);

} // namespace ObjectTree
