#pragma once
// The grid's private state: the values behind its settings and what its features keep between
// calls. Only the files that implement the grid include this; the grid's users and descendants see
// db_grid.h alone, so a change here recompiles the grid's own files and nothing else.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data_grid/db_grid.h"
#include "data_grid/draw_bitmap.h"
#include "data_grid/head_tree.h"
#include "platform/ui/font.h"
#include "platform/ui/image_list.h"

struct TCustomDBGridEh::TPrivateEh {
    // Life cycle, options and look.
    TDBGridEhOptions options_ = DefaultDBGridEhOptions;
    TDBGridEhExtOptions extOptions_ = DefaultDBGridEhExtOptions;
    TDBGridEhAllowedOperations allowedOperations_ = {alopInsertEh, alopUpdateEh, alopDeleteEh, alopAppendEh};
    TDBGridEhAllowedSelections allowedSelections_ = {gskRowsEh, gskRectangleEh, gskColumnsEh, gskAllEh};
    TDBGridEhEditActions editActions_;
    IGridEditActionsEh* editActionsHandler_ = nullptr;
    TImeMode imeMode_ = imDontCare;
    std::string imeName_;
    bool defaultDrawing_ = true;
    bool readOnly_ = false;
    bool takesFocus_ = true;
    bool allowMemTable_ = true;
    bool fieldDisplayWidthSync_ = true;
    bool rowSizingAllowed_ = false;
    int frozenCols_ = 0;
    int minAutoFitWidth_ = 0;
    int rowLines_ = 0;
    int titleLineCount_ = 0;
    int titlePixelHeight_ = 0;
    std::optional<TColor> evenRowColor_;
    std::optional<TColor> oddRowColor_;
    std::unique_ptr<TFont> titleFont_;
    std::unique_ptr<TFont> footerFont_;
    std::unique_ptr<TChangeLink> titleImageChangeLink_;
    TCustomImageList* titleImages_ = nullptr;
    TColor footerColor_ = clWindow;
    bool flat_ = false;
    int titleMargin_ = 4;
    bool copyingParentFont_ = false;
    TDBGridEhStyle* style_ = nullptr;
    TImeMode activeImeMode_ = imDontCare;
    std::string activeImeName_;
    IMemTableEh* memTable_ = nullptr;
    TDataSet* memTableDataSet_ = nullptr;

    // Data link.
    bool linkLayoutChanging_ = false;

    // Layout: the protocol's locks, the offsets of the data area and the measured sizes.
    std::uint8_t updateLock_ = 0;
    std::uint8_t layoutLock_ = 0;
    std::uint8_t indicatorOffset_ = 1;
    std::uint8_t topDataOffset_ = 1;
    bool layoutRunning_ = false;
    bool layoutPending_ = false;
    // A deferred rebuild found the layout held; it is posted again when the last lock goes.
    bool deferredWaiting_ = false;
    bool autoFitColWidths_ = false;
    bool memoAsText_ = false;
    bool useMultiTitle_ = false;
    int titleExtraHeight_ = 10;
    int rowHeight_ = 0;
    int footerRowCount_ = 0;
    int editButtonWidth_ = 0;
    int editButtonHeight_ = 0;
    bool wordWrapRoom_ = false;
    // The title tree and each column's leaf in it, rebuilt with the layout.
    std::unique_ptr<THeadTreeNode> headTree_ = std::make_unique<THeadTreeNode>("Root", 10, 0);
    std::vector<TLeafCol> leafColumns_;

    // Painting. The shared off-screen bitmap is kept while any grid lives.
    TDrawBitmapUserEh drawBitmapUser_;
    int indicatorActiveRow_ = -1;
    bool selectionShownActive_ = false;
    bool mirrored_ = false;
    int borderInset_ = 0;
    // The canvas's own window target, put back after painting through the off-screen bitmap.
    std::shared_ptr<platform::ui::CanvasTarget> windowTarget_;

    // Mouse and sorting.
    bool sortMarkingDeferred_ = false;
    bool rowSizedByMouse_ = false;

    // Keys and in-place editor.
    bool columnExitRunning_ = false;
    std::string editText_;
    Variant editKeyValue_;
    TPoint editorPressPoint_{};
    DWORD editorPressTime_ = 0;
};

