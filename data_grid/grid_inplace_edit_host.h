#pragma once
// What the in-place editor asks of the grid it edits for: the current column and cell, the cell's
// edit text, mask and limit, the text and key value the grid keeps for the editor, the grid's
// editing rules, look and options, its in-place search and find dialog, and the keys and clicks
// it hands back, so that the editor's files need not see the whole grid. Also what the grid asks
// of its editor.
#include <string>

#include "data_grid/grid_options.h"
#include "platform/rtl/variant.h"
#include "platform/ui/colors.h"
#include "platform/ui/edit_length_unit.h"
#include "platform/ui/grid_types.h"
#include "platform/ui/shift_state.h"
#include "platform/ui/types.h"

class IGridFindHostEh;
class TColumnEh;
class TFont;
class TGridDataLinkEh;

// Keyboard: where an in-place search goes from the current record.
enum TIncSearchModeEh { ismNewEh, ismNextEh, ismPriorEh };

// Editing: what the grid's in-place editor tells of the read-only state its cell parameters set.
class IGridCellEditorEh {
  public:
    virtual ~IGridCellEditorEh() = default;
    // False when the cell parameters set none; otherwise true, with that state in ReadOnly.
    virtual bool CellParamsReadOnly(bool& ReadOnly) const = 0;
};

class IGridInplaceEditHostEh {
  public:
    virtual TGridDataLinkEh* DataLink() const = 0;
    // The grid's current column; nullptr when it has none.
    virtual TColumnEh* EditedColumn() const = 0;
    virtual TDBGridEhOptions GridOptions() const = 0;
    virtual TDBGridEhExtOptions GridExtOptions() const = 0;
    virtual bool Flat() const = 0;
    virtual bool WordWrapRoom() const = 0;

    // The current cell's edit text, mask and length limit as the grid gives them; the text set
    // back for the current cell.
    virtual std::string CurrentCellEditText() = 0;
    virtual std::string CurrentCellEditMask() = 0;
    virtual int CellEditLimit() = 0;
    virtual TEditLengthUnit CellEditLimitUnit() = 0;
    virtual void SetCurrentCellEditText(const std::string& Value) = 0;
    // The editor's text and key value as the grid keeps them; the editor stores them without the
    // grid hearing of a change.
    virtual const std::string& EditText() const = 0;
    virtual const Variant& EditKeyValue() const = 0;
    virtual void StoreEditText(const std::string& Value) = 0;
    virtual Variant& StoredEditKeyValue() = 0;
    virtual void PostEditText() = 0;

    // Editing rules: the allowed operations let the cell be edited; the link goes into edit.
    virtual bool GridAllowsCellEdit() = 0;
    virtual bool GridBeginFieldEdit() = 0;
    // Fires the grid's cell-parameters event for the edited cell, as painting would.
    virtual void EditorCellParams(TColumnEh* Column, TFont* Font, TColor& Background,
                                  TGridDrawState State) = 0;

    // What the editor hands back: a key the grid handles, a click of the edit button, the focus
    // coming to or leaving the editor.
    virtual void GridKeyDown(WORD& Key, TShiftState Shift) = 0;
    virtual void ClickEditButton() = 0;
    virtual void EditorFocusChanged() = 0;

    // The in-place search and the find dialog.
    virtual bool InplaceSearching() const = 0;
    virtual void GridIncrementalSearch(const std::string& Text, int Timeout, TIncSearchModeEh Mode) = 0;
    virtual void GridEndIncrementalSearch() = 0;
    virtual bool FindDialogModal() = 0;
    virtual IGridFindHostEh* FindHost() = 0;

  protected:
    ~IGridInplaceEditHostEh() = default;
};
