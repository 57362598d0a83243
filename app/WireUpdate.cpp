/*
 * Binds the update, about and help commands to the main window, along with the two web buttons
 * whose addresses come from the program folder's update settings.
 */
#include "Wiring.h"

#include "HelpCommands.h"
#include "TDM.h"
#include "TMF.h"
#include "UpdateCommand.h"
#include "UpdateSettings.h"

#include <QAbstractButton>

namespace {

// The button opens its address itself; the command (run from elsewhere) does the same.
void wireWebButton(TMF &mf, TMF::Command command, const QString &address)
{
    mf.setCommand(command, [address] {
        // An empty address from the settings makes the command do nothing.
        if (!address.isEmpty())
            HelpUi::openWebAddress(address);
    });
    for (QAbstractButton *button : mf.buttons(command)) {
        // This removes the button's existing clicked connections to the main window, so one click
        // does not both open the address itself and run the command.
        QObject::disconnect(button, &QAbstractButton::clicked, &mf, nullptr);
        HelpUi::setUpWebButton(button, address);
    }
}

} // namespace

void wireUpdate(TMF &mf)
{
    mf.setCommand(TMF::Command::Update, [&mf] { UpdateUi::sB_UpdateProgramClick(mf.dm(), mf.messenger(), &mf); });
    mf.setCommand(TMF::Command::About, [&mf] { HelpUi::sB_AboutClick(mf.dm(), &mf, mf.programVersion()); });
    mf.setCommand(TMF::Command::Help,
                  [&mf] { HelpUi::sB_HelpClick(mf.dm().programFolder(), mf.messenger(), &mf); });

    // The settings are read once, here. A later change to the file does not reach the buttons
    // during this run.
    const UpdateSettings settings = UpdateSettings::read(mf.dm().programFolder());
    wireWebButton(mf, TMF::Command::ReportingPortal, settings.portal);
    wireWebButton(mf, TMF::Command::WebSite, settings.support);
    // With no support address, the WebSite buttons keep their existing tooltip.
    if (!settings.support.isEmpty()) {
        for (QAbstractButton *button : mf.buttons(TMF::Command::WebSite))
            button->setToolTip(HelpUi::supportCaption(settings.support));
    }
}
