// Making and freeing the grid. The steps that call the grid's own virtual operations wait for
// AfterConstruction, so a derived grid's overrides make its parts.
#include "data_grid/db_grid.h"
#include "data_grid/db_grid_cell_hints.h"
#include "data_grid/db_grid_filter_row_editing.h"
#include "data_grid/db_grid_inplace_search.h"
#include "data_grid/db_grid_p.h"
#include "data_grid/db_grid_press.h"
#include "data_grid/db_grid_row_range.h"
#include "data_grid/db_grid_scroll_state.h"

#include "data_grid/bookmark_list.h"
#include "data_grid/grid_filter.h"
#include "data_grid/grid_scroll_bar.h"
#include "data_grid/grid_selection.h"
#include "data_grid/grid_style.h"

#include "data_grid/column_def_values.h"
#include "data_grid/sum_list_grid.h"

#include "data_grid/column_interceptors.h"
#include "data_grid/columns.h"

#include "platform/db/data_source.h"
#include "platform/ui/font.h"
#include "platform/ui/image_list.h"

// The helper parts are owned through unique_ptr. The ones built with *this hold the grid they
// serve, so they must not outlive it.
TCustomDBGridEh::TCustomDBGridEh(TComponent* AOwner)
    : TCustomGrid(AOwner),
      d_(std::make_unique<TPrivateEh>()),
      press_(std::make_unique<TGridPressEh>()),
      scroll_(std::make_unique<TGridScrollStateEh>()),
      search_(std::make_unique<TGridInplaceSearchEh>(*this)),
      rowRange_(std::make_unique<TGridRowRangeEh>(*this)),
      filterRow_(std::make_unique<TGridFilterRowEditingEh>(*this)),
      cellHints_(std::make_unique<TGridCellHintsEh>(*this)) {
    // The base grid's own drawing is switched off, so DrawCell paints every cell.
    RefreshDefaultStyle();
    TCustomGrid::SetDefaultDrawing(false);
    DesignOptionsBoost = {goColSizing};
    SetVirtualView(true);
    SetScrollBars(ssHorizontal);
    TCustomGrid::SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goColSizing,
                             goColMoving, goEditing, goTabs});
    // The grid starts with two rows and two columns until the columns and data link set the real
    // counts.
    SetRowCount(2);
    SetColCount(2);
    dataLink_ = std::make_unique<TGridDataLinkEh>(this);
    SetColor(clWindow);
    SetParentColor(false);
    d_->titleFont_ = std::make_unique<TFont>();
    // The callbacks capture this. They are safe to run only because the fonts and the change link
    // are owned through d_ and are freed with the grid.
    d_->titleFont_->OnChange = [this](TObject*) { TStepsEh::TitleFontChanged(*this); };
    SetSaveCellExtents(false);
    d_->footerFont_ = std::make_unique<TFont>();
    d_->footerFont_->OnChange = [this](TObject*) { TStepsEh::FooterFontChanged(*this); };
    d_->titleImageChangeLink_ = std::make_unique<TChangeLink>();
    d_->titleImageChangeLink_->OnChange = [this](TObject*) { Invalidate(); };
    // The grid's start-up: its interceptors join the program's registry once.
    static const bool interceptorsRegistered = [] {
        RegisterColumnPropertyInterceptors(PropertyInterceptors());
        return true;
    }();
    (void)interceptorsRegistered;
}

// Runs after the constructor finishes, so the virtual New* calls reach a derived grid's overrides.
// Inside the constructor they would resolve to this class.
void TCustomDBGridEh::AfterConstruction() {
    TCustomGrid::AfterConstruction();
    columnDefValues_ = NewColumnDefValues();
    columns_ = NewColumns();
    selectedRows_ = NewSelectedRows();
    horzScrollBar_ = NewScrollBar(sbHorizontalEh);
    vertScrollBar_ = NewScrollBar(sbVerticalEh);
    selection_ = std::make_unique<TDBGridEhSelection>(this);
    stFilter_ = NewFilterRow();
    sumList_ = NewSumList();
    // Only now: the filter row tells SubTitleRowCount whether it shows.
    d_->topDataOffset_ = static_cast<std::uint8_t>(ShowsTitles() + SubTitleRowCount());
}

// The grid unhooks from its style and its title images first, so neither sends change notices to a
// grid being destroyed.
TCustomDBGridEh::~TCustomDBGridEh() {
    if (d_->style_ != nullptr)
        d_->style_->RemoveChangeNotification(this);
    if (d_->titleImages_ != nullptr)
        d_->titleImages_->UnRegisterChanges(d_->titleImageChangeLink_.get());
    if (selection_)
        selection_->Clear();
    // The link goes first: its dataset must not call back into a grid being taken apart.
    dataLink_.reset();
    // The lists of visible and sort-marked columns hold plain pointers and are emptied before the
    // columns that own them go.
    visibleColumns_.clear();
    sortMarkedColumns_.clear();
}

std::unique_ptr<TColumnDefValuesEh> TCustomDBGridEh::NewColumnDefValues() {
    return std::make_unique<TDBGridEhColumnDefValuesEh>(this);
}

std::unique_ptr<TDBGridEhSumList> TCustomDBGridEh::NewSumList() {
    auto sumList = std::make_unique<TDBGridEhSumList>(this);
    // Any change to the sums repaints the grid; the two recalculation events are passed to the
    // user's handlers only when those are assigned.
    sumList->SumListChanged = [this](TObject*) { Invalidate(); };
    sumList->OnRecalcAll = [this](TObject* Sender) {
        if (OnSumsRecalc)
            OnSumsRecalc(Sender);
    };
    sumList->OnAfterRecalcAll = [this](TObject* Sender) {
        if (OnSumsRecalcDone)
            OnSumsRecalcDone(Sender);
    };
    return sumList;
}

std::unique_ptr<TDBGridColumnsEh> TCustomDBGridEh::NewColumns() {
    return std::make_unique<TDBGridColumnsEh>(this, TDBGridColumnsEh::ColumnClass<TDBGridColumnEh>());
}

std::unique_ptr<TDBGridEhScrollBar> TCustomDBGridEh::NewScrollBar(TScrollBarKindEh Kind) {
    // The vertical scroll bar gets its own class; every other kind shares TDBGridEhScrollBar.
    if (Kind == sbVerticalEh)
        return std::make_unique<TVertDBGridEhScrollBar>(this);
    return std::make_unique<TDBGridEhScrollBar>(this, Kind);
}

std::unique_ptr<TSTDBGridEhFilter> TCustomDBGridEh::NewFilterRow() {
    return std::make_unique<TSTDBGridEhFilter>(this);
}

std::unique_ptr<TBookmarkListEh> TCustomDBGridEh::NewSelectedRows() {
    return std::make_unique<TBookmarkListEh>(this);
}
