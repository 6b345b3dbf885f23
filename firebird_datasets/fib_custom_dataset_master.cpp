// Master-detail: the select parameters fed from the master's fields, and following the master,
// at once or once it has stopped scrolling.
#include "firebird/component_path.h"
#include "firebird/fib_errors.h"
#include "firebird/string_list_utils.h"
#include "firebird_datasets/fib_custom_dataset_cursor.h"
#include "firebird_datasets/fib_custom_dataset_p.h"
#include "platform/db/controls_disabled_scope.h"
#include "platform/db/data_source.h"
#include "platform/rtl/bcd.h"
#include "platform/rtl/flag_scope.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/strings.h"

namespace {

// MasterFieldOf drops this prefix, compared without regard to case, only when the parameter name
// is longer than it.
constexpr std::string_view kMasterPrefix = "MAS_";

// A BCD field of size 0 comes from a scale-0 INT64 column, so it holds whole numbers and is read
// and written as a 64-bit integer instead of as a BCD.
bool IsWholeNumberBCD(const TField& field) {
    const auto* bcd = dynamic_cast<const TFIBBCDField*>(&field);
    return bcd != nullptr && bcd->Size() == 0;
}

// A value that fails to convert counts as a difference, so the detail reopens rather than keeping
// a parameter it cannot check. Two zeros are equal whatever their sign or exponent; any other pair
// must match in sign, digits and exponent.
bool BcdsDiffer(const TBcd& a, const TBcd& b) {
    DecimalDigits x, y;
    if (!TryBcdToDecimal(a, x) || !TryBcdToDecimal(b, y))
        return true;
    if (x.IsZero() || y.IsZero())
        return x.IsZero() != y.IsZero();
    return x.negative != y.negative || x.digits != y.digits || x.exponent != y.exponent;
}

bool DateTimesDiffer(TFIBXSQLVAR& param, const TField& field) {
    return param.ReadAsDateTime() != field.AsDateTime();
}

// Whether a parameter no longer holds its master field's value; kinds not compared never differ.
bool ParamDiffers(TFIBXSQLVAR& param, const TField& field) {
    // A change between null and not null is always a difference; when both are null the parameter
    // still matches.
    if (param.ReadIsNull() != field.IsNull())
        return true;
    if (field.IsNull())
        return false;
    switch (field.DataType()) {
        case ftString:
        case ftFixedChar:
        case ftWideString:
            return param.ReadAsString() != field.AsString();
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftBoolean:
            // Read the same way AssignMasterParams writes it, through the variant's integer, so a
            // value just assigned compares equal.
            return param.ReadAsInteger() != field.AsVariant().AsInteger();
        case ftFloat:
        case ftCurrency:
            return param.ReadAsDouble() != field.AsFloat();
        case ftBCD:
            if (IsWholeNumberBCD(field))
                return param.ReadAsInt64() != dynamic_cast<const TFIBBCDField&>(field).GetAsInt64();
            if (const auto* bcd = dynamic_cast<const TFIBBCDField*>(&field))
                return BcdsDiffer(param.ReadAsBcd(), bcd->AsBCD());
            return param.ReadAsString() != field.AsString();
        case ftDate:
        case ftTime:
        case ftDateTime:
            return DateTimesDiffer(param, field);
        // Blobs and other kinds count as unchanged here, so on their own they never make
        // SetMasterParams report that a reopen is needed.
        default:
            return false;
    }
}

}  // namespace

// Null when there is no data source or the source has no dataset; every caller checks for null.
TDataSet* TFIBCustomDataSet::TSteps::MasterDataSet(const TFIBCustomDataSet& dataSet) {
    TDataSource* source = dataSet.GetDataSource();
    return source != nullptr ? source->DataSet() : nullptr;
}

// "MAS_CODE" reads the master's CODE; any other name the master field of that name.
namespace {

// "MAS_" on its own is not longer than the prefix, so the lookup uses the whole name "MAS_".
TField* MasterFieldOf(TDataSet& master, const std::string& paramName) {
    if (paramName.size() > kMasterPrefix.size() &&
        SameText(std::string_view(paramName).substr(0, kMasterPrefix.size()), kMasterPrefix))
        return master.FindField(paramName.substr(kMasterPrefix.size()));
    return master.FindField(paramName);
}

}  // namespace

