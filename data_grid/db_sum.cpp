/*
 * Footer sum items name a field and a group operation, and publish both with goSum as the default.
 * Assign copies another item whole, and the setters report a change only when the value differs.
 * The collection's Update passes changes on to the owning sum list producer, when there is one.
 * FindSum looks an item up by operation and by field name, ignoring case.
 */
#include "data_grid/db_sum.h"

#include "data_grid/sum_list.h"
#include "platform/rtl/published_properties.h"
#include "platform/rtl/strings.h"

const TPropertyList& TDBSum::Published() {
    static const TPropertyList list = TPublish<TDBSum>(TCollectionItem::Published())
                                          .String("FieldName", &TDBSum::FieldName, &TDBSum::SetFieldName)
                                          .Enum("GroupOperation", &TDBSum::GroupOperation,
                                                &TDBSum::SetGroupOperation, {"goSum", "goAvg", "goCount"})
                                          .Default(goSum);
    return list;
}

// Another TDBSum is copied whole, including its pre-edit and aggregate values; any other source
// goes to the base class.
void TDBSum::Assign(const TPersistent& Source) {
    const auto* source = dynamic_cast<const TDBSum*>(&Source);
    if (source == nullptr) {
        TCollectionItem::Assign(Source);
        return;
    }
    groupOperation_ = source->groupOperation_;
    fieldName_ = source->fieldName_;
    PreEditValue = source->PreEditValue;
    AggregateValue = source->AggregateValue;
    Changed(false);
}

// A value set again is no change: each change counts every record again, and a grid binds its
// footers' sums anew on every layout.
void TDBSum::SetFieldName(const std::string& Value) {
    // Setting "Qty" over "Qty" returns here, so no Changed is raised.
    if (Value == fieldName_)
        return;
    fieldName_ = Value;
    Changed(false);
}

void TDBSum::SetGroupOperation(TGroupOperation Value) {
    if (Value == groupOperation_)
        return;
    groupOperation_ = Value;
    Changed(false);
}

TDBSumCollection::TDBSumCollection(TDBSumListProducer* Owner)
    : TCollection(ItemClass<TDBSum>()), owner_(Owner) {}

TPersistent* TDBSumCollection::GetOwner() const {
    return owner_;
}

// The first item matching both operation and name wins; if none matches, the result is null.
TDBSum* TDBSumCollection::FindSum(TGroupOperation Operation, const std::string& Name) const {
    for (int i = 0; i < Count(); ++i) {
        TDBSum* sum = Items(i);
        if (sum->GroupOperation() == Operation && AnsiSameText(sum->FieldName(), Name))
            return sum;
    }
    return nullptr;
}

// Without an owner, changes go no further.
void TDBSumCollection::Update(TCollectionItem* /*Item*/) {
    if (owner_ != nullptr)
        owner_->Update();
}
