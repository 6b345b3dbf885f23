// A detail's cached changes across its master's moves. Reopening for another master record closes
// the cache; the pending records are taken out first and put back into the new one: those of the
// new master record in place of the rows fetched again (matched by the key fields), the others
// hidden, with the master values they were made under, so that ApplyUpdates, CancelUpdates and
// CommitUpdates reach them as any record of the cache. Without key fields a move that would lose
// changes is undone and refused.
#include <algorithm>
#include <cstring>
#include <utility>

#include "firebird/blob_stream.h"
#include "firebird/component_path.h"
#include "firebird_datasets/fib_custom_dataset_bytes.h"
#include "firebird_datasets/fib_custom_dataset_p.h"
#include "platform/db/field_list.h"
#include "platform/rtl/database_error.h"
#include "platform/rtl/strings.h"

namespace {

using fibds::LoadValue;
using fibds::StoreValue;

constexpr const char* kCannotKeepChanges =
    ": the master cannot move: the pending cached changes of this detail would be lost, as no key "
    "fields tell its records apart. Apply or cancel them first";

bool IsPending(TCachedUpdateStatus status) {
    return status == cusModified || status == cusInserted || status == cusDeleted;
}

}  // namespace

TMasterValues TFIBCustomDataSet::TSteps::SelectParamValues(TFIBCustomDataSet& dataSet) {
    TMasterValues values;
    TSteps::ForEachMasterParam(dataSet, [&values](TFIBXSQLVAR& param) {
        values.emplace_back(param.VarName, param.ReadAsVariant());
        return false;
    });
    return values;
}

void TFIBCustomDataSet::TSteps::ParkPendingChanges(TFIBCustomDataSet& dataSet) {
    TPrivate& d = *dataSet.d_;
    std::vector<TParkedChange>& changes = d.changesToPutBack_;
    changes.clear();
    if (!dataSet.Active() || !d.cachedUpdates_ || !d.updatesPending_ || !d.cache_ || d.uniDirectional_)
        return;
    const TMasterValues current = SelectParamValues(dataSet);
    std::vector<std::byte> record(static_cast<std::size_t>(d.recordBufferSize_));
    for (int index = 0; index < d.fetchedCount_; ++index) {
        dataSet.InitRecordBuffer(index, record.data(), false);
        if (IsPending(dataSet.RecordStatus(record.data())))
            changes.push_back(ParkRecord(dataSet, index, record.data(), current));
    }
}

void TFIBCustomDataSet::TSteps::DropParkedChanges(TFIBCustomDataSet& dataSet) {
    dataSet.d_->changesToPutBack_.clear();
}

TFIBCustomDataSet::TParkedChange TFIBCustomDataSet::TSteps::ParkRecord(TFIBCustomDataSet& dataSet, int index,
                                                                       TRecordBuffer buffer,
                                                                       const TMasterValues& current) {
    TPrivate& d = *dataSet.d_;
    TParkedChange change;
    const int n = index + 1;
    const std::int32_t physical = d.cache_->MapRecNo(n);
    const auto other = d.otherMasterChanges_.find(physical);
    change.Master = other != d.otherMasterChanges_.end() ? other->second : current;
    change.Image.assign(buffer, buffer + d.recordBufferSize_);
    if (d.cache_->FindChangePos(physical, false) != 0) {
        change.OldImage.assign(static_cast<std::size_t>(d.recordBufferSize_), std::byte{0});
        std::memcpy(change.OldImage.data() + StatusOffset, d.cache_->GetOldRecord(n),
                    static_cast<std::size_t>(d.calcFieldsOffset_ - StatusOffset));
    }
    return change;
}

// Called by the close: the streams hold text written and not yet sent.
void TFIBCustomDataSet::TSteps::KeepStreamsOfChanges(TFIBCustomDataSet& dataSet) {
    TPrivate& d = *dataSet.d_;
    for (TParkedChange& change : d.changesToPutBack_)
        for (const std::vector<std::byte>* image : {&change.Image, &change.OldImage})
            for (const int slot : d.blobSlotOfColumn_) {
                if (slot < 0 || image->empty())
                    continue;
                const auto number = LoadValue<std::int32_t>(image->data() + d.blobSlotsOffset_ + slot * 4);
                const std::size_t at = TSteps::BlobStreamIndex(dataSet, number);
                if (at != SIZE_MAX && d.blobStreams_[at])
                    change.Streams.emplace_back(number, std::move(d.blobStreams_[at]));
            }
}

