/*
 * Holds the parts of the field codecs that need no template parameter: number lists, colours and
 * object references. Parsing checks the JSON once and yields a producer, which later makes the
 * value for each instance. Plain values are captured as constants, while object references keep a
 * node index and look it up in the instance being made.
 */
#include "engine/core/FieldCodec.h"

#include <nlohmann/json.hpp>

namespace keldra::engine {

const char* JsonTypeName(const nlohmann::json& json) {
    switch (json.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::object:
            return "an object";
        case nlohmann::json::value_t::array:
            return "a list";
        case nlohmann::json::value_t::string:
            return "text";
        case nlohmann::json::value_t::boolean:
            return "true/false";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "a whole number";
        case nlohmann::json::value_t::number_float:
            return "a number";
        default:
            return "something else";
    }
}

// Writes only as many elements as the list holds, so the caller's initial values stand for the
// rest; out needs room for maximum floats. On failure, elements before the bad one may already be
// written.
Status ReadNumbers(const JsonValue& json, const ParseContext& context, size_t minimum, size_t maximum,
                   float* out) {
    if (!json.IsList() || json.Size() < minimum || json.Size() > maximum) {
        std::string expected = minimum == maximum
                                   ? std::to_string(minimum)
                                   : std::to_string(minimum) + " to " + std::to_string(maximum);
        return context.Fail("expected a list of " + expected + " numbers, got " + json.KindName() +
                            (json.IsList() ? " of " + std::to_string(json.Size()) : std::string()));
    }
    for (size_t i = 0; i < json.Size(); ++i) {
        if (!json.At(i).IsNumber()) return context.Fail("element " + std::to_string(i) + " is not a number");
        auto number = json.At(i).Float();
        if (!number)
            return context.Fail("element " + std::to_string(i) + " is out of range for a 32-bit float");
        out[i] = number.Value();
    }
    return {};
}

Result<Producer<Color>> FieldCodec<Color>::Parse(const JsonValue& json, const ParseContext& context) {
    if (json.IsText()) {
        Color color;
        if (!Color::FromHex(json.Text().Value().c_str(), color))
            return context.Fail("expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\"");
        return Constant(color);
    }
    // The fourth 1 is the default alpha: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
    float v[4] = {1, 1, 1, 1};
    if (Status status = ReadNumbers(json, context, 3, 4, v); !status) return status.GetError();
    return Constant(Color{v[0], v[1], v[2], v[3]});
}

// Null succeeds with an empty optional, meaning no reference; a path that resolves to nothing is
// an error.
Result<std::optional<int>> ParseObjectPath(const JsonValue& json, const ParseContext& context) {
    if (json.IsNull()) return std::optional<int>{};
    if (!json.IsText())
        return context.Fail(std::string("expected an object path inside this file, got ") + json.KindName());
    std::string path = json.Text().Value();
    // Without a resolver in the context, every path fails as not found.
    std::optional<int> node = context.resolveObject ? context.resolveObject(path) : std::nullopt;
    if (!node) return context.Fail("no object '" + path + "' in this file");
    return node;
}

Result<Producer<Ref<GameObject>>> FieldCodec<Ref<GameObject>>::Parse(const JsonValue& json,
                                                                     const ParseContext& context) {
    auto node = ParseObjectPath(json, context);
    if (!node) return node.GetError();
    // The Result succeeded but its optional is empty: the field was null.
    if (!node.Value()) return Constant(Ref<GameObject>());
    int index = *node.Value();
    // Captures the index, not a pointer, because every instance has its own objects.
    return Producer<Ref<GameObject>>(
        [index](const InstanceContext& instance) { return Ref<GameObject>(instance.Node(index)); });
}

}  // namespace keldra::engine
