#pragma once
// How a field's JSON value becomes a C++ value. Each codec checks the JSON's type and range
// at load time and returns a producer that makes the value for each new instance (object
// references resolve then, to the objects of that instance).
//
// Supported: bool, int, float, double, std::string, Vec2, Vec3, Quat (Euler degrees), Color,
// enums with EnumNames, std::vector of any of these, Ref<GameObject> and Ref<SomeComponent>
// (a path inside the same template; "" or "." is the template's root).
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Result.h"

namespace keldra::engine {

// What a producer sees while an instance is being made: the objects of the instance, by the
// index the loader gave each node.
struct InstanceContext {
    std::span<GameObject* const> nodes;
    GameObject* Node(int index) const {
        return index >= 0 && static_cast<size_t>(index) < nodes.size() ? nodes[static_cast<size_t>(index)]
                                                                       : nullptr;
    }
};

class TemplateLibrary;

// What a codec knows while it parses: where it is (for error messages), how to find objects by
// path in the template being loaded, and the library other templates load from.
struct ParseContext {
    std::string file;
    std::string location;  // e.g. "objects/Stage/Goal/components/Goal/m_Count"
    std::function<std::optional<int>(std::string_view path)> resolveObject;
    // Asks the loader to check, once every node is known, that the node carries a component
    // that is a T (the predicate tests a freshly made instance of each candidate).
    std::function<void(int node, std::function<bool(const Component&)> isWanted, std::string what)>
        requireComponent;
    TemplateLibrary* templates = nullptr;

    Error Fail(std::string_view what) const {
        return Error{file + ": " + location + ": " + std::string(what)};
    }
};

template <class V>
using Producer = std::function<V(const InstanceContext&)>;

template <class V>
Producer<V> Constant(V value) {
    return [value = std::move(value)](const InstanceContext&) { return value; };
}

// "text", "a list", ... for messages of readers that still walk the library's values.
const char* JsonTypeName(const nlohmann::json& json);

template <class V, class = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static Result<Producer<bool>> Parse(const JsonValue& json, const ParseContext& context) {
        if (!json.IsFlag())
            return context.Fail(std::string("expected true or false, got ") + json.KindName());
        return Constant(json.Flag().Value());
    }
};

template <>
struct FieldCodec<int> {
    static Result<Producer<int>> Parse(const JsonValue& json, const ParseContext& context) {
        if (!json.IsWholeNumber())
            return context.Fail(std::string("expected a whole number, got ") + json.KindName());
        auto number = json.WholeNumber();
        if (!number) return context.Fail("number out of range for a 32-bit integer");
        return Constant(number.Value());
    }
};

template <>
struct FieldCodec<float> {
    static Result<Producer<float>> Parse(const JsonValue& json, const ParseContext& context) {
        if (!json.IsNumber()) return context.Fail(std::string("expected a number, got ") + json.KindName());
        auto number = json.Float();
        if (!number) return context.Fail("number out of range for a 32-bit float");
        return Constant(number.Value());
    }
};

template <>
struct FieldCodec<double> {
    static Result<Producer<double>> Parse(const JsonValue& json, const ParseContext& context) {
        if (!json.IsNumber()) return context.Fail(std::string("expected a number, got ") + json.KindName());
        return Constant(json.Number().Value());
    }
};

template <>
struct FieldCodec<std::string> {
    static Result<Producer<std::string>> Parse(const JsonValue& json, const ParseContext& context) {
        if (!json.IsText()) return context.Fail(std::string("expected text, got ") + json.KindName());
        return Constant(json.Text().Value());
    }
};

// Reads [x, y] / [x, y, z] / [x, y, z, w] arrays of numbers.
Status ReadNumbers(const JsonValue& json, const ParseContext& context, size_t minimum, size_t maximum,
                   float* out);

template <>
struct FieldCodec<Vec2> {
    static Result<Producer<Vec2>> Parse(const JsonValue& json, const ParseContext& context) {
        float v[2] = {0, 0};
        if (Status status = ReadNumbers(json, context, 2, 2, v); !status) return status.GetError();
        return Constant(Vec2{v[0], v[1]});
    }
};