// The grid's private steps that more than one of its files take: static functions taking the grid.
struct TCustomDBGridEh::TStepsEh {
    static void ApplyColumnImeSettings(TCustomDBGridEh& Grid);
    static void ApplyGridOptions(TCustomDBGridEh& Grid, TDBGridEhOptions Value);
    static void AutoFitColumns(TCustomDBGridEh& Grid);
    static bool ColumnSelectZone(TCustomDBGridEh& Grid, int X, int Y);
    static TRect DataCellsPixels(TCustomDBGridEh& Grid);
    static void ExtendColumnSelection(TCustomDBGridEh& Grid, int GridCol);
    static void FooterFontChanged(TCustomDBGridEh& Grid);
    static void TitleFontChanged(TCustomDBGridEh& Grid);
    static void LayOutColumns(TCustomDBGridEh& Grid);
    static void MeasureRows(TCustomDBGridEh& Grid);
    static void MeasureTitleRow(TCustomDBGridEh& Grid);
    static void MouseDownData(TCustomDBGridEh& Grid, TMouseButton Button, TShiftState Shift, int X, int Y,
                              TGridCoord Cell);
    static bool MoveBetweenFilterCells(TCustomDBGridEh& Grid, TControl* Editor, WORD Key, TShiftState Shift);
    static void SearchBackspace(TCustomDBGridEh& Grid);
    static void SetRowHeightsKeepingTitle(TCustomDBGridEh& Grid, int Height);
    static bool StartFilterEditingByKey(TCustomDBGridEh& Grid, WORD Key, TShiftState Shift);
    static int TypingSearchTimeout(const TCustomDBGridEh& Grid);
    static std::string WithCrLfLineBreaks(std::string_view Text);
    static bool UseThemedFixedCells(const TCustomDBGridEh& Grid);
    static bool InDataRows(TCustomDBGridEh& Grid, TGridCoord Cell);
    static void PaintNow(TCustomDBGridEh& Grid);
    static void DrawDataAreaCell(TCustomDBGridEh& Grid, TCellDrawEh& Cell);
    static void DrawFooterCell(TCustomDBGridEh& Grid, TCellDrawEh& Cell);
    static void DrawMultiTitleCell(TCustomDBGridEh& Grid, TCellDrawEh& Cell);
    static void DrawTitleCell(TCustomDBGridEh& Grid, TCellDrawEh& Cell);
};

// The message handlers Dispatch names (db_grid_messages.cpp), each defined in its feature's file.
struct TCustomDBGridEh::TMessageHandlersEh {
    static void ApplyWaitingMoves(TCustomDBGridEh& Grid);
    static void CancelModeMessage(TCustomDBGridEh& Grid, TMessage& Message);
    static void CharMessage(TCustomDBGridEh& Grid, TMessage& Message);
    static void CommandMessage(TCustomDBGridEh& Grid, TMessage& Message);
    static void DeferredLayoutMessage(TCustomDBGridEh& Grid);
    static void DoubleClickMessage(TCustomDBGridEh& Grid, TMessage& Message);
    static void EraseBackgroundMessage(TCustomDBGridEh& Grid, TMessage& Message);
    static void FilterEditorCancelMode(TCustomDBGridEh& Grid, const TMessage& Message);
    static bool FilterEditorChar(TCustomDBGridEh& Grid, const TMessage& Message);
    static bool FilterEditorRelease(TCustomDBGridEh& Grid, TMessage& Message);
    static bool FilterEditorWheel(TCustomDBGridEh& Grid, TMessage& Message);
    static bool FilterRowPress(TCustomDBGridEh& Grid, TMessage& Message);
    static void HintShowPauseMessage(TCustomDBGridEh& Grid, TMessage& Message);
    static void HorzScrollMessage(TCustomDBGridEh& Grid, TMessage& Message);
    static void ImeStartMessage(TCustomDBGridEh& Grid, TMessage& Message);
    static void KillFocusMessage(TCustomDBGridEh& Grid, TMessage& Message);
    static void NonClientPaintMessage(TCustomDBGridEh& Grid, TMessage& Message);
    static void NonClientSizeMessage(TCustomDBGridEh& Grid, TMessage& Message);
    static void ScrollTimerMessage(TCustomDBGridEh& Grid, TMessage& Message);
    static void SetCursorMessage(TCustomDBGridEh& Grid, TMessage& Message);
    static void SetFocusMessage(TCustomDBGridEh& Grid, TMessage& Message);
    static void VertScrollMessage(TCustomDBGridEh& Grid, TMessage& Message);
};
