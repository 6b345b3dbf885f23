// Data-area cells: records with their parameters, colours, images, check boxes, buttons and the
// required mark; the filler row and the rows past the records.
#include "data_controls/button_bitmap_cache.h"
#include "data_controls/edit_button.h"
#include "data_controls/edit_button_metrics.h"
#include "data_grid/active_record_keeper.h"
#include "data_grid/column.h"
#include "data_grid/column_cell.h"
#include "data_grid/db_grid_draw_cell.h"
#include "data_grid/db_grid_p.h"
#include "data_grid/grid_cell_type.h"
#include "data_grid/grid_style.h"
#include "data_grid/grid_text.h"
#include "data_grid/grid_unit.h"
#include "data_grid/sum_list_grid.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dc_drawing.h"
#include "platform/ui/edge_drawing.h"
#include "platform/ui/image_list.h"
#include "platform/ui/pen.h"
#include "platform/ui/text_engine.h"

namespace {

// The red dots of a required field left empty.
constexpr TColor RequiredMarkColor = 0x000000FF;

// The first characters of Text, as many as Search has.
std::string LeadingCharacters(const std::string& Text, const std::string& Search) {
    // Walks Search and Text one UTF-8 character at a time, in step, and counts the bytes of Text
    // covered. For example, Search "ab" over Text "éxyz" takes é (two bytes) and x, giving "éx".
    // It stops early at the end of Text, and an empty Search gives an empty result.
    std::size_t at = 0;
    for (std::size_t i = 0; i < Search.size() && at < Text.size();
         i += platform::ui::Utf8CharLength(Search, i))
        at += platform::ui::Utf8CharLength(Text, at);
    return Text.substr(0, at);
}

// The settings of the cell text the mark is drawn over, so that the redrawn characters land on the
// same pixels as the cell's own text.
struct TSearchMarkEh {
    std::string Text;
    TAlignment Alignment = taLeftJustify;
    TTextLayout Layout = tlTop;
    bool WordWrap = false;
    bool RightToLeft = false;
};

// The searched characters drawn again over the start of the cell's text in the search colours. For
// right and centred text the rest of the text's width stays free on the right, so the marked part
// lies over the characters it matched.
void DrawSearchMark(TCanvas& Canvas, const TRect& Rect, int MarginX, int MarginY, const std::string& Search,
                    const TSearchMarkEh& Cell, const TDBGridEhUnit& Unit) {
    // An empty search or empty cell text leaves nothing to mark, so the cell is left as drawn.
    const std::string marked = LeadingCharacters(Cell.Text, Search);
    if (marked.empty())
        return;
    const int markedWidth = Canvas.TextWidth(marked);
    // The bytes of Text after the matched part are the unmatched rest; only its width is used.
    const int restWidth = Canvas.TextWidth(Cell.Text.substr(marked.size()));
    TRect room = Rect;
    // Taking the rest's width off the right makes aligning the marked part inside room put it
    // where it sits in the full text. For example, right-justified "abcd" searched with "ab" moves
    // room's right edge left by the width of "cd", so "ab" ends where "cd" starts.
    if (Cell.Alignment != taLeftJustify)
        room.Right -= restWidth;
    Canvas.Font()->SetColor(Unit.SearchText());
    // The coloured box behind the mark is drawn only for single-line text, where its position can
    // be computed here; wrapped text gets only the recoloured characters.
    if (!Cell.WordWrap) {
        int x = room.Left + MarginX;
        // The x values mirror the text placement: the left margin, 3 pixels in from the right
        // edge, or centred on room.
        if (Cell.Alignment == taRightJustify)
            x = room.Right - markedWidth - 3;
        else if (Cell.Alignment == taCenter)
            x = room.Left + room.Width() / 2 - markedWidth / 2;
        const int height = Canvas.TextHeight(marked);
        // Text too tall for the cell is placed at the top whatever the layout, so the box stays on
        // the text's first line.
        const int y = Cell.Layout == tlTop || height >= room.Height() - MarginY ? room.Top + MarginY
                      : Cell.Layout == tlCenter ? (room.Top + room.Bottom - height) / 2
                                                : room.Bottom - height;
        Canvas.Brush()->SetColor(Unit.SearchBackground());
        // The box is clipped to the cell so that a wide mark never paints into the neighbouring
        // cell.
        Canvas.FillRect(IntersectRect({x, y, x + markedWidth, y + height}, Rect));
    }
    // Fill is off so the search background box just painted stays under the characters.
    DrawGridText(&Canvas, room, false, MarginX, MarginY, marked, Cell.Alignment, Cell.Layout, Cell.WordWrap,
                 false, 0, Cell.Alignment != taLeftJustify ? restWidth : 0, Cell.RightToLeft);
}

}  // namespace

