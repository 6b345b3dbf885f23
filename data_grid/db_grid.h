#pragma once
// TCustomDBGridEh: the data-aware grid. Its rows are the records of a dataset reached through a data
// source and the grid's data link; its columns come from a column collection. This header holds the
// class's shape, its option sets, events, its overridable operations, its life cycle and the
// layout-update protocol every layout change goes through.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data_controls/edit_button_style.h"
#include "data_controls/inplace_editor.h"
#include "data_grid/bookmark_list.h"
#include "data_grid/column_def_values.h"
#include "data_grid/columns.h"
#include "data_grid/data_service_host.h"
#include "data_grid/draw_bitmap.h"
#include "data_grid/find_dialog_host.h"
#include "data_grid/grid_columns_host.h"
#include "data_grid/grid_data_link.h"
#include "data_grid/grid_edit_actions.h"
#include "data_grid/grid_export_host.h"
#include "data_grid/grid_filter.h"
#include "data_grid/grid_filter_host.h"
#include "data_grid/grid_import_host.h"
#include "data_grid/grid_inplace_edit_host.h"
#include "data_grid/grid_options.h"
#include "data_grid/grid_parts.h"
#include "data_grid/grid_scroll_bar_host.h"
#include "data_grid/grid_selection.h"
#include "data_grid/grid_selection_host.h"
#include "data_grid/grid_style_host.h"
#include "data_grid/head_tree.h"
#include "data_grid/head_tree_host.h"
#include "data_grid/sort_key.h"
#include "platform/rtl/alignment.h"
#include "platform/rtl/made_by_new_component.h"
#include "platform/rtl/set.h"
#include "platform/rtl/variant.h"
#include "platform/ui/colors.h"
#include "platform/ui/font.h"
#include "platform/ui/grid.h"

namespace platform::ui {
class CanvasTarget;
}
class TBitmap;
class TCanvas;
class TColumnEh;
class TCustomImageList;
class TChangeLink;
class TDBGridEhSumList;
class TColumnsEhList;
class TDataSet;
class TDBGridEhScrollBar;
class TDBGridEhStyle;
class TDataSource;
class TFiler;
class TFont;
class TGridCellHintsEh;
class TGridFilterRowEditingEh;
class TGridInplaceSearchEh;
class TGridPressEh;
struct TGridScrollStateEh;
class TGridRowRangeEh;
class TInplaceFilterEditEh;

enum TDBGridEhAllowedOperation { alopInsertEh, alopUpdateEh, alopDeleteEh, alopAppendEh };
using TDBGridEhAllowedOperations = TSet<TDBGridEhAllowedOperation>;
using TDBGridEhAllowedSelections = TSet<TGridSelectionKindEh>;

inline constexpr TDBGridEhOptions DefaultDBGridEhOptions = TDBGridEhOptions::FromBits(0x0CFD);
inline constexpr TDBGridEhExtOptions DefaultDBGridEhExtOptions = TDBGridEhExtOptions::FromBits(0x00010061);
// The options whose change alters the layout.
inline constexpr std::uint32_t LayoutDBGridEhOptionBits = 0x036F;
// Posted to the grid to rebuild its layout once the current message is done. The grid's own
// posts carry DeferredLayoutMarkEh in lParam, so a descendant that gives the same message number
// another meaning (the pop-up grid's size-grip side) can tell the two apart.
inline constexpr UINT WM_DEFERRED_LAYOUT_EH = WM_USER + 100;
inline constexpr LPARAM DeferredLayoutMarkEh = 0x4C41594F;
// Posted on the second dataset move before a paint: the message loop applies the moves that waited.
inline constexpr UINT WM_DATA_MOVES_EH = WM_USER + 120;

// Layout: the base grid's draw information with the pixels of the frozen columns (across) and of the
// footer rows shown (down).
struct TGridAxisDrawInfoEh : TGridAxisDrawInfo {
    int FrozenPixels = 0;
    int FooterPixels = 0;
};
struct TGridDrawInfoEh {
    TGridAxisDrawInfoEh Horz;
    TGridAxisDrawInfoEh Vert;
};

class TCustomDBGridEh;
class TDBGridEhSelection;
using TGridEhNotifyEvent = std::function<void(TObject* Sender)>;
using TGridEhColumnEvent = std::function<void(TObject* Sender, TColumnEh* Column)>;
using TMovedEventEh = std::function<void(TObject* Sender, int FromIndex, int ToIndex)>;
using TDrawColumnEhCellEvent = std::function<void(TObject* Sender, const TRect& Rect, int DataCol,
                                                  TColumnEh* Column, TGridDrawState State)>;
using TDrawDataCellEhEvent =
    std::function<void(TObject* Sender, const TRect& Rect, TField* Field, TGridDrawState State)>;
using TGetCellEhParamsEvent = std::function<void(TObject* Sender, TColumnEh* Column, TFont* AFont,
                                                 TColor& Background, TGridDrawState State)>;
