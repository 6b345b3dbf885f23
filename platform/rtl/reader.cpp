/*
 * Builds a component tree from form text. The constructor parses the whole text into a TFormObject
 * tree up front, and ReadRootComponent walks that tree. The walk creates children through the
 * class registry, sets published properties and hands unknown names to each object's
 * DefineProperties. Component references are queued as fixups and resolved only after the whole
 * tree is read; then Loaded runs on each loaded component. The value calls serve DefineProperties
 * readers through a stack of frames, each a cursor over one property's values or one list. If
 * reading throws, Fail frees the components this reader created and takes the loading state off
 * the rest.
 */
#include "platform/rtl/reader.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/rtl/collection.h"
#include "platform/rtl/format.h"
#include "platform/rtl/memory_stream.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/update_scope.h"

namespace {

std::string ReadRest(TStream& stream) {
    // A position past the end gives an empty string rather than a negative size.
    const std::int64_t left = std::max<std::int64_t>(stream.Size() - stream.Position(), 0);
    std::string text(static_cast<std::size_t>(left), '\0');
    stream.ReadBuffer(text.data(), left);
    return text;
}

[[noreturn]] void NoSuchProperty(std::string_view name) {
    throw EReadError(Format("Property %s does not exist", {name}));
}

[[noreturn]] void InvalidValue(int line) {
    ReadErrorAt(line, "Invalid property value");
}

}  // namespace

void ReadErrorAt(int line, std::string_view message) {
    throw EReadError(Format("Line %d: %s", {line, message}));
}

// Only the unread rest of the stream is parsed.
TReader::TReader(TStream& stream, const TClassRegistry& classes) : TReader(ReadRest(stream), classes) {}

TReader::TReader(std::string_view text, const TClassRegistry& classes)
    : form_(ParseForm(text)), classes_(classes) {}

void TReader::ReadRootComponent(TComponent& root) {
    root_ = &root;
    // Only an exception leaving ReadTree runs Fail; a normal return keeps everything read.
    TScopeFail fail([this] { Fail(); });
    ReadTree(root);
}

TObjectPtr<TComponent> TReader::ReadRootComponent() {
    // The root is made without an owner, from the class named at the top of the form text.
    TObjectPtr<TComponent> root(classes_.FindClass(form_.ClassName).Create(nullptr));
    ReadRootComponent(*root);
    return root;
}

void TReader::ReadTree(TComponent& root) {
    ReadObject(root, form_, nullptr);
    // Fixups run before Loaded, so references are set by the time a component's Loaded runs, even
    // references to components read after the one that names them.
    ResolveFixups();
    // loaded_ and created_ are emptied before Loaded runs, so an exception from a Loaded call
    // reaches Fail with empty lists and frees nothing.
    const std::vector<TComponent*> loaded = std::exchange(loaded_, {});
    created_.clear();
    for (TComponent* component : loaded) component->Loaded();
}

void TReader::Fail() {
    // Components about to be freed below skip the state change; the ones that stay, the root and
    // inherited children, lose csLoading and csReading.
    for (TComponent* component : loaded_)
        if (std::find(created_.begin(), created_.end(), component) == created_.end())
            component->state_ = component->state_ - TComponentState{csLoading, csReading};
    // Freed newest first.
    for (auto made = created_.rbegin(); made != created_.rend(); ++made) Free(*made);
    loaded_.clear();
    created_.clear();
    fixups_.clear();
    frames_.clear();
}

void TReader::ReadObject(TComponent& component, const TFormObject& object, TComponent* parent) {
    component.state_.Include(csLoading).Include(csReading);
    // A component reached twice is listed once, so it gets one Loaded call.
    if (std::find(loaded_.begin(), loaded_.end(), &component) == loaded_.end())
        loaded_.push_back(&component);
    if (!object.Name.empty())
        component.SetName(object.Name);
    if (parent != nullptr)
        component.SetParentComponent(parent);
    for (const TFormProperty& property : object.Properties) ReadProperty(component, property);
    // csReading covers only this object's own properties; csLoading is not cleared here.
    component.state_.Exclude(csReading);
    for (const TFormObject& child : object.Children) ReadChild(component, child);
}

void TReader::ReadChild(TComponent& parent, const TFormObject& object) {
    TComponent* child = nullptr;
    if (object.Inherited) {
        // An inherited child must already exist under the root; it is looked up by name, not
        // created.
        child = root_->FindComponent(object.Name);
        if (child == nullptr)
            ReadErrorAt(object.Line, Format("Ancestor for '%s' not found", {object.Name}));
    } else {
        child = &MakeChild(object);
    }
    // The parent set on the child is whatever GetChildParent gives, which can differ from the
    // component whose object holds it.
    ReadObject(*child, object, parent.GetChildParent());
}

