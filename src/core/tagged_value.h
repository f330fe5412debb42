// A value that carries its own kind, as the configuration record stores FileDate and Filter.
// The kind numbers are the type codes written to configuration files.
#pragma once

#include "core/numeric.h"

#include <QString>
#include <cstdint>

namespace calvex {

class TaggedValue {
public:
    enum class Kind : std::int16_t { Empty = 0, Integer = 2, Single = 4, Double = 5, Date = 7, Text = 8, Flag = 11 };

    TaggedValue() = default;
    static TaggedValue integer(std::int16_t v) { TaggedValue t; t.kind_ = Kind::Integer; t.num_ = v; return t; }
    static TaggedValue single(float v) { TaggedValue t; t.kind_ = Kind::Single; t.num_ = v; return t; }
    static TaggedValue dbl(double v) { TaggedValue t; t.kind_ = Kind::Double; t.num_ = v; return t; }
    // Days since 1899-12-30, the fraction being the time of day.
    static TaggedValue date(double days) { TaggedValue t; t.kind_ = Kind::Date; t.num_ = days; return t; }
    static TaggedValue text(const QString& s) { TaggedValue t; t.kind_ = Kind::Text; t.text_ = s; return t; }
    static TaggedValue flag(bool v) { TaggedValue t; t.kind_ = Kind::Flag; t.num_ = v ? -1 : 0; return t; }

    Kind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == Kind::Empty; }
    bool isNumeric() const
    {
        return kind_ == Kind::Integer || kind_ == Kind::Single || kind_ == Kind::Double || kind_ == Kind::Date
            || kind_ == Kind::Flag;
    }

    // Raw number of the numeric kinds (an Integer or Single widened exactly; a flag is -1 or 0).
    double number() const { return num_; }
    // Rounded to the nearest Integer (halves to even) and held within its 16-bit range.
    std::int16_t asInteger() const { return num::ToInt16(num_); }
    float asSingle() const { return static_cast<float>(num_); }
    bool asFlag() const { return num_ != 0; }
    const QString& asText() const { return text_; }

    // Same kind and same value.
    bool operator==(const TaggedValue& o) const
    {
        if (kind_ != o.kind_)
            return false;
        if (kind_ == Kind::Text)
            return text_ == o.text_;
        return kind_ == Kind::Empty || num_ == o.num_;
    }
    bool operator!=(const TaggedValue& o) const { return !(*this == o); }

private:
    Kind kind_ = Kind::Empty;
    double num_ = 0.0;
    QString text_;
};

} // namespace calvex
