// The grid's option sets and the setters that change its layout.
#include "data_grid/db_grid.h"
#include "data_grid/db_grid_p.h"
#include "data_grid/sum_list_grid.h"

#include <algorithm>

#include "platform/db/data_source.h"
#include "platform/ui/font.h"
#include "platform/ui/image_list.h"

namespace {

// True while the component is being streamed in. During that time, setters skip the work that
// Loaded does instead.
bool Loading(const TComponent& component) {
    return component.ComponentState().Contains(csLoading);
}

}  // namespace

// Builds the base grid's option set from scratch on each call, so any base option not mapped here
// is dropped. The exception is goRowSizing, which is carried over from rowSizingAllowed_. For
// example, {gdoColLinesEh, gdoRowSelectEh} gives {goFixedVertLine, goVertLine, goRowSelect}. The
// qualified call reaches the base setter directly.
void TCustomDBGridEh::TStepsEh::ApplyGridOptions(TCustomDBGridEh& Grid, TDBGridEhOptions Value) {
    TGridOptions grid;
    if (Grid.d_->rowSizingAllowed_)
        grid.Include(goRowSizing);
    if (Value.Contains(gdoColLinesEh))
        grid = grid + TGridOptions{goFixedVertLine, goVertLine};
    if (Value.Contains(gdoRowLinesEh))
        grid = grid + TGridOptions{goFixedHorzLine, goHorzLine};
    if (Value.Contains(gdoColumnResizeEh))
        grid = grid + TGridOptions{goColSizing, goColMoving};
    if (Value.Contains(gdoTabsEh))
        grid.Include(goTabs);
    if (Value.Contains(gdoRowSelectEh))
        grid.Include(goRowSelect);
    if (Value.Contains(gdoEditingEh))
        grid.Include(goEditing);
    if (Value.Contains(gdoAlwaysShowEditorEh))
        grid.Include(goAlwaysShowEditor);
    Grid.TCustomGrid::SetOptions(grid);
}

void TCustomDBGridEh::SetOptions(TDBGridEhOptions Value) {
    if (Value == d_->options_)
        return;
    // Row selection excludes editing. For example, {gdoRowSelectEh, gdoEditingEh, gdoTabsEh}
    // becomes {gdoRowSelectEh, gdoTabsEh}.
    if (Value.Contains(gdoRowSelectEh))
        Value = Value - TDBGridEhOptions{gdoEditingEh, gdoAlwaysShowEditorEh};
    TStepsEh::ApplyGridOptions(*this, Value);
    // Rows selected while multi-select was on would stay selected, unseen, and a Ctrl+Delete
    // would still delete them.
    if (d_->options_.Contains(gdoMultiSelectEh) && !Value.Contains(gdoMultiSelectEh))
        DropSelection();
    // The changed bits must be taken before options_ is overwritten. Only a change among the
    // layout bits rebuilds the layout; toggling any other bit just stores the new set.
    const std::uint32_t changed = d_->options_.Bits() ^ Value.Bits();
    d_->options_ = Value;
    if ((changed & LayoutDBGridEhOptionBits) != 0)
        RefreshLayout();
    // An open editor is refreshed so it reflects the new editing options.
    if (EditorMode())
        RefreshEditors();
}

// The row list is always emptied when it exists. The selection is cleared, and the grid repainted,
// only when some selection kind is active.
void TCustomDBGridEh::DropSelection() {
    if (selectedRows_)
        selectedRows_->Clear();
    if (selection_ && selection_->Kind() != gskNoneEh) {
        selection_->Clear();
        Invalidate();
        RefreshEditors();
    }
}

void TCustomDBGridEh::SetExtOptions(TDBGridEhExtOptions Value) {
    if (Value == d_->extOptions_)
        return;
    // Turning multi-sort marking off clears the markers of every marked column except the first,
    // walking back from the last. With three marked columns, indices 2 and 1 are cleared and index
    // 0 keeps its marker.
    if (d_->extOptions_.Contains(gxoMultiSortMarkingEh) && !Value.Contains(gxoMultiSortMarkingEh))
        for (std::size_t i = sortMarkedColumns_.size(); i > 1; --i)
            sortMarkedColumns_[i - 1]->SetSortMarker(smNoneEh);
    d_->extOptions_ = Value;
    RefreshLayout();
}

TDataSource* TCustomDBGridEh::DataSource() const {
    // With no data link there is no source, and the result is null.
    return dataLink_ ? dataLink_->DataSource() : nullptr;
}

void TCustomDBGridEh::SetDataSource(TDataSource* Source) {
    if (Source == DataSource())
        return;
    // The selection belongs to the old source's rows, so it is dropped before the link changes.
    DropSelection();
    dataLink_->SetDataSource(Source);
    // The grid registers to be notified when the new source is destroyed.
    if (Source != nullptr)
        Source->FreeNotification(this);
    // The grid rebuilds as though the link had just turned on or off, using the new link's state.
    DataLinkActiveChanged(dataLink_->Active());
    if (sumList_)
        sumList_->SetDataSet(Source != nullptr ? Source->DataSet() : nullptr);
}