TComponent& TReader::MakeChild(const TFormObject& object) {
    const TComponentClass& componentClass = classes_.FindClass(object.ClassName);
    // Names are unique under the root: an object with a taken name stops the read before anything
    // is created.
    if (root_->FindComponent(object.Name) != nullptr)
        ReadErrorAt(object.Line, Format("A component named %s already exists", {object.Name}));
    TComponent* child = componentClass.Create(root_);
    // Recorded at once, so Fail frees it even if reading its own properties throws.
    created_.push_back(child);
    return *child;
}

void TReader::ReadProperty(TPersistent& instance, const TFormProperty& property) {
    TPersistent* target = &instance;
    // A dotted name walks into sub-objects. For "Font.Size", Font must be a class or collection
    // property, its value becomes the target, and Size is set on it.
    std::string_view path = property.Name;
    for (;;) {
        const TPropertyList& list = target->PublishedProperties();
        const std::size_t dot = path.find('.');
        if (dot == std::string_view::npos) {
            // Published properties come first; only a name that is not published is offered to
            // DefineProperties.
            if (const TPropInfo* info = list.Find(path))
                ReadPropValue(*target, *info, property.Value);
            else if (!ReadDefined(*target, std::string(path), property.Value))
                NoSuchProperty(path);
            return;
        }
        const std::string_view head = path.substr(0, dot);
        const TPropInfo* info = list.Find(head);
        if (info == nullptr || (info->Kind != pkClass && info->Kind != pkCollection)) {
            // A defined property may carry a dotted name of its own (Items.Strings).
            if (ReadDefined(*target, std::string(path), property.Value))
                return;
            if (info == nullptr)
                NoSuchProperty(head);
            ReadErrorAt(property.Line, "Invalid property path");
        }
        // The next target is the sub-object's current value; a null one ends the read as an
        // invalid path.
        target = std::get<TPersistent*>(info->Get(*target));
        if (target == nullptr)
            ReadErrorAt(property.Line, "Invalid property path");
        path = path.substr(dot + 1);
    }
}

bool TReader::ReadDefined(TPersistent& instance, const std::string& name, const TFormValue& value) {
    // ReadDefined can nest, because a collection read inside a DefineProperties reader reaches
    // ReadProperty again. So the outer call's name and found flag are saved here and restored
    // below.
    const std::string outerName = std::exchange(definedName_, name);
    const bool outerFound = std::exchange(definedFound_, false);
    // One frame holds just this value, and the reader's value calls consume it.
    frames_.push_back(Frame{{&value}, nullptr, 0, value.Line, false});
    const std::size_t depth = frames_.size();
    instance.DefineProperties(*this);
    const bool found = definedFound_;
    // The reader must take every value it was given and close every list it entered: the frame
    // count must be back at depth and the frame's index at its end.
    const bool allRead = frames_.size() == depth && frames_.back().index == frames_.back().Size();
    // If DefineProperties throws, none of this restoring runs; Fail clears frames_.
    frames_.resize(depth - 1);
    definedName_ = outerName;
    definedFound_ = outerFound;
    // A property that was found but left values unread is an error. A name nobody defined returns
    // false, so ReadProperty can report it.
    if (found && !allRead)
        InvalidValue(value.Line);
    return found;
}

void TReader::DefineProperty(const std::string& name, const TReaderProc& readData, const TWriterProc&, bool) {
    // Only the first DefineProperty call whose name matches, ignoring case, and that has a reader
    // reads the value; later ones are passed over.
    if (definedFound_ || !readData || !SameText(name, definedName_))
        return;
    definedFound_ = true;
    readData(*this);
}

void TReader::DefineBinaryProperty(const std::string& name, const TStreamProc& readData, const TStreamProc&,
                                   bool) {
    if (definedFound_ || !readData || !SameText(name, definedName_))
        return;
    definedFound_ = true;
    // The bytes are copied into a memory stream and rewound, so the reader starts at the first
    // byte.
    const TFormValue& value = Take(vaBinary);
    TMemoryStream data;
    data.WriteBuffer(value.Text.data(), static_cast<std::int64_t>(value.Text.size()));
    data.SetPosition(0);
    readData(data);
}

