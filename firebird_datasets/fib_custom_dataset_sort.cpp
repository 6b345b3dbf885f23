// Local sorting: the cached records are put in order by exchanging entries of the record map, so
// bookmarks (physical record numbers) stay valid. The sort description tells what order is set.
#include <algorithm>

#include "firebird/component_path.h"
#include "firebird/fib_errors.h"
#include "firebird_datasets/fib_custom_dataset_cursor.h"
#include "firebird_datasets/fib_custom_dataset_p.h"
#include "firebird_datasets/filter_variant_ops.h"
#include "firebird_datasets/records_cache.h"
#include "firebird_datasets/records_quicksort.h"
#include "firebird_datasets/sort_keys.h"
#include "platform/db/controls_disabled_scope.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/strings.h"

namespace {

// SortFieldOf appends the 0-based position and a closing bracket, so a bad third field gives
// "Can't sort. Invalid parameter: Fields[2]".
constexpr const char* SCantSortParameter = "Can't sort. Invalid parameter: Fields[";

// Puts in slot s the record that was in slot from[s], by exchanging map entries along each cycle.
void LayRecordOrder(TRecordsCache& cache, const std::vector<int>& from) {
    // slotOf and recordIn are inverse maps and are kept that way. from must list each slot once,
    // because slotOf is indexed by from[s].
    std::vector<int> slotOf(from.size());    // where each record is now
    std::vector<int> recordIn(from.size());  // which record each slot holds now
    // Before any exchange, record r sits in slot r.
    for (std::size_t s = 0; s < from.size(); ++s) slotOf[s] = recordIn[s] = static_cast<int>(s);
    // Slots are filled from first to last. The records wanted by earlier slots are already placed,
    // so `at` is never below s and a filled slot is never touched again. For example, from =
    // {2,0,1}: s=0 exchanges slots 0 and 2, s=1 exchanges slots 1 and 2, and s=2 finds record 1
    // already home.
    for (std::size_t s = 0; s < from.size(); ++s) {
        const int wanted = from[s];
        const int at = slotOf[static_cast<std::size_t>(wanted)];
        // The record is already in its slot, so no exchange is made.
        if (at == static_cast<int>(s))
            continue;
        cache.ExchangeRecords(static_cast<int>(s), at);
        // Both maps must follow the exchange. The record that was in s moves to `at`, and the
        // wanted record moves to s.
        const int displaced = recordIn[s];
        recordIn[static_cast<std::size_t>(at)] = displaced;
        slotOf[static_cast<std::size_t>(displaced)] = at;
        recordIn[s] = wanted;
        slotOf[static_cast<std::size_t>(wanted)] = static_cast<int>(s);
    }
}

}  // namespace

// n is 1-based. For the order {NAME asc, ID desc}, n=2 gives {"ID", index of ID, 2, false}. A sort
// field that no longer exists among the fields gets InDataSetIndex -1.
TSortFieldInfo TFIBCustomDataSet::GetSortFieldInfo(int n) const {
    if (n < 1 || n > SortFieldCount())
        return {"Unknown", -1, -1, true};
    const TSortField& sortField = d_->sortFields_[static_cast<std::size_t>(n - 1)];
    const TField* field = FindField(sortField.Name);
    return {sortField.Name, field != nullptr ? Fields().IndexOf(field) : -1, n, sortField.Asc};
}

// The names are joined by ';' with no trailing separator, for example "NAME;ID". The result is an
// empty string when not sorted.
std::string TFIBCustomDataSet::SortFieldNames() const {
    std::string names;
    for (const TSortField& field : d_->sortFields_) names += (names.empty() ? "" : ";") + field.Name;
    return names;
}

Variant TFIBCustomDataSet::SortInfo() const {
    if (d_->sortFields_.empty())
        return Variant::Null();
    // There is one row per sort field and two columns: column 0 holds the name and column 1 the
    // ascending flag. Two fields give bounds [0..1][0..1].
    Variant info = VarArrayCreate({0, SortFieldCount() - 1, 0, 1}, varVariant);
    for (int i = 0; i < SortFieldCount(); ++i) {
        info.PutElement({i, 0}, d_->sortFields_[static_cast<std::size_t>(i)].Name);
        info.PutElement({i, 1}, d_->sortFields_[static_cast<std::size_t>(i)].Asc);
    }
    return info;
}

