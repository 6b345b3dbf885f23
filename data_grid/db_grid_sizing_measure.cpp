// Fitting columns to what they show: the title, every record's text and the footers.
#include <algorithm>
#include <vector>

#include "data_controls/edit_button_metrics.h"
#include "data_grid/column.h"
#include "data_grid/column_title.h"
#include "data_grid/columns.h"
#include "data_grid/db_grid.h"
#include "data_grid/db_grid_p.h"
#include "data_grid/grid_selection.h"
#include "data_grid/layout_scope.h"
#include "platform/db/dataset.h"
#include "platform/rtl/scope_exit.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"
#include "platform/ui/image_list.h"

namespace {

// Pixels added to the measured title and cell widths; footers add kFooterMargin to each row's text
// instead.
constexpr int kCellMargin = 4;
constexpr int kFooterMargin = 5;

// The dataset's controls stay off and its place is kept while every record is read; both come
// back on every path, a display text that raises included.
class RecordWalk {
  public:
    // The bookmark is taken before the controls are disabled; an empty one means the walk does not
    // go back.
    explicit RecordWalk(TDataSet& DataSet) : dataSet_(DataSet), bookmark_(DataSet.GetBookmark()) {
        dataSet_.DisableControls();
    }
    // A failed return is swallowed so that EnableControls is still reached.
    ~RecordWalk() {
        try {
            if (!bookmark_.empty())
                dataSet_.GotoBookmark(bookmark_);
        } catch (...) {
            // The record may have gone; the controls come back all the same.
        }
        dataSet_.EnableControls();
    }
    RecordWalk(const RecordWalk&) = delete;
    RecordWalk& operator=(const RecordWalk&) = delete;

  private:
    TDataSet& dataSet_;
    TBookmark bookmark_;
};

}  // namespace

// The grid's steps that only this file takes.
struct TCustomDBGridEh::TMeasureStepsEh {
    static int MeasureCellWidth(TCustomDBGridEh& Grid, TColumnEh& Column);
    static int MeasureFooterWidth(TCustomDBGridEh& Grid, TColumnEh& Column);
    static int MeasureTitleWidth(TCustomDBGridEh& Grid, TColumnEh& Column);
};

// The list holds the selected columns, or every column when the whole grid is selected. Column
// joins it unless it is already there, so with any other selection kind only Column is fitted.
void TCustomDBGridEh::OptimizeColumnWidths(TColumnEh* Column) {
    TColumnsEhList list;
    TDBGridEhSelection* selection = selection_.get();
    if (selection != nullptr && selection->Kind() == gskColumnsEh) {
        for (int i = 0; i < selection->Columns().Count(); ++i) list.Add(selection->Columns().Items(i));
    } else if (selection_->Kind() == gskAllEh) {
        for (int i = 0; columns_ && i < columns_->Count(); ++i)
            if (TColumnEh* column = ColumnAt(i))
                list.Add(column);
    }
    if (Column != nullptr && list.IndexOf(Column) < 0)
        list.Add(Column);
    MeasureColumnWidths(list);
}

// The base is 4, or the sort marker's width plus 2 when that is at least 3. For example, a marker
// of 12 gives 14, and a marker of 0 gives 2, so 4 is kept. A title image or vertical text ends the
// measure without the caption's width.
int TCustomDBGridEh::TMeasureStepsEh::MeasureTitleWidth(TCustomDBGridEh& Grid, TColumnEh& Column) {
    TColumnTitleEh& title = *Column.Title();
    int width = kCellMargin;
    if (const int marker = title.SortMarkerAreaWidth() + 2; marker >= 3)
        width = marker;
    if (Grid.d_->titleImages_ != nullptr && title.ImageIndex() >= 0)
        return width + Grid.d_->titleImages_->Width();
    if (title.Orientation() == tohVertical)
        return width;
    std::string caption = title.Caption();
    // In multi-title mode only the column's own part of the caption stands above it.
    const int index = Column.Index();
    if (Grid.d_->useMultiTitle_ && index >= 0 && index < static_cast<int>(Grid.d_->leafColumns_.size()))
        if (const THeadTreeNode* leaf = Grid.d_->leafColumns_[static_cast<std::size_t>(index)].FLeaf)
            caption = leaf->Caption;
    Grid.Canvas()->Font()->Assign(*title.Font());
    return width + Grid.Canvas()->TextWidth(caption);
}

