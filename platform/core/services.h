/*
 * Keeps a list of owned objects of unrelated types and looks each one up by its type. add() moves
 * the object into a type-erased holder and records its type and raw address beside it. find()
 * scans the list and casts the address back, and get() builds on it for callers that cannot do
 * without the service.
 */
#pragma once
// The engine's services, one instance per type, destroyed in reverse order of registration.

#include <cassert>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace pl {

class Services {
  public:
    Services() = default;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
    ~Services() { clear(); }

    // Registers `s` as the service of type S (replacing none: one per type).
    template <class S>
    S& add(std::unique_ptr<S> s) {
        assert(!find<S>() && "a service of this type is registered already");
        // Taken before the move below. The object itself stays where it is, so the reference and
        // the stored address remain valid.
        S& ref = *s;
        items_.push_back({std::type_index(typeid(S)), &ref, Holder<S>::make(std::move(s))});
        return ref;
    }
    template <class S>
    S* find() const {
        for (const auto& i : items_)
            if (i.type == std::type_index(typeid(S))) return static_cast<S*>(i.ptr);
        return nullptr;
    }
    template <class S>
    S& get() const {
        S* s = find<S>();
        assert(s && "service missing: the host or test must add it with engine.services().add");
        return *s;
    }
    void clear() {
        // Pops one at a time from the back, so a service's destructor can still use services
        // registered before it.
        while (!items_.empty())
            items_.pop_back();
    }

  private:
    struct Base {
        // Virtual so that an Item, which knows only Base, destroys the real S.
        virtual ~Base() = default;
    };
    template <class S>
    struct Holder : Base {
        std::unique_ptr<S> s;
        static std::unique_ptr<Base> make(std::unique_ptr<S> p) {
            auto h = std::make_unique<Holder>();
            h->s = std::move(p);
            return h;
        }
    };
    struct Item {
        std::type_index type;
        void* ptr;
        std::unique_ptr<Base> holder;
    };
    std::vector<Item> items_;
};

}  // namespace pl
