#pragma once
// What the grid's in-place editor asks of a lookup column's drop-down data list (the pop-up lookup
// grid), so the editor need not see the grid. The pop-up grid implements it.
#include <functional>
#include <string>

#include "platform/rtl/variant.h"
#include "platform/ui/types.h"

class TColumnEh;
class TDataSource;
class TObject;
class TPopupDataGridEh;
class TSizeGripEh;
class TSpecRowEh;
class TWinControl;

using TListCloseUpEventEh = std::function<void(TObject* Sender, bool Accept)>;
using TListColumnMoveEventEh = std::function<void(TObject* Sender, int FromIndex, int ToIndex)>;

class IGridInplaceDataListEh {
  public:
    // The list's window: where it is shown, sized, parented and watched for its end.
    virtual TWinControl& ListWindow() = 0;
    // The same list as its users know it.
    virtual TPopupDataGridEh& PopupGrid() = 0;

    virtual void SetListSource(TDataSource* Source) = 0;
    virtual void SetKeyField(const std::string& Value) = 0;
    virtual void SetListField(const std::string& Value) = 0;
    virtual void SetListFieldIndex(int Value) = 0;
    virtual const Variant& KeyValue() const = 0;
    virtual void SetKeyValue(const Variant& Value) = 0;
    virtual const std::string& SelectedText() const = 0;
    virtual TSpecRowEh* SpecRow() const = 0;
    virtual void AssignSpecRow(const TSpecRowEh& Value) = 0;
    virtual int ListRowCount() const = 0;
    // Sizes the list for N whole rows.
    virtual void SetRowCount(int N) = 0;
    virtual void SetShowTitles(bool Value) = 0;
    virtual void SetUseMultiTitle(bool Value) = 0;
    virtual void SetLookupAutoFitColWidths(bool Value) = 0;
    virtual int ColumnsWidth() = 0;
    // The part of the client area that holds the data rows.
    virtual TRect DataRowsRect() = 0;
    // nullptr once the list is being freed.
    virtual TSizeGripEh* SizeGrip() const = 0;
    virtual bool SizeGripResized() const = 0;
    virtual void SetSizeGripResized(bool Value) = 0;
    virtual void SetOnListCloseUp(TListCloseUpEventEh Event) = 0;
    virtual void SetOnColumnMove(TListColumnMoveEventEh Event) = 0;

  protected:
    ~IGridInplaceDataListEh() = default;
};

// The column's pop-up grid as a data list, made on first call; nullptr for no column, or while no
// pop-up grid class is registered.
IGridInplaceDataListEh* ColumnDataList(TColumnEh* Column);
