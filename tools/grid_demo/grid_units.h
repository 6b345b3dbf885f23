#pragma once
// The grid unit and the Firebird dataset features, started once the application exists and shut
// down after the last grid is gone.
#include "data_grid/grid_unit.h"
#include "data_grid_fib/fib_dataset_features.h"

namespace grid_demo {

struct TGridUnits {
    TGridUnits() {
        InitializeDBGridEhUnit();
        InitializeFIBDatasetFeatures();
    }
    ~TGridUnits() {
        FinalizeFIBDatasetFeatures();
        FinalizeDBGridEhUnit();
    }
    TGridUnits(const TGridUnits&) = delete;
    TGridUnits& operator=(const TGridUnits&) = delete;
};

}  // namespace grid_demo
