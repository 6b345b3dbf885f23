// The window messages the grid answers, each sent to its handler in the file of the feature it
// belongs to; the rest go to the base grid, which turns key, mouse and paint messages into the
// KeyDown, KeyPress, KeyUp, MouseDown, MouseMove, MouseUp, Paint and DrawCell the grid overrides.
// Beside them, the fonts and colours the grid takes from its parent.
#include "data_grid/db_grid.h"
#include "data_grid/db_grid_inplace_search.h"
#include "data_grid/db_grid_p.h"

#include "data_controls/button_bitmap_cache.h"
#include "data_controls/pending_edit.h"
#include "data_grid/layout_scope.h"
#include "platform/rtl/scope_exit.h"
#include "platform/ui/font.h"
#include "platform/ui/hint_window.h"
#include "platform/ui/messages.h"

// The grid's steps that only this file takes.
struct TCustomDBGridEh::TMessageStepsEh {
    static void ColumnsFollowFont(TCustomDBGridEh& Grid);
    static void ParentColorChanged(TCustomDBGridEh& Grid);
    static void ParentFontChanged(TCustomDBGridEh& Grid);
};

void TCustomDBGridEh::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
        // Border and background (db_grid_border.cpp).
        case WM_NCCALCSIZE:
            return TMessageHandlersEh::NonClientSizeMessage(*this, Message);
        case WM_NCPAINT:
            return TMessageHandlersEh::NonClientPaintMessage(*this, Message);
        case WM_ERASEBKGND:
            return TMessageHandlersEh::EraseBackgroundMessage(*this, Message);
        // Layout (db_grid_layout_protocol.cpp, db_grid_layout_scrolling.cpp).
        case WM_DEFERRED_LAYOUT_EH:
            return TMessageHandlersEh::DeferredLayoutMessage(*this);
        case WM_DATA_MOVES_EH:
            if (Message.LParam != DeferredLayoutMarkEh)
                break;
            return TMessageHandlersEh::ApplyWaitingMoves(*this);
        case WM_VSCROLL:
            return TMessageHandlersEh::VertScrollMessage(*this, Message);
        case WM_HSCROLL:
            return TMessageHandlersEh::HorzScrollMessage(*this, Message);
        case WM_SIZE:
            return SizeMessage(Message);
        // The program ends: the cell being typed into is kept (platform/ui/pending_edits.h).
        case CM_WRITEEDITS:
        case CM_POSTEDITS: {
            // A cell text the field refuses is dropped; the rest of the record is kept.
            const auto dropText = [this] {
                if (dataLink_->Modified())
                    dataLink_->Reset();
            };
            if (Message.Msg == CM_WRITEEDITS)
                return WritePendingEdit(*dataLink_, dropText);
            return PostPendingEdit(*dataLink_, dropText);
        }
        // Keys (db_grid_keys_typing.cpp); the filter editor takes typed characters first.
        case WM_CHAR:
            return TMessageHandlersEh::CharMessage(*this, Message);
        case WM_IME_STARTCOMPOSITION:
            return TMessageHandlersEh::ImeStartMessage(*this, Message);
        // The in-place search's timer (db_grid_search.cpp) and auto-scrolling's (db_grid_timer.cpp).
        case WM_TIMER:
            if (Message.WParam == TGridInplaceSearchEh::TimerId)
                return GridEndIncrementalSearch();
            if (Message.WParam == ScrollTimerId)
                return TMessageHandlersEh::ScrollTimerMessage(*this, Message);
            break;
        // Filter row (db_grid_filter_row_input.cpp): presses on filter cells, the editor's input.
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            if (TMessageHandlersEh::FilterRowPress(*this, Message))
                return;
            break;
        case WM_LBUTTONUP:
            if (TMessageHandlersEh::FilterEditorRelease(*this, Message))
                return;
            break;
        case WM_MOUSEWHEEL:
            if (TMessageHandlersEh::FilterEditorWheel(*this, Message))
                return;
            break;
        // Mouse (db_grid_mouse_messages.cpp).
        case WM_SETCURSOR:
            return TMessageHandlersEh::SetCursorMessage(*this, Message);
        case WM_CANCELMODE:
        case CM_CANCELMODE:
            return TMessageHandlersEh::CancelModeMessage(*this, Message);
        case WM_LBUTTONDBLCLK:
            return TMessageHandlersEh::DoubleClickMessage(*this, Message);
        // Tool-tips (db_grid_hints.cpp).
        case CM_HINTSHOW:
            return HintShowMessage(Message);
        case CM_HINTSHOWPAUSE:
            return TMessageHandlersEh::HintShowPauseMessage(*this, Message);
        // Focus (db_grid_focus.cpp) and child controls' commands (db_grid_window_messages.cpp).
        case WM_SETFOCUS:
            return TMessageHandlersEh::SetFocusMessage(*this, Message);
        case WM_KILLFOCUS:
            return TMessageHandlersEh::KillFocusMessage(*this, Message);
        case WM_COMMAND:
            return TMessageHandlersEh::CommandMessage(*this, Message);
        // The parent's font and colour, the grid's font and the system colours (below).
        case CM_PARENTFONTCHANGED:
            TCustomGrid::Dispatch(Message);
            return TMessageStepsEh::ParentFontChanged(*this);
        case CM_PARENTCOLORCHANGED:
            TCustomGrid::Dispatch(Message);
            return TMessageStepsEh::ParentColorChanged(*this);
        case CM_FONTCHANGED:
            TCustomGrid::Dispatch(Message);
            return TMessageStepsEh::ColumnsFollowFont(*this);
        case CM_SYSCOLORCHANGE:
            TCustomGrid::Dispatch(Message);
            return FlushButtonBitmapCache();
        default:
            break;
    }
    TCustomGrid::Dispatch(Message);
}

// The columns without a font of their own take the grid's new one.
void TCustomDBGridEh::TMessageStepsEh::ColumnsFollowFont(TCustomDBGridEh& Grid) {
    auto layout = LayoutScope(Grid);
    for (int i = 0; Grid.columns_ && i < Grid.columns_->Count(); ++i)
        Grid.columns_->ColumnAt(i)->SyncDefaultFont();
    layout.UndoNow();
}

void TCustomDBGridEh::TMessageStepsEh::ParentFontChanged(TCustomDBGridEh& Grid) {
    if (!Grid.ParentFont())
        return;
    // The title and footer fonts stay parent-bound: their change handlers must not clear ParentFont.
    Grid.d_->copyingParentFont_ = true;
    TScopeExit reset([&Grid] { Grid.d_->copyingParentFont_ = false; });
    Grid.d_->titleFont_->Assign(*Grid.Font());
    Grid.d_->footerFont_->Assign(*Grid.Font());
    Grid.RefreshLayout();
}

void TCustomDBGridEh::TMessageStepsEh::ParentColorChanged(TCustomDBGridEh& Grid) {
    if (!Grid.ParentColor())
        return;
    Grid.d_->footerColor_ = Grid.Color();
    Grid.Invalidate();
}
