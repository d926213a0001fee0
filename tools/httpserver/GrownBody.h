#pragma once

#include <QByteArray>

#include <functional>

// A route's answer grown to a given size without holding it: an object gets a long padding member, an
// array repeats its elements, anything else trails blanks. The result stays valid JSON when the answer
// was, so a client that reads it whole accepts it. Pieces come one at a time; an empty piece ends it.
std::function<QByteArray()> grownBody(const QByteArray& answer, qint64 bytes);
// The number of bytes grownBody gives in all.
qint64 grownBodySize(const QByteArray& answer, qint64 bytes);
