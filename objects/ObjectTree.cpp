/*
 * Builds the flat node list shown as the object tree and finds nodes in it by object id. In a list
 * from build, the root is always at index 0.
 */
#include "ObjectTree.h"

#include "ObjectOps.h"
#include "Sql.h"
#include "TDM.h"

namespace ObjectTree {

QList<Node> build(TDM &dm, int yearId, int rootId)
{
    QList<Node> nodes;
    const QString orgName = Sql::scalar(dm.working(),
                                        QStringLiteral("select o.NAME from Years y join Organizations o on o.\"_ID_ORG\" = y.ID_ORG "
                                                       "where y.\"_ID_YEAR\" = ?"),
                                        {yearId})
                                .toString();
    nodes.append({RootKind, rootId, orgName});
    for (const YearObject &o : ObjectOps::list(dm, yearId))
        nodes.append({ObjectKind, o.id, o.name});
    return nodes;
}

int pickSelection(const QList<Node> &nodes, int currentObject)
{
    if (currentObject == 0)
        return nodes.isEmpty() ? -1 : 0;
    return objectIndex(nodes, currentObject);
}

int objectIndex(const QList<Node> &nodes, int objectId)
{
    // Only object nodes match, so an object id equal to the root's id never selects the root.
    for (int i = 0; i < nodes.size(); ++i)
        if (nodes.at(i).kind == ObjectKind && nodes.at(i).id == objectId)
            return i;
    return -1;
}

} // namespace ObjectTree