// The grid's steps that only this file takes.
struct TCustomDBGridEh::TDrawDataStepsEh {
    static bool CellParamsText(TCustomDBGridEh& Grid, TColumnEh* Column, TGridDrawState State,
                               std::string& Text, int& ImageIndex);
    static TCellLookEh DataCellLook(TCustomDBGridEh& Grid, TCellDrawEh& Cell);
    static void DrawCellButtons(TCustomDBGridEh& Grid, TCellDrawEh& Cell, TColumnEh* Column,
                                const TRect& ButtonArea);
    static void DrawCellSearchMark(TCustomDBGridEh& Grid, TCellDrawEh& Cell, const TCellLookEh& Look);
    static void DrawDataCellBody(TCustomDBGridEh& Grid, TCellDrawEh& Cell);
    static void DrawDataCellContent(TCustomDBGridEh& Grid, TCellDrawEh& Cell, const TCellLookEh& Look);
    static void DrawRequiredMark(TCustomDBGridEh& Grid, TCellDrawEh& Cell, TColumnEh* Column,
                                 const std::string& Text);
    static bool HideDuplicateText(TCustomDBGridEh& Grid, TCellDrawEh& Cell, TCellLookEh& Look);
};

// Picks a cell's painting by row kind: footer rows go to DrawFooterCell, rows that hold a record
// go to DrawDataCellBody, and the filler row and rows past the last record only get their
// background in the highlight colours.
void TCustomDBGridEh::TStepsEh::DrawDataAreaCell(TCustomDBGridEh& Grid, TCellDrawEh& Cell) {
    TCanvas& canvas = *Cell.Canvas;
    // With no active link there are no records to read, so every data-area cell shows only the
    // column colour, without selection colours.
    if (!Grid.dataLink_->Active()) {
        canvas.Brush()->SetColor(Cell.Column->Color());
        canvas.FillRect(Grid.MirroredRect(Cell.Rect));
        return;
    }
    const std::uint16_t vert = CellVertArea(Cell.CellType);
    if (vert == gctFooterRowEh) {
        TStepsEh::DrawFooterCell(Grid, Cell);
        return;
    }
    // AreaRow counts visible records from 0. With 3 records, AreaRow 3 is the first empty row and
    // falls through to the plain fill below.
    if (vert == gctDataRowEh && Cell.AreaRow < Grid.dataLink_->RecordCount()) {
        TDrawDataStepsEh::DrawDataCellBody(Grid, Cell);
        return;
    }
    TColor background = Cell.Column->Color();
    Cell.Highlighted = Grid.IsCellInSelection(Cell.ACol, Cell.ARow, std::string(), Cell.AreaCol);
    Grid.GetHighlightColors(Cell.ACol, Cell.ARow, canvas.Font(), background, Cell.Highlighted, Cell.State,
                            Cell.CellType);
    canvas.Brush()->SetColor(background);
    canvas.FillRect(Grid.MirroredRect(Cell.Rect));
}

// The cell's text after the parameter events, for the record the link has active.
bool TCustomDBGridEh::TDrawDataStepsEh::CellParamsText(TCustomDBGridEh& Grid, TColumnEh* Column,
                                                       TGridDrawState State, std::string& Text,
                                                       int& ImageIndex) {
    // Reads the parameters on a local copy of the column's font, so a handler that changes the
    // font does not change the canvas.
    TColCellParamsEh params;
    Column->InitCellParams(params);
    TFont font;
    font.Assign(*Column->Font());
    params.Font = &font;
    params.State = State;
    // The grid's event runs before the column's, so the column's handler sees what the grid's
    // handler set.
    Grid.FireGetCellParams(Column, &font, params.Background, State);
    Column->FireGetCellParams(false, &params);
    // Only the text and image index are kept; colour and font changes from the handlers are
    // dropped.
    Text = params.Text;
    ImageIndex = params.ImageIndex;
    return true;
}

