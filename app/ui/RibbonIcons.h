#pragma once

#include <QIcon>

// The ribbon's pictures, drawn at run time: a base picture and, for most commands, a small badge telling the
// action (add, delete, edit ...).
namespace RibbonIcons {

enum class Glyph {
    Organizations, EditOrganization, AddYear, DeleteYear, ChooseYear, EditYear,
    BuildTable, ImportXml, AddWaste, DeleteWaste, ClearTable, CarryOver, Reconcile,
    Excel, ReportFolder, Xml, Portal, ObjectManager, ChooseObject,
    About, Settings, Update, Help, WebSite, Exit, Backup, Restore
};

QIcon icon(Glyph glyph);
QPixmap pixmap(Glyph glyph, int size);

} // namespace RibbonIcons
