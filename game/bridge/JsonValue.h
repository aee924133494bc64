#pragma once
// The mapping between the engine's generic value and JSON: map <-> object,
// vector <-> array, string, int <-> integer, double <-> real, bool; JSON null
// is the empty value.
#include <jansson.h>

#include "engine/core/Value.h"

namespace bridge {

// A new JSON value (the caller owns the reference), or null when the value
// has no JSON form: empty, a non-finite double, text that is not UTF-8.
// Members and elements without a JSON form are left out of their container.
json_t* toJson(const engine::Value& value);

// Integers outside the 32-bit range become doubles; null (or no JSON value at
// all) becomes the empty value.
engine::Value fromJson(const json_t* json);

}  // namespace bridge
