/*
 * Keeps components sorted by order number so that walks follow scene order. A departure only
 * blanks its entry, which leaves the positions of the others unchanged, and a count of blanks
 * tells when squeezing pays off.
 */
#include "platform/ActiveList.hpp"

#include <algorithm>

namespace laneshift {

namespace {
auto byOrder = [](const auto& entry, std::uint64_t order) { return entry.order < order; };
}

void ActiveList::join(Component& component, std::uint64_t order) {
    // Joining in rising order appends without a search.
    if (entries_.empty() || entries_.back().order < order) {
        entries_.push_back({order, &component});
        return;
    }
    auto it = std::lower_bound(entries_.begin(), entries_.end(), order, byOrder);
    if (it != entries_.end() && it->order == order) {
        // The same order number takes its old slot back, and a blank refilled is one hole fewer.
        if (!it->component) --holes_;
        it->component = &component;
    } else {
        entries_.insert(it, {order, &component});
    }
}

void ActiveList::leave(std::uint64_t order) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), order, byOrder);
    // Leaving twice must not count the same hole twice.
    if (it == entries_.end() || it->order != order || !it->component) return;
    it->component = nullptr;
    ++holes_;
}

void ActiveList::squeeze() {
    // Walks skip empty entries cheaply; squeezing a long list for every departure would not be.
    std::erase_if(entries_, [](const Entry& e) { return e.component == nullptr; });
    holes_ = 0;
}

}  // namespace laneshift
