#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/data/ConfigurableEvent.h"

namespace eng {

class Object;

// The operations configurable events may call, registered by name per type at start-up
// (explicitly: static libraries drop self-registering objects). A GameObject target offers its
// own operations first, then those of its components in order.
class OperationRegistry {
public:
    using Argument = ConfigurableEvent::Argument;
    enum class Param { None, Bool, Int, Float, String };

    template <class T>
    static void Register(std::string name, void (T::*method)()) {
        Add<T>(std::move(name), Param::None, [method](T& t, const Argument&) { (t.*method)(); });
    }
    template <class T>
    static void Register(std::string name, void (T::*method)(bool)) {
        Add<T>(std::move(name), Param::Bool, [method](T& t, const Argument& a) { (t.*method)(std::get<bool>(a)); });
    }
    template <class T>
    static void Register(std::string name, void (T::*method)(int)) {
        Add<T>(std::move(name), Param::Int, [method](T& t, const Argument& a) { (t.*method)(std::get<int>(a)); });
    }
    template <class T>
    static void Register(std::string name, void (T::*method)(float)) {
        Add<T>(std::move(name), Param::Float, [method](T& t, const Argument& a) { (t.*method)(AsFloat(a)); });
    }
    template <class T>
    static void Register(std::string name, void (T::*method)(std::string)) {
        Add<T>(std::move(name), Param::String,
               [method](T& t, const Argument& a) { (t.*method)(std::get<std::string>(a)); });
    }
    template <class T>
    static void Register(std::string name, void (T::*method)(const std::string&)) {
        Add<T>(std::move(name), Param::String,
               [method](T& t, const Argument& a) { (t.*method)(std::get<std::string>(a)); });
    }

    // Calls `operation` on `target` (for a GameObject: on itself, else on the first of its
    // components that offers it). False, with `error` set, when nothing offers it or the
    // argument does not fit.
    static bool Invoke(Object& target, std::string_view operation, const Argument& argument, std::string& error);
    static bool Offers(const Object& target, std::string_view operation);
    // Whether `target` itself (a GameObject's components not included) offers `operation` taking
    // no argument: what a by-name message may call.
    static bool OffersWithoutArgument(const Object& target, std::string_view operation);

private:
    using Call = std::function<void(Object&, const Argument&)>;
    struct Operation {
        std::type_index type;
        bool (*accepts)(const Object&);
        Param param;
        Call call;
    };

    template <class T>
    static void Add(std::string name, Param param, std::function<void(T&, const Argument&)> call) {
        AddErased(std::move(name),
                  Operation{std::type_index(typeid(T)),
                            [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; }, param,
                            [call = std::move(call)](Object& o, const Argument& a) { call(dynamic_cast<T&>(o), a); }});
    }
    static void AddErased(std::string name, Operation operation);
    static const Operation* Find(const Object& target, std::string_view operation);
    static float AsFloat(const Argument& argument);

    static std::unordered_map<std::string, std::vector<Operation>>& Table();
};

} // namespace eng
