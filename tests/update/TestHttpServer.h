#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 inside the test process. It answers GET from a table of paths, one
// request per connection; it can also cut a body off halfway or stall in the middle of it.
class TestHttpServer : public QObject
{
    Q_OBJECT

public:
    enum class Mode { Normal, DropHalfway, StallHalfway };
    struct Route
    {
        QByteArray body;
        int status = 200;
        Mode mode = Mode::Normal;
    };
    struct Request
    {
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };

    explicit TestHttpServer(QObject *parent = nullptr);
    ~TestHttpServer() override;

    bool listen();
    QString base() const;
    void set(const QByteArray &path, const Route &route) { m_routes.insert(path, route); }
    void remove(const QByteArray &path) { m_routes.remove(path); }
    const QList<Request> &requests() const { return m_requests; }
    bool wasRequested(const QByteArray &path) const;

private:
    void serve(QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QByteArray, Route> m_routes;
    QList<Request> m_requests;
    QList<QTcpSocket *> m_stalled;
};