// Image and check-box cells measure their glyph and not text. Other cells measure the text after
// both the column's and the grid's cell-parameter events, in the font those events leave, or the
// column's font when they give none.
int TCustomDBGridEh::TMeasureStepsEh::MeasureCellWidth(TCustomDBGridEh& Grid, TColumnEh& Column) {
    int width = kCellMargin;
    if (Column.AlwaysShowEditButton())
        width += Column.EditButtonsWidth();
    switch (Column.CellKind()) {
        case ckImageListEh:
            return width + (Column.ImageList() != nullptr ? Column.ImageList()->Width() : 0);
        case ckCheckboxesEh:
            return width + MeasureCheckGlyph().cx;
        default:
            break;
    }
    TColCellParamsEh params;
    Column.InitCellParams(params);
    Column.FireGetCellParams(false, &params);
    TColor background = params.Background;
    Grid.FireGetCellParams(&Column, params.Font, background, params.State);
    Grid.Canvas()->Font()->Assign(params.Font != nullptr ? *params.Font : *Column.Font());
    return width + Grid.Canvas()->TextWidth(params.Text);
}

// Each width is the largest of its title, every record's cell and its footers, so a column is
// never fitted narrower than its caption.
void TCustomDBGridEh::MeasureColumnWidths(TColumnsEhList& Columns) {
    if (!dataLink_->Active())
        return;
    std::vector<int> widths;
    for (int i = 0; i < Columns.Count(); ++i)
        widths.push_back(TMeasureStepsEh::MeasureTitleWidth(*this, *Columns.ColumnAt(i)));
    {
        TDataSet& dataSet = *dataLink_->DataSet();
        RecordWalk walk(dataSet);
        const int count = dataSet.RecordCount();
        dataSet.First();
        // For a sequenced dataset with a known count, the walk also stops once RecNo passes that
        // count. For other datasets only Eof stops it.
        while (!dataSet.Eof() && (!dataSet.IsSequenced() || count < 0 || dataSet.RecNo() <= count)) {
            for (int i = 0; i < Columns.Count(); ++i)
                widths[i] =
                    std::max(widths[i], TMeasureStepsEh::MeasureCellWidth(*this, *Columns.ColumnAt(i)));
            dataSet.Next();
        }
    }
    const auto setWidths = [&] {
        for (int i = 0; i < Columns.Count(); ++i) {
            TColumnEh* column = Columns.ColumnAt(i);
            column->SetWidth(std::max(widths[i], TMeasureStepsEh::MeasureFooterWidth(*this, *column)));
        }
    };
    // Fitted to the client width, every width set relayouts at once.
    if (d_->autoFitColWidths_) {
        setWidths();
        return;
    }
    // Otherwise the widths are set inside a layout scope, which UndoNow ends once all of them are
    // set.
    auto layout = LayoutScope(*this);
    setWidths();
    layout.UndoNow();
}

// Each footer row starts from a fresh copy of the footer font and colour, so one row's
// GetFooterParams changes do not carry into the next row. With no footer rows the result is 0 and
// leaves the column's width alone.
int TCustomDBGridEh::TMeasureStepsEh::MeasureFooterWidth(TCustomDBGridEh& Grid, TColumnEh& Column) {
    int width = 0;
    const int dataCol = Column.Index();
    for (int row = 0; row < Grid.d_->footerRowCount_; ++row) {
        std::string text = Grid.GetFooterText(dataCol, row);
        TFont font;
        font.Assign(*Grid.d_->footerFont_);
        TColor background = Grid.d_->footerColor_;
        TAlignment alignment = taLeftJustify;
        Grid.GetFooterParams(dataCol, row, &Column, &font, background, alignment, {}, text);
        Grid.Canvas()->Font()->Assign(font);
        width = std::max(width, Grid.Canvas()->TextWidth(text) + kFooterMargin);
    }
    return width;
}