void TReader::ReadPropValue(TPersistent& instance, const TPropInfo& info, const TFormValue& value) {
    switch (info.Kind) {
        case pkInteger:
        case pkEnum:
        case pkBoolean:
        case pkSet:
            // All four kinds are stored as a 64-bit ordinal; OrdinalValue checks that the form
            // value's type fits the kind.
            SetValue(instance, info, OrdinalValue(info, value), value.Line);
            return;
        case pkFloat:
            if (value.Type != vaInt && value.Type != vaExtended)
                InvalidValue(value.Line);
            // An integer literal is accepted for a float property and widened to double.
            SetValue(instance, info, value.Type == vaInt ? static_cast<double>(value.Integer) : value.Float,
                     value.Line);
            return;
        case pkString:
            if (value.Type != vaString)
                InvalidValue(value.Line);
            SetValue(instance, info, value.Text, value.Line);
            return;
        case pkClass:
        case pkCollection: {
            // A class or collection property can be read only from a collection literal, and only
            // into a TCollection.
            auto* collection = dynamic_cast<TCollection*>(std::get<TPersistent*>(info.Get(instance)));
            if (collection == nullptr || value.Type != vaCollection)
                InvalidValue(value.Line);
            ReadItems(*collection, value.CollectionItems);
            return;
        }
        case pkComponent:
            if (value.Type == vaNil)
                SetValue(instance, info, static_cast<TPersistent*>(nullptr), value.Line);
            else if (value.Type == vaIdent)
                fixups_.push_back({&instance, &info, value.Text, value.Line});
            else
                InvalidValue(value.Line);
            return;
    }
}

void TReader::SetValue(TPersistent& instance, const TPropInfo& info, const TPropValue& value, int line) {
    // A property with no setter cannot be read from a form; a setter that returns false rejects
    // the value.
    if (!info.Set)
        ReadErrorAt(line, "Property is read-only");
    if (!info.Set(instance, value))
        InvalidValue(line);
}

std::int64_t TReader::OrdinalValue(const TPropInfo& info, const TFormValue& value) const {
    // Maps a name to its position in info.Names, ignoring case. An unknown name throws, so the
    // lambda never falls off its end.
    auto nameIndex = [&](std::string_view name) -> std::int64_t {
        for (std::size_t i = 0; i < info.Names.size(); ++i)
            if (SameText(info.Names[i], name))
                return static_cast<std::int64_t>(i);
        InvalidValue(value.Line);
    };
    std::int64_t result = 0;
    if (info.Kind == pkBoolean && (value.Type == vaTrue || value.Type == vaFalse)) {
        result = value.Type == vaTrue ? 1 : 0;
    } else if (info.Kind == pkEnum && value.Type == vaIdent) {
        result = nameIndex(value.Text);
    } else if (info.Kind == pkSet && value.Type == vaSet) {
        for (const std::string& element : value.Elements) {
            const std::int64_t bit = nameIndex(element);
            // Bit 63 is refused, so the mask stays non-negative; elements at positions 0 and 3
            // give 1 | 8 = 9.
            if (bit >= 63)
                InvalidValue(value.Line);
            result |= std::int64_t{1} << bit;
        }
    } else if (info.Kind == pkInteger && value.Type == vaInt) {
        result = value.Integer;
    } else if (info.Kind == pkInteger && value.Type == vaIdent) {
        // An identifier for an integer property is looked up among info.Idents name/value pairs,
        // ignoring case.
        auto found = std::find_if(info.Idents.begin(), info.Idents.end(),
                                  [&](const auto& ident) { return SameText(ident.first, value.Text); });
        if (found == info.Idents.end())
            InvalidValue(value.Line);
        result = found->second;
    } else {
        InvalidValue(value.Line);
    }
    // The range check applies to every kind; for a set it checks the combined mask.
    if (result < info.Min || result > info.Max)
        InvalidValue(value.Line);
    return result;
}

void TReader::ReadItems(TCollection& collection, const std::vector<std::vector<TFormProperty>>& items) {
    // The collection's update is held open for the whole replacement. UndoNow ends it on the
    // normal path so that a failure there reaches the caller; an exception from an item ends it
    // quietly instead.
    auto update = UpdateScope(collection);
    // Existing items are replaced, not merged.
    collection.Clear();
    for (const std::vector<TFormProperty>& properties : items) {
        TCollectionItem* item = collection.Add();
        for (const TFormProperty& property : properties) ReadProperty(*item, property);
    }
    update.UndoNow();
}

void TReader::ResolveFixups() {
    // The list is taken out first, so fixups_ is empty again whatever happens below.
    const std::vector<Fixup> fixups = std::exchange(fixups_, {});
    for (const Fixup& fixup : fixups) {
        TComponent* target = FindReference(fixup.name);
        if (target == nullptr)
            ReadErrorAt(fixup.line, Format("Unresolved reference to '%s'", {fixup.name}));
        SetValue(*fixup.instance, *fixup.info, static_cast<TPersistent*>(target), fixup.line);
    }
}

TComponent* TReader::FindReference(std::string_view name) const {
    // Walks a dotted path one part at a time: "Panel1.Button1" finds Panel1 under the root, then
    // Button1 under Panel1. An empty name yields the root itself.
    TComponent* found = root_;
    bool first = true;
    while (found != nullptr && !name.empty()) {
        const std::size_t dot = name.find('.');
        const std::string_view part = name.substr(0, dot);
        TComponent* next = found->FindComponent(part);
        // "Form1.Button1" names the root's own component through the root's name.
        if (next == nullptr && first && SameText(part, root_->Name()))
            next = root_;
        found = next;
        first = false;
        // A trailing dot leaves an empty rest, so "A." ends at A.
        name = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    }
    return found;
}

