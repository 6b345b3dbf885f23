#pragma once
// TPopupDataGridEh: the lookup grid as a drop-down window. A top-level tool window that never takes
// the focus or activates, with a raised border and a triangular size grip; it chooses the row under
// the pointer while no button is held, tells its owner when the user changed the key and asks it to
// close when a mouse button is released.
#include <functional>
#include <string>

#include "data_controls/size_grip.h"
#include "data_grid/grid_inplace_edit_data_list.h"
#include "data_grid/lookup_grid.h"

class TPopupDataGridEh : public TDBLookupGridEh, public IGridInplaceDataListEh {
  public:
    explicit TPopupDataGridEh(TComponent* AOwner);
    ~TPopupDataGridEh() override;
    std::string ClassName() const override { return "TPopupDataGridEh"; }

    bool CanFocus() const override { return false; }
    // nullptr once the grid is being freed (owned components go first).
    TSizeGripEh* SizeGrip() const override {
        return ComponentState().Contains(csDestroying) ? nullptr : sizeGrip_;
    }
    // Set by every resize; the owner resets it when it shows the drop-down and reads it on close.
    bool SizeGripResized() const override { return sizeGripResized_; }
    void SetSizeGripResized(bool Value) override { sizeGripResized_ = Value; }
    // Never smaller than the scroll bars' size.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void RefreshSpecRowState() override;
    void PaintBorder3D(TRect ARect, TGridDrawState AState) override;

    TNotifyEvent OnKeyChangedByUser;
    TListCloseUpEventEh OnListCloseUp;

    // The grid as the in-place editor's data list (popup_data_grid_data_list.cpp).
    TWinControl& ListWindow() override { return *this; }
    TPopupDataGridEh& PopupGrid() override { return *this; }
    void SetListSource(TDataSource* Source) override;
    void SetKeyField(const std::string& Value) override;
    void SetListField(const std::string& Value) override;
    void SetListFieldIndex(int Value) override;
    const Variant& KeyValue() const override;
    void SetKeyValue(const Variant& Value) override;
    const std::string& SelectedText() const override;
    TSpecRowEh* SpecRow() const override;
    void AssignSpecRow(const TSpecRowEh& Value) override;
    int ListRowCount() const override;
    void SetRowCount(int N) override;
    void SetShowTitles(bool Value) override;
    void SetUseMultiTitle(bool Value) override;
    void SetLookupAutoFitColWidths(bool Value) override;
    int ColumnsWidth() override;
    TRect DataRowsRect() override;
    void SetOnListCloseUp(TListCloseUpEventEh Event) override { OnListCloseUp = std::move(Event); }
    void SetOnColumnMove(TListColumnMoveEventEh Event) override { OnColumnMove = std::move(Event); }

  protected:
    void CreateParams(TCreateParams& Params) override;
    void Dispatch(TMessage& Message) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

  private:
    void HoldMinimumSize(int& AWidth, int& AHeight) const;
    void Ctl3DChanged(TMessage& Message);
    void NCCalcSize(TMessage& Message);
    void WindowResized(TMessage& Message);
    bool ClosesOnRelease(int X, int Y);
    int PopupInset() const { return Ctl3D() ? 1 : 0; }

    TSizeGripEh* sizeGrip_ = nullptr;
    bool userChange_ = false;
    bool keySelection_ = false;
    bool sizeGripResized_ = false;
};
