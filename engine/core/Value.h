#pragma once
// The engine's generic value: empty, bool, int, double, string, vector or a
// map with string keys.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Kind { Empty, Bool, Int, Double, String, Vector, Map };

    Value() = default;
    Value(bool v) : kind_(Kind::Bool), b_(v) {}
    Value(int v) : kind_(Kind::Int), i_(v) {}
    Value(double v) : kind_(Kind::Double), d_(v) {}
    Value(const char* v) : kind_(Kind::String), s_(v) {}
    Value(std::string v) : kind_(Kind::String), s_(std::move(v)) {}
    Value(ValueVector v);
    Value(ValueMap v);

    Kind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == Kind::Empty; }
    bool isBool() const { return kind_ == Kind::Bool; }
    bool isInt() const { return kind_ == Kind::Int; }
    bool isDouble() const { return kind_ == Kind::Double; }
    bool isString() const { return kind_ == Kind::String; }
    bool isVector() const { return kind_ == Kind::Vector; }
    bool isMap() const { return kind_ == Kind::Map; }

    // Conversions; a kind that does not convert gives false, 0 or "". asInt
    // truncates, and a number outside the int range gives the nearest end of it.
    bool asBool() const;
    int asInt() const;
    double asDouble() const;
    // Text form: strings as they are, numbers in decimal, bools "true"/"false",
    // empty, vectors and maps "".
    std::string asString() const;

    // Views of the container kinds; other kinds give an empty container.
    const ValueVector& asVector() const;
    const ValueMap& asMap() const;

    bool operator==(const Value& o) const;

private:
    Kind kind_ = Kind::Empty;
    bool b_ = false;
    int i_ = 0;
    double d_ = 0;
    std::string s_;
    std::shared_ptr<const ValueVector> vec_;
    std::shared_ptr<const ValueMap> map_;
};

}  // namespace engine