// Names are matched case-insensitively and the first matching entry wins. A field outside the
// order counts as ascending.
bool TFIBCustomDataSet::TSteps::SortAscending(const TFIBCustomDataSet& dataSet, const TField* field) {
    for (const TSortField& sortField : dataSet.d_->sortFields_)
        if (AnsiSameText(sortField.Name, field->FieldName))
            return sortField.Asc;
    return true;
}

// All three pieces of sort state are reset together, so IsSorted and SortedByDoSort both read
// false afterwards.
void TFIBCustomDataSet::TSteps::ClearSortInfo(TFIBCustomDataSet& dataSet) {
    dataSet.d_->sortFields_.clear();
    dataSet.d_->sortedByDoSort_ = false;
    dataSet.d_->sortUsedCompareHandler_ = false;
}

// An assigned handler decides alone, and its result is passed through as it is. Otherwise the
// result is clamped, so 7 becomes 1 and -3 becomes -1.
int TFIBCustomDataSet::CompareFieldValues(TField* field, const Variant& value1, const Variant& value2) {
    if (OnCompareFieldValues)
        return OnCompareFieldValues(field, value1, value2);
    const int order = filter_variants::Compare(value1, value2);
    return order == 0 ? 0 : (order > 0 ? 1 : -1);
}

TField* TFIBCustomDataSet::TSteps::SortFieldOf(const TFIBCustomDataSet& dataSet, const TSortFieldRef& ref,
                                               int position) {
    TField* field = nullptr;
    // The index is taken as 64-bit so a variant's value is range-checked before narrowing. A
    // negative index or one at or past Count gives null.
    const auto byIndex = [&dataSet](std::int64_t index) {
        return index >= 0 && index < dataSet.Fields().Count()
                   ? dataSet.Fields().Fields(static_cast<int>(index))
                   : nullptr;
    };
    // A TField* counts only if it belongs to this dataset. A variant is used only as an integer
    // index or a string name, and any other variant type leaves the field null.
    if (const int* index = std::get_if<int>(&ref.Value))
        field = byIndex(*index);
    else if (const char* letter = std::get_if<char>(&ref.Value))
        field = dataSet.FindField(std::string(1, *letter));
    else if (TField* const* given = std::get_if<TField*>(&ref.Value))
        field = *given != nullptr && (*given)->DataSet() == &dataSet ? *given : nullptr;
    else if (const std::string* name = std::get_if<std::string>(&ref.Value))
        field = dataSet.FindField(*name);
    else if (const Variant* value = std::get_if<Variant>(&ref.Value); VarTypeIsInteger(value->VarType()))
        field = byIndex(value->AsInt64());
    else if (value->IsString())
        field = dataSet.FindField(value->AsString());
    if (field == nullptr)
        throw Exception(SCantSortParameter + IntToStr(position) + "]");
    return field;
}

void TFIBCustomDataSet::DoSort(const std::vector<TSortFieldRef>& fields, const std::vector<bool>& ordering) {
    TSteps::DoLocalSort(*this, fields, ordering);
    ReapplyRecordFilter();
}

