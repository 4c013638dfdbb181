#pragma once

#include <cstdint>
#include <vector>

namespace laneshift {

class Component;

// Components in scene order. Leaving marks the entry empty (safe during a walk); joining appends
// or, for a component older than the tail, inserts; empty entries are compacted between frames
// once they make up a quarter of the list.
class ActiveList {
public:
    void join(Component& component, std::uint64_t order);
    void leave(std::uint64_t order);
    // Squeezes out the empty entries once they make up a quarter of the list.
    void compact() {
        if (holes_ != 0 && holes_ * 4 >= entries_.size()) squeeze();
    }

    template <class F>
    void forEach(F&& f) const {
        // Entries are added only between walks, so the size is fixed during one.
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (Component* c = entries_[i].component) f(*c);
    }
    std::size_t size() const { return entries_.size() - holes_; }

private:
    void squeeze();

    struct Entry {
        std::uint64_t order;
        Component* component;
    };
    std::vector<Entry> entries_;
    std::size_t holes_ = 0;
};

}  // namespace laneshift
