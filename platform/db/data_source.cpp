/*
 * Connects one dataset to any number of data links. SetDataSet keeps the dataset's dataSources_
 * list and free notification in step with dataSet_, and a change of dataset or links asks the
 * dataset to recount its buffers. UpdateState derives the state from the dataset and enabled flag,
 * and tells the links only when it changes. DataEvent passes other events to the links first, then
 * to OnDataChange or OnUpdateData. The loops that empty links_ end only because each link's
 * SetDataSource(nullptr) removes it from the list.
 */
#include "platform/db/data_source.h"

#include <algorithm>
#include <utility>

#include "platform/db/data_link.h"
#include "platform/db/dataset.h"

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

// A source deleted without BeforeDestruction (one on the stack) still leaves its dataset's list,
// quietly: the dataset must not call back into a source that is going. Its links let go of it as
// when its dataset is removed: they go inactive and tell their controls, which show no data and
// never reach for a dataset through it again.
TDataSource::~TDataSource() {
    // Unlike SetDataSet, the dataset gets no buffer recount here.
    if (TDataSet* dataSet = std::exchange(dataSet_, nullptr); dataSet != nullptr) {
        std::erase(dataSet->dataSources_, this);
        dataSet->RemoveFreeNotification(this);
    }
    // OnStateChange stays silent: its handler may use what went before the source.
    state_ = dsInactive;
    NotifyLinks(deUpdateState, 0);
    while (!links_.empty()) links_.back()->SetDataSource(nullptr);
}

void TDataSource::BeforeDestruction() {
    // Detaching first sends the inactive state to the links and OnStateChange while the source is
    // still whole.
    SetDataSet(nullptr);
    while (!links_.empty()) links_.back()->SetDataSource(nullptr);
    TComponent::BeforeDestruction();
}

void TDataSource::SetDataSet(TDataSet* value) {
    if (value == dataSet_)
        return;
    // A dataset whose chain of master sources already leads back to this source is refused.
    if (value != nullptr && IsLinkedTo(value))
        DatabaseError("Circular datalinks are not allowed", this);
    // The old dataset is released before the new one is attached, and each recounts its buffers
    // for its changed set of sources.
    if (dataSet_ != nullptr) {
        std::erase(dataSet_->dataSources_, this);
        dataSet_->RemoveFreeNotification(this);
        dataSet_->UpdateBufferCount();
    }
    dataSet_ = value;
    if (dataSet_ != nullptr) {
        dataSet_->dataSources_.push_back(this);
        dataSet_->FreeNotification(this);
        dataSet_->UpdateBufferCount();
    }
    // The state is derived last, so the links see the new dataset's state, or dsInactive when
    // there is none.
    UpdateState();
}

void TDataSource::SetEnabled(bool value) {
    enabled_ = value;
    UpdateState();
}

void TDataSource::Edit() {
    // dataSet_ is never null here, since UpdateState gives dsInactive without a dataset.
    if (AutoEdit && state_ == dsBrowse)
        dataSet_->Edit();
}

bool TDataSource::IsLinkedTo(const TDataSet* dataSet) const {
    // Walks upward from dataset to its master source, then to that source's dataset, and so on; it
    // is true as soon as a master is this source.
    while (dataSet != nullptr) {
        const TDataSource* master = dataSet->GetDataSource();
        if (master == nullptr)
            return false;
        if (master == this)
            return true;
        dataSet = master->DataSet();
    }
    return false;
}

void TDataSource::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // A freed dataset is detached through SetDataSet, which also sends the inactive state.
    if (Operation == opRemove && AComponent == dataSet_)
        SetDataSet(nullptr);
}

void TDataSource::AddLink(TDataLink* link) {
    links_.push_back(link);
    // A new link may need more buffers, so the dataset recounts before the link reads its state.
    if (dataSet_ != nullptr)
        dataSet_->UpdateBufferCount();
    link->UpdateState();
}

void TDataSource::RemoveLink(TDataLink* link) {
    std::erase(links_, link);
    // The link leaves the list and then is made inactive.
    link->SetActive(false);
    if (dataSet_ != nullptr)
        dataSet_->UpdateBufferCount();
}

int TDataSource::MaxLinkBufferCount() const {
    // Starts at 1, so a source with no links, or with links that ask for fewer, still reports one
    // buffer.
    int count = 1;
    for (const TDataLink* link : links_) count = std::max(count, link->BufferCount());
    return count;
}

void TDataSource::UpdateState() {
    TDataSetState value = (enabled_ && dataSet_ != nullptr) ? dataSet_->State() : dsInactive;
    if (value == state_)
        return;
    state_ = value;
    NotifyLinks(deUpdateState, 0);
    if (OnStateChange)
        OnStateChange(this);
}

void TDataSource::NotifyLinks(TDataEvent event, std::intptr_t info) {
    // Iterates over a copy, so a handler that adds or removes links does not disturb the loop; a
    // link removed during the loop still gets this event.
    auto links = links_;
    for (TDataLink* link : links) {
        if (event == deUpdateState)
            link->UpdateState();
        else
            link->DataEvent(event, info);
    }
}

void TDataSource::DataEvent(TDataEvent event, std::intptr_t info) {
    if (event == deUpdateState) {
        UpdateState();
        return;
    }
    // An inactive source passes on no events other than state changes.
    if (state_ == dsInactive)
        return;
    NotifyLinks(event, info);
    switch (event) {
        case deFieldChange:
        case deRecordChange:
        case deDataSetChange:
        case deDataSetScroll:
        case deLayoutChange: {
            // For deFieldChange the info carries the changed TField pointer; the other change
            // events report no field.
            TField* field = event == deFieldChange ? reinterpret_cast<TField*>(info) : nullptr;
            if (OnDataChange)
                OnDataChange(this, field);
            break;
        }
        case deUpdateRecord:
            if (OnUpdateData)
                OnUpdateData(this);
            break;
        default:
            break;
    }
}

const TPropertyList& TDataSource::Published() {
    // Built once, on first use, on top of TComponent's list; each Default(true) applies to the
    // property just before it.
    static const TPropertyList list =
        TPublish<TDataSource>(TComponent::Published())
            .Component("DataSet", &TDataSource::DataSet, &TDataSource::SetDataSet)
            .Boolean(
                "AutoEdit", [](const TDataSource& s) { return s.AutoEdit; },
                [](TDataSource& s, bool v) { s.AutoEdit = v; })
            .Default(true)
            .Boolean("Enabled", &TDataSource::Enabled, &TDataSource::SetEnabled)
            .Default(true);
    return list;
}
