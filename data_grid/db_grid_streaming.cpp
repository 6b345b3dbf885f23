// The grid's columns in a stored form: written only when the user made them, or when they differ
// from those of the form the grid's form inherits.
#include "data_grid/db_grid.h"

#include "platform/rtl/filer.h"
#include "platform/rtl/reader.h"
#include "platform/rtl/writer.h"

// The grid's steps that only this file takes.
struct TCustomDBGridEh::TStreamingStepsEh {
    static bool ColumnsStored(const TCustomDBGridEh& Grid, const TFiler& Filer);
};

bool TCustomDBGridEh::TStreamingStepsEh::ColumnsStored(const TCustomDBGridEh& Grid, const TFiler& Filer) {
    if (!Grid.columns_)
        return false;
    const auto* ancestor = dynamic_cast<const TCustomDBGridEh*>(Filer.Ancestor());
    if (ancestor == nullptr || !ancestor->columns_)
        return Grid.columns_->IsCustomized();
    return ancestor->columns_->IsCustomized() != Grid.columns_->IsCustomized() ||
           !Grid.columns_->SameAs(*ancestor->columns_);
}

void TCustomDBGridEh::DefineProperties(TFiler& Filer) {
    TCustomGrid::DefineProperties(Filer);
    Filer.DefineProperty(
        "Columns",
        [this](TReader& reader) {
            columns_->Clear();
            reader.ReadValue();
            reader.ReadCollection(*columns_);
        },
        [this](TWriter& writer) { writer.WriteCollection(*columns_); },
        TStreamingStepsEh::ColumnsStored(*this, Filer));
}
