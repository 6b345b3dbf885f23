// The layout-update protocol: locks, nested brackets and the deferred rebuild.
#include "data_grid/db_grid.h"
#include "data_grid/grid_routines.h"

#include "platform/rtl/scope_exit.h"
#include "platform/ui/message_queue.h"

void TCustomDBGridEh::LockLayout() {
    ++layoutLock_;
}

void TCustomDBGridEh::UnlockLayout() {
    if (layoutLock_ == 0)
        return;
    --layoutLock_;
    if (layoutLock_ == 0 && deferredWaiting_) {
        deferredWaiting_ = false;
        if (HandleAllocated())
            PostMessage(Handle(), WM_DEFERRED_LAYOUT_EH, 0, DeferredLayoutMarkEh);
    }
}

void TCustomDBGridEh::BeginLayout() {
    LockLayout();
    if (updateLock_ == 0 && columns_)
        columns_->BeginUpdate();
    ++updateLock_;
}

bool TCustomDBGridEh::TryBeginLayout() {
    if (layoutLock_ > 0 || updateLock_ > 0)
        return false;
    BeginLayout();
    return true;
}

void TCustomDBGridEh::EndLayout() {
    if (updateLock_ == 0)
        return;
    TScopeExit release([this] {
        --updateLock_;
        UnlockLayout();
    });
    if (updateLock_ != 1)
        return;
    TScopeExit endUpdate([this] {
        if (columns_)
            columns_->EndUpdate();
    });
    RebuildLayout();
    endUpdate.UndoNow();
}

void TCustomDBGridEh::EndLayoutQuietly() {
    if (updateLock_ == 0)
        return;
    if (updateLock_ == 1 && columns_)
        columns_->EndUpdate();
    --updateLock_;
    UnlockLayout();
}

void TCustomDBGridEh::RefreshLayout() {
    if (TryBeginLayout())
        EndLayout();
}

void TCustomDBGridEh::PostDeferredUpdate() {
    if (HandleAllocated()) {
        TMsg waiting;
        if (!PeekMessage(waiting, Handle(), WM_DEFERRED_LAYOUT_EH, WM_DEFERRED_LAYOUT_EH, PM_NOREMOVE))
            PostMessage(Handle(), WM_DEFERRED_LAYOUT_EH, 0, DeferredLayoutMarkEh);
    }
    // Only the caller's own bracket ends here; an outer lock stays held.
    EndLayoutQuietly();
}

void TCustomDBGridEh::DeferredLayoutMessage() {
    if (TryBeginLayout()) {
        EndLayout();
        return;
    }
    // Someone holds the layout: their EndLayout rebuilds, or the last unlock posts this again.
    deferredWaiting_ = true;
}

void TCustomDBGridEh::DropPendingMessage() {
    if (HandleAllocated())
        ::DropPendingMessage(Handle(), WM_DEFERRED_LAYOUT_EH);
}

void TCustomDBGridEh::RebuildLayout() {
    DropPendingMessage();
    deferredWaiting_ = false;
    layoutRunning_ = true;
    TScopeExit done([this] { layoutRunning_ = false; });
    if (ComponentState().Contains(csLoading))
        return;
    RebuildGridLayout();
}
