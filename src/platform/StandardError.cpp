/*
 * Sends text to standard error as UTF-8 bytes, flushed straight away.
 */
#include "platform/StandardError.h"

#include <cstdio>

void writeToStandardError(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}
