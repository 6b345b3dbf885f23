// TpFIBDataSet's link to its description in FIB$DATASETS_INFO: DataSet_ID, applied before the
// statements are prepared.
#include "firebird/component_path.h"
#include "firebird/fib_errors.h"
#include "firebird_datasets/pfib_dataset_p.h"
#include "firebird_datasets/repository.h"
#include "platform/rtl/strings.h"

void TpFIBDataSet::SetDataSet_ID(int value) {
    // Setting the same id again does nothing, not even the closed-dataset check.
    if (value == d_->dataSetId_)
        return;
    CheckDatasetClosed(" change DataSetID ");
    d_->dataSetId_ = value;
    // The description may bring another select: the next open prepares it again.
    QSelect().FreeHandle();
    // A positive id switches repository application on; zero or a negative id leaves the prepare
    // options as they are.
    if (value > 0)
        SetPrepareOptions(PrepareOptions() + TpPrepareOptions{psApplyRepositary});
}

void TpFIBDataSet::ApplyRepositoryDescription() {
    // The description is applied only while the option is set and a positive id has not already
    // been applied, so repeated opens with the same id read the repository once.
    if (!PrepareOptions().Contains(psApplyRepositary) || d_->dataSetId_ <= 0 ||
        d_->dataSetId_ == d_->appliedDataSetId_)
        return;
    TpFIBRepository& repository = MetadataRepository("DataSet_ID");
    PrepareTransactions();
    // Whether conditions were applied is noted first, because the description can replace the
    // select text and the conditions must be applied again on top of it.
    const bool conditionsApplied = Conditions().Applied();
    repository.DataSetInfos().ApplyToDataSet(d_->repositoryLink_);
    d_->appliedDataSetId_ = d_->dataSetId_;
    if (conditionsApplied)
        Conditions().Apply();
    // A description that leaves the select blank stops the prepare with an empty-query error.
    if (Trim(SelectSQL().Text()).empty())
        RaiseClientError(fceEmptyQuery, {"Prepare " + ComponentPath(this)});
}

void TpFIBDataSet::OpenWithScreenCursor() {
    ApplyRepositoryDescription();
    const bool wasPrepared = QSelect().Prepared();
    TFIBDataSet::OpenWithScreenCursor();
    // Links are marked pending only when this open prepared the select, so they are built once per
    // preparation.
    if (!wasPrepared && QSelect().Prepared())
        d_->linksPending_ = true;
}

void TpFIBDataSet::DoAfterOpen() {
    ApplyDefaultFormats();
    // The links are built only at run time, never in the designer, and the pending mark is cleared
    // either way.
    if (d_->linksPending_ && AutoUpdateOptions().AutoParamsToFields() &&
        !ComponentState().Contains(csDesigning))
        FillParamsToFieldsLinks(AutoUpdateOptions().ParamsToFieldsLinks());
    d_->linksPending_ = false;
    NotifyContainer(deAfterOpen);
    TFIBDataSet::DoAfterOpen();
}
