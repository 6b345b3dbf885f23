// TpFIBDataSet's record filter: the status test, then the filter text, OnFilterRecord and
// DoExtendedFilter, keeping the numbers of the records it hides. The text's answers are kept
// (pfib_dataset_filter_verdicts.cpp); OnFilterRecord and DoExtendedFilter are asked every time.
#include "firebird_datasets/pfib_dataset_p.h"
#include "platform/rtl/strings.h"

bool TpFIBDataSet::RecordIsVisible(TRecordBuffer buffer) const {
    if (!TFIBDataSet::RecordIsVisible(buffer))
        return false;
    if (!Filtered())
        return true;
    const int index = RecordIndexOf(buffer);
    if (index < 0)
        return false;
    // Filtering reads the record's fields and runs the user's handlers: it cannot be const.
    const TFilterAnswer answer = const_cast<TpFIBDataSet*>(this)->FilterAcceptsRecord(buffer);
    if (!answer.Accept) {
        d_->hiddenRecords_.Add(index + 1);
        d_->hiddenListedByText_ = d_->hiddenListedByText_ && answer.TextHid;
    } else if (!d_->hiddenListedByText_ || !answer.TextShowedBefore) {
        // While only the text has listed records, one it was known to show is not among them.
        d_->hiddenRecords_.Remove(index + 1);
    }
    return answer.Accept;
}

TpFIBDataSet::TFilterAnswer TpFIBDataSet::FilterAcceptsRecord(TRecordBuffer buffer) {
    // The filter may read calculated fields: they are worked out for the record first.
    if (CalcFieldsSize() > 0)
        GetCalcFields(buffer);
    TFilterAnswer answer;
    ReadRecord(buffer, [&] {
        if (TExpressionParser* parser = FilterParser()) {
            const TFilterVerdicts::TVerdict kept = KeptVerdict(buffer);
            answer.TextShowedBefore = kept == TFilterVerdicts::Shows;
            answer.Accept =
                kept == TFilterVerdicts::Unknown ? AskText(*parser, buffer) : answer.TextShowedBefore;
            answer.TextHid = !answer.Accept;
        }
        if (answer.Accept && OnFilterRecord())
            OnFilterRecord()(this, answer.Accept);
        if (answer.Accept)
            DoExtendedFilter(this, answer.Accept);
    });
    return answer;
}

void TpFIBDataSet::SetFiltered(bool value) {
    ClearHiddenRecords();
    TExpressionParser* parser = FilterParser();
    const bool stale = parser == nullptr
                           ? !Trim(Filter()).empty()
                           : parser->Text() != Trim(Filter()) || parser->FilterOptions() != FilterOptions();
    if (Active() && stale)
        PrepareFilterParser();
    StoreFilterSettings(value, Filter(), FilterOptions());
    ReapplyRecordFilter();
}

void TpFIBDataSet::SetFilterText(const std::string& value) {
    ForgetFilterAnswers();
    TFIBDataSet::SetFilterText(value);
}

void TpFIBDataSet::SetFilterOptions(TFilterOptions value) {
    ForgetFilterAnswers();
    TFIBDataSet::SetFilterOptions(value);
}

// A new filter, or the same one over other rows, asks every record again.
void TpFIBDataSet::ClearHiddenRecords() {
    d_->hiddenRecords_.Clear();
    d_->hiddenListedByText_ = true;
}

void TpFIBDataSet::ForgetFilterAnswers() {
    ClearHiddenRecords();
    d_->verdicts_.ForgetAll();
    ForgetVisibleCount();
}

void TpFIBDataSet::PrepareFilterParser() {
    ForgetFilterAnswers();
    TFIBDataSet::PrepareFilterParser();
}
