#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/FieldCodec.hpp"
#include "platform/Macros.hpp"

namespace laneshift {

class Component;

// One public field: how the scene loader sets it and how the report shows it.
struct FieldInfo {
    std::string name;
    bool isReference = false;  // a reference must be given (a path or null) unless optional
    bool optional = false;     // may be left out of a scene file
    bool runtime = false;      // measured or made at run time: reported, never read from scenes
    std::function<void(Component&, const Json&, FieldReader&)> read;
    std::function<Json(const Component&, FieldWriter&)> write;
    const std::type_info* type = nullptr;  // the member's type, for typed reads
    std::function<const void*(const Component&)> address;
};

// What a bound method takes: nothing, an integer or a boolean.
enum class ArgKind { None, Int, Bool };

// One public method that buttons, input bindings and delayed calls may name.
struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, int)> call;  // a boolean argument arrives as 0 or 1
};

// The table of one component class, found by its name.
struct ClassInfo {
    std::string name;
    bool behaviour = true;        // false for the engine's own components (Text, RigidBody, ...)
    bool hasFrame = false;        // overrides onFrame: walked every frame
    bool hasPhysicsStep = false;  // overrides onPhysicsStep: walked every physics step
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* field(std::string_view fieldName) const;
    const MethodInfo* method(std::string_view methodName) const;
};

// Every registered component class.
class ClassRegistry {
public:
    static ClassRegistry& instance();
    void add(const ClassInfo& (*info)());
    const ClassInfo* find(std::string_view name) const;
    std::vector<const ClassInfo*> all() const;

private:
    std::vector<const ClassInfo& (*)()> infos_;
};

inline bool registerClass(const ClassInfo& (*info)()) {
    ClassRegistry::instance().add(info);
    return true;
}

template <class C, class T>
FieldInfo makeField(const char* name, T C::*member) {
    FieldInfo field;
    field.name = name;
    field.isReference = FieldCodec<T>::isReference;
    field.read = [member](Component& component, const Json& json, FieldReader& reader) {
        FieldCodec<T>::read(static_cast<C&>(component).*member, json, reader);
    };
    field.write = [member](const Component& component, FieldWriter& writer) {
        return FieldCodec<T>::write(static_cast<const C&>(component).*member, writer);
    };
    field.type = &typeid(T);
    field.address = [member](const Component& component) -> const void* {
        return &(static_cast<const C&>(component).*member);
    };
    return field;
}

template <class C, class R>
MethodInfo makeMethod(const char* name, R (C::*method)()) {
    return {name, ArgKind::None, [method](Component& c, int) { (static_cast<C&>(c).*method)(); }};
}

template <class C, class R>
MethodInfo makeMethod(const char* name, R (C::*method)(int)) {
    return {name, ArgKind::Int, [method](Component& c, int a) { (static_cast<C&>(c).*method)(a); }};
}

template <class C, class R>
MethodInfo makeMethod(const char* name, R (C::*method)(bool)) {
    return {name, ArgKind::Bool,
            [method](Component& c, int a) { (static_cast<C&>(c).*method)(a != 0); }};
}

// Splits "a, b, c" (a stringified macro argument list) into names.
std::vector<std::string> splitNames(std::string_view list);

// Marks the named fields with a flag; naming a field the class does not list is a programming
// error.
void markFields(ClassInfo& info, std::string_view names, bool FieldInfo::*flag);

template <class C>
ClassInfo buildClassInfo(const char* name, std::vector<FieldInfo> fields) {
    ClassInfo info;
    info.name = name;
    info.create = [] { return std::unique_ptr<Component>(new C()); };
    info.fields = std::move(fields);
    // A class that does not override a hook names the base's, so it is left out of that walk.
    info.hasFrame = !std::is_same_v<decltype(&C::onFrame), void (Component::*)()>;
    info.hasPhysicsStep = !std::is_same_v<decltype(&C::onPhysicsStep), void (Component::*)()>;
    if constexpr (requires { C::lsMethods(); }) info.methods = C::lsMethods();
    if constexpr (requires { C::lsEngineComponent; }) info.behaviour = false;
    if constexpr (requires { C::lsOptionalFields; })
        markFields(info, C::lsOptionalFields, &FieldInfo::optional);
    if constexpr (requires { C::lsRuntimeFields; })
        markFields(info, C::lsRuntimeFields, &FieldInfo::runtime);
    return info;
}

}  // namespace laneshift

#define LS_FIELD_ENTRY(Class, member) ::laneshift::makeField(#member, &Class::member),
#define LS_METHOD_ENTRY(Class, member) ::laneshift::makeMethod(#member, &Class::member),

// Declares a component class's public fields (for scene files and the report) and registers the
// class under its name. Every component class has exactly one FIELDS line, possibly empty.
// classInfo() is read many times a frame: the info is built in a function of its own, so that
// the check that it exists stays a few instructions.
#define FIELDS(Class, ...)                                                                 \
public:                                                                                    \
    static const ::laneshift::ClassInfo& classInfo() {                                     \
        static const ::laneshift::ClassInfo info = lsBuildClassInfo();                     \
        return info;                                                                       \
    }                                                                                      \
    const ::laneshift::ClassInfo& info() const override { return classInfo(); }            \
    inline static const bool lsRegistered = ::laneshift::registerClass(&Class::classInfo); \
                                                                                           \
private:                                                                                   \
    [[gnu::noinline]] static ::laneshift::ClassInfo lsBuildClassInfo() {                   \
        return ::laneshift::buildClassInfo<Class>(                                         \
            #Class, {LS_FOR_EACH(LS_FIELD_ENTRY, Class, __VA_ARGS__)});                    \
    }                                                                                      \
                                                                                           \
public:

// Declares the public methods that buttons, input bindings and delayed calls may name.
#define METHODS(Class, ...)                                        \
public:                                                            \
    static std::vector<::laneshift::MethodInfo> lsMethods() {      \
        return {LS_FOR_EACH(LS_METHOD_ENTRY, Class, __VA_ARGS__)}; \
    }

// Fields that a scene file may leave out (references default to null).
#define OPTIONAL_FIELDS(...) static constexpr const char* lsOptionalFields = #__VA_ARGS__;
// Fields measured or made at run time: shown in the report, never read from a scene file.
#define RUNTIME_FIELDS(...) static constexpr const char* lsRuntimeFields = #__VA_ARGS__;
// The engine's own components: not behaviours in the report.
#define ENGINE_COMPONENT static constexpr bool lsEngineComponent = true;
