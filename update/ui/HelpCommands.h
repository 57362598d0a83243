#pragma once

#include <QString>

#include <functional>
#include <optional>

class Messenger;
class QAbstractButton;
class QWidget;
class TDM;

// The main window's commands that lead outside the data: about box, manual, web pages.
namespace HelpUi {

// "О программе": the about box, modal, with the program version and the reference-data version of `dm`.
void sB_AboutClick(TDM &dm, QWidget *parent, const QString &programVersion);

// How the manual reaches the system; tests replace it.
struct ManualOpener
{
    // Whether the system has an application for PDF files; nothing when it cannot tell.
    std::function<std::optional<bool>()> readerRegistered;
    // Asks the system to open the file; false when it could not.
    std::function<bool(const QString &)> open;
};
ManualOpener systemOpener();

enum class ManualResult { Opened, Missing, NoReader };
// "Справка": opens the manual of the program folder; "Файл справки не найден." without it, the reader-missing
// dialog when no application for PDF files is registered.
ManualResult sB_HelpClick(const QString &programFolder, Messenger &messenger, QWidget *parent,
                          const ManualOpener &opener = systemOpener());

// Opens a web address in the default browser; the result is not examined.
void openWebAddress(const QString &address);
// Connects a web button to its address; an empty address disables it.
void setUpWebButton(QAbstractButton *button, const QString &address);
// Captions and hints of the two web buttons.
QString portalCaption();
QString portalHint();
QString supportCaption(const QString &supportAddress);

} // namespace HelpUi
