/*
 * TDBGridEhSumList is the grid's sum-list producer: it counts sums even while its owner is
 * designed, starts inactive, and publishes three Boolean properties that default to false.
 */
#include "data_grid/sum_list_grid.h"

#include "platform/rtl/published_properties.h"

TDBGridEhSumList::TDBGridEhSumList(TComponent* AOwner) : TDBSumListProducer(AOwner) {
    SetDesignModeSums(true);
    SetActiveField(false);
}

const TPropertyList& TDBGridEhSumList::Published() {
    using Self = TDBGridEhSumList;
    // Built once, on the first call, on top of the base producer's published list.
    static const TPropertyList list =
        TPublish<Self>(TDBSumListProducer::Published())
            .Boolean("Active", &Self::Active, &Self::SetActive)
            .Default(false)
            .Boolean("ExternalRecalc", &Self::ExternalRecalc, &Self::SetExternalRecalc)
            .Default(false)
            .Boolean("VirtualRecords", &Self::VirtualRecords, &Self::SetVirtualRecords)
            .Default(false);
    return list;
}

void TDBGridEhSumList::HookDataSetEvents() {
    // While designing, only the hooked flag is set and the dataset's events stay untouched;
    // recalculation needs that flag, so design-time sums still work.
    if (OwnerDesigning())
        SetEventsHooked(true);
    else
        TDBSumListProducer::HookDataSetEvents();
}

void TDBGridEhSumList::RestoreDataSetEvents() {
    if (OwnerDesigning())
        SetEventsHooked(false);
    else
        TDBSumListProducer::RestoreDataSetEvents();
}
