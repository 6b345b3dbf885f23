// The mouse in a data grid, clicked through on the headless host: title presses that click or
// move a column, fitting a column on a double click, right presses that always give the mouse back.
#include "db_grid_mouse_fixture.h"

#include "data_grid/grid_selection.h"
#include "platform/ui/virtual_keys.h"

namespace grid_mouse_test {
namespace {

// A title press moved up to 3 pixels either way still clicks. At 4 pixels the press becomes a
// column move, the title is no longer held pressed, and no click follows. OnTitleButtonClick
// receives ACol 1 for grid column 2, counting from the first data column.
TEST_F(GridMouseTest, ATitlePressDraggedThreePixelsStillClicksAndFourPixelsMovesTheColumn) {
    struct Case {
        int dx;
        int clicks;
        bool moving;
    } cases[] = {{0, 1, false}, {3, 1, false}, {-3, 1, false}, {4, 0, true}, {-4, 0, true}};
    Column(1)->Title()->SetTitleButton(true);
    int clicks = 0;
    grid->OnTitleButtonClick = [&](TObject*, int ACol, TColumnEh* Column) {
        EXPECT_EQ(ACol, 1);
        EXPECT_EQ(Column, this->Column(1));
        ++clicks;
    };
    for (const Case& c : cases) {
        clicks = 0;
        const TPoint p = Middle(2, 0);
        Press(p);
        EXPECT_EQ(grid->PressedTitleColumn(), 2) << c.dx;
        EXPECT_TRUE(grid->TitlePressShown()) << c.dx;
        MoveTo({p.X + c.dx, p.Y});
        EXPECT_EQ(grid->GridState() == gsColMoving, c.moving) << c.dx;
        EXPECT_EQ(grid->PressedTitleColumn(), c.moving ? -1 : 2) << c.dx;
        Release({p.X + c.dx, p.Y});
        EXPECT_EQ(clicks, c.clicks) << c.dx;
        EXPECT_EQ(grid->GridState(), gsNormal) << c.dx;
        EXPECT_EQ(grid->PressedTitleColumn(), -1) << c.dx;
        EXPECT_EQ(GetCaptureControl(), nullptr) << c.dx;
    }
}

// Without a title button, the title is never held pressed. Moving into the data rows cancels the
// press, so the release does not click. OnTitleButtonCheck enables a title by ACol, so ACol 2
// makes grid column 3 clickable.
TEST_F(GridMouseTest, ATitlePressReleasedElsewhereOrWithoutTitleButtonIsNoTitleClick) {
    int clicks = 0;
    grid->OnTitleButtonClick = [&](TObject*, int, TColumnEh*) { ++clicks; };
    Click(Middle(2, 0));
    EXPECT_EQ(grid->PressedTitleColumn(), -1) << "no title button: never held pressed";
    Column(1)->Title()->SetTitleButton(true);
    Press(Middle(2, 0));
    // Down into the data rows: the press no longer counts, and the title shows raised again.
    MoveTo(Middle(2, 3));
    EXPECT_FALSE(grid->TitlePressShown());
    Release(Middle(2, 3));
    EXPECT_EQ(clicks, 0);
    // OnTitleButtonCheck may make any title a button.
    grid->OnTitleButtonCheck = [](TObject*, int ACol, TColumnEh*, bool& Enabled) { Enabled = ACol == 2; };
    Click(Middle(3, 0));
    EXPECT_EQ(clicks, 1);
}

// Ctrl+clicks on titles mark columns in click order but defer the sort. Only Ctrl's key-up sorts,
// and only once. A plain click sorts at once by that column alone and clears the other markers.
TEST_F(GridMouseTest, CtrlClicksOnTwoTitlesSortOnceWhenCtrlIsReleased) {
    auto ReleaseKey = [this](WORD key) {
        ui.KeyUp(key);
        ui.ProcessMessages();
    };
    grid->SetExtOptions(grid->ExtOptions() +
                        TDBGridEhExtOptions{gxoAutoSortMarkingEh, gxoMultiSortMarkingEh});
    for (int i = 0; i < 3; ++i) Column(i)->Title()->SetTitleButton(true);
    int sorts = 0;
    grid->OnSortMarkersChange = [&](TObject*) { ++sorts; };
    Click(Middle(1, 0), {ssCtrl});
    Click(Middle(2, 0), {ssCtrl});
    EXPECT_EQ(sorts, 0);
    EXPECT_TRUE(grid->SortMarkingDeferred());
    ASSERT_EQ(grid->SortMarkedColumns().size(), 2u);
    EXPECT_EQ(grid->SortMarkedColumns()[0], Column(0));
    EXPECT_EQ(grid->SortMarkedColumns()[1], Column(1));
    ReleaseKey(VK_SHIFT);
    EXPECT_EQ(sorts, 0) << "only Ctrl's release sorts";
    ReleaseKey(VK_CONTROL);
    EXPECT_EQ(sorts, 1);
    ReleaseKey(VK_CONTROL);
    EXPECT_EQ(sorts, 1) << "once";
    // A plain click sorts at once, by that column alone.
    Click(Middle(3, 0));
    EXPECT_EQ(sorts, 2);
    EXPECT_EQ(grid->SortMarkedColumns(), std::vector<TColumnEh*>{Column(2)});
    EXPECT_EQ(Column(0)->Title()->SortMarker(), smNoneEh);
}

// The border is the right edge of title cell 2, the cell of Column(1). A double click there fits
// the column, brings back the record position, re-enables the dataset's controls and does not call
// OnDblClick.
TEST_F(GridMouseTest, ADoubleClickOnABorderFitsTheColumnAndIsNoDoubleClickForTheProgram) {
    grid->SetExtOptions(grid->ExtOptions() + TDBGridEhExtOptions{gxoDblClickOptimizeColWidthEh});
    int doubleClicks = 0;
    grid->OnDblClick = [&](TObject*) { ++doubleClicks; };
    Column(1)->SetWidth(20);
    ui.ProcessMessages();
    TCanvas& canvas = *grid->Canvas();
    canvas.Font()->Assign(*Column(1)->Font());
    // Column(1)'s font on the grid's canvas, plus 4 pixels, gives the expected fitted width.
    const int widest = 4 + canvas.TextWidth("name 30");
    const TPoint border{grid->CellRect(2, 0).Right, Middle(2, 0).Y};
    DoubleClick(border);
    EXPECT_EQ(Column(1)->Width(), widest) << "the widest record's text, the last one read";
    EXPECT_EQ(doubleClicks, 0);
    EXPECT_EQ(CurrentId(), 1) << "the position comes back";
    EXPECT_FALSE(ds.ControlsDisabled());
    // Anywhere else a double click is the program's.
    DoubleClick(Middle(2, 3));
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(Column(1)->Width(), widest);
}

// Each case first sets every column to width 300, so a changed width means the column was fitted.
// Fitting Column(1) alone fits only that column; with columns 0 and 2 selected, all three are
// fitted. Column(2)'s footer text is wider than its data, so its width is the footer text's width
// plus 5.
TEST_F(GridMouseTest, FittingTakesTheSelectedColumnsAlongAndAWideFooter) {
    grid->SetOptions(grid->Options() + TDBGridEhOptions{gdoMultiSelectEh});
    grid->SetFooterRowCount(1);
    const std::string footer = "a footer wider than any name";
    grid->OnFooterCellParams = [&](TObject*, int DataCol, int, TColumnEh*, TFont*, TColor&, TAlignment&,
                                   TGridDrawState, std::string& Text) {
        if (DataCol == 2)
            Text = footer;
    };
    ui.ProcessMessages();
    TCanvas& canvas = *grid->Canvas();
    canvas.Font()->Assign(*grid->FooterFont());
    const int footerWidth = canvas.TextWidth(footer) + 5;
    struct Case {
        const char* what;
        bool selectIdAndCity;
        std::vector<bool> fitted;
    } cases[] = {{"alone", false, {false, true, false}}, {"with the selected", true, {true, true, true}}};
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) Column(i)->SetWidth(300);
        auto& selection = dynamic_cast<TDBGridEhSelection&>(*grid->Selection());
        selection.Reset();
        if (c.selectIdAndCity) {
            selection.Columns().SelectColumn(Column(0), false);
            selection.Columns().SelectColumn(Column(2), true);
        }
        grid->OptimizeColumnWidths(Column(1));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Column(i)->Width() != 300, c.fitted[i]) << c.what << " " << i;
    }
    EXPECT_EQ(Column(2)->Width(), footerWidth);
}