template <>
struct FieldCodec<Vec3> {
    static Result<Producer<Vec3>> Parse(const JsonValue& json, const ParseContext& context) {
        float v[3] = {0, 0, 0};
        if (Status status = ReadNumbers(json, context, 2, 3, v); !status) return status.GetError();
        return Constant(Vec3{v[0], v[1], v[2]});
    }
};

template <>
struct FieldCodec<Quat> {
    static Result<Producer<Quat>> Parse(const JsonValue& json, const ParseContext& context) {
        float v[3] = {0, 0, 0};
        if (Status status = ReadNumbers(json, context, 3, 3, v); !status) return status.GetError();
        return Constant(Quat::Euler(v[0], v[1], v[2]));
    }
};

// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with components 0..1.
template <>
struct FieldCodec<Color> {
    static Result<Producer<Color>> Parse(const JsonValue& json, const ParseContext& context);
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static Result<Producer<E>> Parse(const JsonValue& json, const ParseContext& context) {
        if (json.IsWholeNumber()) {
            auto raw = json.WholeNumber64();
            if (!raw) return context.Fail("no such value in this enumeration");
            for (const auto& [name, value] : EnumNames<E>::VALUES) {
                if (static_cast<int64_t>(value) == raw.Value()) return Constant(value);
            }
            return context.Fail("no value " + std::to_string(raw.Value()) + " in this enumeration");
        }
        if (!json.IsText())
            return context.Fail(std::string("expected a name or a number, got ") + json.KindName());
        std::string text = json.Text().Value();
        std::string known;
        for (const auto& [name, value] : EnumNames<E>::VALUES) {
            if (text == name) return Constant(value);
            known += known.empty() ? name : std::string(", ") + name;
        }
        return context.Fail("unknown value '" + text + "' (expected one of " + known + ")");
    }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static Result<Producer<std::vector<V>>> Parse(const JsonValue& json, const ParseContext& context) {
        if (!json.IsList()) return context.Fail(std::string("expected a list, got ") + json.KindName());
        std::vector<Producer<V>> items;
        items.reserve(json.Size());
        for (size_t i = 0; i < json.Size(); ++i) {
            ParseContext element = context;
            // Appended piece by piece: GCC 12 at -O3 mistakes "[" + text + "]" for an overlapping copy.
            element.location += '[';
            element.location += std::to_string(i);
            element.location += ']';
            auto item = FieldCodec<V>::Parse(json.At(i), element);
            if (!item) return item.GetError();
            items.push_back(std::move(item.Value()));
        }
        return Producer<std::vector<V>>([items = std::move(items)](const InstanceContext& instance) {
            std::vector<V> values;
            values.reserve(items.size());
            for (const auto& item : items) values.push_back(item(instance));
            return values;
        });
    }
};

// Object references: null or a path inside the template.
Result<std::optional<int>> ParseObjectPath(const JsonValue& json, const ParseContext& context);

template <>
struct FieldCodec<Ref<GameObject>> {
    static Result<Producer<Ref<GameObject>>> Parse(const JsonValue& json, const ParseContext& context);
};

template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static Result<Producer<Ref<C>>> Parse(const JsonValue& json, const ParseContext& context) {
        auto node = ParseObjectPath(json, context);
        if (!node) return node.GetError();
        if (!node.Value()) return Constant(Ref<C>());
        int index = *node.Value();
        if (context.requireComponent) {
            context.requireComponent(
                index,
                [](const Component& candidate) { return dynamic_cast<const C*>(&candidate) != nullptr; },
                context.location);
        }
        return Producer<Ref<C>>([index](const InstanceContext& instance) -> Ref<C> {
            GameObject* object = instance.Node(index);
            return object != nullptr ? Ref<C>(object->GetComponent<C>()) : Ref<C>();
        });
    }
};

}  // namespace keldra::engine
