#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, SIGINT and SIGHUP as a request to end the program, delivered in the event loop. The embedded engine
// takes SIGTERM and SIGINT itself and would shut its connections down: its shutdown callback declines that and
// writes to a pipe the event loop watches; SIGHUP, which the engine leaves alone, has a handler of its own on the
// same pipe. Nothing but write() happens outside the event loop.
class EndSignals : public QObject
{
    Q_OBJECT
public:
    explicit EndSignals(QObject *parent = nullptr);
    ~EndSignals() override;

signals:
    void endRequested();

private:
    QSocketNotifier *m_notifier = nullptr;
};
