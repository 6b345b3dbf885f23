// The plain grid's bodies of its overridable operations, the data link's calls and the event
// dispatchers.
#include "data_grid/db_grid.h"
#include "data_grid/db_grid_p.h"
#include "data_grid/sum_list_grid.h"

#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/fields.h"
#include "platform/ui/inplace_edit.h"

// Overridable; the plain grid lets a row drag start from any point.
bool TCustomDBGridEh::CanStartRowDrag() {
    return true;
}
// Overridable; the plain grid has no tree, so every point reports level 0.
int TCustomDBGridEh::TreeLevelAtPoint(int /*X*/, int /*Y*/) {
    return 0;
}
// Paint draws the row focus frame only when this returns true: row selection is on, default
// drawing is on, the grid has focus, and the component is not being designed.
bool TCustomDBGridEh::ShowsRowFocusFrame() {
    return d_->options_.Contains(gdoRowSelectEh) && d_->defaultDrawing_ && Focused() &&
           !ComponentState().Contains(csDesigning);
}
// Even with gdoAlwaysShowEditorEh set, this returns false while the filter row is being edited, so
// DataLinkActiveChanged does not open the cell editor then.
bool TCustomDBGridEh::KeepsEditorShown() {
    return d_->options_.Contains(gdoAlwaysShowEditorEh) && !FilterEditingActive();
}
// Overridable; the plain grid has no nodes to toggle, so a click is never handled here.
bool TCustomDBGridEh::ToggleTreeNodeAt(int /*X*/, int /*Y*/) {
    return false;
}
// NewFilterEditor comes with the filter-row editor (inplace_filter_edit.cpp).
int TCustomDBGridEh::SubTitleRowCount() {
    // The count is 1 only when the filter row exists and is visible; a null stFilter_ counts as 0.
    return stFilter_ && stFilter_->Visible() ? 1 : 0;
}
// Returned as a count, 1 or 0, rather than a flag; TitleFontChanged compares it with 0.
int TCustomDBGridEh::ShowsTitles() {
    return d_->options_.Contains(gdoTitlesEh) ? 1 : 0;
}
// True when either the grid or its in-place editor has focus. InvalidateSelection records this in
// selectionShownActive_.
bool TCustomDBGridEh::HasFocusWithin() {
    return Focused() || (InplaceEditor() != nullptr && InplaceEditor()->Focused());
}
void TCustomDBGridEh::DrawTreeCell(int /*ACol*/, int /*ARow*/, TRect& /*ARect*/, TGridDrawState /*AState*/) {}
// Appends each of the dataset's fields in order and never clears Fields first. With no dataset,
// Fields is left as it was.
void TCustomDBGridEh::CollectDataSetFields(std::vector<TField*>& Fields) {
    if (TDataSet* dataSet = dataLink_->DataSet())
        for (int i = 0; i < dataSet->Fields().Count(); ++i) Fields.push_back(dataSet->Fields().Fields(i));
}
bool TCustomDBGridEh::FindDialogModal() {
    return true;
}

// The order matters. The editor is hidden before the layout is rebuilt, so it is not placed on the
// old layout. The sum list is pointed at the link's current dataset, which may be null. The editor
// is shown only after RefreshLayout, so it lands on the new cell rectangles. SetDataSource also
// calls this with the new link state.
void TCustomDBGridEh::DataLinkActiveChanged(bool Active) {
    if (!Active)
        HideEditor();
    if (selection_)
        selection_->LinkStateChanged(Active);
    if (sumList_)
        sumList_->SetDataSet(dataLink_->DataSet());
    if (InMemTableView())
        RecalcRowCount();
    RefreshLayout();
    if (Active && KeepsEditorShown())
        ShowCellEditor();
    RefreshVertScrollBar();
    DetectMemTable();
    if (columns_)
        columns_->ReleaseValueLists();
}

// Going into edit leaves the cell's text as it was: the editor keeps the user's selection, on which
// the key that started the edit (a Delete, a Backspace, a cut, a typed character) then acts.
void TCustomDBGridEh::EditingStateChanged() {
    // The text and selection are kept only when a visible editor is open on a record being edited.
    // Otherwise nothing is restored.
    TInplaceEdit* editor = InplaceEditor();
    const bool keep = editor != nullptr && editor->Visible() && dataLink_->Editing();
    const std::string text = keep ? editor->Text() : std::string();
    const int start = keep ? editor->SelStart() : 0;
    const int length = keep ? editor->SelLength() : 0;
    // InvalidateEditor may replace the editor or reload its text, so the saved values are captured
    // before this call.
    InvalidateEditor();
    // The selection is put back only on the same editor object holding the same text. A start and
    // length taken from a different text could point past its end.
    if (keep && editor == InplaceEditor() && editor->Text() == text) {
        editor->SetSelStart(start);
        editor->SetSelLength(length);
    }
}
// The plain grid reports no selected field.
TField* TCustomDBGridEh::SelectedField() const {
    return nullptr;
}

void TCustomDBGridEh::CellClick(TColumnEh* Column) {
    if (OnDataCellClick)
        OnDataCellClick(this, Column);
}
// Enabled is passed by reference to the handler. With no handler it keeps the value the caller
// set.
void TCustomDBGridEh::CheckTitleButton(int ACol, TColumnEh* Column, bool& Enabled) {
    if (OnTitleButtonCheck)
        OnTitleButtonCheck(this, ACol, Column, Enabled);
}
// The column's IME settings are applied before OnColumnEnter runs, so the handler already sees
// them in effect.
void TCustomDBGridEh::ColEnter() {
    TStepsEh::ApplyColumnImeSettings(*this);
    if (OnColumnEnter)
        OnColumnEnter(this);
}
void TCustomDBGridEh::ColExit() {
    if (OnColumnExit)
        OnColumnExit(this);
}
void TCustomDBGridEh::TitleClick(int ACol, TColumnEh* Column) {
    if (OnTitleButtonClick)
        OnTitleButtonClick(this, ACol, Column);
}
void TCustomDBGridEh::DrawColumnCell(const TRect& Rect, int DataCol, TColumnEh* Column,
                                     TGridDrawState State) {
    if (OnColumnCellDraw)
        OnColumnCellDraw(this, Rect, DataCol, Column, State);
}
void TCustomDBGridEh::DrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State) {
    if (OnDataCellDraw)
        OnDataCellDraw(this, Rect, Field, State);
}
void TCustomDBGridEh::EditButtonClick() {
    if (OnEditButtonClick)
        OnEditButtonClick(this);
}
// Without a handler, AFont and Background stay as the caller prepared them.
void TCustomDBGridEh::FireGetCellParams(TColumnEh* Column, TFont* AFont, TColor& Background,
                                        TGridDrawState State) {
    if (OnCellParams)
        OnCellParams(this, Column, AFont, Background, State);
}
// Every by-reference output (Background, Alignment, Text) is left as the caller set it when no
// handler is assigned.
void TCustomDBGridEh::GetFooterParams(int DataCol, int Row, TColumnEh* Column, TFont* AFont,
                                      TColor& Background, TAlignment& Alignment, TGridDrawState State,
                                      std::string& Text) {
    if (OnFooterCellParams)
        OnFooterCellParams(this, DataCol, Row, Column, AFont, Background, Alignment, State, Text);
}
void TCustomDBGridEh::TitleCellClick(TColumnEh* Column) {
    if (OnTitleCellClick)
        OnTitleCellClick(this, Column);
}