void TCustomDBGridEh::TDrawDataStepsEh::DrawDataCellBody(TCustomDBGridEh& Grid, TCellDrawEh& Cell) {
    ActiveRecordKeeper keeper(*Grid.dataLink_);
    // The cell's record becomes the link's active one, so field reads and events in the steps
    // below see this row's values.
    Grid.dataLink_->SetActiveRecord(Cell.AreaRow);
    TCellLookEh look = DataCellLook(Grid, Cell);
    // Must follow DataCellLook, because it compares with the look's text and clears it when the
    // row above shows the same.
    const bool duplicate = HideDuplicateText(Grid, Cell, look);
    Cell.Canvas->Brush()->SetColor(look.Background);
    // With default drawing off, the content is left to the drawing events below; the brush is
    // already in the look's background for them.
    if (Grid.d_->defaultDrawing_)
        DrawDataCellContent(Grid, Cell, look);
    TColumnEh& column = *Cell.Column;
    // DrawDataCell runs only for columns that are not customized, while DrawColumnCell runs for
    // every column.
    if (!Grid.columns_->IsCustomized())
        Grid.DrawDataCell(Cell.Rect, column.Field(), Cell.State);
    Grid.DrawColumnCell(Cell.Rect, Cell.AreaCol, &column, Cell.State);
    // Drawn after the events so that the search mark lies on top of whatever they painted.
    DrawCellSearchMark(Grid, Cell, look);
    // The row line above is painted over in the column colour. With line width 1 and a framed cell
    // at Rect.Top 40, the strip covers y 38 to 39.
    if (duplicate && Grid.d_->options_.Contains(gdoRowLinesEh)) {
        // The line above goes: the repeated cells read as one.
        const int line = Grid.GridLineWidth();
        Cell.Canvas->Brush()->SetColor(column.Color());
        Cell.Canvas->FillRect(Grid.MirroredRect({Cell.Rect.Left, Cell.Rect.Top - line - (Cell.Framed ? 1 : 0),
                                                 Cell.Rect.Right, Cell.Rect.Top - (Cell.Framed ? 1 : 0)}));
    }
    TDBGridEhStyle* style = Grid.d_->style_;
    // The focus frame needs every condition at once: default drawing, the focused cell of a
    // focused and active grid, not in design, no row selection, no layout lock, and a style that
    // allows it.
    if (Grid.d_->defaultDrawing_ && Cell.State.Contains(gdFocused) && Grid.Focused() &&
        !Grid.ComponentState().Contains(csDesigning) && !Grid.d_->options_.Contains(gdoRowSelectEh) &&
        Grid.d_->layoutLock_ == 0 && Grid.IsActiveControl() &&
        (style == nullptr || style->DrawFocusFrame())) {
        const TRect focus = Grid.MirroredRect(Cell.Rect);
        DrawFocusRect(Cell.Canvas->Handle(), &focus);
    }
}