// The exception raised for record 15 reaches the caller, yet the dataset's controls are enabled
// again and record 7 is current once more.
TEST_F(GridMouseTest, FittingAColumnGivesTheDatasetBackWhenADisplayTextRaises) {
    GoTo(7);
    grid->OnCellParams = [this](TObject*, TColumnEh*, TFont*, TColor&, TGridDrawState) {
        if (ds.FieldByName("ID")->AsInteger() == 15)
            throw Exception("no text");
    };
    EXPECT_THROW(grid->OptimizeColumnWidths(Column(1)), Exception);
    EXPECT_FALSE(ds.ControlsDisabled());
    EXPECT_EQ(CurrentId(), 7);
}

// In every area, a right press captures the mouse and its release frees it and leaves no title
// pressed. The last case turns mayFocus off.
TEST_F(GridMouseTest, ARightPressGivesTheMouseBackOnReleaseWhereverItLands) {
    grid->SetFooterRowCount(1);
    ui.ProcessMessages();
    const int footerRow = grid->RowCount() - 1;
    struct Case {
        const char* area;
        TPoint at;
        bool mayFocus;
    } cases[] = {
        {"title", Middle(2, 0), true},          {"indicator title", Middle(0, 0), true},
        {"indicator", Middle(0, 2), true},      {"data cell", Middle(2, 2), true},
        {"footer", Middle(2, footerRow), true}, {"focus refused", Middle(2, 2), false},
    };
    for (const Case& c : cases) {
        grid->mayFocus = c.mayFocus;
        Press(c.at, {}, mbRight);
        EXPECT_EQ(GetCaptureControl(), grid) << c.area;
        Release(c.at, {}, mbRight);
        EXPECT_EQ(GetCaptureControl(), nullptr) << c.area;
        EXPECT_EQ(grid->PressedTitleColumn(), -1) << c.area;
    }
}

