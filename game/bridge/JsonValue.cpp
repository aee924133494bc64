/*
 * Converts between engine values and jansson trees by recursion, one function per direction.
 * toJson gives its caller a reference, which a parent container takes over through the _new calls;
 * fromJson only borrows the tree and copies everything out of it. A round trip is not exact:
 * values without a JSON form are dropped on the way out, and large integers come back as doubles.
 */
#include "game/bridge/JsonValue.h"

#include <climits>
#include <string>

namespace bridge {

json_t* toJson(const engine::Value& value) {
    using Kind = engine::Value::Kind;
    switch (value.kind()) {
        case Kind::Empty: return nullptr;
        case Kind::Bool: return json_boolean(value.asBool());
        case Kind::Int: return json_integer(value.asInt());
        case Kind::Double: return json_real(value.asDouble());
        case Kind::String: {
            const std::string s = value.asString();
            // The explicit length keeps text that follows an embedded NUL byte.
            return json_stringn(s.data(), s.size());
        }
        case Kind::Vector: {
            json_t* array = json_array();
            for (const engine::Value& v : value.asVector()) {
                // A skipped element leaves no gap, so later ones move up: [1, empty, 2] becomes
                // [1, 2].
                if (json_t* item = toJson(v)) json_array_append_new(array, item);
            }
            return array;
        }
        case Kind::Map: {
            json_t* object = json_object();
            for (const auto& [key, v] : value.asMap()) {
                // setn_new releases the member itself when the key is refused.
                if (json_t* member = toJson(v))
                    json_object_setn_new(object, key.data(), key.size(), member);
            }
            return object;
        }
    }
    return nullptr;
}

engine::Value fromJson(const json_t* json) {
    if (!json) return {};
    switch (json_typeof(json)) {
        case JSON_OBJECT: {
            engine::ValueMap map;
            const char* key;
            size_t keyLength;
            json_t* member;
            // The cast only satisfies the macro, which wants a non-const object; the loop changes
            // nothing in it.
            json_object_keylen_foreach(const_cast<json_t*>(json), key, keyLength, member) {
                map[std::string(key, keyLength)] = fromJson(member);
            }
            return engine::Value(std::move(map));
        }
        case JSON_ARRAY: {
            engine::ValueVector vector;
            vector.reserve(json_array_size(json));
            for (size_t i = 0; i < json_array_size(json); ++i)
                vector.push_back(fromJson(json_array_get(json, i)));
            return engine::Value(std::move(vector));
        }
        case JSON_STRING:
            return engine::Value(std::string(json_string_value(json), json_string_length(json)));
        case JSON_INTEGER: {
            const json_int_t i = json_integer_value(json);
            // 2147483647 stays an int, while 2147483648 becomes a double instead of wrapping to a
            // negative number.
            if (i < INT_MIN || i > INT_MAX) return engine::Value(double(i));
            return engine::Value(int(i));
        }
        case JSON_REAL: return engine::Value(json_real_value(json));
        case JSON_TRUE: return engine::Value(true);
        case JSON_FALSE: return engine::Value(false);
        case JSON_NULL: return {};
    }
    return {};
}

}  // namespace bridge
