// A column's life: making its parts, copying another column, going back to the defaults, and
// what it answers to the drop-down box and the grid.
#include "data_grid/column.h"

#include <algorithm>

#include "data_controls/edit_button.h"
#include "data_controls/mru_list.h"
#include "data_controls/spec_row.h"
#include "data_grid/column_drop_down_box.h"
#include "data_grid/column_filter.h"
#include "data_grid/column_title.h"
#include "data_grid/columns.h"
#include "data_grid/grid_columns_host.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/update_scope.h"
#include "platform/ui/font.h"
#include "platform/ui/grid.h"
#include "platform/ui/image_list.h"
#include "platform/ui/popup_menu.h"

namespace {

// Runs work inside BeginUpdate / EndUpdate of a collection; the update ends on every path.
template <class Work>
void WithinUpdate(TCollection* collection, Work work) {
    if (collection == nullptr) {
        work();
        return;
    }
    auto update = UpdateScope(*collection);
    work();
    update.UndoNow();
}

}  // namespace

// Collection() may not yet be set while the column is being built, so the collection is kept here
// for GridHost to fall back on. The fallback font is copied before OnChange is attached, so that
// first copy does not run FontChanged.
TColumnEh::TColumnEh(TCollection& Collection) : madeFor_(&Collection) {
    font_ = std::make_unique<TFont>();
    CopyFallbackFont();
    font_->OnChange = [this](TObject*) { FontChanged(); };
    imeName_ = "";  // the screen's default input method: this host has none
    visible_ = true;
}

// The parts are built in this step, where the NewTitle, NewFooter, NewFooters, NewEditButtons and
// NewSTFilter overrides of a derived column class apply. initialWidth_ is taken from Width() once
// the title and footers exist.
void TColumnEh::AfterConstruction() {
    TCollectionItem::AfterConstruction();
    title_ = NewTitle();
    footer_ = NewFooter();
    footers_ = NewFooters();
    initialWidth_ = Width();
    editButtons_ = NewEditButtons();
    // Any change to the edit buttons is reported as a change of this column only (false), not as a
    // change of the grid's layout.
    editButtons_->OnChangeHook = [this](TCollectionItem*) { NotifyChanged(false); };
    dropDownSpecRow_ = std::make_unique<TSpecRowEh>(this);
    dropDownSpecRow_->OnChanged = [this](TSpecRowEh*) { DropDownSpecRowChanged(); };
    dropDownBox_ = std::make_unique<TColumnDropDownBoxEh>(this);
    mruList_ = std::make_unique<TMRUListEh>(this);
    stFilter_ = NewSTFilter();
    imageChangeLink_ = std::make_unique<TChangeLink>();
    imageChangeLink_->OnChange = [this](TObject* Sender) { ImagesChanged(Sender); };
}

// The column removes itself from the grid's sort-marked list and tells the grid to forget it, so
// the grid keeps no pointer to a freed column.
TColumnEh::~TColumnEh() {
    if (IGridColumnsHostEh* grid = GridHost()) {
        auto& marked = grid->SortMarkedColumns();
        marked.erase(std::remove(marked.begin(), marked.end(), this), marked.end());
        grid->ForgetColumn(this);
    }
    // Unregistering the change link keeps the image list from calling ImagesChanged on the
    // destroyed column.
    if (imageList_ != nullptr && imageChangeLink_)
        imageList_->UnRegisterChanges(imageChangeLink_.get());
}

std::unique_ptr<TEditButtonsEh> TColumnEh::NewEditButtons() {
    return std::make_unique<TEditButtonsEh>(this, ItemClass<TVisibleEditButtonEh>());
}

// NewFooter, NewFooters and BindFooterSums come with the footers (column_footer.cpp).
std::unique_ptr<TPersistent> TColumnEh::NewSTFilter() {
    return std::make_unique<TSTColumnFilterEh>(this);
}

std::unique_ptr<TColumnTitleEh> TColumnEh::NewTitle() {
    return std::make_unique<TColumnTitleEh>(*this);
}

