/*
 * Turns client calls into recorded outcomes and sets up local peers for the network tests. A call
 * goes through collectOutcome, which stores either the reply or the HttpError, and runCall keeps
 * the event loop turning until that is done. The listener works on raw sockets because it must
 * never accept, and the certificate is read into memory before its temporary folder disappears.
 */
#include "HttpTestSupport.h"

#include "AwaitTask.h"

#include <QProcess>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// `outcome` is held by reference across the suspension, so it must outlive the task. An exception
// other than HttpError passes on to whoever awaits, and `done` then stays false.
QCoro::Task<void> collectOutcome(QCoro::Task<HttpReply> call, HttpOutcome& outcome)
{
    try {
        outcome.reply = co_await std::move(call);
    } catch (const HttpError& error) {
        outcome.error = error;
    }
    outcome.done = true;
}

HttpOutcome runCall(QCoro::Task<HttpReply> call)
{
    HttpOutcome outcome;
    awaitTask(collectOutcome(std::move(call), outcome));
    return outcome;
}

namespace {

sockaddr_in loopback(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

UnacceptingListener::UnacceptingListener(Queue queue)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_listener, queue == Queue::Full ? 0 : 16);
    // The bind asked for port 0, so the kernel chose a free one; it is read back here in network
    // byte order.
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    if (queue == Queue::Open)
        return;
    // A backlog of 0 holds one connection; the second one already waits.
    for (int i = 0; i < 2; ++i) {
        // Non-blocking, since a blocking connect on the full queue would hang the constructor. The
        // fillers stay open until the destructor so that they keep their places in the queue.
        const int filler = ::socket(AF_INET, SOCK_STREAM, 0);
        ::fcntl(filler, F_SETFL, O_NONBLOCK);
        const sockaddr_in target = loopback(m_port);
        ::connect(filler, reinterpret_cast<const sockaddr*>(&target), sizeof target);
        m_fillers.push_back(filler);
    }
}

UnacceptingListener::~UnacceptingListener()
{
    for (const int filler : m_fillers)
        ::close(filler);
    ::close(m_listener);
}

std::optional<SelfSignedCertificate> SelfSignedCertificate::create()
{
    QTemporaryDir folder;
    const QString keyPath = folder.filePath(QStringLiteral("key.pem"));
    const QString certificatePath = folder.filePath(QStringLiteral("certificate.pem"));
    QProcess openssl;
    // `-nodes` leaves the key without a pass phrase, so QSslKey can read it directly. The IP entry
    // in subjectAltName is what a client compares with the address 127.0.0.1.
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                   "-keyout", keyPath, "-out", certificatePath, "-days", "1", "-subj", "/CN=127.0.0.1",
                   "-addext", "subjectAltName=IP:127.0.0.1"});
    if (!openssl.waitForFinished(10000) || openssl.exitCode() != 0)
        return std::nullopt;
    QFile keyFile(keyPath);
    QFile certificateFile(certificatePath);
    if (!keyFile.open(QIODevice::ReadOnly) || !certificateFile.open(QIODevice::ReadOnly))
        return std::nullopt;
    SelfSignedCertificate made{QSslCertificate(certificateFile.readAll()),
                               QSslKey(keyFile.readAll(), QSsl::Ec)};
    if (made.certificate.isNull() || made.key.isNull())
        return std::nullopt;
    return made;
}