// The value calls.

const TFormValue& TReader::Current() const {
    if (frames_.empty())
        ReadErrorAt(0, "Invalid property value");
    const Frame& frame = frames_.back();
    // A collection frame has no plain values; only ReadCollection reads it.
    if (frame.items != nullptr || frame.index >= frame.values.size())
        InvalidValue(frame.line);
    return *frame.values[frame.index];
}

void TReader::Advance() {
    ++frames_.back().index;
}

const TFormValue& TReader::Take(TValueType type) {
    const TFormValue& value = Current();
    if (value.Type != type)
        InvalidValue(value.Line);
    Advance();
    return value;
}

void TReader::Enter(const TFormValue& value) {
    Frame frame;
    frame.line = value.Line;
    frame.entered = true;
    // A collection is kept as its item lists for ReadCollection; a list gets a pointer to each of
    // its values.
    if (value.Type == vaCollection) {
        frame.items = &value.CollectionItems;
    } else {
        for (const TFormValue& item : value.Items) frame.values.push_back(&item);
    }
    frames_.push_back(std::move(frame));
}

TValueType TReader::NextValue() const {
    if (frames_.empty() || frames_.back().index >= frames_.back().Size())
        return vaNull;
    const Frame& frame = frames_.back();
    // A collection frame reports vaList while it is not at its end.
    return frame.items != nullptr ? vaList : frame.values[frame.index]->Type;
}

TValueType TReader::ReadValue() {
    const TValueType type = NextValue();
    // A list or collection is entered, and the caller then reads its contents and closes it with
    // ReadListEnd. Any other value is skipped.
    if (type == vaList || type == vaCollection)
        Enter(Take(type));
    else
        SkipValue();
    return type;
}

std::int32_t TReader::ReadInteger() {
    const TFormValue& value = Take(vaInt);
    // The stored integer is 64-bit; a value outside the int32 range is refused rather than cut.
    if (value.Integer < std::numeric_limits<std::int32_t>::min() ||
        value.Integer > std::numeric_limits<std::int32_t>::max())
        InvalidValue(value.Line);
    return static_cast<std::int32_t>(value.Integer);
}

std::int64_t TReader::ReadInt64() {
    return Take(vaInt).Integer;
}

double TReader::ReadFloat() {
    const TFormValue& value = Current();
    if (value.Type != vaInt && value.Type != vaExtended)
        InvalidValue(value.Line);
    Advance();
    return value.Type == vaInt ? static_cast<double>(value.Integer) : value.Float;
}

std::string TReader::ReadString() {
    return Take(vaString).Text;
}

std::string TReader::ReadIdent() {
    const TFormValue& value = Current();
    // True, False and nil are separate value types in the parsed form, so they are turned back
    // into their names.
    const char* fixed = value.Type == vaTrue ? "True" : value.Type == vaFalse ? "False" : "nil";
    if (value.Type != vaIdent && value.Type != vaTrue && value.Type != vaFalse && value.Type != vaNil)
        InvalidValue(value.Line);
    Advance();
    return value.Type == vaIdent ? value.Text : fixed;
}

bool TReader::ReadBoolean() {
    const TFormValue& value = Current();
    if (value.Type != vaTrue && value.Type != vaFalse)
        InvalidValue(value.Line);
    Advance();
    return value.Type == vaTrue;
}

void TReader::ReadListBegin() {
    Enter(Take(vaList));
}

bool TReader::EndOfList() const {
    return !frames_.empty() && frames_.back().index >= frames_.back().Size();
}

void TReader::ReadListEnd() {
    // Only a frame opened by Enter can be closed, and only once all its values are read. The frame
    // that ReadDefined pushes is not entered, so ReadListEnd cannot pop it.
    if (frames_.empty() || !frames_.back().entered || !EndOfList())
        InvalidValue(frames_.empty() ? 0 : frames_.back().line);
    frames_.pop_back();
}

void TReader::ReadCollection(TCollection& collection) {
    // A collection frame already on top, as ReadValue leaves it, is used as is; otherwise the next
    // value must be a collection and is entered here.
    if (frames_.empty() || frames_.back().items == nullptr)
        Enter(Take(vaCollection));
    const auto* items = frames_.back().items;
    frames_.back().index = items->size();
    ReadItems(collection, *items);
    frames_.pop_back();
}

void TReader::SkipValue() {
    // Skipping past the last value is an error, not a no-op.
    if (NextValue() == vaNull)
        InvalidValue(frames_.empty() ? 0 : frames_.back().line);
    Advance();
}
