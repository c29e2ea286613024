/*
 * Gives registered objects a table slot and takes it back: add() stamps the object with its slot's
 * index and generation, retire() hides it from lookup() early, and remove() frees the slot for a
 * later add().
 */
#include "platform/core/handle.h"

namespace pl {

void ObjectTable::add(Handleable& h) {
    assert(h.table_ == nullptr && "object registered twice");
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[index];
    s.ptr = &h;
    s.retired = false;
    h.table_ = this;
    h.index_ = index;
    h.generation_ = s.generation;
    ++live_;
}

void ObjectTable::retire(Handleable& h) {
    if (h.table_ != this || h.index_ == 0) return;
    slots_[h.index_].retired = true;
}

void ObjectTable::remove(Handleable& h) {
    if (h.table_ != this || h.index_ == 0) return;
    Slot& s = slots_[h.index_];
    if (s.ptr != &h) return;
    s.ptr = nullptr;
    s.retired = false;
    // A Ref taken at generation 1 stops matching once the slot reads 2, even after another object
    // moves in.
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    free_.push_back(h.index_);
    h.table_ = nullptr;
    h.index_ = 0;
    --live_;
}

}  // namespace pl