// The record's colours and the cell's parameters after the grid's and the column's events. The
// parameters belong to this cell alone: an event handler that makes another grid paint cannot
// change what this one draws.
TCustomDBGridEh::TCellLookEh TCustomDBGridEh::TDrawDataStepsEh::DataCellLook(TCustomDBGridEh& Grid,
                                                                             TCellDrawEh& Cell) {
    TCanvas& canvas = *Cell.Canvas;
    TColumnEh& column = *Cell.Column;
    TDataSet* dataSet = Grid.dataLink_->DataSet();
    TColor background = column.Color();
    // Alternating row colours need a record number, from either the data set itself or the sum
    // list's virtual numbering.
    const bool numbered =
        dataSet->IsSequenced() || (Grid.sumList_ != nullptr && Grid.sumList_->UsesVirtualNumbers());
    // Only a column that keeps the grid's colour alternates; a column with its own colour keeps
    // it. For example, record 3 gets the odd colour and record 4 the even one.
    if (background == Grid.Color() && numbered) {
        // Virtual numbers are taken before the data set's RecNo when the sum list provides them.
        const int recNo = Grid.sumList_ != nullptr && Grid.sumList_->UsesVirtualNumbers()
                              ? Grid.sumList_->VirtualRecNo()
                              : dataSet->RecNo();
        background = recNo % 2 != 0 ? Grid.OddRowColor() : Grid.EvenRowColor();
    }
    TColCellParamsEh params;
    column.InitCellParams(params);
    params.GridCol = Cell.ACol;
    params.GridRow = Cell.ARow;
    params.State = Cell.State;
    // Unlike CellParamsText, the handlers get the canvas's own font, so their font changes apply
    // to this cell's drawing.
    params.Font = canvas.Font();
    params.Background = background;
    Grid.FireGetCellParams(&column, canvas.Font(), params.Background, Cell.State);
    column.FireGetCellParams(false, &params);
    // The state is taken from the parameters, since the handlers may have changed it.
    TGridDrawState state = params.State;
    TCellLookEh look;
    look.Background = params.Background;
    // GetDataCellColors may change the font and background for selection and reports whether the
    // cell is highlighted; a highlighted cell is then drawn as selected.
    Cell.Highlighted = Grid.GetDataCellColors(Cell.ACol, Cell.ARow, Cell.AreaCol, Cell.AreaRow, canvas.Font(),
                                              look.Background, state);
    if (Cell.Highlighted)
        state.Include(gdSelected);
    // Cell.State is updated so that DrawDataCell, DrawColumnCell and the focus check see the final
    // state.
    Cell.State = state;
    look.Text = params.Text;
    look.ImageIndex = params.ImageIndex;
    look.BoxState = params.BoxState;
    look.Alignment = params.Alignment;
    look.TextRect = Cell.Rect;
    // Only always-shown edit buttons take room from the text. For example, a cell from 0 to 100
    // with 18 pixels of buttons leaves text up to 82.
    look.ButtonsWidth = column.AlwaysShowEditButton() ? column.EditButtonsWidth() : 0;
    look.TextRect.Right -= look.ButtonsWidth;
    return look;
}

// A column that hides duplicates shows nothing where the record above shows the same text.
bool TCustomDBGridEh::TDrawDataStepsEh::HideDuplicateText(TCustomDBGridEh& Grid, TCellDrawEh& Cell,
                                                          TCellLookEh& Look) {
    TColumnEh& column = *Cell.Column;
    // The first visible row has no row above to compare with, and the in-memory table view never
    // hides duplicates.
    if (!column.HideDuplicates() || Grid.InMemTableView() || Cell.AreaRow == 0)
        return false;
    TCanvas& canvas = *Cell.Canvas;
    // The canvas font is saved and put back around the look-up of the row above, so this cell
    // draws in its own font.
    TFont saved;
    saved.Assign(*canvas.Font());
    // The row above becomes active only for its text, and this row is made active again at once,
    // since every later step reads this row.
    Grid.dataLink_->SetActiveRecord(Cell.AreaRow - 1);
    std::string above;
    int aboveImage = -1;
    CellParamsText(Grid, &column, Cell.State, above, aboveImage);
    Grid.dataLink_->SetActiveRecord(Cell.AreaRow);
    canvas.Font()->Assign(saved);
    // Only the texts are compared; a duplicate clears both the text and the image, and returning
    // true tells the caller to remove the row line above.
    if (above != Look.Text)
        return false;
    Look.Text.clear();
    Look.ImageIndex = -1;
    return true;
}

