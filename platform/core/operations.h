#pragma once
// Operation tables: every component class declares its public operations once, by name, so that
// scheduled calls, button bindings and scenarios can call them. An operation takes nothing or one
// argument (integer, float, bool, string or scene object); a result, if any, is dropped.
//
//   const pl::OperationTable& Foo::operations() const {
//       static const pl::OperationTable table{pl::op("Bar", &Foo::Bar)};
//       return table;
//   }

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/value.h"

namespace pl {

class Component;

struct Operation {
    std::string name;
    ParamType param = ParamType::None;
    std::function<void(Component&, const Value&)> invoke;  // the value already has type `param`
};

class OperationTable {
  public:
    OperationTable() = default;
    OperationTable(std::initializer_list<Operation> ops) : ops_(ops) {}
    // A table holding a base class's operations followed by these.
    OperationTable(const OperationTable& base, std::initializer_list<Operation> ops)
        : ops_(base.ops_) {
        ops_.insert(ops_.end(), ops.begin(), ops.end());
    }

    const Operation* find(std::string_view name) const {
        for (const auto& o : ops_)
            if (o.name == name) return &o;
        return nullptr;
    }
    const std::vector<Operation>& all() const { return ops_; }

  private:
    std::vector<Operation> ops_;
};

namespace detail {

template <class A>
constexpr ParamType paramOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, int>)
        return ParamType::Int;
    else if constexpr (std::is_same_v<D, float>)
        return ParamType::Float;
    else if constexpr (std::is_same_v<D, bool>)
        return ParamType::Bool;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return ParamType::String;
    else if constexpr (std::is_same_v<D, Ref<GameObject>> || std::is_same_v<D, GameObject*>)
        return ParamType::Object;
    else
        static_assert(sizeof(A) == 0, "operation arguments: int, float, bool, string or object");
}

template <class A>
decltype(auto) argOf(const Value& v) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, std::string_view>)
        return std::string_view(std::get<std::string>(v));
    else if constexpr (std::is_same_v<D, GameObject*>)
        return std::get<Ref<GameObject>>(v).get();
    else
        return static_cast<const D&>(std::get<D>(v));
}

}  // namespace detail

// An operation without an argument.
template <class T, class R>
Operation op(std::string name, R (T::*fn)()) {
    return {std::move(name), ParamType::None,
            [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); }};
}

// An operation with one argument.
template <class T, class R, class A>
Operation op(std::string name, R (T::*fn)(A)) {
    return {std::move(name), detail::paramOf<A>(),
            [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(detail::argOf<A>(v)); }};
}

}  // namespace pl
