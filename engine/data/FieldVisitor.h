#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/AnimationCurve.h"
#include "engine/data/Asset.h"
#include "engine/data/Color.h"
#include "engine/data/ConfigurableEvent.h"

namespace eng {

// One row of an enum's name table, for f.Enum("dir", dir, kDirectionNames).
template <class E>
struct EnumName {
    E value;
    std::string_view name;
};

// The same row as the visitors see it, whatever the enum.
struct EnumEntry {
    long long value;
    std::string_view name;
};

template <class T>
concept HasComponentTypeName = requires {
    { T::kTypeName } -> std::convertible_to<std::string_view>;
};

// What a Ref<SomeComponent> field accepts: the type's name (for messages and "Obj:Type" paths)
// and a check that a component is one.
struct ComponentType {
    std::string_view name;
    bool (*accepts)(const Component& component);

    template <class T>
    static const ComponentType& Of() {
        static const ComponentType type{[] {
                                            if constexpr (HasComponentTypeName<T>)
                                                return std::string_view(T::kTypeName);
                                            else
                                                return std::string_view(typeid(T).name());
                                        }(),
                                        [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }};
        return type;
    }
};

class FieldVisitor;

// A list field seen through its size and its elements, whatever the element type.
class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual std::size_t Size() const = 0;
    virtual void Resize(std::size_t size) = 0;
    // Visits element `index` as a field called `name` (the list's name).
    virtual void VisitElement(FieldVisitor& f, std::string_view name, std::size_t index) = 0;
};

// Walks a component's scene-set fields, listed once in its Reflect:
//     void Reflect(FieldVisitor& f) override { f("moveSpeed", moveSpeed); f("visual", visual); }
// The JSON loader, the JSON dump and the inspector are visitors. operator() sorts a field into
// one of the kinds below; a field of another type does not compile.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    template <class T>
    void operator()(std::string_view name, T& value);

    template <class E, std::size_t N>
    void Enum(std::string_view name, E& value, const EnumName<E> (&table)[N]) {
        EnumImpl<E, N>(name, value, table);
    }
    template <class E, std::size_t N>
    void Enum(std::string_view name, E& value, const std::array<EnumName<E>, N>& table) {
        EnumImpl<E, N>(name, value, table.data());
    }
    template <class E, std::size_t N>
    void Enum(std::string_view name, std::vector<E>& values, const EnumName<E> (&table)[N]);

    virtual void Visit(std::string_view name, bool& value) = 0;
    virtual void Visit(std::string_view name, int& value) = 0;
    virtual void Visit(std::string_view name, float& value) = 0;
    virtual void Visit(std::string_view name, std::string& value) = 0;
    virtual void Visit(std::string_view name, glm::vec2& value) = 0;
    virtual void Visit(std::string_view name, glm::vec3& value) = 0;
    virtual void Visit(std::string_view name, glm::vec4& value) = 0;
    virtual void Visit(std::string_view name, Color& value) = 0;
    virtual void Visit(std::string_view name, AnimationCurve& value) = 0;
    virtual void Visit(std::string_view name, Ref<GameObject>& value) = 0;
    virtual void Visit(std::string_view name, Ref<Transform>& value) = 0;
    virtual void Visit(std::string_view name, ConfigurableEvent& value) = 0;
    // Ref<SomeComponent>: a visitor that sets it sets only a component `type` accepts.
    virtual void VisitComponent(std::string_view name, Ref<Component>& value, const ComponentType& type) = 0;
    virtual void VisitEnum(std::string_view name, long long& value, std::span<const EnumEntry> table) = 0;
    // Ref<Sprite>, Ref<TemplateAsset>...: a visitor that sets it sets only an asset of `kind`.
    virtual void VisitAsset(std::string_view name, Ref<Asset>& value, AssetKind kind) = 0;
    virtual void VisitList(std::string_view name, ListAccess& list) = 0;

private:
    template <class E, std::size_t N>
    void EnumImpl(std::string_view name, E& value, const EnumName<E>* table) {
        std::array<EnumEntry, N> entries;
        for (std::size_t i = 0; i < N; ++i) entries[i] = {static_cast<long long>(table[i].value), table[i].name};
        long long raw = static_cast<long long>(value);
        VisitEnum(name, raw, entries);
        value = static_cast<E>(raw);
    }
};

template <class T>
class VectorAccess final : public ListAccess {
public:
    explicit VectorAccess(std::vector<T>& list) : _list(list) {}
    std::size_t Size() const override { return _list.size(); }
    void Resize(std::size_t size) override { _list.resize(size); }
    void VisitElement(FieldVisitor& f, std::string_view name, std::size_t index) override {
        if constexpr (std::is_same_v<T, bool>) {
            bool element = _list[index]; // vector<bool> hands out proxies, not bool&
            f(name, element);
            _list[index] = element;
        } else {
            f(name, _list[index]);
        }
    }

private:
    std::vector<T>& _list;
};

template <class E, std::size_t N>
class EnumVectorAccess final : public ListAccess {
public:
    EnumVectorAccess(std::vector<E>& list, const EnumName<E> (&table)[N]) : _list(list), _table(table) {}
    std::size_t Size() const override { return _list.size(); }
    void Resize(std::size_t size) override { _list.resize(size); }
    void VisitElement(FieldVisitor& f, std::string_view name, std::size_t index) override {
        f.Enum(name, _list[index], _table);
    }

private:
    std::vector<E>& _list;
    const EnumName<E> (&_table)[N];
};

namespace detail {
template <class T>
struct RefTarget {
    static constexpr bool kIsRef = false;
};
template <class T>
struct RefTarget<Ref<T>> {
    static constexpr bool kIsRef = true;
    using Type = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
} // namespace detail

template <class T>
void FieldVisitor::operator()(std::string_view name, T& value) {
    if constexpr (detail::RefTarget<T>::kIsRef) {
        using U = typename detail::RefTarget<T>::Type;
        if constexpr (std::is_same_v<U, GameObject> || std::is_same_v<U, Transform>) {
            Visit(name, value);
        } else if constexpr (std::is_base_of_v<Asset, U>) {
            Ref<Asset> erased = value;
            VisitAsset(name, erased, U::kKind);
            value = erased.template As<U>();
        } else {
            // A component type, or an interface that components implement.
            Ref<Component> erased = value.template As<Component>();
            VisitComponent(name, erased, ComponentType::Of<U>());
            value = erased.template As<U>();
        }
    } else if constexpr (detail::IsVector<T>::value) {
        VectorAccess<typename T::value_type> list(value);
        VisitList(name, list);
    } else {
        static_assert(!std::is_enum_v<T>, "an enum field needs its name table: f.Enum(name, value, table)");
        Visit(name, value);
    }
}

template <class E, std::size_t N>
void FieldVisitor::Enum(std::string_view name, std::vector<E>& values, const EnumName<E> (&table)[N]) {
    EnumVectorAccess<E, N> list(values, table);
    VisitList(name, list);
}

} // namespace eng