void TFIBCustomDataSet::TSteps::DoLocalSort(TFIBCustomDataSet& dataSet,
                                            const std::vector<TSortFieldRef>& fields,
                                            const std::vector<bool>& ordering) {
    // A bad sort field throws before the description is replaced, so the previous sort state
    // survives a bad parameter. Missing ordering entries count as ascending.
    dataSet.CheckDatasetOpen(" do local sorting ");
    TScreenCursorScope cursor(dataSet.d_->sqlScreenCursor_);
    const TBookmark start = dataSet.GetBookmark();
    auto controls = ControlsDisabledScope(dataSet);
    dataSet.FetchAll();
    std::vector<TField*> sortFields;
    std::vector<TSortField> description;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        sortFields.push_back(TSteps::SortFieldOf(dataSet, fields[i], static_cast<int>(i)));
        description.push_back({sortFields.back()->FieldName, i < ordering.size() ? ordering[i] : true});
    }
    dataSet.d_->sortFields_ = std::move(description);
    // The description is stored even when no sort runs. An empty field list leaves IsSorted false
    // but SortedByDoSort true.
    dataSet.d_->sortedByDoSort_ = true;
    dataSet.d_->sortUsedCompareHandler_ = static_cast<bool>(dataSet.OnCompareFieldValues);
    // Fewer than two fetched records, or no fields, means there is nothing to reorder.
    if (dataSet.d_->fetchedCount_ >= 2 && !sortFields.empty()) {
        // For the sort's duration the record types are widened to every status but
        // cusDeletedApplied. They are restored afterwards whether the sort finished or a
        // std::exception was caught.
        const TFIBUpdateRecordTypes types = dataSet.d_->updateRecordTypes_;
        dataSet.d_->updateRecordTypes_ =
            TFIBUpdateRecordTypes{cusUnmodified, cusModified, cusInserted, cusDeleted, cusUninserted};
        try {
            // The direction passed to SortByOneField is the one just stored in the description.
            if (sortFields.size() == 1)
                TSteps::SortByOneField(dataSet, sortFields.front(), dataSet.d_->sortFields_.front().Asc);
            else
                TSteps::SortBySeveralFields(dataSet, sortFields);
        } catch (const std::exception&) {
            // A half-done order is still an order of the same records; only its name goes.
            TSteps::ClearSortInfo(dataSet);
        }
        // The exception is swallowed, so DoSort still reapplies the filter after a failed sort.
        dataSet.d_->updateRecordTypes_ = types;
        // The record that was current before the sort is found again through the bookmark taken
        // before FetchAll.
        dataSet.GotoBookmark(start);
    }
    controls.UndoNow();
}

// NULL ranks first going up; a comparison that fails counts as equal.
int TFIBCustomDataSet::TSteps::LocalSortCompare(TFIBCustomDataSet& dataSet, TField* field, bool ascending,
                                                const Variant& value, const Variant& pivot) {
    // When ascending, a null value against pivot 5 gives -1; when descending it gives +1, so nulls
    // go last. Two nulls compare as 0. Otherwise the comparison result is multiplied by the
    // direction.
    const int direction = ascending ? 1 : -1;
    if (value.IsNull() || pivot.IsNull())
        return value.IsNull() == pivot.IsNull() ? 0 : (value.IsNull() ? -direction : direction);
    try {
        return direction * dataSet.CompareFieldValues(field, value, pivot);
    } catch (const std::exception&) {
        return 0;
    }
}

// One field is the case of several with a single column of keys.
void TFIBCustomDataSet::TSteps::SortByOneField(TFIBCustomDataSet& dataSet, TField* field, bool ascending) {
    // The description is rewritten to this one field, because SortBySeveralFields reads each
    // column's direction from sortFields_ by position.
    dataSet.d_->sortFields_.assign(1, TSortField{field->FieldName, ascending});
    TSteps::SortBySeveralFields(dataSet, {field});
}

