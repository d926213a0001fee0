#pragma once

#include "LoopbackHttpServer.h"

// Reads one HTTP/1.x request from the front of a connection's buffer.
struct ParsedRequest {
    enum class Status {
        NeedMore,    // the request is not complete yet
        Complete,    // `request` holds it; `consumed` bytes belong to it
        TooLarge,    // it exceeds the size bound
        Malformed,   // not HTTP/1.x
        Unsupported, // a chunked request body
    };
    Status status = Status::NeedMore;
    HttpRequest request;
    qsizetype consumed = 0;
    bool keepAlive = true;
};

ParsedRequest parseHttpRequest(const QByteArray& buffer, qsizetype maxRequestBytes);
