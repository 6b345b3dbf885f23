// TpFIBDataSet: construction and destruction; the class's concerns live in pfib_dataset_*.cpp.
#include "firebird_datasets/pfib_dataset_p.h"

TpFIBDataSet::TpFIBDataSet(TComponent* AOwner) : TFIBDataSet(AOwner), d_(std::make_unique<TPrivate>(*this)) {}

TpFIBDataSet::~TpFIBDataSet() = default;
