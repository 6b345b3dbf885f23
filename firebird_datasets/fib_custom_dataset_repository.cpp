// The dataset's metadata repository: the one it was given, else its database's own.
#include "firebird/component_path.h"
#include "firebird/library_texts.h"
#include "firebird_datasets/fib_custom_dataset_p.h"
#include "firebird_datasets/repository.h"
#include "platform/rtl/format.h"

IFIBColumnRepository* TFIBCustomDataSet::ColumnRepository() const {
    // A repository once given wins even when it is null; the database's own is used only when none
    // was ever given.
    if (d_->repositoryGiven_)
        return d_->repository_;
    TFIBDatabase* database = Database();
    return database != nullptr ? &DatabaseRepository(*database) : nullptr;
}

void TFIBCustomDataSet::SetColumnRepository(IFIBColumnRepository* value) {
    // The free notification moves from the old component to the new one, so only the current one
    // can clear the pointers.
    if (d_->repositoryComponent_ != nullptr)
        d_->repositoryComponent_->RemoveFreeNotification(this);
    d_->repository_ = value;
    d_->repositoryGiven_ = true;
    // Kept beside the interface: by the time its removal is heard the interface part is gone.
    d_->repositoryComponent_ = dynamic_cast<TComponent*>(value);
    if (d_->repositoryComponent_ != nullptr)
        d_->repositoryComponent_->FreeNotification(this);
}

IFIBColumnRepository& TFIBCustomDataSet::RequiredColumnRepository(const char* neededFor) const {
    IFIBColumnRepository* repository = ColumnRepository();
    if (repository == nullptr)
        throw Exception(Format(SNoMetadataRepository, {ComponentPath(this), neededFor}));
    return *repository;
}

void TFIBCustomDataSet::Notification(TComponent* AComponent, TOperation Operation) {
    TDataSet::Notification(AComponent, Operation);
    // repositoryGiven_ stays true, so after the removal ColumnRepository gives null, not the
    // database's repository.
    if (Operation == opRemove && AComponent != nullptr && AComponent == d_->repositoryComponent_) {
        d_->repository_ = nullptr;
        d_->repositoryComponent_ = nullptr;
    }
}
