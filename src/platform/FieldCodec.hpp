#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/Types.hpp"

namespace laneshift {

class Object;
class Component;
class Material;
using Json = nlohmann::json;

// The report's text for a float: the shortest decimal that reads back as the same float.
Json floatJson(float value);

// Whether `json` is a number that a float holds, not one that would become infinite.
template <class J>
bool fitsFloat(const J& json) {
    return json.is_number() &&
           std::abs(json.template get<double>()) <= std::numeric_limits<float>::max();
}

// The value of `json` when it is an integer that 32 bits hold.
template <class J>
std::optional<std::int32_t> int32Of(const J& json) {
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    if (json.is_number_unsigned())
        return json.template get<std::uint64_t>() <= std::uint64_t{kMax}
                   ? std::optional(static_cast<std::int32_t>(json.template get<std::uint64_t>()))
                   : std::nullopt;
    if (!json.is_number_integer()) return std::nullopt;
    const auto wide = json.template get<std::int64_t>();
    if (wide < std::numeric_limits<std::int32_t>::min() || wide > kMax) return std::nullopt;
    return static_cast<std::int32_t>(wide);
}

// What a field's codec needs from the scene loader while reading a value.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    // Ends the load with "what was expected" at the current JSON path.
    [[noreturn]] virtual void fail(const std::string& expected) = 0;
    // Resolves an object path once every object exists; `assign` returns an error text or "".
    virtual void resolveObject(const std::string& path,
                               std::function<std::string(Object*)> assign) = 0;
    // The scene's material called `name`, or nullptr.
    virtual Material* material(const std::string& name) = 0;
    // Descends into an array element or an object's key, so errors name it.
    virtual void enter(std::size_t index) = 0;
    virtual void enterKey(const std::string& key) = 0;
    virtual void leave() = 0;
};

// What a field's codec needs from the report while writing a value.
class FieldWriter {
public:
    virtual ~FieldWriter() = default;
    virtual Json object(const Object* object) = 0;
};

// The first component on `object` that `matches` accepts, or nullptr.
Component* findComponent(const Object* object, bool (*matches)(const Component*));

// How one kind of field is read from a scene file and written to the report.
template <class T>
struct FieldCodec;

template <>
struct FieldCodec<std::int32_t> {
    static constexpr bool isReference = false;
    static void read(std::int32_t& value, const Json& json, FieldReader& reader) {
        const auto whole = int32Of(json);
        if (!whole) reader.fail("a 32-bit integer");
        value = *whole;
    }
    static Json write(const std::int32_t& value, FieldWriter&) { return value; }
};

template <>
struct FieldCodec<float> {
    static constexpr bool isReference = false;
    static void read(float& value, const Json& json, FieldReader& reader) {
        if (!json.is_number()) reader.fail("a number");
        if (!fitsFloat(json)) reader.fail("a number within float range");
        value = json.get<float>();
    }
    static Json write(const float& value, FieldWriter&) { return floatJson(value); }
};

template <>
struct FieldCodec<bool> {
    static constexpr bool isReference = false;
    static void read(bool& value, const Json& json, FieldReader& reader) {
        if (!json.is_boolean()) reader.fail("true or false");
        value = json.get<bool>();
    }
    static Json write(const bool& value, FieldWriter&) { return value; }
};

template <>
struct FieldCodec<std::string> {
    static constexpr bool isReference = false;
    static void read(std::string& value, const Json& json, FieldReader& reader) {
        if (!json.is_string()) reader.fail("a string");
        value = json.get<std::string>();
    }
    static Json write(const std::string& value, FieldWriter&) { return value; }
};

