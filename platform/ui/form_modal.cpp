// A form's modal loop, its style among the program's windows and the dialog keys it hands to its
// buttons.
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope_exit.h"
#include "platform/ui/application.h"
#include "platform/ui/focus_state.h"
#include "platform/ui/form.h"
#include "platform/ui/push_button.h"
#include "platform/ui/window_system.h"

int TCustomForm::ShowModal() {
    if (modal_ || Visible())
        throw EInvalidOperation("Cannot make a visible window modal");
    TCustomForm* previous = platform::ui::ActiveForm();
    // The previous form is kept as a handle, not a pointer: EndModal looks it up again with
    // FindControl, so a form freed meanwhile is simply not found.
    const HWND previousWnd = previous != nullptr ? previous->Handle() : 0;
    modal_ = true;
    modalResult_ = mrNone;
    {
        TScopeExit end([this, previousWnd] { EndModal(previousWnd); });
        Show();
        // Each pass handles one message; a result set by a button or Close goes through the close
        // events, which can set it back to mrNone and keep the loop running.
        while (modalResult_ == mrNone) {
            Application->HandleMessage();
            // Ending the program forces mrCancel without asking the close events.
            if (Application->Terminated())
                modalResult_ = mrCancel;
            else if (modalResult_ != mrNone)
                CloseModal();
        }
        end.UndoNow();
    }
    return modalResult_;
}

void TCustomForm::CloseModal() {
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, canClose);
    // A refused close skips OnClose; an allowed one offers caHide, which OnClose may change.
    TCloseAction action = canClose ? caHide : caNone;
    if (canClose && OnClose)
        OnClose(this, action);
    // caNone sends the loop on; caFree posts CM_RELEASE so the form is freed from the queue after
    // the loop returns; caHide and caMinimize keep the result.
    if (action == caNone)
        modalResult_ = mrNone;
    else if (action == caFree)
        PostMessage(Handle(), CM_RELEASE, 0, 0);
}

void TCustomForm::EndModal(HWND previousActive) {
    modal_ = false;
    Hide();
    // The form that was active before takes the activation back, when it still shows.
    auto* previous = dynamic_cast<TCustomForm*>(FindControl(previousActive));
    // A form that is no longer visible, or has no host window, is not activated.
    if (previous != nullptr && previous != this && previous->Visible() && previous->native_) {
        previous->native_->Activate();
        previous->HostActivated(true);
    }
}

void TCustomForm::SetFormStyle(TFormStyle value) {
    if (value == formStyle_)
        return;
    formStyle_ = value;
    ApplyWindowKind();
}

void TCustomForm::ApplyWindowKind() {
    // Without a host window there is nothing to tell yet.
    if (!native_)
        return;
    native_->SetStayOnTop(formStyle_ == fsStayOnTop);
    // Dialog, single and tool-window borders fix the frame; every other style leaves it resizable.
    native_->SetFixedFrame(borderStyle_ == bsDialog || borderStyle_ == bsSingle ||
                           borderStyle_ == bsToolWindow);
}

bool TCustomForm::OfferDialogKey(TWinControl& parent, TMessage& Message) {
    // Depth first in child order: buttons answer CM_DIALOGKEY themselves; other windowed controls
    // pass the key to their own children; hidden controls and their children are skipped.
    for (int i = 0; i < parent.ControlCount(); ++i) {
        auto* control = dynamic_cast<TWinControl*>(parent.Controls(i));
        if (control == nullptr || !control->Visible())
            continue;
        const bool taken = dynamic_cast<TButton*>(control) != nullptr
                               ? control->Perform(CM_DIALOGKEY, Message.WParam, Message.LParam) != 0
                               : OfferDialogKey(*control, Message);
        if (taken) {
            Message.Result = 1;
            return true;
        }
    }
    return false;
}
