#include "HttpCall.h"

#include "CancelToken.h"

HttpCall::HttpCall(const std::shared_ptr<CancelToken>& cancelToken,
                   std::optional<std::chrono::milliseconds> cap)
{
    if (cancelToken) {
        if (cancelToken->isCancelled())
            m_abortedWith = HttpError::cancelled(cancelToken->reason());
        connect(cancelToken.get(), &CancelToken::cancelled, this,
                [this](const QString& reason) { abort(HttpError::cancelled(reason)); });
    }
    if (cap) {
        // A coarse timer may end a 12 s cap half a second early; a limit the user is promised must not.
        m_cap.setTimerType(Qt::PreciseTimer);
        m_cap.setSingleShot(true);
        connect(&m_cap, &QTimer::timeout, this,
                [this] { abort(HttpError::timeout(HttpError::TimeoutPhase::Total)); });
        m_cap.start(*cap);
    }
}

void HttpCall::attach(HttpTransfer* transfer)
{
    m_current = transfer;
}

void HttpCall::abort(const HttpError& error)
{
    if (m_abortedWith)
        return;
    m_abortedWith = error;
    m_cap.stop();
    if (m_current)
        m_current->fail(error);
}
