/*
 * Keeps the values in a sorted vector without duplicates, found by binary search; Add, Remove and
 * ShiftFrom all locate their position through Find.
 */
#include "firebird/sorted_list.h"

#include <algorithm>

#include "platform/rtl/format.h"

int CompareIntegers(std::int32_t a, std::int32_t b) {
    return a == b ? 0 : (a > b ? 1 : -1);
}

bool TSortedList::Find(std::int32_t value, int& index) const {
    int lo = 0, hi = Count() - 1;
    while (lo <= hi) {
        // This midpoint form cannot overflow the way lo + hi can.
        const int mid = lo + (hi - lo) / 2;
        const int c = CompareIntegers(items_[static_cast<std::size_t>(mid)], value);
        if (c == 0) {
            index = mid;
            return true;
        }
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    // lo ends at the insertion point: looking for 5 in {2, 4, 7} leaves index 2.
    index = lo;
    return false;
}

int TSortedList::Add(std::int32_t value) {
    int index;
    if (!Find(value, index))
        items_.insert(items_.begin() + index, value);
    return index;
}

void TSortedList::Assign(std::vector<std::int32_t> values) {
    if (!std::is_sorted(values.begin(), values.end()))
        std::sort(values.begin(), values.end());
    // Duplicates are adjacent once sorted, so unique removes them all.
    values.erase(std::unique(values.begin(), values.end()), values.end());
    items_ = std::move(values);
}

void TSortedList::Remove(std::int32_t value) {
    int index;
    if (Find(value, index))
        items_.erase(items_.begin() + index);
}

void TSortedList::ShiftFrom(std::int32_t value, std::int32_t delta) {
    int index;
    // The result is not needed: index is the start position whether the value was found or not.
    Find(value, index);
    for (auto it = items_.begin() + index; it != items_.end(); ++it)
        *it = static_cast<std::int32_t>(static_cast<std::uint32_t>(*it) + static_cast<std::uint32_t>(delta));
}

std::int32_t TSortedList::GetItem(int index) const {
    if (index < 0 || index >= Count())
        throw EListError(Format("List index out of bounds (%d)", {index}));
    return items_[static_cast<std::size_t>(index)];
}

std::int32_t TSortedList::Last() const {
    return items_.empty() ? -1 : items_.back();
}