// The title margin follows flatness: 2 when flat, 4 otherwise. The window is recreated only if it
// already exists; otherwise the new look applies when it is first created.
void TCustomDBGridEh::SetFlat(bool Value) {
    if (Value == d_->flat_)
        return;
    d_->flat_ = Value;
    d_->titleMargin_ = d_->flat_ ? 2 : 4;
    if (HandleAllocated())
        RecreateWnd();
    RefreshLayout();
}

// A title font change made by the user detaches the grid from its parent's font. A change made
// while copying the parent's font, or while loading, does not. The layout is rebuilt only when
// titles are shown.
void TCustomDBGridEh::TStepsEh::TitleFontChanged(TCustomDBGridEh& Grid) {
    if (!Grid.d_->copyingParentFont_ && !Loading(Grid))
        Grid.SetParentFont(false);
    if (Grid.ShowsTitles() != 0)
        Grid.RefreshLayout();
}

// Same rule as TitleFontChanged, except that the layout matters only when footer rows exist.
void TCustomDBGridEh::TStepsEh::FooterFontChanged(TCustomDBGridEh& Grid) {
    if (!Grid.d_->copyingParentFont_ && !Loading(Grid))
        Grid.SetParentFont(false);
    if (Grid.d_->footerRowCount_ > 0)
        Grid.RefreshLayout();
}

// Copies Value into the grid's own font; the caller keeps ownership of Value.
void TCustomDBGridEh::SetTitleFont(const TFont& Value) {
    d_->titleFont_->Assign(Value);
}

void TCustomDBGridEh::SetFooterFont(const TFont& Value) {
    d_->footerFont_->Assign(Value);
}

// Setting any footer color detaches the grid from its parent's color, unless it is loading. The
// grid repaints only if footer rows are shown.
void TCustomDBGridEh::SetFooterColor(TColor Value) {
    if (!Loading(*this))
        SetParentColor(false);
    d_->footerColor_ = Value;
    if (d_->footerRowCount_ > 0)
        Invalidate();
}

// Negative counts are stored as 0: a value of -3 stores 0. The equality test runs before the
// clamp.
void TCustomDBGridEh::SetFooterRowCount(int Value) {
    if (Value == d_->footerRowCount_)
        return;
    d_->footerRowCount_ = std::max(Value, 0);
    RefreshLayout();
}

// The grid unregisters from the old list before replacing it, so the old list stops reporting
// changes to this grid. A null Value is allowed and leaves the grid with no title images.
void TCustomDBGridEh::SetTitleImages(TCustomImageList* Value) {
    if (d_->titleImages_ != nullptr)
        d_->titleImages_->UnRegisterChanges(d_->titleImageChangeLink_.get());
    d_->titleImages_ = Value;
    if (d_->titleImages_ != nullptr) {
        d_->titleImages_->RegisterChanges(d_->titleImageChangeLink_.get());
        d_->titleImages_->FreeNotification(this);
    }
    RefreshLayout();
}

void TCustomDBGridEh::SetAutoFitColWidths(bool Value) {
    if (Value == d_->autoFitColWidths_)
        return;
    d_->autoFitColWidths_ = Value;
    // At design time only the flag is stored; widths and scroll bars are left untouched.
    if (ComponentState().Contains(csDesigning))
        return;
    if (Value) {
        // The widths the user gave are kept to fit from.
        if (!Loading(*this)) {
            KeepColumnWidthsAsInitial();
            SetScrollBars(ssNone);
        }
    } else {
        // Each column goes back to its recorded initial width inside one BeginUpdate/EndUpdate
        // pair, so the columns update as a single batch.
        if (columns_) {
            columns_->BeginUpdate();
            for (int i = 0; i < columns_->Count(); ++i)
                columns_->ColumnAt(i)->SetWidth(columns_->ColumnAt(i)->InitialWidth());
            columns_->EndUpdate();
        }
        SetScrollBars(ssHorizontal);
    }
    RefreshLayout();
}

// This setter and the next two have no equality test, so each call repaints or relayouts even when
// the value is unchanged.
void TCustomDBGridEh::SetMemoAsText(bool Value) {
    d_->memoAsText_ = Value;
    Invalidate();
}

void TCustomDBGridEh::SetUseMultiTitle(bool Value) {
    d_->useMultiTitle_ = Value;
    RefreshLayout();
}

void TCustomDBGridEh::SetTitleExtraHeight(int Value) {
    d_->titleExtraHeight_ = Value;
    RefreshLayout();
}

void TCustomDBGridEh::SetRowHeight(int Value) {
    if (Value == d_->rowHeight_)
        return;
    // Negative heights are stored as 0.
    d_->rowHeight_ = std::max(Value, 0);
    RefreshLayout();
}

// Runs once streaming ends. Column count and auto-fit widths are set from the loaded columns, sort
// markers are rebuilt from them, and the sum list is told loading has finished only when a data
// source is set.
void TCustomDBGridEh::Loaded() {
    TCustomGrid::Loaded();
    if (columns_ && columns_->Count() > 0)
        SetColCount(columns_->Count());
    if (d_->autoFitColWidths_ && !ComponentState().Contains(csDesigning)) {
        KeepColumnWidthsAsInitial();
        SetScrollBars(ssNone);
    }
    RebuildSortMarkedList();
    if (sumList_ && DataSource() != nullptr)
        sumList_->AfterLoad();
    RefreshLayout();
    // Once more after the form's other components have settled.
    BeginLayout();
    PostDeferredUpdate();
}
