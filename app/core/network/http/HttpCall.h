#pragma once

#include "HttpTransfer.h"

#include <optional>

// One call of the client across its redirects: whatever ends it early (its overall cap, its cancel
// token, the client closing) fails the exchange under way and every later one.
class HttpCall : public QObject {
public:
    HttpCall(const std::shared_ptr<CancelToken>& cancelToken, std::optional<std::chrono::milliseconds> cap);

    void attach(HttpTransfer* transfer);
    void abort(const HttpError& error);
    const std::optional<HttpError>& abortedWith() const { return m_abortedWith; }

private:
    QPointer<HttpTransfer> m_current;
    QTimer m_cap;
    std::optional<HttpError> m_abortedWith;
};
