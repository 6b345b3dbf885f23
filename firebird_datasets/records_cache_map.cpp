// The record cache's map from logical positions to physical records: reordering touches only it.
#include <algorithm>
#include <numeric>

#include "firebird_datasets/records_cache.h"
#include "platform/rtl/format.h"

// Every change to the map goes through here. A missing map is first made as the identity, and the
// cached inverse is marked stale because the caller is about to reorder, insert or erase entries.
std::vector<std::int32_t>& TRecordsCache::Map() {
    CreateMap();
    positionsStale_ = true;
    return *map_;
}

// Rebuilds the inverse only when it is stale. It is sized to highMark and filled with -1 for
// physical numbers that no position holds, then grown if an entry exceeds highMark. For example,
// the map {3,1} with highMark 3 gives positions {1,-1,0}.
const std::vector<std::int32_t>& TRecordsCache::Positions() const {
    if (!positionsStale_)
        return positions_;
    positions_.assign(static_cast<std::size_t>(std::max(highMark_, 0)), -1);
    for (std::size_t position = 0; position < map_->size(); ++position) {
        const auto physical = static_cast<std::size_t>((*map_)[position]);
        if (physical > positions_.size())
            positions_.resize(physical, -1);
        positions_[physical - 1] = static_cast<std::int32_t>(position);
    }
    positionsStale_ = false;
    return positions_;
}

void TRecordsCache::CreateMap() {
    if (map_)
        return;
    // With highMark 4 the map holds 1,2,3,4, so each logical number keeps its physical meaning
    // when the map first appears.
    map_.emplace(static_cast<std::size_t>(std::max(highMark_, 0)));
    std::iota(map_->begin(), map_->end(), 1);
}

// The limit is exclusive. InsertRecord passes size + 1 so that a record can be appended after the
// last position.
void TRecordsCache::CheckPosition(int position, int limit) const {
    if (position < 0 || position >= limit)
        throw EListError(Format("List index out of bounds (%d)", {position}));
}

void TRecordsCache::ExchangeRecords(int i, int j) {
    // A sort exchanges entries by the thousand: known positions follow along instead of going stale.
    const bool known = map_.has_value() && !positionsStale_;
    auto& map = Map();
    CheckPosition(i, static_cast<int>(map.size()));
    CheckPosition(j, static_cast<int>(map.size()));
    std::int32_t& first = map[static_cast<std::size_t>(i)];
    std::int32_t& second = map[static_cast<std::size_t>(j)];
    std::swap(first, second);
    if (!known)
        return;
    // After the swap, first is the record that now sits at i and second is the one that now sits
    // at j.
    positions_[static_cast<std::size_t>(first - 1)] = i;
    positions_[static_cast<std::size_t>(second - 1)] = j;
    positionsStale_ = false;
}

void TRecordsCache::MoveRecord(int from, int to) {
    if (from == to)
        return;
    auto& map = Map();
    CheckPosition(from, static_cast<int>(map.size()));
    CheckPosition(to, static_cast<int>(map.size()));
    const auto at = [&map](int position) { return map.begin() + position; };
    // When from < to, the run from..to shifts one place left; map {1,2,3,4} with 0→2 gives
    // {2,3,1,4}. Otherwise the run shifts right; 2→0 gives {3,1,2,4}.
    if (from < to)
        std::rotate(at(from), at(from + 1), at(to + 1));
    else
        std::rotate(at(to), at(from), at(from + 1));
}

void TRecordsCache::InsertRecord(int position) {
    auto& map = Map();
    CheckPosition(position, static_cast<int>(map.size()) + 1);
    // The new record always takes physical number highMark + 1, whatever position it is inserted
    // at.
    ++highMark_;
    map.insert(map.begin() + position, highMark_);
    ForgetOldImageOf(highMark_);
    if (!strings_)
        return;
    // The new record's strings start empty, also where a taken-back insertion left a row.
    const int row = highMark_ - 1;
    if (row < strings_->Rows()) {
        for (int column = 0; column < strings_->Columns(); ++column) strings_->SetValue(column, row, {});
    } else {
        while (strings_->Rows() <= row) strings_->AddRow();
    }
}

void TRecordsCache::DeleteRecord(int n) {
    // Without a map, deleting does nothing here.
    if (!map_)
        return;
    CheckPosition(n - 1, static_cast<int>(map_->size()));
    const std::int32_t physical = (*map_)[static_cast<std::size_t>(n - 1)];
    map_->erase(map_->begin() + (n - 1));
    positionsStale_ = true;
    ForgetOldImageOf(physical);
    DropLogEntry(physical);  // a later insertion may take its number
    // Only the highest physical number is given back, so the next insertion reuses it. With
    // highMark 5, deleting physical 5 lowers highMark to 4 and deletes string row 4. Deleting
    // physical 3 keeps highMark at 5 and leaves -1 at its place in the positions.
    if (physical != highMark_)
        return;  // its image and strings stay where they are: removing them would move others'
    --highMark_;
    if (strings_ && physical - 1 < strings_->Rows())
        strings_->DeleteRow(physical - 1);
}

std::int32_t TRecordsCache::PhysicalOf(int position) const {
    // Without a map the position maps straight to position + 1, with no range check.
    if (!map_)
        return position + 1;
    CheckPosition(position, static_cast<int>(map_->size()));
    return (*map_)[static_cast<std::size_t>(position)];
}

int TRecordsCache::IndexOfPhysical(std::int32_t physical) const {
    // Without a map the result is physical - 1, with no range check.
    if (!map_)
        return physical - 1;
    const std::vector<std::int32_t>& positions = Positions();
    return physical >= 1 && physical <= static_cast<int>(positions.size())
               ? positions[static_cast<std::size_t>(physical - 1)]
               : -1;
}

bool TRecordsCache::ContainsRecord(std::int32_t physical) const {
    if (physical < 1)
        return false;
    if (!map_)
        return physical <= highMark_;
    return IndexOfPhysical(physical) >= 0;
}