// Asked afresh each time: while the grid's columns are being destroyed the collection is no
// longer the grid's, and the column and its parts must not reach the grid through it.
IGridColumnsHostEh* TColumnEh::GridHost() const {
    TCollection* collection = Collection() != nullptr ? Collection() : madeFor_;
    // dynamic_cast gives nullptr for any collection that is not a grid's column collection, so a
    // column in such a collection has no host.
    auto* columns = dynamic_cast<TDBGridColumnsEh*>(collection);
    return columns != nullptr ? columns->GridHost() : nullptr;
}

TCustomDBGridEh* TColumnEh::OwnerGrid() const {
    IGridColumnsHostEh* grid = GridHost();
    return grid != nullptr ? grid->ColumnsGrid() : nullptr;
}

std::string TColumnEh::GetDisplayName() const {
    return fieldName_.empty() ? TCollectionItem::GetDisplayName() : fieldName_;
}

void TColumnEh::AssignOwnValues(const TColumnEh& Source) {
    // Only the properties flagged in the source's OwnValues are copied, so the rest keep following
    // their fallbacks. For example, a source with only ovWidth set leads to a single SetWidth
    // call, and the colour here still follows the grid.
    const TColumnEhValues own = Source.OwnValues();
    if (own.Contains(ovColor))
        SetColor(Source.Color());
    if (own.Contains(ovWidth))
        SetWidth(Source.Width());
    if (own.Contains(ovFont))
        SetFont(*Source.Font());
    if (own.Contains(ovImeMode))
        SetImeMode(Source.ImeMode());
    if (own.Contains(ovImeName))
        SetImeName(Source.ImeName());
    if (own.Contains(ovAlignment))
        SetAlignment(Source.Alignment());
    if (own.Contains(ovReadOnly))
        SetReadOnly(Source.ReadOnly());
}

// Properties copied without a condition take the source's effective value and become set here.
void TColumnEh::AssignEffectiveValues(const TColumnEh& Source) {
    const TColumnEhValues own = Source.OwnValues();
    title_->Assign(*Source.Title());
    dropDownRows_ = Source.DropDownRows();
    SetButtonStyle(Source.ButtonStyle());
    // HasPickList is checked first because reading PickList makes an empty list on the source.
    // Passing nullptr frees this column's own list.
    SetPickList(Source.HasPickList() ? Source.PickList() : nullptr);
    SetPopupMenu(Source.PopupMenu());
    initialWidth_ = Source.InitialWidth();
    autoFitColWidth_ = Source.AutoFitColWidth();
    if (own.Contains(ovWordWrap))
        SetWordWrap(Source.WordWrap());
    SetEndEllipsis(Source.EndEllipsis());
    SetDropDownWidth(Source.DropDownWidth());
    if (own.Contains(ovLookupDisplayFields))
        SetLookupDisplayFields(Source.LookupDisplayFields());
    SetAutoDropDown(Source.AutoDropDown());
    SetAlwaysShowEditButton(Source.AlwaysShowEditButton());
    SetWordWrap(Source.WordWrap());
    footer_->Assign(*Source.Footer());
    SetKeyList(Source.HasKeyList() ? Source.KeyList() : nullptr);
    if (own.Contains(ovCheckboxes))
        SetCheckboxes(Source.Checkboxes());
    increment_ = Source.Increment();
    SetToolTips(Source.ToolTips());
    footers_->Assign(*Source.Footers());
    tag_ = Source.tag_;
    SetVisible(Source.Visible());
    SetImageList(Source.ImageList());
    SetNotInKeyListIndex(Source.NotInKeyListIndex());
    SetMinWidth(Source.MinWidth());
    SetMaxWidth(Source.MaxWidth());
    SetDblClickNextVal(Source.DblClickNextVal());
    SetDropDownSizing(Source.DropDownSizing());
    SetDropDownShowTitles(Source.DropDownShowTitles());
    // The source's identity is passed along, so copying a handler that is already in place does
    // not repaint.
    SetOnGetCellParams(Source.OnGetCellParams(), Source.onGetCellParamsIdentity_);
    OnNotInList = Source.OnNotInList;
    OnUpdateData = Source.OnUpdateData;
    OnEditButtonClick = Source.OnEditButtonClick;
    OnEditButtonDown = Source.OnEditButtonDown;
    editButtons_->Assign(*Source.EditButtons());
    dropDownBox_->Assign(*Source.DropDownBox());
    mruList_->Assign(*Source.MRUList());
    SetDisplayFormat(Source.DisplayFormat());
    SetEditMask(Source.EditMask());
    SetShowImageAndText(Source.ShowImageAndText());
    SetHideDuplicates(Source.HideDuplicates());
    SetLayout(Source.Layout());
}