std::vector<TField*> TFIBCustomDataSet::TSteps::RecordKeyFieldList(TFIBCustomDataSet& dataSet) {
    std::vector<TField*> keys;
    for (const std::string& name : SplitFieldNames(dataSet.RecordKeyFields())) {
        TField* field = dataSet.FindField(Trim(name));
        if (field == nullptr || dataSet.ColumnOfField(field) == nullptr)
            return {};
        keys.push_back(field);
    }
    return keys;
}

std::vector<Variant> TFIBCustomDataSet::TSteps::KeyOf(TFIBCustomDataSet& dataSet,
                                                      const std::vector<TField*>& keys,
                                                      TRecordBuffer buffer) {
    std::vector<Variant> values;
    for (TField* field : keys) {
        const TFieldDescr& descr = *dataSet.ColumnOfField(field);
        const int column = TSteps::ColumnOfFieldNo(dataSet, field->FieldNo());
        values.push_back(TSteps::ColumnIsNull(buffer, column)
                             ? Variant::Null()
                             : TSteps::ReadColumn(dataSet, field, descr, buffer + descr.Offset));
    }
    return values;
}

// Every row of the new master record is fetched first, so that nothing fetched later lands beside
// a change put back. The changes of this master record come first and those of other master records
// after them, so that the records shown keep their numbers.
void TFIBCustomDataSet::TSteps::PutBackPendingChanges(TFIBCustomDataSet& dataSet) {
    TPrivate& d = *dataSet.d_;
    std::vector<TParkedChange> changes = std::exchange(d.changesToPutBack_, {});
    if (changes.empty() || !d.cache_)
        return;
    TSteps::FetchToEnd(dataSet);
    const TMasterValues current = SelectParamValues(dataSet);
    const std::vector<TField*> keys = RecordKeyFieldList(dataSet);
    std::vector<std::vector<Variant>> fetchedKeys;
    std::vector<std::byte> record(static_cast<std::size_t>(d.recordBufferSize_));
    for (int index = 0; !keys.empty() && index < d.fetchedCount_; ++index) {
        dataSet.InitRecordBuffer(index, record.data(), false);
        fetchedKeys.push_back(KeyOf(dataSet, keys, record.data()));
    }
    std::stable_partition(changes.begin(), changes.end(),
                          [&current](const TParkedChange& change) { return change.Master == current; });
    std::vector<bool> replaced(fetchedKeys.size(), false);
    for (TParkedChange& change : changes) {
        const bool here = change.Master == current;
        const auto status = static_cast<TCachedUpdateStatus>(change.Image[StatusOffset]);
        int index = -1;
        // A changed row takes the place of its fetched version: never shown twice.
        if (here && status != cusInserted && !keys.empty()) {
            const std::vector<std::byte>& fetchedAs =
                change.OldImage.empty() ? change.Image : change.OldImage;
            const std::vector<Variant> key = KeyOf(dataSet, keys, const_cast<std::byte*>(fetchedAs.data()));
            for (std::size_t i = 0; i < fetchedKeys.size() && index < 0; ++i)
                if (!replaced[i] && fetchedKeys[i] == key) {
                    replaced[i] = true;
                    index = static_cast<int>(i);
                }
        }
        if (index < 0)
            index = d.fetchedCount_++;
        PlaceChange(dataSet, change, index);
        if (!here)
            d.otherMasterChanges_[d.cache_->MapRecNo(index + 1)] = std::move(change.Master);
        if (!here || status == cusDeleted)
            ++d.hiddenCount_;
        ++d.pendingChanges_;
    }
    d.updatesPending_ = true;
}

void TFIBCustomDataSet::TSteps::PlaceChange(TFIBCustomDataSet& dataSet, TParkedChange& change, int index) {
    TRecordsCache& cache = *dataSet.d_->cache_;
    RenumberStreams(dataSet, change);
    const int n = index + 1;
    // The log keeps the image the change started from: OLD_ values and cancelling need it.
    if (!change.OldImage.empty()) {
        cache.WriteRecord(n, reinterpret_cast<const char*>(change.OldImage.data()) + StatusOffset, true);
        cache.LogRecord(n);
    }
    cache.WriteRecord(n, reinterpret_cast<const char*>(change.Image.data()) + StatusOffset, true);
    dataSet.RecordImageChanged(index);
}

