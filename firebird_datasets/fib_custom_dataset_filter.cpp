// The record filter's parser, built from the filter text and options, and filtering again
// around the current record.
#include "firebird_datasets/fib_custom_dataset_p.h"
#include "firebird_datasets/fib_custom_dataset_quiet.h"
#include "firebird_datasets/record_filter_parser.h"

void TFIBCustomDataSet::PrepareFilterParser() {
    d_->filterParser_ = MakeRecordFilterParser(*this, Filter(), FilterOptions());
}

void TFIBCustomDataSet::SetFilterText(const std::string& value) {
    SetFilterData(value, FilterOptions());
}

void TFIBCustomDataSet::SetFilterOptions(TFilterOptions value) {
    SetFilterData(Filter(), value);
}

void TFIBCustomDataSet::SetFilterData(const std::string& text, TFilterOptions options) {
    if (Active()) {
        CheckBrowseMode();
        if (text != Filter() || options != FilterOptions())
            d_->filterParser_ = MakeRecordFilterParser(*this, text, options);
    } else {
        d_->filterParser_.reset();
    }
    StoreFilterSettings(Filtered(), text, options);
    if (Active() && Filtered())
        First();
}

void TFIBCustomDataSet::ReapplyRecordFilter() {
    if (!Active() || ComponentState().Contains(csDestroying))
        return;
    CheckBrowseMode();
    // A current record the filter now hides gives way to the first shown one: repositioning on it
    // would look for a shown record after it, and there may be none.
    if (!IsEmpty() && !TSteps::CurrentRecordShown(*this)) {
        First();
        return;
    }
    const int recNo = RecNo();
    TSteps::RepositionByBookmark(*this);
    if (RecNo() != recNo)
        First();
}

// Asked of the record as the cache holds it: the window's copy may be older (a cancelled insertion
// is hidden in the cache, not yet in the window).
bool TFIBCustomDataSet::TSteps::CurrentRecordShown(TFIBCustomDataSet& dataSet) {
    TRecordBuffer active = dataSet.ActiveBuffer();
    const int index = dataSet.RecordIndexOf(active);
    if (dataSet.GetBookmarkFlag(active) != bfCurrent || index < 0 || index >= dataSet.d_->fetchedCount_ ||
        !TSteps::IsCached(dataSet, index))
        return dataSet.RecordIsVisible(active);
    std::vector<std::byte> record(active, active + dataSet.d_->recordBufferSize_);
    dataSet.InitRecordBuffer(index, record.data(), false);
    return dataSet.RecordIsVisible(record.data());
}

void TFIBCustomDataSet::TSteps::RepositionByBookmark(TFIBCustomDataSet& dataSet) {
    const TBookmark bookmark = dataSet.GetBookmark();
    const bool atEof = dataSet.Eof();
    fibds::Quietly(dataSet, [&] {
        if (bookmark.empty())
            dataSet.First();
        else
            dataSet.GotoBookmark(bookmark);
        if (atEof)
            dataSet.Next();
    });
}
