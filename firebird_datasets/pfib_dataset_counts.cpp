// TpFIBDataSet's record counts and numbers: the count asked from the server, and with
// poVisibleRecno numbers and counts of the records the filter shows.
#include <algorithm>

#include "firebird/component_path.h"
#include "firebird/library_texts.h"
#include "firebird/sql_text_routines.h"
#include "firebird/transaction.h"
#include "firebird_datasets/pfib_dataset_p.h"
#include "platform/rtl/flag_scope.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/strings.h"

void TpFIBDataSet::CopySelectParams(TFIBQuery& to, bool extraServerParams) {
    const auto copy = [&](const std::string& name) {
        TFIBXSQLVAR* source = QSelect().FindParam(name);
        TFIBXSQLVAR* target = to.FindParam(name);
        if (source != nullptr && target != nullptr)
            target->WriteAsVariant(source->ReadAsVariant());
    };
    if (extraServerParams) {
        const TStringList& names = to.ExtraServerParams();
        for (int i = 0; i < names.Count(); ++i) copy(names[i]);
        return;
    }
    TFIBXSQLDA& params = to.GetParams();
    for (int i = 0; i < params.Count(); ++i) copy(params[i].VarName);
}

int TpFIBDataSet::ServerRecordCount() {
    TFIBTransaction* transaction = QSelect().Transaction();
    if (transaction == nullptr || !transaction->Active())
        return 0;
    TFIBQuery& query = *d_->countQuery_;
    // The count statement's text in place, its parameters from the select's, and executed.
    const auto execute = [&](const std::string& text) {
        if (Trim(query.SQL().Text()) != Trim(text))
            query.SQL().SetText(text);
        CopySelectParams(query, false);
        query.Prepare();
        CopySelectParams(query, true);
        query.Execute();
    };
    std::string text;
    try {
        query.Close();
        query.SetDatabase(QSelect().Database());
        query.SetTransaction(transaction);
        if (OnAskRecordCount)
            OnAskRecordCount(this, text);
        const bool generated = text.empty();
        // A count over a derived table names the select's columns, as many as the server described.
        if (generated)
            text = GetCountSQL(SelectSQL().Text(), QSelect().Prepared() ? QSelect().FieldCount() : -1);
        try {
            execute(text);
        } catch (const Exception&) {
            if (!generated)
                throw;
            // The engine refuses a derived table over some selects it runs (the same table twice
            // without an alias, under DISTINCT or FIRST): the select's own rows are counted then.
            query.Close();
            execute(SelectSQL().Text());
            int rows = query.Eof() ? 0 : 1;
            while (query.Next() != nullptr) ++rows;
            query.Close();
            return rows;
        }
        const int count = query.GetFieldByIndex(0).ReadAsInteger();
        query.Close();
        return count;
    } catch (const Exception&) {
        query.Close();
        throw Exception(Format(SCantGetRecordCount, {ComponentPath(this)}));
    }
}

void TpFIBDataSet::QueryRecordCount() {
    d_->visibleCountFetched_ = -1;
    d_->knownRecordCount_ = PrepareOptions().Contains(psAskRecordCount) ? ServerRecordCount() : 0;
}

int TpFIBDataSet::HiddenBefore(int recNo) const {
    int index = 0;
    HiddenRecords().Find(recNo, index);
    return index;
}

int TpFIBDataSet::VisibleRecNo() const {
    const int recNo = TFIBDataSet::GetRecNo();
    return recNo <= 0 ? recNo : recNo - HiddenBefore(recNo);
}

// The n-th visible record: every hidden record up to it moves the target one further.
void TpFIBDataSet::SetVisibleRecNo(int value) {
    int recNo = std::max(value, 1);
    const TSortedList& hidden = HiddenRecords();
    for (int i = 0; i < hidden.Count() && hidden.GetItem(i) <= recNo; ++i) ++recNo;
    const TFlagScope raw(d_->rawRecNo_);
    TFIBDataSet::SetRecNo(recNo);
}

int TpFIBDataSet::GetRecNo() const {
    if (Options().Contains(poVisibleRecno) && !d_->rawRecNo_ && State() != dsFilter)
        return VisibleRecNo();
    return TFIBDataSet::GetRecNo();
}

void TpFIBDataSet::SetRecNo(int value) {
    RefuseInUpdateHandler("Moving to another record");
    if (Options().Contains(poVisibleRecno))
        SetVisibleRecNo(value);
    else
        TFIBDataSet::SetRecNo(value);
}

// Every fetched record is tested once for each fetched count.
int TpFIBDataSet::VisibleRecordCount() const {
    if (d_->visibleCountFetched_ == FetchedCount() && d_->visibleCountFiltered_ == Filtered())
        return d_->visibleCount_;
    auto& self = const_cast<TpFIBDataSet&>(*this);
    int count = 0;
    {
        TRecordBuffer record = self.AllocRecordBuffer();
        const TScopeExit freeRecord([&self, &record] { self.FreeRecordBuffer(record); });
        // The records the filter text is known to hide are passed without reading them.
        for (int i = KnownHiddenRun(-1, 1); i < FetchedCount(); i += 1 + KnownHiddenRun(i, 1)) {
            self.InitRecordBuffer(i, record, false);
            if (RecordIsVisible(record))
                ++count;
        }
    }
    d_->visibleCount_ = count;
    d_->visibleCountFetched_ = FetchedCount();
    d_->visibleCountFiltered_ = Filtered();
    return count;
}

int TpFIBDataSet::GetRecordCount() const {
    if (Filtered() && Options().Contains(poVisibleRecno))
        return VisibleRecordCount();
    const int count = TFIBDataSet::GetRecordCount();
    if (UniDirectional() || d_->knownRecordCount_ == 0)
        return count;
    const int hidden = FetchedCount() - count;
    return std::max(count, d_->knownRecordCount_ - hidden);
}

bool TpFIBDataSet::IsSequenced() const {
    if (TFIBDataSet::IsSequenced())
        return true;
    if (Filtered() && Options().Contains(poVisibleRecno))
        return QSelect().Eof();
    return d_->knownRecordCount_ != 0;
}