// The streams join the new list; the images' slots take their new numbers, which lie above every
// number of the old list.
void TFIBCustomDataSet::TSteps::RenumberStreams(TFIBCustomDataSet& dataSet, TParkedChange& change) {
    TPrivate& d = *dataSet.d_;
    for (auto& [old, stream] : change.Streams) {
        d.blobStreams_.push_back(std::move(stream));
        const std::int32_t number = d.blobStreamsBase_ + static_cast<std::int32_t>(d.blobStreams_.size());
        for (std::vector<std::byte>* image : {&change.Image, &change.OldImage})
            for (const int slot : d.blobSlotOfColumn_) {
                if (slot < 0 || image->empty())
                    continue;
                std::byte* place = image->data() + d.blobSlotsOffset_ + slot * 4;
                if (LoadValue<std::int32_t>(place) == old)
                    StoreValue<std::int32_t>(place, number);
            }
    }
    change.Streams.clear();
}

bool TFIBCustomDataSet::TSteps::OfOtherMaster(const TFIBCustomDataSet& dataSet, int index) {
    const TPrivate& d = *dataSet.d_;
    return !d.otherMasterChanges_.empty() && d.cache_ && index >= 0 &&
           d.otherMasterChanges_.contains(d.cache_->MapRecNo(index + 1));
}

int TFIBCustomDataSet::TSteps::EndOfShownRecords(const TFIBCustomDataSet& dataSet) {
    int end = dataSet.d_->fetchedCount_;
    while (end > 0 && OfOtherMaster(dataSet, end - 1)) --end;
    return end;
}

const Variant* TFIBCustomDataSet::TSteps::OtherMasterValue(const TFIBCustomDataSet& dataSet,
                                                           TRecordBuffer buffer, const std::string& name) {
    const TPrivate& d = *dataSet.d_;
    const int index = dataSet.RecordIndexOf(buffer);
    if (d.otherMasterChanges_.empty() || !d.cache_ || index < 0)
        return nullptr;
    const auto other = d.otherMasterChanges_.find(d.cache_->MapRecNo(index + 1));
    if (other == d.otherMasterChanges_.end())
        return nullptr;
    for (const auto& [param, value] : other->second)
        if (SameText(param, name))
            return &value;
    return nullptr;
}

bool TFIBCustomDataSet::TSteps::HoldsChangesItCannotKeep(TFIBCustomDataSet& dataSet) {
    return dataSet.Active() && dataSet.d_->cachedUpdates_ && dataSet.d_->updatesPending_ &&
           RecordKeyFieldList(dataSet).empty();
}

void TFIBCustomDataSet::TSteps::RaiseCannotKeepChanges(const TFIBCustomDataSet& dataSet) {
    throw EDatabaseError(ComponentPath(&dataSet) + kCannotKeepChanges);
}

TFIBCustomDataSet* TFIBCustomDataSet::TSteps::DetailThatCannotFollow(TFIBCustomDataSet& dataSet) {
    for (TDataSet* detail : dataSet.GetDetailDataSets())
        if (auto* fib = dynamic_cast<TFIBCustomDataSet*>(detail);
            fib != nullptr && HoldsChangesItCannotKeep(*fib))
            return fib;
    return nullptr;
}

void TFIBCustomDataSet::TSteps::CheckDetailsCanFollow(TFIBCustomDataSet& dataSet) {
    if (const TFIBCustomDataSet* detail = DetailThatCannotFollow(dataSet))
        RaiseCannotKeepChanges(*detail);
}

// Moves made with the controls disabled reach the details once the controls come back: the place
// kept is the one from before the first of them.
void TFIBCustomDataSet::TSteps::NotePlaceBeforeScroll(TFIBCustomDataSet& dataSet) {
    TBookmark& place = dataSet.d_->placeBeforeScroll_;
    if (dataSet.ControlsDisabled() && !place.empty())
        return;
    place = DetailThatCannotFollow(dataSet) != nullptr ? dataSet.GetBookmark() : TBookmark();
}

// A master that cannot be put back (not one of ours, or moved by a cancelled insertion) is
// followed: the changes are kept, and those of other master records cannot replace their rows.
void TFIBCustomDataSet::TSteps::RefuseMasterMove(TFIBCustomDataSet& dataSet) {
    if (!HoldsChangesItCannotKeep(dataSet))
        return;
    auto* master = dynamic_cast<TFIBCustomDataSet*>(TSteps::MasterDataSet(dataSet));
    if (master == nullptr)
        return;
    const TBookmark place = std::exchange(master->d_->placeBeforeScroll_, TBookmark());
    if (place.empty() || !master->BookmarkValid(place))
        return;
    master->GotoBookmark(place);
    RaiseCannotKeepChanges(dataSet);
}
