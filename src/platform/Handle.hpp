#pragma once

#include <cstdint>
#include <vector>

namespace laneshift {

// A reference that can outlive what it points to: a stale handle resolves to nullptr.
struct Handle {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

// Slots with generations: removing an entry makes every handle to it stale.
template <class T>
class SlotPool {
public:
    Handle add(T* item) {
        std::uint32_t index;
        if (free_.empty()) {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back({item, 0});
        } else {
            index = free_.back();
            free_.pop_back();
            slots_[index].item = item;
        }
        return {index, slots_[index].generation};
    }

    void remove(Handle handle) {
        if (!get(handle)) return;
        Slot& slot = slots_[handle.index];
        slot.item = nullptr;
        ++slot.generation;
        free_.push_back(handle.index);
    }

    template <class F>
    void forEach(F&& f) const {
        for (const Slot& slot : slots_)
            if (slot.item) f(*slot.item);
    }

    T* get(Handle handle) const {
        if (handle.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[handle.index];
        return slot.generation == handle.generation ? slot.item : nullptr;
    }

private:
    struct Slot {
        T* item;
        std::uint32_t generation;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

}  // namespace laneshift
