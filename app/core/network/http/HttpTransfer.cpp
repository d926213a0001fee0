#include "HttpTransfer.h"

namespace {

// Qt reports 4xx and 5xx answers as errors of these groups; for us they are answers with a status.
bool isHttpStatusError(QNetworkReply::NetworkError code)
{
    const int value = int(code);
    return (value >= 201 && value <= 299) || (value >= 401 && value <= 499);
}

// What Qt may hold of an answer that has not been read yet. Unbounded, a fast server fills the network
// thread's buffers with most of a large answer before it is copied into the body.
constexpr qint64 kReadBufferBytes = qint64(1) << 20;

} // namespace

HttpTransfer::HttpTransfer(QNetworkReply* reply, Settings settings)
    : m_network(reply)
    , m_settings(std::move(settings))
{
    reply->setReadBufferSize(kReadBufferBytes);
    m_phaseTimer.setSingleShot(true);
    connect(&m_phaseTimer, &QTimer::timeout, this, &HttpTransfer::onPhaseTimeout);
    connect(reply, &QNetworkReply::uploadProgress, this, &HttpTransfer::onUploadProgress);
    // The connection is up once TLS is done or bytes of the request went out.
    connect(reply, &QNetworkReply::encrypted, this, [this] {
        if (m_phase == Phase::Connect)
            enterPhase(Phase::Send);
    });
    // With a body Qt reports the request sent before the body went out; upload progress tells instead.
    connect(reply, &QNetworkReply::requestSent, this, [this] {
        if (m_settings.uploadBytes == 0)
            enterPhase(Phase::Receive);
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, &HttpTransfer::onHeaders);
    connect(reply, &QNetworkReply::readyRead, this, &HttpTransfer::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &HttpTransfer::onFinished);
    enterPhase(Phase::Connect);
}

HttpTransfer::~HttpTransfer()
{
    if (!m_network)
        return;
    m_network->disconnect(this);
    if (m_network->isRunning())
        m_network->abort();
    m_network->deleteLater();
}

void HttpTransfer::enterPhase(Phase phase)
{
    m_phase = phase;
    const HttpTimeouts& timeouts = m_settings.timeouts;
    const auto limit = phase == Phase::Connect ? timeouts.connect
                       : phase == Phase::Send  ? timeouts.send
                                               : timeouts.receive;
    if (limit)
        m_phaseTimer.start(*limit);
    else
        m_phaseTimer.stop();
}

void HttpTransfer::onUploadProgress(qint64 sent)
{
    if (sent <= 0 || m_phase == Phase::Receive)
        return;
    // Every step restarts the inactivity timer.
    enterPhase(sent >= m_settings.uploadBytes ? Phase::Receive : Phase::Send);
}

void HttpTransfer::onHeaders()
{
    if (m_done || m_headersSeen)
        return;
    const QVariant status = m_network->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return;
    m_headersSeen = true;
    m_reply.status = status.toInt();
    m_reply.url = m_network->url();
    for (const auto& [name, value] : m_network->rawHeaderPairs())
        m_reply.headers.append({name, value});
    m_streaming = m_settings.sink && m_settings.streamsStatus && m_settings.streamsStatus(m_reply.status);
    enterPhase(Phase::Receive);
    const QVariant length = m_network->header(QNetworkRequest::ContentLengthHeader);
    if (!m_settings.maxBodyBytes || !length.isValid())
        return;
    if (length.toLongLong() > *m_settings.maxBodyBytes)
        fail(HttpError::bodyTooLarge(*m_settings.maxBodyBytes));
    else if (!m_streaming)
        m_reply.body.reserve(length.toLongLong()); // one buffer, never a grown copy beside the old one
}

void HttpTransfer::onReadyRead()
{
    if (m_done)
        return;
    onHeaders();
    enterPhase(Phase::Receive);
    takeAvailable();
}

void HttpTransfer::takeAvailable()
{
    if (m_done)
        return;
    if (m_streaming) {
        const QByteArray chunk = m_network->readAll();
        if (chunk.isEmpty() || !admit(chunk.size()))
            return;
        try {
            m_settings.sink(chunk);
        } catch (...) {
            abortWith(std::current_exception());
        }
        return;
    }
    // Read straight into the body: no chunk is copied on its way there.
    const qint64 available = m_network->bytesAvailable();
    if (available <= 0 || !admit(available))
        return;
    const qsizetype start = m_reply.body.size();
    m_reply.body.resize(start + available);
    const qint64 read = m_network->read(m_reply.body.data() + start, available);
    if (read < available)
        m_reply.body.resize(start + std::max<qint64>(read, 0));
}

bool HttpTransfer::admit(qint64 bytes)
{
    m_received += bytes;
    if (m_settings.maxBodyBytes && m_received > *m_settings.maxBodyBytes) {
        fail(HttpError::bodyTooLarge(*m_settings.maxBodyBytes));
        return false;
    }
    return true;
}

void HttpTransfer::onFinished()
{
    if (m_done)
        return;
    const QNetworkReply::NetworkError code = m_network->error();
    onHeaders();
    if (code != QNetworkReply::NoError && !(m_headersSeen && isHttpStatusError(code))) {
        finish(std::make_exception_ptr(HttpError::fromNetworkError(code)));
        return;
    }
    takeAvailable();
    finish(nullptr);
}

void HttpTransfer::onPhaseTimeout()
{
    switch (m_phase) {
    case Phase::Connect:
        return fail(HttpError::timeout(HttpError::TimeoutPhase::Connect));
    case Phase::Send:
        return fail(HttpError::timeout(HttpError::TimeoutPhase::Send));
    case Phase::Receive:
        return fail(HttpError::timeout(HttpError::TimeoutPhase::Receive));
    }
}

void HttpTransfer::fail(const HttpError& error)
{
    abortWith(std::make_exception_ptr(error));
}

void HttpTransfer::abortWith(std::exception_ptr failure)
{
    if (m_done)
        return;
    // Finished first: aborting makes the reply finish at once, and that must not count as the outcome.
    finish(std::move(failure));
    if (m_network)
        m_network->abort();
}

void HttpTransfer::finish(std::exception_ptr failure)
{
    if (m_done)
        return;
    m_done = true;
    m_failure = std::move(failure);
    m_phaseTimer.stop();
    QMetaObject::invokeMethod(this, &HttpTransfer::done, Qt::QueuedConnection);
}