// Text, image or check box by the column's cell kind, then the always-shown buttons and the
// required mark.
void TCustomDBGridEh::TDrawDataStepsEh::DrawDataCellContent(TCustomDBGridEh& Grid, TCellDrawEh& Cell,
                                                            const TCellLookEh& Look) {
    TCanvas& canvas = *Cell.Canvas;
    TColumnEh& column = *Cell.Column;
    const TRect& textRect = Look.TextRect;
    const TColumnCellKindEh kind = column.CellKind();
    const TRect drawRect = Grid.MirroredRect(textRect);
    TCustomImageList* images = column.ImageList();
    // An image-only cell is filled and gets the image centred; a negative index leaves just the
    // background.
    if (kind == ckImageListEh && !column.ShowImageAndText()) {
        canvas.FillRect(drawRect);
        if (images != nullptr && Look.ImageIndex >= 0)
            DrawImageClipped(images, nullptr, &canvas, drawRect, Look.ImageIndex, 0, taCenter);
    } else if (kind == ckCheckboxesEh) {
        canvas.FillRect(drawRect);
        const TSize glyph = MeasureCheckGlyph();
        const int w = std::min(glyph.cx, textRect.Width());
        const int h = std::min(glyph.cy, textRect.Height());
        const TRect box = Bounds(textRect.Left + (textRect.Width() - w) / 2,
                                 textRect.Top + (textRect.Height() - h) / 2, w, h);
        PaintEditButton(canvas.Handle(), Grid.MirroredRect(box), Look.Background,
                        static_cast<int>(Look.BoxState), true, false, Grid.d_->flat_, 0, dbsCheckBoxEh);
    } else {
        TRect textPart = textRect;
        // With both image and text, the image gets a box 4 pixels wider than the list's images, in
        // the column colour, and the text starts after it.
        if (images != nullptr && column.ShowImageAndText()) {
            const TRect imageBox{textRect.Left, textRect.Top, textRect.Left + images->Width() + 4,
                                 textRect.Bottom};
            canvas.Brush()->SetColor(column.Color());
            canvas.FillRect(Grid.MirroredRect(imageBox));
            if (Look.ImageIndex >= 0)
                DrawImageClipped(images, nullptr, &canvas, Grid.MirroredRect(imageBox), Look.ImageIndex, 0,
                                 taCenter);
            // The brush goes back to the look's background before the text fills its part.
            canvas.Brush()->SetColor(Look.Background);
            textPart.Left = imageBox.Right;
        }
        // Text wraps only when the column asks for it and the grid has room to wrap.
        DrawGridText(&canvas, Grid.MirroredRect(textPart), true, Cell.MarginX, Cell.MarginY, Look.Text,
                     Look.Alignment, column.Layout(), column.WordWrap() && Grid.WordWrapRoom(),
                     column.EndEllipsis(), 0, 0, column.IsRightToLeftReading());
    }
    // The buttons fill the strip right of the text area over the cell's full height.
    if (Look.ButtonsWidth > 0)
        DrawCellButtons(Grid, Cell, &column,
                        {textRect.Right, Cell.Rect.Top, Cell.Rect.Right, Cell.Rect.Bottom});
    // The required mark comes last so the dots lie over the text.
    DrawRequiredMark(Grid, Cell, &column, Look.Text);
}

// While the user searches by typing, the current cell marks the characters found so far.
void TCustomDBGridEh::TDrawDataStepsEh::DrawCellSearchMark(TCustomDBGridEh& Grid, TCellDrawEh& Cell,
                                                           const TCellLookEh& Look) {
    // The mark appears only on the current cell during an in-place search, in a focused or
    // always-selected, active grid outside design with no layout lock, and only when the unit that
    // holds the search colours exists.
    if (!Grid.InplaceSearching() || Cell.ARow != Grid.Row() || Cell.ACol != Grid.Col() ||
        !(Grid.Focused() || Grid.d_->options_.Contains(gdoAlwaysShowSelectionEh)) ||
        !Grid.IsActiveControl() || Grid.ComponentState().Contains(csDesigning) || Grid.d_->layoutLock_ != 0 ||
        DBGridEhUnit() == nullptr)
        return;
    TColumnEh& column = *Cell.Column;
    // The word-wrap setting is worked out as in DrawDataCellContent, so the mark wraps the same
    // way as the text below it.
    TSearchMarkEh mark{Look.Text, Look.Alignment, column.Layout(), column.WordWrap() && Grid.WordWrapRoom(),
                       column.IsRightToLeftReading()};
    // Right-to-left alignment swaps the sides.
    if (Grid.UseRightToLeftAlignment() && Look.Alignment != taCenter)
        mark.Alignment = Look.Alignment == taLeftJustify ? taRightJustify : taLeftJustify;
    // The text area, which excludes the buttons, keeps the mark off them.
    DrawSearchMark(*Cell.Canvas, Grid.MirroredRect(Look.TextRect), Cell.MarginX, Cell.MarginY,
                   Grid.InplaceSearchText(), mark, *DBGridEhUnit());
}

