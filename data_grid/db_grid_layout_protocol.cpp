// The layout-update protocol: locks, nested brackets and the deferred rebuild.
#include "data_grid/db_grid.h"
#include "data_grid/db_grid_p.h"
#include "data_grid/grid_routines.h"

#include "platform/rtl/scope_exit.h"
#include "platform/ui/message_queue.h"

// Each call must be paired with an UnlockLayout; layoutLock_ counts these plain locks together
// with the one each BeginLayout takes.
void TCustomDBGridEh::LockLayout() {
    ++d_->layoutLock_;
}

void TCustomDBGridEh::UnlockLayout() {
    // Unlocking at zero does nothing, so an unmatched unlock cannot push the count below zero.
    if (d_->layoutLock_ == 0)
        return;
    --d_->layoutLock_;
    // Only the last unlock re-posts a deferred layout that arrived while the layout was held
    // (DeferredLayoutMessage set deferredWaiting_). Without a window handle the request is dropped
    // with the flag already cleared.
    if (d_->layoutLock_ == 0 && d_->deferredWaiting_) {
        d_->deferredWaiting_ = false;
        if (HandleAllocated())
            PostMessage(Handle(), WM_DEFERRED_LAYOUT_EH, 0, DeferredLayoutMarkEh);
    }
}

void TCustomDBGridEh::BeginLayout() {
    LockLayout();
    // Only the outermost bracket opens the columns' update, so column changes inside nested
    // brackets wait for the outermost EndLayout.
    if (d_->updateLock_ == 0 && columns_)
        columns_->BeginUpdate();
    ++d_->updateLock_;
}

bool TCustomDBGridEh::TryBeginLayout() {
    // Refuses while any lock or bracket is held, so RefreshLayout and the deferred message never
    // run a rebuild inside someone else's bracket.
    if (d_->layoutLock_ > 0 || d_->updateLock_ > 0)
        return false;
    BeginLayout();
    return true;
}

void TCustomDBGridEh::EndLayout() {
    if (d_->updateLock_ == 0)
        return;
    // Runs on every return, and also when RebuildLayout throws, so the bracket count and the lock
    // always drop together.
    TScopeExit release([this] {
        --d_->updateLock_;
        UnlockLayout();
    });
    if (d_->updateLock_ != 1)
        return;
    // Declared after release, so it is destroyed first: the columns' update closes while
    // updateLock_ is still 1.
    TScopeExit endUpdate([this] {
        if (columns_)
            columns_->EndUpdate();
    });
    RebuildLayout();
    endUpdate.UndoNow();
}

// Ends the bracket like EndLayout but without RebuildLayout; the outermost bracket still closes
// the columns' update.
void TCustomDBGridEh::EndLayoutQuietly() {
    if (d_->updateLock_ == 0)
        return;
    if (d_->updateLock_ == 1 && columns_)
        columns_->EndUpdate();
    --d_->updateLock_;
    UnlockLayout();
}

void TCustomDBGridEh::RefreshLayout() {
    if (TryBeginLayout())
        EndLayout();
}

void TCustomDBGridEh::PostDeferredUpdate() {
    if (HandleAllocated()) {
        TMsg waiting;
        // PM_NOREMOVE only checks the queue, so at most one deferred-layout message waits at a
        // time. The caller must already hold a BeginLayout bracket, which EndLayoutQuietly below
        // ends.
        if (!PeekMessage(waiting, Handle(), WM_DEFERRED_LAYOUT_EH, WM_DEFERRED_LAYOUT_EH, PM_NOREMOVE))
            PostMessage(Handle(), WM_DEFERRED_LAYOUT_EH, 0, DeferredLayoutMarkEh);
    }
    // Only the caller's own bracket ends here; an outer lock stays held.
    EndLayoutQuietly();
}

void TCustomDBGridEh::TMessageHandlersEh::DeferredLayoutMessage(TCustomDBGridEh& Grid) {
    if (Grid.TryBeginLayout()) {
        Grid.EndLayout();
        return;
    }
    // Someone holds the layout: their EndLayout rebuilds, or the last unlock posts this again.
    Grid.d_->deferredWaiting_ = true;
}

void TCustomDBGridEh::DropPendingMessage() {
    if (HandleAllocated())
        ::DropPendingMessage(Handle(), WM_DEFERRED_LAYOUT_EH);
}

void TCustomDBGridEh::RebuildLayout() {
    // This rebuild serves any posted or waiting request, so both are cleared before it runs.
    DropPendingMessage();
    d_->deferredWaiting_ = false;
    d_->layoutRunning_ = true;
    // Clears layoutRunning_ on every exit, including the early return while the component is
    // loading.
    TScopeExit done([this] { d_->layoutRunning_ = false; });
    if (ComponentState().Contains(csLoading))
        return;
    RebuildGridLayout();
}
