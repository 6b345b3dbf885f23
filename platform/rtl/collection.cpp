/*
 * Keeps a collection's items as a list of raw pointers that the collection owns, where each item
 * holds a back pointer to its collection and an ID drawn from nextID_. Items enter only through
 * InsertItem (reached from Add), which sets both links and notifies cnAdded. They leave through
 * RemoveItem (cnExtracting, then DropItem) when they are destroyed, and Delete sends cnDeleting
 * first. Change notices reach Update only while updateCount_ is zero, so Clear and Assign run
 * inside WithinUpdate and send their notice once the update ends.
 */
#include "platform/rtl/collection.h"

#include <algorithm>

#include "platform/rtl/format.h"
#include "platform/rtl/update_scope.h"

namespace {

// Runs work inside BeginUpdate / EndUpdate; the update is ended on every path.
template <class Work>
void WithinUpdate(TCollection& collection, Work work) {
    auto update = UpdateScope(collection);
    work();
    update.UndoNow();
}

}  // namespace

// If the cnExtracting notice throws, DropItem still unlinks the item; if Changed throws, the item
// has already left. Either way the list keeps no pointer to a destroyed item, and the exception
// goes no further.
TCollectionItem::~TCollectionItem() {
    if (collection_ == nullptr)
        return;
    try {
        collection_->RemoveItem(this);
    } catch (...) {
        if (collection_ != nullptr)
            collection_->DropItem(this);
    }
}

// Leaving before destruction lets cnExtracting handlers see the item whole; the destructor then
// finds collection_ null and does nothing.
void TCollectionItem::BeforeDestruction() {
    if (collection_ != nullptr)
        collection_->RemoveItem(this);
}

int TCollectionItem::Index() const {
    if (collection_ == nullptr)
        return -1;
    const auto& items = collection_->items_;
    return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

// A detached item, or an unchanged index, does nothing. Moving index 3 to 1 among five items
// erases at 3 and inserts at 1, giving 0,3,1,2,4. Every position in between shifts, hence
// Changed(true).
void TCollectionItem::SetIndex(int value) {
    const int current = Index();
    if (current < 0 || current == value)
        return;
    // Checked before the erase, so a bad index throws with the list untouched.
    collection_->CheckIndex(value, collection_->Count() - 1);
    auto& items = collection_->items_;
    items.erase(items.begin() + current);
    items.insert(items.begin() + value, this);
    Changed(true);
}

void TCollectionItem::SetDisplayName(const std::string&) {
    Changed(false);
}

TPersistent* TCollectionItem::GetOwner() const {
    return collection_;
}

std::string TCollectionItem::GetNamePath() const {
    if (collection_ == nullptr)
        return ClassName();
    return Format("%s[%d]", {collection_->GetNamePath(), Index()});
}

void TCollectionItem::Changed(bool allItems) {
    if (collection_ != nullptr && collection_->updateCount_ == 0)
        collection_->Update(allItems ? nullptr : this);
}

TCollection::TCollection(TCollectionItemClass itemClass) : itemClass_(std::move(itemClass)) {}

// Each item is unlinked before it is freed, so its destructor skips RemoveItem and no notice
// reaches the collection being torn down.
TCollection::~TCollection() {
    // A descendant is gone already: its items leave without notices.
    while (!items_.empty()) {
        TCollectionItem* last = items_.back();
        items_.pop_back();
        last->collection_ = nullptr;
        Free(last);
    }
}

TCollectionItem* TCollection::Add() {
    std::unique_ptr<TCollectionItem> item = itemClass_(*this);
    TCollectionItem* added = item.get();
    InsertItem(std::move(item));
    return added;
}

// An index equal to Count() appends. The item is added at the end and then moved by SetIndex,
// which does nothing when the index is already that end.
TCollectionItem* TCollection::Insert(int index) {
    CheckIndex(index, Count());
    TCollectionItem* item = Add();
    item->SetIndex(index);
    return item;
}

// If Free destroys the item, its destructor then sends cnExtracting and Changed after this
// cnDeleting.
void TCollection::Delete(int index) {
    TCollectionItem* item = Items(index);
    Notify(item, cnDeleting);
    Free(item);
}

void TCollection::Clear() {
    if (items_.empty())
        return;
    // The loop ends only because each Free takes the item out of items_, through the item
    // destructor's RemoveItem.
    WithinUpdate(*this, [this] {
        while (!items_.empty()) Free(items_.back());
    });
}

TCollectionItem* TCollection::Items(int index) const {
    CheckIndex(index, Count() - 1);
    return items_[static_cast<std::size_t>(index)];
}

TCollectionItem* TCollection::FindItemID(int id) const {
    for (TCollectionItem* item : items_)
        if (item->id_ == id)
            return item;
    return nullptr;
}

void TCollection::EndUpdate() {
    // An EndUpdate with no matching BeginUpdate keeps the count at zero and still sends a notice.
    if (updateCount_ > 0)
        --updateCount_;
    Changed();
}

void TCollection::Changed() {
    if (updateCount_ == 0)
        Update(nullptr);
}

void TCollection::Assign(const TPersistent& source) {
    const auto* other = dynamic_cast<const TCollection*>(&source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    // Assigning a collection to itself would clear the source as well.
    if (other == this)
        return;
    WithinUpdate(*this, [this, other] {
        Clear();
        // Copies keep the source's order but get fresh IDs from nextID_.
        for (const TCollectionItem* item : other->items_) Add()->Assign(*item);
    });
}

std::string TCollection::GetNamePath() const {
    const TPersistent* owner = GetOwner();
    const std::string ownerPath = owner != nullptr ? owner->GetNamePath() : std::string();
    const std::string prop = PropName();
    if (ownerPath.empty() || prop.empty())
        return ClassName();
    return ownerPath + "." + prop;
}

// An explicit propName_ wins. Otherwise the first pkClass or pkCollection property of the owner
// that holds this collection gives the name, and an empty result makes GetNamePath fall back to
// ClassName.
std::string TCollection::PropName() const {
    const TPersistent* owner = GetOwner();
    if (!propName_.empty() || owner == nullptr)
        return propName_;
    // The owner's published property that holds this collection.
    std::string found;
    owner->PublishedProperties().ForEach([&](const TPropertyList&, const TPropInfo& info) {
        if (found.empty() && (info.Kind == pkClass || info.Kind == pkCollection) &&
            std::get<TPersistent*>(info.Get(*owner)) == this)
            found = info.Name;
    });
    return found;
}

void TCollection::InsertItem(std::unique_ptr<TCollectionItem> item) {
    TCollectionItem* added = item.release();
    items_.push_back(added);
    added->collection_ = this;
    // IDs only grow and are never reused, so FindItemID finds an item after moves.
    added->id_ = nextID_++;
    Notify(added, cnAdded);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* item) {
    Notify(item, cnExtracting);
    DropItem(item);
    Changed();
}

void TCollection::DropItem(TCollectionItem* item) {
    // The item must be in items_.
    items_.erase(std::find(items_.begin(), items_.end(), item));
    item->collection_ = nullptr;
}

void TCollection::CheckIndex(int index, int limit) const {
    // The limit is inclusive: Items passes Count()-1, Insert passes Count().
    if (index < 0 || index > limit)
        throw EListError(Format("List index out of bounds (%d)", {index}));
}