// A source that is not a column goes to the base Assign. Assigning a column to itself returns
// early, because ResetToDefaults would wipe the values before they could be copied.
void TColumnEh::Assign(const TPersistent& Source) {
    const auto* source = dynamic_cast<const TColumnEh*>(&Source);
    if (source == nullptr) {
        TCollectionItem::Assign(Source);
        return;
    }
    if (source == this)
        return;
    // ResetToDefaults runs first so that no own flag of this column survives the copy. The field
    // name comes next, before the values that may fall back on the field.
    WithinUpdate(Collection(), [&] {
        ResetToDefaults();
        SetFieldName(source->FieldName());
        AssignOwnValues(*source);
        AssignEffectiveValues(*source);
    });
}

void TColumnEh::ResetToDefaults() {
    // hadFont is read before ownValues_ is cleared. Dropping an own font is then reported as a
    // change of all items, since it can change the layout.
    const bool hadFont = ownValues_.Contains(ovFont);
    title_->ResetToDefaults();
    ownValues_ = {};
    // This runs after the flags are cleared, so the column's font takes the fallback font again.
    SyncDefaultFont();
    pickList_.reset();
    buttonStyle_ = cbsAuto;
    NotifyChanged(hadFont);
    keyList_.reset();
}

void TColumnEh::DropDownSpecRowChanged() {
    NotifyChanged(false);
    // The spec row is pushed only when a pop-up grid has already been made and the registered
    // class supplies SetSpecRow.
    const TColumnDropDownGridClassEh& popups = ColumnDropDownGridClass();
    if (dataList_.Grid != nullptr && popups.SetSpecRow)
        popups.SetSpecRow(*dataList_.Grid->ColumnsGrid(), *dropDownSpecRow_);
}

// Only IDropDownBoxOwnerEh is answered. Obj may be nullptr, and for any other interface Obj is set
// to nullptr.
long TColumnEh::QueryInterface(const TGUID& IID, void** Obj) {
    if (IID == IID_IDropDownBoxOwnerEh) {
        if (Obj != nullptr)
            *Obj = static_cast<IDropDownBoxOwnerEh*>(this);
        return S_OK_EH;
    }
    if (Obj != nullptr)
        *Obj = nullptr;
    return E_NOINTERFACE_EH;
}

void TColumnEh::FireGetCellParams(bool EditMode, TColCellParamsEh* Params) {
    if (onGetCellParams_)
        onGetCellParams_(this, EditMode, Params);
}

void TColumnEh::SetOnGetCellParams(TColCellParamsEhEvent Value, const void* Identity) {
    // same needs a non-null identity equal to the stored one, and both handlers must agree on
    // being empty or set. A handler set with a null identity therefore always repaints, while
    // setting the same handler twice with identity p repaints only the first time.
    const bool same = Identity != nullptr && Identity == onGetCellParamsIdentity_ &&
                      static_cast<bool>(Value) == static_cast<bool>(onGetCellParams_);
    onGetCellParams_ = std::move(Value);
    onGetCellParamsIdentity_ = Identity;
    if (!same)
        RepaintGrid();
}

void TColumnEh::FitWidthToContent() {
    IGridColumnsHostEh* grid = GridHost();
    if (grid == nullptr)
        return;
    // Widths are measured for a one-element list, so only this column's width is fitted.
    TColumnsEhList columns;
    columns.Add(this);
    grid->MeasureColumnWidths(columns);
}

void TColumnEh::WatchComponent(TComponent* Component) {
    IGridColumnsHostEh* grid = GridHost();
    // FreeNotification makes the grid control hear when the component is freed.
    if (Component != nullptr && grid != nullptr)
        Component->FreeNotification(grid->ColumnsGridControl());
}