using TGetFooterParamsEhEvent =
    std::function<void(TObject* Sender, int DataCol, int Row, TColumnEh* Column, TFont* AFont,
                       TColor& Background, TAlignment& Alignment, TGridDrawState State, std::string& Text)>;
using TCheckTitleEhBtnEvent =
    std::function<void(TObject* Sender, int ACol, TColumnEh* Column, bool& Enabled)>;
using TTitleEhClickEvent = std::function<void(TObject* Sender, int ACol, TColumnEh* Column)>;
using TDrawFooterCellEhEvent = std::function<void(TObject* Sender, int DataCol, int Row, TColumnEh* Column,
                                                  const TRect& Rect, TGridDrawState State)>;
using TTitleEhCellParamsEvent =
    std::function<void(TObject* Sender, TColumnEh* Column, bool Pressed, TSortMarkerEh& SortMarker,
                       TColor& Background, TFont* AFont)>;
using TRecordsMoveEhEvent = std::function<bool(TObject* Sender, const std::vector<std::string>& Bookmarks,
                                               int TargetRecNo, int TreeLevel, bool CheckOnly)>;

class TCustomDBGridEh : public TCustomGrid,
                        public IGridDataLinkOwnerEh,
                        public IInplaceEditHolderEh,
                        public IGridExportHostEh,
                        public IGridImportHostEh,
                        public IGridFindHostEh,
                        public IGridColumnsHostEh,
                        public IGridEditActionsHostEh,
                        public IGridSelectionHostEh,
                        public IGridScrollBarHostEh,
                        public IGridFilterHostEh,
                        public IGridStyleHostEh,
                        public IGridHeadTreeHostEh,
                        public IGridDataServiceHostEh,
                        public IGridInplaceEditHostEh,
                        public TMadeByNewComponent {
  public:
    explicit TCustomDBGridEh(TComponent* AOwner);
    ~TCustomDBGridEh() override;
    std::string ClassName() const override { return "TCustomDBGridEh"; }
    // The construction steps that call the grid's own virtual operations; run once the derived
    // parts exist, so their overrides answer.
    void AfterConstruction() override;

    // Options.
    TDBGridEhOptions Options() const;
    void SetOptions(TDBGridEhOptions Value);
    TDBGridEhExtOptions ExtOptions() const;
    void SetExtOptions(TDBGridEhExtOptions Value);
    TDBGridEhAllowedOperations AllowedOperations() const;
    void SetAllowedOperations(TDBGridEhAllowedOperations Value);
    TDBGridEhAllowedSelections AllowedSelections() const;
    void SetAllowedSelections(TDBGridEhAllowedSelections Value);
    TDBGridEhEditActions EditActions() const override;
    void SetEditActions(TDBGridEhEditActions Value);

    // Data.
    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* Source);
    TGridDataLinkEh* DataLink() const override { return dataLink_.get(); }
    // The grid's parts (made by the New... operations); nullptr only before the grid is fully
    // constructed.
    TDBGridColumnsEh* Columns() const override { return columns_.get(); }
    TColumnDefValuesEh* ColumnDefValues() const override { return columnDefValues_.get(); }
    TSTDBGridEhFilter* STFilter() const { return stFilter_.get(); }
    TBookmarkListEh* SelectedRows() const override { return selectedRows_.get(); }
    TDBGridEhSelection* Selection() const override { return selection_.get(); }
    TDBGridEhScrollBar* HorzScrollBar() const { return horzScrollBar_.get(); }
    TDBGridEhScrollBar* VertScrollBar() const { return vertScrollBar_.get(); }
    // Running sums, averages and counts of the dataset, read by the footers.
    TDBGridEhSumList* SumList() const override { return sumList_.get(); }
    // Columns that carry sort markers, in sort order.
    std::vector<TColumnEh*>& SortMarkedColumns() override { return sortMarkedColumns_; }
    // The sort-marked columns again from their titles' sort indexes.
    void RebuildSortMarkedList() override;
    // The sort-marked columns' fields in sort order: a column marked down sorts ascending.
    TSortKeysEh SortKeys() const override;
    // Columns shown, in collection order.
    std::vector<TColumnEh*>& VisibleColumns() override { return visibleColumns_; }
    // A column going away leaves the grid's lists.
    void ForgetColumn(TColumnEh* Column) override;

    // Grid column = data column + the indicator's column.
    int DataColToGridCol(int DataCol) const override;
    int GridColToDataCol(int GridCol) const;
    int SelectedColumnIndex() const override;
    void SelectColumnByIndex(int DataCol) override;
    void InvalidateColumn(int GridCol) override;
    // Sets the columns' widths to what their titles, cells and footers need.
    void MeasureColumnWidths(TColumnsEhList& Columns) override;

    // Input-method settings: the grid's own, and those applied for the current column.
    TImeMode ImeMode() const override;
    void SetImeMode(TImeMode Value);
    const std::string& ImeName() const override;
    void SetImeName(const std::string& Value);
    TImeMode ActiveImeMode() const;
    const std::string& ActiveImeName() const;

    // A dataset offering the memory-table view; none of this program's datasets does.
    IMemTableEh* MemTable() const;
    bool HasMemTable() const override;
    void DetectMemTable();

    // Look.
    bool Flat() const override;
    void SetFlat(bool Value);
    TFont* TitleFont() const override;
    void SetTitleFont(const TFont& Value);
    TFont* FooterFont() const override;
    void SetFooterFont(const TFont& Value);
    TColor FooterColor() const override;
    void SetFooterColor(TColor Value);
    TCustomImageList* TitleImages() const;
    void SetTitleImages(TCustomImageList* Value);
    bool AutoFitColWidths() const override;
    void SetAutoFitColWidths(bool Value);
    bool MemoAsText() const override;
    void SetMemoAsText(bool Value);
    bool UseMultiTitle() const override;
    void SetUseMultiTitle(bool Value);
    int TitleExtraHeight() const override;
    void SetTitleExtraHeight(int Value);
    int RowHeight() const;
    void SetRowHeight(int Value);
    int FooterRowCount() const override;
    void SetFooterRowCount(int Value);
    // The grid draws cell contents itself; the base grid's own default drawing stays off.
    bool DefaultDrawing() const;
    void SetDefaultDrawing(bool Value);
    bool ReadOnly() const override;
    void SetReadOnly(bool Value);
    bool TakesFocus() const;
    void SetTakesFocus(bool Value);
    bool AllowMemTable() const;
    void SetAllowMemTable(bool Value);
    bool FieldDisplayWidthSync() const override;
    void SetFieldDisplayWidthSync(bool Value);
    bool RowSizingAllowed() const;
    void SetRowSizingAllowed(bool Value);
    int FrozenCols() const;
    void SetFrozenCols(int Value);
    int MinAutoFitWidth() const;
    void SetMinAutoFitWidth(int Value);
    int RowLines() const;
    void SetRowLines(int Value);
    int TitleLineCount() const;
    void SetTitleLineCount(int Value);
    int TitlePixelHeight() const;
    void SetTitlePixelHeight(int Value);
    // The backgrounds of even and odd records; the grid's Color until one is set.
    TColor EvenRowColor() const;
    void SetEvenRowColor(TColor Value);
    TColor OddRowColor() const;
    void SetOddRowColor(TColor Value);

    int TitleMargin() const;
    int IndicatorOffset() const;
    int TopDataOffset() const override;

    // Layout-update protocol. BeginLayout/EndLayout brackets nest; the outermost EndLayout rebuilds.
    void LockLayout();
    void UnlockLayout();
    void BeginLayout() override;
    bool TryBeginLayout();
    void EndLayout() override;
    void EndLayoutQuietly();
    // Ends the caller's BeginLayout bracket without rebuilding and asks for a rebuild once the
    // current message is done.
    void PostDeferredUpdate();
    int LayoutLockCount() const override;
    int LayoutUpdateCount() const;
    bool LayoutRunning() const override;

    // Events.
    TGridEhColumnEvent OnDataCellClick;
    TGridEhNotifyEvent OnColumnEnter;
    TGridEhNotifyEvent OnColumnExit;
    TMovedEventEh OnColumnMove;
    TGridEhNotifyEvent OnColumnWidthsChange;
    TDrawColumnEhCellEvent OnColumnCellDraw;
    TDrawDataCellEhEvent OnDataCellDraw;
    TGridEhNotifyEvent OnEditButtonClick;
    TGetCellEhParamsEvent OnCellParams;
    TGetFooterParamsEhEvent OnFooterCellParams;
    TGridEhNotifyEvent OnSelectionChange;
    TGridEhNotifyEvent OnSortMarkersChange;
    TGridEhNotifyEvent OnSumsRecalcDone;
    TGridEhNotifyEvent OnSumsRecalc;
    TGridEhColumnEvent OnTitleCellClick;
    TGridEhNotifyEvent OnFilterApply;
    TCheckTitleEhBtnEvent OnTitleButtonCheck;
    TDrawFooterCellEhEvent OnFooterCellDraw;
    TTitleEhCellParamsEvent OnTitleCellParams;
    TRecordsMoveEhEvent OnRecordsMove;
    TTitleEhClickEvent OnTitleButtonClick;

    // Mouse: title presses, sizing, selecting by dragging with auto-scroll, row dragging, sorting.
    enum TGridDragStateEh : std::uint8_t {
        dgsNoneEh = 0,
        dgsSelectingRowsEh = 1,
        dgsSelectingColumnsEh = 2,
        dgsSelectingRectEh = 3,
        dgsSizingFrozenEh = 6,
        dgsDraggingRowsEh = 7
    };
    TGridDragStateEh GridDragState() const;
    // Whether the user may make a selection of this kind.
    bool SelectionKindAllowed(TGridSelectionKindEh Kind) const;
    // Fits the widths of the selected (or all) columns, and of Column, to what they show.
    void OptimizeColumnWidths(TColumnEh* Column);
    // Ends what a press started (a title press, row or cell tracking, a row drag) and frees the mouse.
    void CancelMouseTracking();
    // The title column held pressed (grid column, -1 none) and whether it shows pressed now.
    int PressedTitleColumn() const;
    bool TitlePressShown() const;
    // The drop line of a row drag: the target grid row, whether the line runs along its bottom, and
    // where it starts across.
    int DropTargetRow() const;
    bool DropLineBelow() const;
    int DropLineStart() const;
    void DrawDropLine();
    // A Ctrl+click changed a sort marker: sorting waits for Ctrl's release or the focus leaving.
    bool SortMarkingDeferred() const;
    void SetSortMarkingDeferred(bool Value);
    // Timer 1 of auto-scrolling and row dragging; a running timer restarts only for a new interval.
    void StartScrollTimer(int Interval);
    void StopScrollTimer();
    // The running timer's interval; -1 when stopped.
    int ScrollTimerInterval() const;
    // The user has just sized a row: set by the release, cleared by the row heights' handling.
    bool RowSizedByMouse() const;
    void SetRowSizedByMouse(bool Value);

    // What the data link asks of the grid.
    TComponent* FieldFreeNoticeReceiver() override { return this; }
    void EditingStateChanged() override;
    void RecordChanged(TField* Field) override;
    bool LinkLayoutChanging() const override;
    void SetLinkLayoutChanging(bool Value) override;
    void SelectFieldColumn(TField* Field) override;
    TField* SelectedField() const override;
    void PostEditText() override;
    bool InMemTableView() const override;

    // The operations a derived grid may override.
    bool TryFocusGrid() override;
    virtual bool CanStartRowDrag();
    virtual int TreeLevelAtPoint(int X, int Y);
    virtual bool ShowsRowFocusFrame();
    bool KeepsEditorShown() override;
    bool FilterEditingActive() override;
    virtual bool CellHas3DFrame(int ACol, int ARow, TGridDrawState AState);
    virtual bool IsCellInSelection(int ACol, int ARow, const std::string& Bookmark, int DataCol);
    virtual bool ToggleTreeNodeAt(int X, int Y);
    virtual bool BeginRowDrag(int X, int Y, bool CheckOnly);
    virtual TInplaceFilterEditEh* NewFilterEditor();
    virtual int SubTitleRowCount();
    // The number of title rows shown: 1 with gdoTitlesEh, else 0.
    virtual int ShowsTitles();
    virtual bool GetHighlightColors(int ACol, int ARow, TFont* AFont, TColor& Background, bool Highlighted,
                                    TGridDrawState State, std::uint16_t CellType);
    virtual bool GetDataCellColors(int ACol, int ARow, int DataCol, int DataRow, TFont* AFont,
                                   TColor& Background, TGridDrawState& State);
    bool HasFocusWithin() override;
    virtual bool MoveRecords(const std::vector<std::string>& Bookmarks, int TargetRecNo, int TreeLevel,
                             bool CheckOnly);
    virtual bool MoveSelectedRecords(int TargetRecNo, int TreeLevel, bool CheckOnly);
    virtual bool NeedsBufferedPaint();
    void LinkDataSetChanged() override;
    virtual void MapColumnsToFields();
    virtual void ApplyLayoutChange();
    virtual void PaintBorder3D(TRect ARect, TGridDrawState AState);
    virtual void DrawTreeCell(int ACol, int ARow, TRect& ARect, TGridDrawState AState);
    virtual void DrawFixedCell(int ACol, int ARow, bool& Highlighted, TGridDrawState AState, TRect ARect,
                               std::uint16_t CellType);
    virtual void EndRowDrag(int X, int Y, bool Dropped);
    virtual void CollectDataSetFields(std::vector<TField*>& Fields);
    void RefreshLayout() override;
    void DataLinkActiveChanged(bool Active) override;
    virtual void RowAtDragPoint(int X, int Y);
    void LinkDataSetScrolled(int Distance) override;
    virtual void InvalidateSelection();
    virtual void ApplyColumnAttributes();
    virtual void StoreFilterText(int DataCol);
    void ShowCellEditor() override;
    virtual void AutoScrollTick();
    virtual void ActiveRecordChanged();
    virtual void FillFilterList(int DataCol);
    virtual void SyncExternalHorzScrollBar();
    virtual void RecalcRowCount();
    void RefreshVertScrollBar() override;
    virtual bool MoveRecordsDefault(const std::vector<std::string>& Bookmarks, int TargetRecNo, int TreeLevel,
                                    bool CheckOnly);
    std::string GetFooterText(int DataCol, int Row) override;
    // What an exporter asks of the grid beyond its public look and parts.
    bool TitleRowShown() const override;
    void ExportCellParams(TColumnEh* Column, TFont* Font, TColor& Background) override;
    void ExportFooterCellParams(int DataCol, int Row, TColumnEh* Column, TFont* Font, TColor& Background,
                                TAlignment& Alignment, std::string& Text) override;
    TColor FixedColor() const override { return TCustomGrid::FixedColor(); }
    void BuildHeadTree() override;
    // What an importer asks of the grid beyond its public parts.
    bool AppendAllowed() const override;
    // What the columns ask of the grid beyond its public look and parts.
    TCustomDBGridEh* ColumnsGrid() override { return this; }
    TCustomGrid* ColumnsGridControl() override { return this; }
    bool MultiSortMarking() const override;
    bool ColLinesShown() const override;
    // The find dialog asks for the grid as a component.
    TComponent* FindHostComponent() override { return this; }
    TDataSource* SearchedDataSource() const override { return TCustomDBGridEh::DataSource(); }
    bool FindDialogModal() override;
    virtual void ApplyFilter();
    virtual void ApplySorting();
    // What the selection and the style ask of the grid.
    // Places the cell editor and the filter editor again after what they show has changed.
    void RefreshEditors() override;
    void InvalidateGridRow(int ARow) override;
    int VisibleDataRowCount() override;
    TRect CellsBoxRect(int ALeft, int ATop, int ARight, int ABottom) override;
    // What the columns ask of the grid while they edit a cell.
    // Whether the allowed operations let the current cell be edited.
    bool GridAllowsCellEdit() override;
    // The in-place editor exists and is visible; its text; whether it is on screen as well.
    bool EditorShown() override;
    std::string EditorText() override;
    bool EditorShowing() override;
    // What the filter row's settings and the columns' filters ask of the grid. Leaves filter-row
    // editing unless an update is locked.
    void StopFilterEditing() override;
    // Places the filter-row editor again over its cell; with Focus it takes the focus, its list
    // filled and its text selected.
    void PlaceFilterEditor(bool Focus = false) override;
    // Filter row: the filter cells above the data, edited one at a time in the filter editor; the
    // conditions typed there go to the columns' filters and are applied through OnFilterApply or
    // the data service.
    bool HasFilterCell(int DataCol);
    std::string ColumnFilterText(int DataCol);
    bool IsFilterRowPoint(int ACol, int ARow, TPoint P);
    void EditFilterCell(int DataCol);
    void ApplyFilterRow();
    void ClearAllFilters();
    void LeaveFilterEditing();
    void LeaveFilterEditingQuietly();
    // The filter editor once made (nullptr before), the data column it edits and whether it does.
    TInplaceFilterEditEh* FilterEditor() const;
    int FilterColumn() const;
    bool FilterEditing() const;

    // The title tree's root and each column's leaf in it (by column index), rebuilt with the layout.
    THeadTreeNode* HeadTree() const override;
    std::vector<TLeafCol>& LeafColumns() override;

    // The style that colours highlighted cells: the program's default unless another is set.
    TDBGridEhStyle* Style() const;
    void SetStyle(TDBGridEhStyle* Value) override;

    // Layout: cell kinds and areas, the draw information with frozen and footer pixels, metrics.
    // The cell's kind (grid_cell_type.h) and its column and row within its area.
    std::uint16_t GetCellType(int ACol, int ARow, int& AreaCol, int& AreaRow);
    // The data cells in grid coordinates, both corners included.
    TGridRect DataCellArea();
    int DataRowCount();
    void CalcGridDrawInfo(TGridDrawInfoEh& Info) const;
    int EditButtonWidth() const;
    int EditButtonHeight() const;
    // Whether a row has room for more than one line: cells, footers and hints wrap words only then.
    bool WordWrapRoom() const override;
    // The grid line width when the option's lines show (gdoRowLinesEh, gdoColLinesEh), else 0.
    int GridLineWidthFor(TDBGridEhOption LineOption) const;
    // The rows and columns follow the dataset and the client area.
    void ColWidthsChanged() override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void RowHeightsChanged() override;
    void TopLeftChanged() override;
    void ChangeScale(int M, int D) override;
    // Keeps the dataset's position in the middle of the link's buffer, so a reopened dataset shows
    // the same records.
    void SaveDataPosition() override;
    void RestoreDataPosition() override;
    // The rebuild's steps after the protocol's own; a grid that lays itself out differently
    // replaces them.
    virtual void RebuildGridLayout();

    // Drawing: cells by kind, their colours and frames, cell buttons, title groups and repainting.
    // GetFooterText takes the column's index and the footer row (0 for the first footer row).
    // Each channel of the colour gains its own part Divisor of itself, up to 255.
    static TColor LightenColor(TColor Color, int Divisor);
    void Paint3DFrame(TCanvas* ACanvas, TRect ARect, bool DrawLeft, bool DrawTop, bool Highlighted,
                      bool Pressed);
    void PaintCellButton(TColumnEh* Column, TCanvas* ACanvas, TBitmap* Glyph, TColor AColor, bool Active,
                         bool IsFlat, bool Pressed, bool Hot, TRect ARect, TRect ButtonRect,
                         TEditButtonStyleEh Style);
    void DrawTitleGroups(THeadTreeNode* Node, TRect ARect, bool EndEllipsis);
    void RepaintCell(int ACol, int ARow);
    void InvalidateFooters();
    // Mirrors the canvas's x coordinates around the client area's middle while right-to-left.
    void MirrorForRightToLeft(bool On);
    // The rectangle as drawn: mirrored while right-to-left mirroring is on.
    TRect MirroredRect(const TRect& ARect) const;
    // The grid row of the active record as the indicator last drew it; -1 before.
    int IndicatorActiveRow() const;
    // Whether the selection was shown active (the focus within the grid) at its last repaint.
    bool SelectionShownActive() const;

    // Keyboard and editing: the editor's text and rules, moving by keys, the in-place search.
    bool CanEditAcceptKey(char32_t Key) override;
    bool CanEditModify() override;
    int GetEditLimit() override;
    TEditLengthUnit GetEditLimitUnit() override;
    std::string GetEditMask(int ACol, int ARow) override;
    std::string GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const std::string& Value) override;
    // Puts the link into edit for the current cell once every rule lets the cell be edited.
    bool GridBeginFieldEdit() override;
    bool ColumnEditable(TColumnEh* Column);
    // The current cell takes the value of the record above.
    void CopyValueFromPrevious();
    // Asks, with gdoConfirmDeleteEh, before the current or the selected records are deleted.
    bool ConfirmDelete();
    void MoveDown(bool Extend);
    void MoveUp(bool Extend);
    void TabToColumn(bool Forward);
    void MoveRows(bool Select, int Distance, bool WithRows, bool ToEnd);
    void MoveToColumn(int GridCol, int Direction, bool Extend);
    void GridIncrementalSearch(const std::string& Text, int Timeout, TIncSearchModeEh Mode) override;
    void GridEndIncrementalSearch() override;
    bool InplaceSearching() const override;
    const std::string& InplaceSearchText() const;
    int InplaceSearchTimeout() const;
    // The editor's text as the grid keeps it, and the key value it stands for in a lookup cell.
    const std::string& EditText() const override;
    const Variant& EditKeyValue() const override;
    // The clipboard and delete actions the shortcuts reach; none until the grid is given them.
    IGridEditActionsEh* EditActionsHandler() const;
    void SetEditActionsHandler(IGridEditActionsEh* Value);
    // The press that opened a hosted editor, handed to it for a double click.
    void NoteEditorPress(TPoint ClientPoint, DWORD Time);
    // IInplaceEditHolderEh: the editors the grid hosts ask it before they act.
    bool EditorCanModify(TControl* Editor) override;
    void EditorMouseDownPlace(TPoint& ScreenPoint, DWORD& Time) override;
    void EditorWindowProc(TControl* Editor, TMessage& Message) override;
    void EditorKeyDown(TControl* Editor, WORD& Key, TShiftState Shift) override;
    void EditorKeyPress(TControl* Editor, char32_t& Key) override;
    void EditorKeyUp(TControl* Editor, WORD& Key, TShiftState Shift) override;

  protected:
    void CreateWnd() override;
    // In-place editor: the grid edits its cells with TDBGridInplaceEdit.
    TInplaceEdit* CreateEditor() override;
    // Turns the auto-fit switch without refitting (a derived grid's own resizing refits once).
    void HoldAutoFitColWidths(bool Value);
    // The owned parts, made during construction; a derived grid makes its own.
    virtual std::unique_ptr<TColumnDefValuesEh> NewColumnDefValues();
    virtual std::unique_ptr<TDBGridColumnsEh> NewColumns();
    virtual std::unique_ptr<TDBGridEhScrollBar> NewScrollBar(TScrollBarKindEh Kind);
    virtual std::unique_ptr<TSTDBGridEhFilter> NewFilterRow();
    virtual std::unique_ptr<TBookmarkListEh> NewSelectedRows();
    // Its changes repaint the footers; its recalculations fire OnSumsRecalc and OnSumsRecalcDone.
    std::unique_ptr<TDBGridEhSumList> NewSumList();

    // Event dispatchers: each calls its event when assigned.
    virtual void CellClick(TColumnEh* Column);
    virtual void CheckTitleButton(int ACol, TColumnEh* Column, bool& Enabled);
    virtual void ColEnter();
    virtual void ColExit();
    virtual void SortMarkingChanged();
    virtual void TitleClick(int ACol, TColumnEh* Column);
    virtual void DrawColumnCell(const TRect& Rect, int DataCol, TColumnEh* Column, TGridDrawState State);
    virtual void DrawDataCell(const TRect& Rect, TField* Field, TGridDrawState State);
    virtual void EditButtonClick();
    virtual void FireGetCellParams(TColumnEh* Column, TFont* AFont, TColor& Background, TGridDrawState State);
    virtual void GetFooterParams(int DataCol, int Row, TColumnEh* Column, TFont* AFont, TColor& Background,
                                 TAlignment& Alignment, TGridDrawState State, std::string& Text);
    virtual void TitleCellClick(TColumnEh* Column);

    // Rebuilds the layout now, through RebuildGridLayout.
    void RebuildLayout();
    // Forgets every selected row and cell.
    void DropSelection();
    // Takes the default style, or without one relayouts to colour the cells itself.
    void RefreshDefaultStyle();

    void DefineProperties(TFiler& Filer) override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;
    // Drawing: the grid's own painting, its flat border and its buffered paint.
    void Paint() override;
    void DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) override;
    void CreateParams(TCreateParams& Params) override;
    void PaintWindow(TCanvas& ACanvas) override;
    // Keyboard and editing: the base grid's keys and editor as records need them.
    bool CanEditShow() override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(char32_t& Key) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    void DoExit() override;
    LRESULT DialogCode() const override;

    // Mouse: the base grid's mouse handling refined for records, titles and frozen columns.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                         const TGridDrawInfo& FixedInfo) override;
    void TimedScroll(TGridScrollDirection Direction) override;
    // A point on the right border of a frozen column, in the title rows: the sizing state, the
    // column, the border's position and the point's offset from it.
    bool FrozenSizingHit(int X, int Y, int& Offset, int& Position, int& Column, TGridDragStateEh& State);
    // What the sizing test finds at a point over the grid's current layout: the state, the border's
    // index and position and the point's offset from it.
    struct TSizingHitEh {
        TGridState State = gsNormal;
        int Index = -1;
        int Pos = 0;
        int Ofs = 0;
    };
    TSizingHitEh SizingHitAt(int X, int Y);

  private:
    // The parts' questions through their interfaces (grid_*_host.h); only the parts ask them.
    // What an edit-actions handler asks of the grid beyond its public parts.
    bool DeleteAsksFirst() const override;
    IGridExportHostEh* ExportHost() override { return this; }
    IGridImportHostEh* ImportHost() override { return this; }
    // What the selection and the selected-rows list ask of the grid beyond its public parts.
    bool GridDestroying() const override { return Destroying(); }
    bool GridHasWindow() const override { return HandleAllocated(); }
    int GridColCount() const override { return ColCount(); }
    int GridRowCount() const override { return RowCount(); }
    int CurrentGridRow() const override { return Row(); }
    void InvalidateWholeGrid() override { Invalidate(); }
    void InvalidateClientRect(const TRect& Rect) override;
    bool EditorAlwaysShown() const override { return Options().Contains(gdoAlwaysShowEditorEh); }
    void SelectionChanged() override;
    // What the scroll bars, the filter row's settings, the style, the title tree's build and the
    // data service ask of the grid beyond its public parts.
    TComponent* GridComponent() override { return this; }
    HWND GridHandle() override { return Handle(); }
    void ForwardScrollMessage(UINT Msg, WPARAM WParam, LPARAM LParam) override {
        Perform(Msg, WParam, LParam);
    }
    bool GridEditorMode() const override { return EditorMode(); }
    TDBGridEhOptions GridOptions() const override { return Options(); }
    TDBGridEhExtOptions GridExtOptions() const override { return ExtOptions(); }
    int CurrentGridCol() const override { return Col(); }
    bool GridFocused() const override { return Focused(); }
    int FirstRowHeight() const override;
    TCustomDBGridEh* ServedGrid() override { return this; }
    TDataSource* ShownDataSource() const override { return TCustomDBGridEh::DataSource(); }
    // What the in-place editor asks of the grid beyond its public parts.
    TColumnEh* EditedColumn() const override;
    std::string CurrentCellEditText() override;
    std::string CurrentCellEditMask() override;
    int CellEditLimit() override;
    TEditLengthUnit CellEditLimitUnit() override;
    void SetCurrentCellEditText(const std::string& Value) override;
    void StoreEditText(const std::string& Value) override;
    Variant& StoredEditKeyValue() override;
    void EditorCellParams(TColumnEh* Column, TFont* Font, TColor& Background, TGridDrawState State) override;
    void GridKeyDown(WORD& Key, TShiftState Shift) override;
    void ClickEditButton() override;
    void EditorFocusChanged() override;
    IGridFindHostEh* FindHost() override { return this; }

    // The private state (db_grid_p.h): first made and last gone, so the parts below may call back
    // into the grid while they are made and freed.
    struct TPrivateEh;
    std::unique_ptr<TPrivateEh> d_;
    // The steps more than one of the grid's files take (db_grid_p.h).
    struct TStepsEh;
    // The message handlers Dispatch names, each defined in its feature's file (db_grid_p.h).
    struct TMessageHandlersEh;
    // Each feature file's own steps: static functions taking the grid, declared and defined in the
    // one file that uses them, so a change to them recompiles that file alone.
    struct TMouseDownStepsEh;     // db_grid_mouse.cpp
    struct TMouseDataStepsEh;     // db_grid_mouse_data.cpp
    struct TMouseMoveStepsEh;     // db_grid_mouse_move.cpp
    struct TMouseZoneStepsEh;     // db_grid_mouse_messages.cpp
    struct TAutoScrollStepsEh;    // db_grid_timer.cpp
    struct TMeasureStepsEh;       // db_grid_sizing_measure.cpp
    struct TKeyStepsEh;           // db_grid_keys.cpp
    struct TTypingStepsEh;        // db_grid_keys_typing.cpp
    struct TNavigationStepsEh;    // db_grid_navigation.cpp
    struct TDrawDataStepsEh;      // db_grid_draw_data.cpp
    struct TDrawCellStepsEh;      // db_grid_draw_cell.cpp
    struct TDrawFixedStepsEh;     // db_grid_draw_fixed.cpp
    struct TPaintStepsEh;         // db_grid_paint.cpp
    struct TRowStepsEh;           // db_grid_layout_rows.cpp
    struct TRebuildStepsEh;       // db_grid_layout_rebuild.cpp
    struct TColumnLayoutStepsEh;  // db_grid_layout_columns.cpp
    struct TWidthStepsEh;         // db_grid_layout_widths.cpp
    struct TMetricStepsEh;        // db_grid_layout_metrics.cpp
    struct TScrollingStepsEh;     // db_grid_layout_scrolling.cpp
    struct TMessageStepsEh;       // db_grid_messages.cpp
    struct TNotificationStepsEh;  // db_grid_notification.cpp
    struct TPostStepsEh;          // db_grid_editing_post.cpp
    struct TStreamingStepsEh;     // db_grid_streaming.cpp
    // Columns and life cycle: what the columns, the data link and the lookup grid ask for.
    bool CurrentColumnVisible() const override;
    void SelectFirstVisibleColumn() override;
    void KeepColumnWidthsAsInitial();
    void FieldFreed(TComponent* Field);
    void DropPendingMessage();
    // Mouse: where a point falls in the titles and columns.
    bool InTitleLeafPart(int GridCol, int Y);
    TColumnEh* ColumnAtGridCol(int GridCol) const;
    // The press being handled: its mode and what it has seen (db_grid_press.h).
    std::unique_ptr<TGridPressEh> press_;

    std::unique_ptr<TGridDataLinkEh> dataLink_;
    // Before the columns: their footers give back their sums as they go.
    std::unique_ptr<TDBGridEhSumList> sumList_;
    std::unique_ptr<TColumnDefValuesEh> columnDefValues_;
    std::unique_ptr<TDBGridColumnsEh> columns_;
    std::vector<TColumnEh*> visibleColumns_;
    std::vector<TColumnEh*> sortMarkedColumns_;
    std::unique_ptr<TDBGridEhScrollBar> horzScrollBar_;
    std::unique_ptr<TDBGridEhScrollBar> vertScrollBar_;
    std::unique_ptr<TSTDBGridEhFilter> stFilter_;
    std::unique_ptr<TDBGridEhSelection> selection_;
    std::unique_ptr<TBookmarkListEh> selectedRows_;
    // Drawing: a cell's parameters and look for one paint (db_grid_draw_cell.h).
    struct TCellDrawEh;
    struct TCellLookEh;
    // Layout: the wheel, the size message the lookup grid answers too, and the row lines.
    bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
    void SizeMessage(TMessage& Message);
    int RowLineWidth() const { return GridLineWidthFor(gdoRowLinesEh); }
    // Moves waiting for a paint, the scroll bar as last set, the kept data position (db_grid_scroll_state.h).
    std::unique_ptr<TGridScrollStateEh> scroll_;

    // Keyboard and editing: the columns by index and the editor's steps.
    static bool StepsInPlace(TColumnEh& Column);
    TColumnEh* ColumnAt(int DataCol) const;
    TColumnEh* CurrentColumnEh() const;
    bool EditorParamsReadOnly(bool& ReadOnly) const;
    void LookupEditKey(TColumnEh& Column, TField& Field, std::string& Text);
    // In-place search: its state, its timer and its walk through the dataset (db_grid_inplace_search.h).
    std::unique_ptr<TGridInplaceSearchEh> search_;
    // A Shift range of rows: its anchor and the steps that select the rows passed (db_grid_row_range.h).
    friend class TGridRowRangeEh;
    std::unique_ptr<TGridRowRangeEh> rowRange_;

    // Filter row: the keys and messages that reach it from the grid; its editor, its state and the
    // steps only it takes are in filterRow_ (db_grid_filter_row_editing.h).
    friend class TGridFilterRowEditingEh;
    std::unique_ptr<TGridFilterRowEditingEh> filterRow_;

    // Tool-tips: the hint message (the lookup grid answers it too); the hints of cells whose text does not
    // fit come from cellHints_ (db_grid_cell_hints.h).
    friend class TGridCellHintsEh;
    void HintShowMessage(TMessage& Message);
    std::unique_ptr<TGridCellHintsEh> cellHints_;

    // Focus: the selection repainted as the focus comes and goes.
    void RepaintSelectionOnFocusChange();

  public:
    // Actions: the standard edit actions served while the grid has the focus.
    bool ExecuteAction(TBasicAction* Action) override;
    bool UpdateAction(TBasicAction* Action) override;
    bool EditActionAvailable(TDBGridEhEditAction Action);
    bool CheckCopyAction();
    bool CheckPasteAction();
    bool CheckSelectAllAction();
    bool CheckDeleteAction();
};
