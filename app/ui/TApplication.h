#pragma once

#include <QApplication>

class Messenger;

// The application object; its event delivery is the top-level handler: a DbError (or any other error) that no
// command handled is shown in an error box and the program goes on.
class TApplication : public QApplication
{
public:
    TApplication(int &argc, char **argv);

    void setMessenger(Messenger *messenger) { m_messenger = messenger; }
    bool notify(QObject *receiver, QEvent *event) override;

private:
    Messenger *m_messenger = nullptr;
};
