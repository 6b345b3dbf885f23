// The filter text's answer for each fetched record, kept while the filter and the record stay as
// they were: a new filter asks every fetched record once, in the order the images lie in (a sort
// leaves that order alone, so filtering after a sort costs the same), and moving then passes the
// records the text hides without reading them. A record written again is asked again when reached.
#include <vector>

#include "firebird_datasets/pfib_dataset_p.h"
#include "platform/rtl/scope_exit.h"

bool TpFIBDataSet::VerdictsInForce() {
    TExpressionParser* parser = FilterParser();
    if (!Active() || !Filtered() || parser == nullptr || UniDirectional() || Cache() == nullptr)
        return false;
    if (d_->verdicts_.Under(parser, Options())) {
        // A calculated field or the clock may answer otherwise the next time.
        d_->verdicts_.SetUsable(parser->ReadsStoredValuesOnly());
        if (d_->verdicts_.Usable())
            JudgeFetchedRecords();
    }
    return d_->verdicts_.Usable();
}

void TpFIBDataSet::JudgeFetchedRecords() {
    TExpressionParser& parser = *FilterParser();
    const TRecordsCache& cache = *Cache();
    TRecordBuffer record = AllocRecordBuffer();
    const TScopeExit freeRecord([this, &record] { FreeRecordBuffer(record); });
    ReadRecord(record, [&] {
        for (std::int32_t physical = 1; physical <= cache.HighMark(); ++physical) {
            if (d_->verdicts_.Of(physical) != TFilterVerdicts::Unknown)
                continue;
            const int index = cache.HasMap() ? cache.IndexOfPhysical(physical) : physical - 1;
            if (index < 0 || index >= FetchedCount())
                continue;
            InitRecordBuffer(index, record, false);
            // A record of a hidden status reads as Nulls: it is asked once it shows.
            if (TFIBDataSet::RecordIsVisible(record))
                d_->verdicts_.Keep(physical, parser.Evaluate());
        }
    });
    // The list starts again from the records the text hides, in their present places (a sort may
    // have moved them); those that OnFilterRecord hides join it again as they are reached.
    std::vector<std::int32_t> hidden;
    for (int index = 0; index < FetchedCount(); ++index)
        if (d_->verdicts_.Of(PhysicalOf(index)) == TFilterVerdicts::Hides)
            hidden.push_back(index + 1);
    d_->hiddenRecords_.Assign(std::move(hidden));
    d_->hiddenListedByText_ = true;
    ForgetVisibleCount();
}

TFilterVerdicts::TVerdict TpFIBDataSet::KeptVerdict(TRecordBuffer buffer) {
    return VerdictsInForce() ? d_->verdicts_.Of(PhysicalOf(RecordIndexOf(buffer))) : TFilterVerdicts::Unknown;
}

bool TpFIBDataSet::AskText(TExpressionParser& parser, TRecordBuffer buffer) {
    const bool shows = parser.Evaluate();
    if (VerdictsInForce())
        d_->verdicts_.Keep(PhysicalOf(RecordIndexOf(buffer)), shows);
    return shows;
}

int TpFIBDataSet::KnownHiddenRun(int index, int step) const {
    // Asking the records under a new filter changes what is known, not what the dataset shows.
    if (!const_cast<TpFIBDataSet*>(this)->VerdictsInForce())
        return 0;
    const TRecordsCache& cache = *Cache();
    const int count = FetchedCount();
    int run = 0;
    for (int next = index + step; next >= 0 && next < count; next += step, ++run)
        if (d_->verdicts_.Of(cache.MapRecNo(next + 1)) != TFilterVerdicts::Hides)
            break;
    return run;
}

void TpFIBDataSet::RecordImageChanged(int index) {
    ForgetVisibleCount();
    if (!UniDirectional() && Cache() != nullptr)
        d_->verdicts_.Forget(PhysicalOf(index));
}

void TpFIBDataSet::ReapplyRecordFilter() {
    ForgetVisibleCount();
    // After a sort the hidden records stand in new places.
    if (VerdictsInForce())
        JudgeFetchedRecords();
    TFIBDataSet::ReapplyRecordFilter();
}

void TpFIBDataSet::MoveRecord(int from, int to) {
    d_->hiddenListedByText_ = false;
    TFIBDataSet::MoveRecord(from, to);
}
