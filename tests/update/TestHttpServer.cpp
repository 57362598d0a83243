/*
 * Serves canned HTTP responses to the update tests over loopback sockets. Bytes from each accepted
 * socket collect in a "head" property on that socket until the blank line that ends the headers
 * arrives. serve then records the path and headers in m_requests and answers from m_routes; a path
 * with no route gets a 404 with the body "not found". Normal routes send the whole body and close
 * the connection. The other modes send only the first half, then either abort once it has drained
 * or keep the socket in m_stalled until the destructor aborts it.
 */
#include "TestHttpServer.h"

#include <QTcpSocket>

TestHttpServer::TestHttpServer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this]() {
        // One newConnection signal can stand for several queued sockets, so the loop drains every
        // pending one.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

TestHttpServer::~TestHttpServer()
{
    // Stalled sockets were left open in the middle of a body, and only this abort closes them.
    for (QTcpSocket *socket : std::as_const(m_stalled))
        socket->abort();
}

bool TestHttpServer::listen()
{
    return m_server.listen(QHostAddress::LocalHost);
}

QString TestHttpServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

bool TestHttpServer::wasRequested(const QByteArray &path) const
{
    for (const Request &r : m_requests)
        if (r.path == path)
            return true;
    return false;
}

void TestHttpServer::serve(QTcpSocket *socket)
{
    // readyRead can deliver the request in pieces, so the partial head is kept on the socket
    // itself between calls.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    if (!head.contains("\r\n\r\n")) {
        socket->setProperty("head", head);
        return;
    }
    socket->setProperty("head", QByteArray());
    // Only the text before the blank line is parsed. Splitting on '\n' leaves a '\r' on each line,
    // which trimmed() removes.
    const QList<QByteArray> lines = head.left(head.indexOf("\r\n\r\n")).split('\n');
    // Example: "GET /files/Data HTTP/1.1" gives the path "/files/Data". A request line without
    // spaces gives an empty path, which falls through to the 404 route.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    Request request{requestLine.value(1), {}};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        if (colon > 0)
            request.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
    }
    m_requests.append(request);

    const Route route = m_routes.value(request.path, Route{QByteArray("not found"), 404, Mode::Normal});
    QByteArray response = "HTTP/1.1 " + QByteArray::number(route.status) + (route.status == 200 ? " OK" : " Error")
        + "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + QByteArray::number(route.body.size())
        + "\r\nConnection: close\r\n\r\n";
    if (route.mode == Mode::Normal) {
        socket->write(response + route.body);
        socket->disconnectFromHost();
        return;
    }
    // Content-Length still declares the full body, so the client sees a short transfer: 200000
    // bytes declared, 100000 sent.
    socket->write(response + route.body.left(route.body.size() / 2));
    socket->flush();
    if (route.mode == Mode::DropHalfway) {
        // The abort waits until the half body has left the write buffer, so the client receives
        // those bytes before the reset.
        connect(socket, &QTcpSocket::bytesWritten, socket, [socket]() {
            if (socket->bytesToWrite() == 0)
                socket->abort();
        });
        // The flush above may already have emptied the buffer before this connection existed, so
        // no later bytesWritten would trigger the abort.
        if (socket->bytesToWrite() == 0)
            socket->abort();
    } else {
        m_stalled.append(socket);
        // Removing a destroyed socket from the list keeps the destructor from aborting a deleted
        // object.
        connect(socket, &QObject::destroyed, this, [this, socket]() { m_stalled.removeAll(socket); });
    }
}
