/*
 * Routes a grid's sorting, filtering and record moves. A hook set for sorting or filtering
 * receives the served grid and takes the request wholly. Without one, the request goes to the
 * features the registry holds for the dataset behind the grid's shown data source. Moving records
 * has no hook and always goes to the features.
 */
#include "data_grid/data_service.h"

#include "data_grid/data_service_host.h"
#include "data_grid/dataset_features.h"
#include "platform/db/data_source.h"

namespace {

// The grid a hook is handed; none without a host.
TCustomDBGridEh* ServedGridOf(IGridDataServiceHostEh* Grid) {
    return Grid != nullptr ? Grid->ServedGrid() : nullptr;
}

}  // namespace

TDatasetFeaturesEh* TDBGridEhDataService::FeaturesOf(IGridDataServiceHostEh* Grid, TDataSet*& DataSet) const {
    // Reset first, so every early return leaves the caller with no dataset.
    DataSet = nullptr;
    if (Grid == nullptr || Grid->ShownDataSource() == nullptr)
        return nullptr;
    DataSet = Grid->ShownDataSource()->DataSet();
    // A dataset whose class has no registered features gives nullptr.
    return DataSet != nullptr ? registry_.FeaturesForDataSet(DataSet) : nullptr;
}

bool TDBGridEhDataService::MoveRecords(IGridDataServiceHostEh* Grid,
                                       const std::vector<std::string>& Bookmarks, int TargetRecNo,
                                       bool CheckOnly) {
    return MoveRecordsByFeatures(Grid, Bookmarks, TargetRecNo, CheckOnly);
}

bool TDBGridEhDataService::MoveRecordsByFeatures(IGridDataServiceHostEh* Grid,
                                                 const std::vector<std::string>& Bookmarks, int TargetRecNo,
                                                 bool CheckOnly) {
    TDataSet* dataSet = nullptr;
    TDatasetFeaturesEh* features = FeaturesOf(Grid, dataSet);
    // A non-null features pointer implies Grid was non-null, so the dereference here only happens
    // with a host.
    return features != nullptr &&
           features->MoveRecords(Grid->GridComponent(), Bookmarks, TargetRecNo, CheckOnly);
}

void TDBGridEhDataService::ApplyFilter(IGridDataServiceHostEh* Grid) {
    // A hook receives nullptr when there is no host; the features are then not consulted.
    if (ApplyFilterHook)
        ApplyFilterHook(ServedGridOf(Grid));
    else
        ApplyFilterByFeatures(Grid);
}

void TDBGridEhDataService::ApplySorting(IGridDataServiceHostEh* Grid) {
    if (ApplySortingHook)
        ApplySortingHook(ServedGridOf(Grid));
    else
        ApplySortingByFeatures(Grid);
}

void TDBGridEhDataService::ApplyFilterByFeatures(IGridDataServiceHostEh* Grid) {
    TDataSet* dataSet = nullptr;
    if (TDatasetFeaturesEh* features = FeaturesOf(Grid, dataSet))
        features->ApplyFilter(Grid->GridComponent(), dataSet, true);
}

void TDBGridEhDataService::ApplySortingByFeatures(IGridDataServiceHostEh* Grid) {
    TDataSet* dataSet = nullptr;
    // Sorting hands the features the grid's sort keys as well: the marked columns' fields in sort
    // order.
    if (TDatasetFeaturesEh* features = FeaturesOf(Grid, dataSet))
        features->ApplySorting(Grid->GridComponent(), dataSet, Grid->SortKeys(), true);
}
