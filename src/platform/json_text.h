#pragma once
// JSON as the trace, the state dump and the settings file write it: values
// built with nlohmann-json, written compactly in the order they were added.

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace quillo {

using Json = nlohmann::ordered_json;

// The compact text of a value. Control characters other than \n, \r and \t
// are written as \u00XX, DEL as \u007f (as the trace has always written
// them); bytes that are not UTF-8 become U+FFFD.
std::string JsonText(const Json& value);

}  // namespace quillo