IGridColumnsHostEh* TColumnEh::DropDownGridHost() {
    const TColumnDropDownGridClassEh& popups = ColumnDropDownGridClass();
    // The pop-up grid is made once, on first need. If Make is missing nothing is made, and if it
    // returns no component, the next call tries again.
    if (!dataList_.Component && popups.Make) {
        dataList_ = popups.Make(*this);
        if (dataList_.Component)
            dataList_.Component->SetName("DataList");
    }
    return dataList_.Grid;
}

TCustomDBGridEh* TColumnEh::DropDownGrid() {
    IGridColumnsHostEh* grid = DropDownGridHost();
    return grid != nullptr ? grid->ColumnsGrid() : nullptr;
}

TDBLookupGridEhOptions TColumnEh::GetDropDownOptions() {
    TCustomDBGridEh* grid = DropDownGrid();
    const TColumnDropDownGridClassEh& popups = ColumnDropDownGridClass();
    // Empty options are returned when there is no pop-up grid or the registered class gives no
    // Options reader.
    return grid != nullptr && popups.Options ? popups.Options(*grid) : TDBLookupGridEhOptions{};
}

void TColumnEh::SetDropDownOptions(TDBLookupGridEhOptions Options) {
    TCustomDBGridEh* grid = DropDownGrid();
    const TColumnDropDownGridClassEh& popups = ColumnDropDownGridClass();
    if (grid != nullptr && popups.SetOptions)
        popups.SetOptions(*grid, Options);
}

void TColumnEh::ImagesChanged(TObject* Sender) {
    // Only changes to the image list the column currently holds repaint the grid; a null Sender is
    // ignored.
    if (Sender != nullptr && Sender == imageList_)
        RepaintGrid();
}

void TColumnEh::RepaintGrid() const {
    if (IGridColumnsHostEh* grid = GridHost())
        grid->ColumnsGridControl()->Invalidate();
}

// Each held reference is compared separately, so one component that is both the menu and the image
// list clears both. The drop-down box is asked to let go as well.
void TColumnEh::ForgetComponent(const TComponent* Component) {
    if (Component == nullptr)
        return;
    if (Component == popupMenu_)
        popupMenu_ = nullptr;
    // SetImageList(nullptr) is used instead of clearing the pointer, so the change link is
    // unregistered and the grid is repainted.
    if (Component == imageList_)
        SetImageList(nullptr);
    if (dropDownBox_)
        dropDownBox_->ForgetComponent(Component);
}

void TColumnEh::SetPopupMenu(TPopupMenu* Value) {
    popupMenu_ = Value;
    WatchComponent(Value);
}

void TColumnEh::SetImageList(TCustomImageList* Value) {
    // The link is unregistered from the old list before switching, so that list no longer calls
    // ImagesChanged. Passing the current list unregisters it and then registers it again.
    if (imageList_ != nullptr)
        imageList_->UnRegisterChanges(imageChangeLink_.get());
    imageList_ = Value;
    if (imageList_ != nullptr) {
        imageList_->RegisterChanges(imageChangeLink_.get());
        WatchComponent(imageList_);
    }
    RepaintGrid();
}

// These setters copy into the parts the column owns, so pointers returned by Title(), Footer() and
// the other part readers stay valid.
void TColumnEh::SetTitle(const TColumnTitleEh& Value) {
    title_->Assign(Value);
}
void TColumnEh::SetFooter(const TPersistent& Value) {
    footer_->Assign(Value);
}
void TColumnEh::SetFooters(const TCollection& Value) {
    footers_->Assign(Value);
}
void TColumnEh::SetEditButtons(const TEditButtonsEh& Value) {
    editButtons_->Assign(Value);
}
void TColumnEh::SetDropDownSpecRow(const TSpecRowEh& Value) {
    dropDownSpecRow_->Assign(Value);
}
void TColumnEh::SetDropDownBox(const TColumnDropDownBoxEh& Value) {
    dropDownBox_->Assign(Value);
}
void TColumnEh::SetMRUList(const TMRUListEh& Value) {
    mruList_->Assign(Value);
}
void TColumnEh::SetSTFilter(const TPersistent& Value) {
    stFilter_->Assign(Value);
}
