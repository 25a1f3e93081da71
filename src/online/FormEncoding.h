#pragma once

#include <QByteArray>
#include <QStringList>

namespace tessaro {

// The body of an application/x-www-form-urlencoded post. Each field is "name=value" (the name
// ends at the first "="); names and values are percent-encoded from their UTF-8 bytes, a space
// becomes "+", and the fields keep the caller's order, joined by "&".
QByteArray encodeFormBody(const QStringList& fields);

} // namespace tessaro
