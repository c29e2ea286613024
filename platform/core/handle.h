#pragma once
// Generation-checked handles. Every scene object and component is registered in the engine's
// object table; everything that is not its owner holds a Ref<T>, which reads as empty once the
// object is destroyed (or is being destroyed at the end of this frame). Nothing ever dangles.

#include <cassert>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace pl {

class ObjectTable;

// Base of everything a Ref can name. Copies start unregistered.
class Handleable {
  public:
    Handleable() = default;
    Handleable(const Handleable&) {}
    Handleable& operator=(const Handleable&) { return *this; }
    virtual ~Handleable() = default;

    std::uint32_t handleIndex() const { return index_; }
    std::uint32_t handleGeneration() const { return generation_; }
    const ObjectTable* handleTable() const { return table_; }

  private:
    friend class ObjectTable;
    const ObjectTable* table_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

class ObjectTable {
  public:
    ObjectTable() { slots_.push_back({}); }  // index 0 is the empty handle
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    void add(Handleable& h);
    // Refs to `h` read as empty from now on; the slot is reused after remove().
    void retire(Handleable& h);
    void remove(Handleable& h);
    Handleable* lookup(std::uint32_t index, std::uint32_t generation) const {
        if (index == 0 || index >= slots_.size()) return nullptr;
        const Slot& s = slots_[index];
        return s.generation == generation && !s.retired ? s.ptr : nullptr;
    }
    // Like lookup, but also finds objects whose refs were retired (pending destruction).
    Handleable* lookupAny(std::uint32_t index, std::uint32_t generation) const {
        if (index == 0 || index >= slots_.size()) return nullptr;
        const Slot& s = slots_[index];
        return s.generation == generation ? s.ptr : nullptr;
    }
    std::size_t liveCount() const { return live_; }

  private:
    struct Slot {
        Handleable* ptr = nullptr;
        std::uint32_t generation = 1;
        bool retired = false;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
};

// A handle to a GameObject or a component; empty when default-made or when its object is gone.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {  // NOLINT: implicit on purpose, refs are made from objects everywhere
        if (p) {
            table_ = p->handleTable();
            index_ = p->handleIndex();
            generation_ = p->handleGeneration();
        }
    }
    Ref(T& p) : Ref(&p) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {
        if (!o.get()) *this = o.template rawAs<T>();
    }

    T* get() const {
        if (!table_) return nullptr;
        return static_cast<T*>(table_->lookup(index_, generation_));
    }
    T* operator->() const {
        T* p = get();
        assert(p && "Ref is empty: its object was destroyed or never set; check with if (ref)");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const {
        return index_ == o.index_ && generation_ == o.generation_ && table_ == o.table_;
    }
    void reset() { *this = Ref(); }

    // A Ref of another type to the same slot (the caller vouches for the type).
    template <class U>
    Ref<U> rawAs() const {
        Ref<U> r;
        r.table_ = table_;
        r.index_ = index_;
        r.generation_ = generation_;
        return r;
    }
    // Checked downcast: empty when the object is not a U.
    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    std::uint32_t index() const { return index_; }
    std::uint32_t generation() const { return generation_; }

  private:
    template <class>
    friend class Ref;
    const ObjectTable* table_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

// Maps the originals of a template copy to their copies, so that references pointing inside the
// copied tree can be redirected to the copies.
class RefRemap {
  public:
    void add(const Handleable& original, Handleable& copy) {
        map_[key(original.handleIndex(), original.handleGeneration())] = &copy;
    }
    // Redirects `ref` when it points at an original of the copied tree.
    template <class T>
    void operator()(Ref<T>& ref) const {
        auto it = map_.find(key(ref.index(), ref.generation()));
        if (it != map_.end() && ref.get()) ref = Ref<T>(static_cast<T*>(it->second));
    }

  private:
    static std::uint64_t key(std::uint32_t i, std::uint32_t g) {
        return (static_cast<std::uint64_t>(g) << 32) | i;
    }
    std::unordered_map<std::uint64_t, Handleable*> map_;
};

}  // namespace pl