// With no master, the parameters are left exactly as they were.
void TFIBCustomDataSet::AssignMasterParams() {
    TDataSet* master = TSteps::MasterDataSet(*this);
    if (master == nullptr)
        return;
    auto assign = [&](TFIBXSQLVAR& param) {
        TField* field = MasterFieldOf(*master, param.VarName);
        // A parameter with no matching master field keeps its current value.
        if (field == nullptr)
            return;
        if (field->IsNull()) {
            param.WriteIsNull(true);
            return;
        }
        switch (field->DataType()) {
            case ftString:
            case ftFixedChar:
            case ftWideString:
                param.WriteAsString(field->AsString());
                break;
            case ftSmallint:
            case ftInteger:
            case ftWord:
            case ftBoolean:
                param.WriteAsInteger(field->AsVariant().AsInteger());
                break;
            case ftFloat:
            case ftCurrency:
                param.WriteAsDouble(field->AsFloat());
                break;
            case ftBCD:
                // Whole-number BCD goes in as Int64, a field of the BCD class as a BCD, and
                // anything else as a variant.
                if (IsWholeNumberBCD(*field))
                    param.WriteAsInt64(dynamic_cast<TFIBBCDField&>(*field).GetAsInt64());
                else if (auto* bcd = dynamic_cast<TFIBBCDField*>(field))
                    param.WriteAsBcd(bcd->AsBCD());
                else
                    param.WriteAsVariant(field->AsVariant());
                break;
            case ftDate:
                param.WriteAsDate(field->AsDateTime());
                break;
            case ftTime:
                param.WriteAsTime(field->AsDateTime());
                break;
            case ftDateTime:
                param.WriteAsDateTime(field->AsDateTime());
                break;
            case ftBlob:
            case ftMemo:
            case ftGraphic:
            case ftFmtMemo: {
                // The blob is read through the master's own stream, which is released when the
                // case ends.
                std::unique_ptr<TStream> stream = master->CreateBlobStream(field, bmRead);
                param.LoadFromStream(*stream);
                break;
            }
            default:
                // Any field type not listed raises, naming this component.
                RaiseClientError(fceUnsupportedFeature, {ComponentPath(this)});
        }
    };
    // The visitor returns false every time, so ForEachMasterParam goes through every parameter,
    // including the server-only ones.
    TSteps::ForEachMasterParam(*this, [&](TFIBXSQLVAR& param) {
        assign(param);
        return false;
    });
}

// True at the first parameter whose value differs from its master field, which also stops the
// walk; false when there is no master or when nothing differs.
bool TFIBCustomDataSet::SetMasterParams() {
    TDataSet* master = TSteps::MasterDataSet(*this);
    if (master == nullptr)
        return false;
    return TSteps::ForEachMasterParam(*this, [&](TFIBXSQLVAR& param) {
        const TField* field = MasterFieldOf(*master, param.VarName);
        return field != nullptr && ParamDiffers(param, *field);
    });
}

// The select's own parameters, then those only the server text has; stops when `visit` says so.
bool TFIBCustomDataSet::TSteps::ForEachMasterParam(TFIBCustomDataSet& dataSet,
                                                   const std::function<bool(TFIBXSQLVAR&)>& visit) {
    TFIBXSQLDA& params = dataSet.d_->selectQuery_->GetParams();
    for (int i = 0; i < params.Count(); ++i)
        if (visit(params.GetVar(i)))
            return true;
    // Names in the extra list are looked up in the server area; a name not found there is skipped,
    // and so is the whole list when the area is null.
    const TStringList& extra = dataSet.d_->selectQuery_->ExtraServerParams();
    TFIBXSQLDA* server = dataSet.d_->selectQuery_->ServerParamArea();
    for (int i = 0; server != nullptr && i < extra.Count(); ++i)
        if (TFIBXSQLVAR* param = server->ByName(extra[i]); param != nullptr && visit(*param))
            return true;
    return false;
}

