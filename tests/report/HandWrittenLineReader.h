#pragma once

#include "report/Report.h"

#include <optional>

// The hand-written line reader the product used before simdjson, kept only as the reference the
// new reader is compared with.
namespace HandWrittenLineReader {

std::optional<ReportLine> decode(QByteArrayView bytes);

} // namespace HandWrittenLineReader
