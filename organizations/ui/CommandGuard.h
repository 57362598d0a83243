#pragma once

#include "DbError.h"
#include "Messenger.h"

#include <exception>

// Runs a dialog's command; a failed statement ends it with the error's text in a box and the dialog goes on.
// Errors are caught here, before they could cross the toolkit's event delivery.
template<typename Action>
void runGuarded(Messenger &messenger, Action &&action)
{
    try {
        action();
    } catch (const DbError &e) {
        messenger.error(e.message());
    } catch (const std::exception &e) {
        messenger.error(QString::fromUtf8(e.what()));
    }
}
