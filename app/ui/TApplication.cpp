/*
 * Wraps event delivery so an error thrown by a handler is reported through the messenger, when one
 * is set, instead of propagating out of notify.
 */
#include "TApplication.h"

#include "DbError.h"
#include "Messenger.h"

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError &e) {
        if (m_messenger)
            m_messenger->error(e.message());
    } catch (const std::exception &e) {
        if (m_messenger)
            m_messenger->error(QString::fromUtf8(e.what()));
    }
    // Reached only after an error; the event then counts as not handled.
    return false;
}