void TCustomDBGridEh::TDrawDataStepsEh::DrawCellButtons(TCustomDBGridEh& Grid, TCellDrawEh& Cell,
                                                        TColumnEh* Column, const TRect& ButtonArea) {
    TCanvas& canvas = *Cell.Canvas;
    // The background is the brush colour the caller left, which DrawDataCellBody set to the look's
    // background.
    const TColor background = canvas.Brush()->Color();
    const int buttonWidth = Grid.EditButtonWidth();
    // Before the first layout the buttons take the row's height.
    const int buttonHeight = Grid.EditButtonHeight() > 0 ? Grid.EditButtonHeight() + (Grid.d_->flat_ ? 1 : 0)
                                                         : ButtonArea.Height();
    // Flat buttons keep a one-pixel gap on their left, painted in the background when the cell is
    // framed.
    const int gap = Grid.d_->flat_ ? 1 : 0;
    int x = ButtonArea.Left;
    // Lays buttons out left to right, each one advancing x by its width, which already includes
    // the gap.
    auto paint = [&](int width, TEditButtonStyleEh style, TBitmap* glyph) {
        const TRect button{x + gap, ButtonArea.Top, x + width,
                           std::min(ButtonArea.Bottom, ButtonArea.Top + buttonHeight)};
        if (Grid.d_->flat_ && Cell.Framed) {
            canvas.Brush()->SetColor(background);
            canvas.FillRect(Grid.MirroredRect({x, ButtonArea.Top, x + gap, ButtonArea.Bottom}));
        }
        Grid.PaintCellButton(Column, &canvas, glyph, background, true, Grid.d_->flat_, false, false,
                             Cell.Rect, button, style);
        x += width;
    };
    // The main button comes first unless the edit style is simple, then each visible extra button;
    // a width below 1 means the grid's default button width.
    if (ColumnEditStyle(*Column) != esSimpleEh)
        paint(buttonWidth + gap, MainButtonStyle(ColumnEditStyle(*Column)), nullptr);
    TEditButtonsEh* buttons = Column->EditButtons();
    for (int i = 0; buttons != nullptr && i < buttons->Count(); ++i) {
        TEditButtonEh* button = buttons->GetButton(i);
        if (button->Visible())
            paint((button->Width() < 1 ? buttonWidth : button->Width()) + gap, button->Style(),
                  button->Glyph());
    }
    // Buttons shorter than the row leave a strip below. For example, a 20-pixel area with 17-pixel
    // buttons gets a 3-pixel strip filled with the background.
    if (buttonHeight < ButtonArea.Height()) {
        canvas.Brush()->SetColor(background);
        canvas.FillRect(Grid.MirroredRect(
            {ButtonArea.Left, ButtonArea.Top + buttonHeight, ButtonArea.Right, ButtonArea.Bottom}));
    }
}

void TCustomDBGridEh::TDrawDataStepsEh::DrawRequiredMark(TCustomDBGridEh& Grid, TCellDrawEh& Cell,
                                                         TColumnEh* Column, const std::string& Text) {
    TDataSet* dataSet = Grid.dataLink_->DataSet();
    TField* field = Column->Field();
    // The mark appears only on the current row, for a column bound to a field that highlights
    // required fields, while the data set is being edited or inserted.
    if (!Column->HighlightRequired() || field == nullptr || Cell.ARow != Grid.Row() ||
        (dataSet->State() != dsEdit && dataSet->State() != dsInsert))
        return;
    // Required and empty is the default; the handler may turn the mark on or off from the cell's
    // text.
    bool draw = field->Required && field->IsNull();
    if (Column->OnCheckDrawRequiredState)
        Column->OnCheckDrawRequiredState(Column, Text, draw);
    if (!draw)
        return;
    TCanvas& canvas = *Cell.Canvas;
    // The dots run two pixels above the cell's bottom. For a cell from 0 to 20, they fall at x 2,
    // 4 and so on up to 16.
    const int y = Cell.Rect.Bottom - 2;
    // Every other pixel, as a dotted pen draws it.
    for (int x = Cell.Rect.Left + 2; x < Cell.Rect.Right - 3; x += 2) {
        // Each dot is mirrored on its own, so the row of dots also lies right in a mirrored grid.
        const TRect dot = Grid.MirroredRect({x, y, x + 1, y + 1});
        canvas.SetPixel(dot.Left, dot.Top, RequiredMarkColor);
    }
}
