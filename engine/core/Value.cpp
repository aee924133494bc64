/*
 * Builds, converts and compares the generic value. Each conversion switches on the stored kind and
 * reads that kind's field, with a neutral result for kinds that do not convert. Vectors and maps
 * sit behind shared pointers to const data, so copies of a Value share one read-only container.
 */
#include "engine/core/Value.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {
// Numbers beyond the int range read as the nearest end of it; NaN as 0.
int clampToInt(double d) {
    if (std::isnan(d)) return 0;
    // Checked before the cast, because converting an out-of-range double to int is undefined; 3e9
    // gives 2147483647.
    if (d <= double(INT_MIN)) return INT_MIN;
    if (d >= double(INT_MAX)) return INT_MAX;
    return int(d);
}
}  // namespace

Value::Value(ValueVector v) : kind_(Kind::Vector), vec_(std::make_shared<const ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : kind_(Kind::Map), map_(std::make_shared<const ValueMap>(std::move(v))) {}

bool Value::asBool() const {
    switch (kind_) {
        case Kind::Bool: return b_;
        case Kind::Int: return i_ != 0;
        case Kind::Double: return d_ != 0;
        case Kind::String: return !s_.empty() && s_ != "0" && s_ != "false";
        default: return false;
    }
}

int Value::asInt() const {
    switch (kind_) {
        case Kind::Bool: return b_ ? 1 : 0;
        case Kind::Int: return i_;
        case Kind::Double: return clampToInt(d_);
        // Parsing stops at the first character that is not part of the number: "12px" gives 12 and
        // "abc" gives 0.
        case Kind::String: return clampToInt(double(std::strtoll(s_.c_str(), nullptr, 10)));
        default: return 0;
    }
}

double Value::asDouble() const {
    switch (kind_) {
        case Kind::Bool: return b_ ? 1 : 0;
        case Kind::Int: return i_;
        case Kind::Double: return d_;
        case Kind::String: return std::atof(s_.c_str());
        default: return 0;
    }
}

std::string Value::asString() const {
    switch (kind_) {
        case Kind::Bool: return b_ ? "true" : "false";
        case Kind::Int: return std::to_string(i_);
        case Kind::Double: {
            char buf[64];
            // Seventeen significant digits let the text read back as the same double; 0.1 becomes
            // 0.10000000000000001 and 2.0 becomes 2.
            std::snprintf(buf, sizeof buf, "%.17g", d_);
            return buf;
        }
        case Kind::String: return s_;
        default: return "";
    }
}

const ValueVector& Value::asVector() const {
    static const ValueVector none;
    return vec_ ? *vec_ : none;
}

const ValueMap& Value::asMap() const {
    static const ValueMap none;
    return map_ ? *map_ : none;
}

bool Value::operator==(const Value& o) const {
    // Values of different kinds are unequal even when their numbers agree, as with int 1 and
    // double 1.0.
    if (kind_ != o.kind_) return false;
    switch (kind_) {
        case Kind::Empty: return true;
        case Kind::Bool: return b_ == o.b_;
        case Kind::Int: return i_ == o.i_;
        case Kind::Double: return d_ == o.d_;
        case Kind::String: return s_ == o.s_;
        case Kind::Vector: return asVector() == o.asVector();
        case Kind::Map: return asMap() == o.asMap();
    }
    return false;
}

}  // namespace engine