// A right press on a title button holds it pressed, and the right release clicks it once.
TEST_F(GridMouseTest, ARightPressOnATitleButtonActsAsALeftPressWithColumnResize) {
    Column(1)->Title()->SetTitleButton(true);
    int clicks = 0;
    grid->OnTitleButtonClick = [&](TObject*, int, TColumnEh*) { ++clicks; };
    Press(Middle(2, 0), {}, mbRight);
    EXPECT_EQ(grid->PressedTitleColumn(), 2);
    Release(Middle(2, 0), {}, mbRight);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(GetCaptureControl(), nullptr);
}

// Kind none is always allowed. Without multi-select no other kind is allowed. With multi-select
// the allowed set decides; adding row select leaves only rows and all.
TEST_F(GridMouseTest, SelectionKindsFollowMultiSelectRowSelectAndTheAllowedSet) {
    struct Case {
        TDBGridEhOptions add;
        TDBGridEhAllowedSelections allowed;
        bool rows, rect, cols, all;
    } cases[] = {
        {{}, {gskRowsEh, gskRectangleEh, gskColumnsEh, gskAllEh}, false, false, false, false},
        {{gdoMultiSelectEh}, {gskRowsEh, gskRectangleEh, gskColumnsEh, gskAllEh}, true, true, true, true},
        {{gdoMultiSelectEh, gdoRowSelectEh},
         {gskRowsEh, gskRectangleEh, gskColumnsEh, gskAllEh},
         true,
         false,
         false,
         true},
        {{gdoMultiSelectEh}, {gskColumnsEh}, false, false, true, false},
    };
    const TDBGridEhOptions base = grid->Options();
    for (const Case& c : cases) {
        grid->SetOptions(base + c.add);
        grid->SetAllowedSelections(c.allowed);
        EXPECT_TRUE(grid->SelectionKindAllowed(gskNoneEh));
        EXPECT_EQ(grid->SelectionKindAllowed(gskRowsEh), c.rows);
        EXPECT_EQ(grid->SelectionKindAllowed(gskRectangleEh), c.rect);
        EXPECT_EQ(grid->SelectionKindAllowed(gskColumnsEh), c.cols);
        EXPECT_EQ(grid->SelectionKindAllowed(gskAllEh), c.all);
    }
}

}  // namespace
}  // namespace grid_mouse_test