// Fixed-size float vectors: 2D and 3D points, colours.
template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using Vector = glm::vec<N, float, glm::defaultp>;
    static constexpr bool isReference = false;
    static void read(Vector& value, const Json& json, FieldReader& reader) {
        if (!json.is_array() || json.size() != N) reader.fail(expected());
        for (int i = 0; i < N; ++i) {
            if (!fitsFloat(json[i])) reader.fail(expected());
            value[i] = json[i].template get<float>();
        }
    }
    static Json write(const Vector& value, FieldWriter&) {
        Json out = Json::array();
        for (int i = 0; i < N; ++i) out.push_back(floatJson(value[i]));
        return out;
    }
    static std::string expected() {
        return "an array of " + std::to_string(N) + " numbers within float range";
    }
};

template <>
struct FieldCodec<Color32> {
    static constexpr bool isReference = false;
    static void read(Color32& value, const Json& json, FieldReader& reader);
    static Json write(const Color32& value, FieldWriter&) {
        return Json::array({value.r, value.g, value.b, value.a});
    }
};

template <>
struct FieldCodec<Object*> {
    static constexpr bool isReference = true;
    static void read(Object*& value, const Json& json, FieldReader& reader) {
        if (json.is_null()) return void(value = nullptr);
        if (!json.is_string()) reader.fail("an object path or null");
        reader.resolveObject(json.get<std::string>(), [&value](Object* found) {
            value = found;
            return std::string{};
        });
    }
    static Json write(Object* const& value, FieldWriter& writer) { return writer.object(value); }
};

// A reference to a component: the path of its object; the loader finds the component by type.
template <class T>
requires std::derived_from<T, Component>
struct FieldCodec<T*> {
    static constexpr bool isReference = true;
    static void read(T*& value, const Json& json, FieldReader& reader) {
        if (json.is_null()) return void(value = nullptr);
        if (!json.is_string()) reader.fail("an object path or null");
        reader.resolveObject(json.get<std::string>(), [&value](Object* found) {
            value = static_cast<T*>(findComponent(found, &matches));
            return value ? std::string{} : "the object has no " + T::classInfo().name;
        });
    }
    static Json write(T* const& value, FieldWriter& writer) {
        return writer.object(value ? &value->object() : nullptr);
    }
    static bool matches(const Component* component) {
        return dynamic_cast<const T*>(component) != nullptr;
    }
};

// A material of the scene, by the name its "materials" section gives it.
template <>
struct FieldCodec<Material*> {
    static constexpr bool isReference = true;
    static void read(Material*& value, const Json& json, FieldReader& reader) {
        if (json.is_null()) return void(value = nullptr);
        if (!json.is_string()) reader.fail("a material name or null");
        value = reader.material(json.get<std::string>());
        if (!value)
            reader.fail("a material declared in \"materials\", not \"" + json.get<std::string>() +
                        "\"");
    }
    static Json write(Material* const& value, FieldWriter&);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr bool isReference = FieldCodec<T>::isReference;
    static void read(std::vector<T>& value, const Json& json, FieldReader& reader) {
        if (!json.is_array()) reader.fail("an array");
        value.assign(json.size(), T{});
        for (std::size_t i = 0; i < json.size(); ++i) {
            reader.enter(i);
            FieldCodec<T>::read(value[i], json[i], reader);
            reader.leave();
        }
    }
    static Json write(const std::vector<T>& value, FieldWriter& writer) {
        Json out = Json::array();
        for (const T& item : value) out.push_back(FieldCodec<T>::write(item, writer));
        return out;
    }
};

// A JSON object of named values, read in name order.
template <class T>
struct FieldCodec<std::map<std::string, T>> {
    static constexpr bool isReference = FieldCodec<T>::isReference;
    static void read(std::map<std::string, T>& value, const Json& json, FieldReader& reader) {
        if (!json.is_object()) reader.fail("an object of named values");
        value.clear();
        for (const auto& [key, item] : json.items()) {
            reader.enterKey(key);
            FieldCodec<T>::read(value[key], item, reader);
            reader.leave();
        }
    }
    static Json write(const std::map<std::string, T>& value, FieldWriter& writer) {
        Json out = Json::object();
        for (const auto& [key, item] : value) out[key] = FieldCodec<T>::write(item, writer);
        return out;
    }
};

}  // namespace laneshift
