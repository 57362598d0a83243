/*
 * Supplies the fixed texts that the waste commands show in their boxes, one inline function per
 * message, each building a QString from a literal. The quarterly table uses the no-year,
 * delete-row and clear-quarter texts, and the own-waste list uses the delete question.
 */
#pragma once

#include <QString>

// Texts of the waste commands' boxes.
namespace WasteMessages {

inline QString noYear() { return QStringLiteral("Не выбран год отчетности."); }
inline QString noObjects() { return QStringLiteral("Перед вводом веществ необходимо создать объект с помощью менеджера объектов."); }
inline QString wholeOrganization()
{
    return QStringLiteral("В режиме «по организации» информация представлена только для просмотра. Для ввода данных выберите объект.");
}
inline QString deleteRow() { return QStringLiteral("Удалить вещество?"); }
inline QString clearQuarter() { return QStringLiteral("Очистить таблицу за текущий квартал?"); }
inline QString duplicateCode() { return QStringLiteral("Указанный отход уже есть в списках."); }
inline QString ownEntryWithoutBase() { return QStringLiteral("Для выбранного отхода не задан базовый код ФККО. "); }
inline QString ownListWithoutBase()
{
    return QStringLiteral("В таблице содержатся отходы без базового кода ФККО. Для продолжения работы укажите код для каждого отхода.");
}
// Asked with Ok and Cancel buttons, the icon depending on the picker.
inline QString deleteOwnEntry() { return QStringLiteral("Удалить загрязняющее вещество?"); }

} // namespace WasteMessages
