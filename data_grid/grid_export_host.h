#pragma once
// What an exporter asks of the grid it writes out: its data, columns, selection, footers, title
// look and the cell-parameter events, so that the export files need not see the whole grid.
#include <string>
#include <vector>

#include "platform/rtl/alignment.h"
#include "platform/ui/colors.h"

class TBookmarkListEh;
class TColumnEh;
class TDBGridColumnsEh;
class TDBGridEhSelection;
class TFont;
class TGridDataLinkEh;
class THeadTreeNode;
struct TLeafCol;

class IGridExportHostEh {
  public:
    virtual TGridDataLinkEh* DataLink() const = 0;
    virtual TDBGridColumnsEh* Columns() const = 0;
    virtual TDBGridEhSelection* Selection() const = 0;
    virtual TBookmarkListEh* SelectedRows() const = 0;
    // Whether the grid shows its title row.
    virtual bool TitleRowShown() const = 0;
    virtual int FooterRowCount() const = 0;
    virtual std::string GetFooterText(int DataCol, int Row) = 0;
    // Fires the grid's cell-parameters event for a data cell of Column, as painting would.
    virtual void ExportCellParams(TColumnEh* Column, TFont* Font, TColor& Background) = 0;
    // Fires the grid's footer-cell-parameters event, as painting would.
    virtual void ExportFooterCellParams(int DataCol, int Row, TColumnEh* Column, TFont* Font,
                                        TColor& Background, TAlignment& Alignment, std::string& Text) = 0;
    virtual bool Flat() const = 0;
    virtual TColor FixedColor() const = 0;
    virtual TFont* TitleFont() const = 0;
    virtual int TitleExtraHeight() const = 0;
    virtual bool UseMultiTitle() const = 0;
    virtual THeadTreeNode* HeadTree() const = 0;
    virtual std::vector<TLeafCol>& LeafColumns() = 0;
    // Builds the title tree again from the columns.
    virtual void BuildHeadTree() = 0;

  protected:
    ~IGridExportHostEh() = default;
};