// The wait happens only with dcWaitEndMasterScroll and a positive interval; otherwise every master
// change reopens the detail at once.
void TFIBCustomDataSet::MasterChanged() {
    const bool waits =
        d_->detailConditions_.Contains(dcWaitEndMasterScroll) && d_->waitEndMasterInterval_ > 0;
    if (!waits) {
        ReopenAsDetail();
        return;
    }
    // When the master is itself reopening as a detail, it has already done its waiting, so this
    // dataset follows it at once instead of starting another wait.
    const auto* master = dynamic_cast<const TFIBCustomDataSet*>(TSteps::MasterDataSet(*this));
    if (master != nullptr && master->ReopeningAsDetail())
        TSteps::ReopenForMaster(*this);
    else
        TSteps::StartMasterWait(*this);
}

void TFIBCustomDataSet::TSteps::StartMasterWait(TFIBCustomDataSet& dataSet) {
    // The timer is created on the first wait and then reused; its handler holds the dataset by
    // reference.
    if (!dataSet.d_->waitMasterTimer_) {
        dataSet.d_->waitMasterTimer_ = std::make_unique<TTimer>(nullptr);
        dataSet.d_->waitMasterTimer_->OnTimer = [&dataSet](TObject*) { TSteps::ReopenForMaster(dataSet); };
    }
    // Turning the timer off and on again restarts the countdown, so each further master change
    // moves the reopen a full interval later.
    dataSet.d_->waitMasterTimer_->SetEnabled(false);
    dataSet.d_->waitMasterTimer_->SetInterval(static_cast<unsigned>(dataSet.d_->waitEndMasterInterval_));
    dataSet.d_->waitMasterTimer_->SetEnabled(true);
}

void TFIBCustomDataSet::TSteps::ReopenForMaster(TFIBCustomDataSet& dataSet) {
    // The flag stays raised while the reopen runs, so details of this dataset see
    // ReopeningAsDetail() in their MasterChanged and reopen at once.
    TFlagScope reopening(dataSet.d_->reopeningAsDetail_);
    dataSet.ReopenAsDetail();
}

void TFIBCustomDataSet::ReopenAsDetail() {
    // Stops a pending wait so the timer does not reopen the dataset a second time.
    if (d_->waitMasterTimer_)
        d_->waitMasterTimer_->SetEnabled(false);
    {
        auto controls = ControlsDisabledScope(*this);
        // The dataset reopens only when there is select text and it is already open or dcForceOpen
        // asks for it.
        if (!IsEmptyStrings(SelectSQL()) && (Active() || d_->detailConditions_.Contains(dcForceOpen))) {
            TScreenCursorScope cursor(d_->sqlScreenCursor_);
            // The fields stay: controls and persistent references keep pointing at live fields.
            const bool defaultFields = DefaultFields();
            SetDefaultFields(false);
            const TScopeExit restoreFields([this, defaultFields] { SetDefaultFields(defaultFields); });
            // Pending cached changes go into the new cache (the open puts them back).
            TSteps::ParkPendingChanges(*this);
            // This runs after Open, even when Open throws, and drops any parked change that the
            // open did not put back.
            const TScopeExit dropUnplaced([this] { TSteps::DropParkedChanges(*this); });
            Close();
            Open();
        }
        // Controls are enabled again before the scroll event below is sent.
        controls.UndoNow();
    }
    if (Active())
        DataEvent(deDataSetScroll, 0);
}

// The masters come first, whether this dataset waits or not: a master that still waits holds the
// records of a master record the user has left, and this dataset follows it once it reopens.
void TFIBCustomDataSet::ApplyPendingMasterScroll() {
    // Walks up the chain first, so every waiting master reopens before this dataset checks its own
    // parameters.
    if (auto* master = dynamic_cast<TFIBCustomDataSet*>(TSteps::MasterDataSet(*this)))
        master->ApplyPendingMasterScroll();
    if (!WaitingForMaster())
        return;
    // The detail reopens only when a master value really differs from its parameter; the timer is
    // stopped in both cases.
    if (SetMasterParams())
        TSteps::ReopenForMaster(*this);
    d_->waitMasterTimer_->SetEnabled(false);
}

void TFIBCustomDataSet::MasterDisabled() {
    if (d_->detailConditions_.Contains(dcIgnoreMasterClose) || !Active())
        return;
    const TScopeFail closeMasterCursor([this] {
        if (auto* master = dynamic_cast<TFIBCustomDataSet*>(TSteps::MasterDataSet(*this)))
            master->QSelect().Close();
    });
    Close();
}
