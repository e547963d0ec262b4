#pragma once

#include <QString>

#include <string_view>

namespace RecordTypes {

// The record type's name as a shared constant, so that the common types cost no allocation;
// nothing for a type the report does not know.
const QString *shared(std::string_view name);

} // namespace RecordTypes