// Each record's values are read once into columns of keys, the quicksort runs over those, and the
// order it reaches is then laid into the record map: the same order as exchanging map entries while
// comparing values read from the cache, at a fraction of the cost. OnCompareFieldValues gets the
// values as read, as it always did.
void TFIBCustomDataSet::TSteps::SortBySeveralFields(TFIBCustomDataSet& dataSet,
                                                    const std::vector<TField*>& fields) {
    // A UniDirectional cache wraps: position p reads the slot TSteps::CacheIndex(dataSet, p).
    const bool wraps = dataSet.d_->uniDirectional_ && dataSet.d_->fetchedCount_ > dataSet.d_->bufferChunks_;
    // With bufferChunks_ 32 and 100 records fetched, only 32 slots are read.
    const int slots = wraps ? dataSet.d_->bufferChunks_ : dataSet.d_->fetchedCount_;
    std::vector<std::vector<Variant>> values(fields.size());
    for (auto& column : values) column.reserve(static_cast<std::size_t>(slots));
    // ReadOtherRecord reuses one shared buffer, so each record's values are copied out before the
    // next read overwrites it.
    for (int slot = 0; slot < slots; ++slot) {
        TRecordBuffer buffer = TSteps::ReadOtherRecord(dataSet, slot);
        for (std::size_t k = 0; k < fields.size(); ++k)
            values[k].push_back(TSteps::ReadOtherRecordValue(dataSet, fields[k], buffer));
    }
    std::vector<fibsort::TSortKeyColumn> columns;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        // sortFields_[k] must line up with fields[k]. DoLocalSort and SortByOneField build both in
        // the same order.
        const bool ascending = dataSet.d_->sortFields_[k].Asc;
        auto compare = [&dataSet, field = fields[k], ascending](const Variant& value, const Variant& pivot) {
            return TSteps::LocalSortCompare(dataSet, field, ascending, value, pivot);
        };
        columns.emplace_back(std::move(values[k]), ascending, compare,
                             static_cast<bool>(dataSet.OnCompareFieldValues));
    }
    std::vector<int> order;
    // layOrder is declared before the sort so that it runs on a normal return and on an exception
    // alike, laying whatever `order` holds at that moment.
    const TScopeExit layOrder([&dataSet, &order] { LayRecordOrder(*dataSet.d_->cache_, order); });
    // The highest record position is fetchedCount_ - 1. When wrapping, bufferChunks_ is passed as
    // well, otherwise 0.
    fibsort::QuickSortByKeys(fibsort::TSortKeys(std::move(columns)), dataSet.d_->fetchedCount_ - 1,
                             wraps ? dataSet.d_->bufferChunks_ : 0, order);
}

TRecordBuffer TFIBCustomDataSet::TSteps::ReadOtherRecord(TFIBCustomDataSet& dataSet, int index) {
    // More rows are fetched until the index is reached or the rows run out.
    while (index >= dataSet.d_->fetchedCount_ && TSteps::FetchNextRow(dataSet)) {
    }
    dataSet.d_->fetchStopped_ = false;
    // The message is 1-based, so index 9 reads "Can't read record 10" after the component path.
    if (index < 0 || index >= dataSet.d_->fetchedCount_)
        throw Exception(ComponentPath(&dataSet) + ".Can't read record " + IntToStr(index + 1));
    // The buffer is zero-filled and reaches at least past calcFieldsOffset_, so the
    // calculated-field area starts inside it. The returned pointer stays valid only until the next
    // call.
    dataSet.d_->sortBuffer_.assign(
        static_cast<std::size_t>(std::max(dataSet.d_->recordBufferSize_, dataSet.d_->calcFieldsOffset_ + 1)),
        std::byte{0});
    dataSet.InitRecordBuffer(index, dataSet.d_->sortBuffer_.data(), false);
    return dataSet.d_->sortBuffer_.data();
}

Variant TFIBCustomDataSet::TSteps::ReadOtherRecordValue(TFIBCustomDataSet& dataSet, TField* field,
                                                        TRecordBuffer buffer) {
    Variant value = Variant::Null();
    // Calculated and lookup fields are computed into this buffer first, then read from its
    // calculated-field area.
    if (field->FieldKind != fkData) {
        dataSet.GetCalcFields(buffer);
        dataSet.GetCalcFieldData(buffer + dataSet.d_->calcFieldsOffset_, field, value);
        return value;
    }
    const TFieldDescr* descr = dataSet.ColumnOfField(field);
    const int column = TSteps::ColumnOfFieldNo(dataSet, field->FieldNo());
    // A data field whose column has no descriptor, or whose null flag is set, yields Null.
    if (descr == nullptr || TSteps::ColumnIsNull(buffer, column))
        return value;
    return TSteps::ReadColumn(dataSet, field, *descr, buffer + descr->Offset);
}
