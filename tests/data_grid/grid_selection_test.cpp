// The grid's selection over the in-memory dataset: selected rows as a sorted bookmark list, the
// rectangle between two cells, the whole grid, and how the kinds replace each other.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data_grid/bookmark_list.h"
#include "data_grid/grid_selection.h"
#include "platform/db/field.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/grid_types.h"
#include "tests/data_grid/grid_selection_fixture.h"

namespace {

using grid_selection_test::BookmarkOf;
using grid_selection_test::GridOverRows;

// Mixing gtest's Test into GridOverRows lets each TEST_F body use the fixture's grid, dataset,
// SelectRow and change count directly. The plain TESTs below build their own GridOverRows instead.
struct SelectionFixture : ::testing::Test, GridOverRows {};

// Each case starts from a fresh grid and checks three results: the kind it ends in, the selected
// ids in dataset order, and the count of change notices. For example, "rows replace a rectangle"
// makes two ExtendTo calls and one SelectRow, and expects four notices.
TEST(GridSelection, SelectionCasesEndInTheirKindRowsAndNotices) {
    struct Case {
        const char* what;
        std::function<void(GridOverRows&)> act;
        TGridSelectionKindEh kind;
        std::vector<int> rows;
        int changes;
    };
    // The expected counts are not one per call. A repeated row, deselecting an unselected row and
    // a second SelectWholeGrid add nothing. "rows replace the whole grid" expects one notice for
    // two calls.
    const Case cases[] = {
        {"the same row twice is one entry",
         [](GridOverRows& g) {
             g.SelectRow(3);
             g.SelectRow(3);
         },
         gskRowsEh,
         {3},
         1},
        {"deselecting an unselected row does nothing",
         [](GridOverRows& g) { g.SelectRow(3, false); },
         gskNoneEh,
         {},
         0},
        {"rows keep the dataset's order",
         [](GridOverRows& g) {
             // The ids go in unsorted, yet the selected list must come back as 2, 4, 7, 9, one
             // notice per row.
             for (int id : {9, 2, 7, 4}) g.SelectRow(id);
         },
         gskRowsEh,
         {2, 4, 7, 9},
         4},
        {"deselecting the last row drops the kind",
         [](GridOverRows& g) {
             g.SelectRow(5);
             g.SelectRow(5, false);
         },
         gskNoneEh,
         {},
         2},
        {"rows replace a rectangle",
         [](GridOverRows& g) {
             // A false third argument sets a fresh anchor. A true one stretches the block from the
             // anchor to the given cell.
             g.Selection().Rect().ExtendTo(0, BookmarkOf(1), false);
             g.Selection().Rect().ExtendTo(2, BookmarkOf(3), true);
             g.SelectRow(4);
         },
         gskRowsEh,
         {4},
         4},
        {"rows replace the whole grid",
         [](GridOverRows& g) {
             g.Selection().SelectWholeGrid();
             g.SelectRow(2);
         },
         gskRowsEh,
         {2},
         1},
        {"a rectangle replaces rows",
         [](GridOverRows& g) {
             g.SelectRow(2);
             g.Selection().Rect().ExtendTo(1, BookmarkOf(2), false);
             g.Selection().Rect().ExtendTo(1, BookmarkOf(6), true);
         },
         gskRectangleEh,
         {},
         4},
        {"a rectangle of one cell is no selection",
         [](GridOverRows& g) {
             // Anchor and far corner are the same cell, so the block holds one cell. The kind
             // stays none, although both calls count as notices.
             g.Selection().Rect().ExtendTo(1, BookmarkOf(2), false);
             g.Selection().Rect().ExtendTo(1, BookmarkOf(2), true);
         },
         gskNoneEh,
         {},
         2},
        {"the whole grid twice is once",
         [](GridOverRows& g) {
             g.Selection().SelectWholeGrid();
             g.Selection().SelectWholeGrid();
         },
         gskAllEh,
         {},
         0},
        {"closing the dataset drops rows",
         [](GridOverRows& g) {
             g.SelectRow(2);
             // Closing the dataset empties the row list and counts as the second notice, after the
             // SelectRow.
             g.ds.Close();
         },
         gskNoneEh,
         {},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new GridOverRows per case keeps notices and selected rows from one case out of the
        // next.
        GridOverRows g;
        c.act(g);
        EXPECT_EQ(g.Selection().Kind(), c.kind);
        EXPECT_EQ(g.SelectedIds(), c.rows);
        EXPECT_EQ(g.changes, c.changes);
    }
}

// Column -1 counts as selected here as well. The whole-grid rect runs to ColCount() and RowCount()
// themselves, where the rows rect below stops at ColCount() - 1.
TEST_F(SelectionFixture, EveryCellOfTheWholeGridIsSelected) {
    Selection().SelectWholeGrid();
    for (int column : {-1, 0, 3}) EXPECT_TRUE(Selection().CellIsSelected(column, BookmarkOf(17)));
    EXPECT_EQ(Selection().AsGridRect(), (TGridRect{0, 0, grid->ColCount(), grid->RowCount()}));
}

// Search reports whether a bookmark is in the sorted list and, through index, where it is or would
// be inserted.
TEST_F(SelectionFixture, SearchAnswersTheInsertionPointBetweenEntries) {
    for (int id : {2, 4, 8}) SelectRow(id);
    TBookmarkListEh& rows = *grid->SelectedRows();
    int index = -1;
    // With 2, 4 and 8 selected, 5 would follow 2 and 4, so the index is 2.
    EXPECT_FALSE(rows.Search(BookmarkOf(5), index));
    EXPECT_EQ(index, 2);
    // The cached answer is the same, and a change of the list forgets it.
    EXPECT_FALSE(rows.Search(BookmarkOf(5), index));
    EXPECT_EQ(index, 2);
    // After selecting 5 the list reads 2, 4, 5, 8. Row 5 is found at index 2, row 1 would go first
    // (0), and row 30 would go past the end (4).
    SelectRow(5);
    EXPECT_TRUE(rows.Search(BookmarkOf(5), index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(rows.Search(BookmarkOf(1), index));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(rows.Search(BookmarkOf(30), index));
    EXPECT_EQ(index, 4);
}

// The fixed seed makes the 400 steps repeat exactly. A std::set of ids serves as the model that
// the bookmark list must match after every step.
TEST_F(SelectionFixture, RandomSelectionsAgreeWithASetOfBookmarks) {
    std::mt19937 random(20261211);
    std::uniform_int_distribution<int> anyRow(1, 30);
    std::bernoulli_distribution select(0.6);
    std::set<int> expected;
    // Search is called on a TBookmarkListEh reference, obtained here by dynamic_cast from
    // SelectedRows().
    auto& rows = dynamic_cast<TBookmarkListEh&>(*grid->SelectedRows());
    for (int step = 0; step < 400; ++step) {
        const int id = anyRow(random);
        const bool selected = select(random);
        SelectRow(id, selected);
        if (selected)
            expected.insert(id);
        else
            expected.erase(id);
        // Every id from 1 to 30 is probed, not just the one changed, so a stale cached search
        // answer would show up at once.
        for (int probe = 1; probe <= 30; ++probe) {
            int index = -1;
            const bool found = rows.Search(BookmarkOf(probe), index);
            ASSERT_EQ(found, expected.count(probe) == 1) << "step " << step << " row " << probe;
            // The expected index is the number of selected ids below the probe. For example, with
            // {3, 9} selected, probe 5 expects index 1.
            ASSERT_EQ(index, std::distance(expected.begin(), expected.lower_bound(probe)));
        }
        // The kind is none exactly when the model set is empty, and rows otherwise.
        ASSERT_EQ(Selection().Kind(), expected.empty() ? gskNoneEh : gskRowsEh);
    }
}

// GoTo puts the dataset on record 2 and SetRow puts the grid on row 2. Clearing calls leaves only
// what selecting the current row does: one repaint of that row and one notice.
TEST_F(SelectionFixture, SelectingARowRepaintsTheCurrentRowAndNotifies) {
    GoTo(2);
    grid->SetRow(2);
    grid->calls.clear();
    grid->SelectedRows()->SelectCurrentRow(true);
    EXPECT_EQ(grid->calls, (std::vector<std::string>{"repaint row 2"}));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(grid->SelectedRows()->IsCurrentRowSelected());
}

// Once the dataset is closed, each of the three row operations must raise EInvalidGridOperation
// with the same message, and none may count a notice.
TEST_F(SelectionFixture, RowOperationsOnAClosedDatasetRaiseAndChangeNothing) {
    SelectRow(2);
    ds.Close();
    // Closing already counted a notice, as the closing case above shows, so the count restarts
    // here to measure only the operations.
    changes = 0;
    for (auto operation : std::vector<std::function<void()>>{
             [&] { grid->SelectedRows()->SelectCurrentRow(true); },
             [&] { grid->SelectedRows()->IsCurrentRowSelected(); },
             [&] { dynamic_cast<TBookmarkListEh&>(*grid->SelectedRows()).CurrentBookmark(); }}) {
        try {
            operation();
            ADD_FAILURE() << "no error";
        } catch (const EInvalidGridOperation& e) {
            EXPECT_STREQ(e.what(), "Cannot perform this operation on a closed dataset");
        }
    }
    // The list was already emptied by Close, and the failed operations leave it empty.
    EXPECT_EQ(grid->SelectedRows()->Count(), 0);
    EXPECT_EQ(changes, 0);
}

// An appended record that is not yet posted has no bookmark. Selecting it adds no entry and no
// notice, and Cancel then discards the record.
TEST(GridSelectionRows, ARecordWithoutABookmarkIsNeverSelected) {
    {
        GridOverRows g;
        g.ds.Append();
        g.grid->SelectedRows()->SelectCurrentRow(true);
        g.ds.Cancel();
        EXPECT_EQ(g.grid->SelectedRows()->Count(), 0);
        EXPECT_EQ(g.changes, 0);
    }
    // Built with 0 and named empty, the fixture gives a grid where selecting the current row also
    // adds nothing and leaves the kind none.
    GridOverRows empty(0);
    empty.grid->SelectedRows()->SelectCurrentRow(true);
    EXPECT_EQ(empty.grid->SelectedRows()->Count(), 0);
    EXPECT_EQ(empty.Selection().Kind(), gskNoneEh);
}

// AsGridRect for rows spans only the selected records the grid shows. Rows 2 and 4 give grid rows
// 2 to 4, and record 12 lies outside the buffer.
TEST_F(SelectionFixture, RowsGridRectCoversTheShownSelectedRecordsOnly) {
    GoTo(1);  // records 1 to 5 are buffered
    SelectRow(2);
    SelectRow(4);
    SelectRow(12);
    GoTo(1);
    EXPECT_EQ(Selection().AsGridRect(), (TGridRect{0, 2, grid->ColCount() - 1, 4}));
    // The active record is where it was.
    EXPECT_EQ(ds.FieldByName("ID")->AsInteger(), 1);
    // From record 25 the buffered records no longer include 3, so the only selected row is off
    // screen and the rect is EmptyGridRectEh.
    GoTo(25);
    grid->SelectedRows()->Clear();
    SelectRow(3);
    GoTo(25);
    EXPECT_EQ(Selection().AsGridRect(), EmptyGridRectEh);
}

// Of 30 records, deleting the three selected ones leaves 27. The list and the kind are cleared,
// and the dataset's controls are enabled again afterwards.
TEST_F(SelectionFixture, DeletingSelectedRecordsRemovesThemFromTheDataset) {
    for (int id : {3, 5, 6}) SelectRow(id);
    dynamic_cast<TBookmarkListEh&>(*grid->SelectedRows()).DeleteSelectedRecords();
    EXPECT_EQ(ds.RecordCount(), 27);
    EXPECT_EQ(grid->SelectedRows()->Count(), 0);
    EXPECT_EQ(Selection().Kind(), gskNoneEh);
    EXPECT_FALSE(ds.ControlsDisabled());
    for (int id : {3, 5, 6}) EXPECT_FALSE(ds.Locate("ID", Variant(id), {}));
}

// The first delete fails and its exception reaches the caller. The controls are still enabled, no
// record is gone (30 remain), and rows 3 and 5 stay selected.
TEST_F(SelectionFixture, AFailingDeleteStopsWithTheDatasetsControlsEnabled) {
    for (int id : {3, 5}) SelectRow(id);
    ds.FailNextDeletes(1);
    EXPECT_THROW(dynamic_cast<TBookmarkListEh&>(*grid->SelectedRows()).DeleteSelectedRecords(), Exception);
    EXPECT_FALSE(ds.ControlsDisabled());
    EXPECT_EQ(SelectedIds(), (std::vector<int>{3, 5}));
    EXPECT_EQ(ds.RecordCount(), 30);
}

// The anchor is column 2 on record 6 and the block is stretched to column 0 on record 3. Top,
// bottom, left and right come out ordered whichever corner came first.
TEST_F(SelectionFixture, RectangleHoldsTheCellsBetweenItsCorners) {
    TDBGridEhSelectionRect& rect = Selection().Rect();
    rect.ExtendTo(2, BookmarkOf(6), false);
    rect.ExtendTo(0, BookmarkOf(3), true);
    EXPECT_EQ(rect.TopRowBookmark(), BookmarkOf(3));
    EXPECT_EQ(rect.GetBottomRow(), BookmarkOf(6));
    EXPECT_EQ(rect.LeftColIndex(), 0);
    EXPECT_EQ(rect.RightColIndex(), 2);
    struct Cell {
        int column;
        int id;
        bool selected;
    };
    // The three cells inside must be selected. Column 3, records 2 and 7, and column -1 lie
    // outside the block and must not be.
    for (const Cell& cell : {Cell{0, 3, true}, Cell{2, 6, true}, Cell{1, 4, true}, Cell{3, 4, false},
                             Cell{1, 2, false}, Cell{1, 7, false}, Cell{-1, 4, false}}) {
        SCOPED_TRACE(std::to_string(cell.column) + ", " + std::to_string(cell.id));
        EXPECT_EQ(Selection().CellIsSelected(cell.column, BookmarkOf(cell.id)), cell.selected);
    }
    // Without keeping the anchor the block starts again.
    rect.ExtendTo(3, BookmarkOf(9), false);
    // The new anchor is the cell just given. A block of only that cell is reported as no
    // selection.
    EXPECT_EQ(rect.AnchorCell().ColumnIndex, 3);
    EXPECT_EQ(Selection().Kind(), gskNoneEh);
}

// CellsBox gives the pixel box of the old block (columns 1 to 2, records 1 to 2) and of the
// stretched one (columns 1 to 3, records 1 to 4). The asserts check that the new box shares the
// left edge and grows right and down.
TEST_F(SelectionFixture, ExtendingARectangleRepaintsOnlyWhatChanged) {
    TDBGridEhSelectionRect& rect = Selection().Rect();
    rect.ExtendTo(1, BookmarkOf(1), false);
    rect.ExtendTo(2, BookmarkOf(2), true);
    const TRect before = rect.CellsBox(1, BookmarkOf(1), BookmarkOf(2), 2);
    const TRect after = rect.CellsBox(1, BookmarkOf(4), BookmarkOf(1), 3);
    ASSERT_FALSE(before.IsEmpty());
    ASSERT_EQ(after.Left, before.Left);
    ASSERT_GT(after.Right, before.Right);
    ASSERT_GT(after.Bottom, before.Bottom);
    const TRect everything{-10000, -10000, 10000, 10000};
    // Validating the whole form first clears any pending paint, so whatever waits afterwards comes
    // from the ExtendTo alone.
    form->ValidateArea(everything);

    rect.ExtendTo(3, BookmarkOf(4), true);

    EXPECT_TRUE(form->NeedsPaint());
    // DifferenceRects works in grid coordinates, so each part is shifted by the grid's origin on
    // the form before it is validated.
    const TPoint origin = grid->FormOrigin();
    for (const TRect& part : DifferenceRects(before, after))
        form->ValidateArea(OffsetRect(part, origin.X, origin.Y));
    // Nothing else waits for painting: the block both shapes share was left alone.
    EXPECT_FALSE(form->NeedsPaint());
}

// DifferenceRects always gives four rects. For boxes that do not meet, these are the two boxes
// themselves and two empty rects. Otherwise they are strips along the four sides, some with zero
// width or height. In "grown down" only the last strip, {0,10,10,20}, has area: the ten new pixel
// rows.
TEST(GridSelectionDifference, DifferenceRectsCoverTheChangedStrips) {
    struct Case {
        const char* what;
        TRect a, b;
        std::array<TRect, 4> parts;
    };
    const Case cases[] = {
        {"apart",
         {0, 0, 10, 10},
         {20, 0, 30, 10},
         {TRect{0, 0, 10, 10}, TRect{20, 0, 30, 10}, TRect{}, TRect{}}},
        {"grown down",
         {0, 0, 10, 10},
         {0, 0, 10, 20},
         {TRect{0, 0, 0, 10}, TRect{0, 0, 10, 0}, TRect{10, 0, 10, 20}, TRect{0, 10, 10, 20}}},
        {"grown right",
         {0, 0, 10, 10},
         {0, 0, 20, 10},
         {TRect{0, 0, 0, 10}, TRect{0, 0, 20, 0}, TRect{10, 0, 20, 10}, TRect{0, 10, 10, 10}}},
        {"shrunk from the top left",
         {0, 0, 20, 20},
         {10, 10, 20, 20},
         {TRect{0, 0, 10, 20}, TRect{10, 0, 20, 10}, TRect{20, 10, 20, 20}, TRect{0, 20, 20, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DifferenceRects(c.a, c.b), c.parts);
    }
}

// With records 1 to 5 shown, a block over records 2 to 9 is cut at the last shown record, giving
// grid rows 2 to 5. Column indexes 1 and 2 are expected as grid columns 2 and 3.
TEST_F(SelectionFixture, RectangleGridRectIsTheShownPartOfTheBlock) {
    GoTo(1);  // records 1 to 5 are buffered
    Selection().Rect().ExtendTo(1, BookmarkOf(2), false);
    Selection().Rect().ExtendTo(2, BookmarkOf(9), true);
    GoTo(1);
    EXPECT_EQ(Selection().AsGridRect(), (TGridRect{2, 2, 3, 5}));
}

// The block exists before Close, so each error below comes from asking about a block without an
// open dataset.
TEST_F(SelectionFixture, RectangleQuestionsWithoutADatasetRaiseTheirErrors) {
    Selection().Rect().ExtendTo(1, BookmarkOf(2), false);
    Selection().Rect().ExtendTo(2, BookmarkOf(4), true);
    ds.Close();
    const TDBGridEhSelectionRect& rect = Selection().Rect();
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {[&] { rect.CellSelected(1, BookmarkOf(3)); },
         "Error in function TDBGridEhSelectionRect.CellSelected"},
        {[&] { rect.GetBottomRow(); }, "Error in TDBGridEhSelectionRect.GetBottomRow"},
        {[&] { rect.TopRowBookmark(); }, "Error in TDBGridEhSelectionRect.TopRowBookmark"},
        {[&] { rect.LeftColIndex(); }, "Error in TDBGridEhSelectionRect.LeftColIndex"},
        {[&] { rect.RightColIndex(); }, "Error in TDBGridEhSelectionRect.RightColIndex"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const EInvalidGridOperation& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// gdoAlwaysShowEditorEh together with the fixture's keepsEditor flag makes Reset end by showing
// the editor. That is the only grid call recorded after the rows are cleared.
TEST_F(SelectionFixture, ResetDropsTheKindAndShowsTheEditorAgainWhereTheGridKeepsIt) {
    grid->SetOptions(grid->Options() + TDBGridEhOptions{gdoAlwaysShowEditorEh});
    grid->keepsEditor = true;
    SelectRow(4);
    grid->calls.clear();
    Selection().Reset();
    EXPECT_EQ(Selection().Kind(), gskNoneEh);
    EXPECT_EQ(grid->SelectedRows()->Count(), 0);
    EXPECT_EQ(grid->calls, (std::vector<std::string>{"show editor"}));
}

// The change handler throws during Reset and the exception reaches the caller. The kind is still
// none and the editor is still shown, so Reset's closing steps run despite the failure.
TEST_F(SelectionFixture, ResetEndsWithNoSelectionEvenWhenClearingFails) {
    grid->SetOptions(grid->Options() + TDBGridEhOptions{gdoAlwaysShowEditorEh});
    grid->keepsEditor = true;
    SelectRow(4);
    grid->calls.clear();
    grid->OnSelectionChange = [](TObject*) { throw Exception("handler failed"); };
    EXPECT_THROW(Selection().Reset(), Exception);
    EXPECT_EQ(Selection().Kind(), gskNoneEh);
    EXPECT_EQ(grid->calls, (std::vector<std::string>{"show editor"}));
}

// Setting the kind it already has does not refresh again, so two calls give one "refresh editors".
TEST_F(SelectionFixture, ChangingTheKindRefreshesTheEditorsOnce) {
    Selection().ChangeKind(gskRectangleEh);
    Selection().ChangeKind(gskRectangleEh);
    EXPECT_EQ(grid->calls, (std::vector<std::string>{"refresh editors"}));
}

// Freeing a grid that still has rows selected must not call OnSelectionChange. The pointer is set
// to null afterwards, so nothing reaches the freed grid through g.grid.
TEST(GridSelectionLifetime, AGridFreedWithASelectionTellsNobody) {
    GridOverRows g;
    g.SelectRow(3);
    int changes = 0;
    g.grid->OnSelectionChange = [&](TObject*) { ++changes; };
    Free(g.grid);
    g.grid = nullptr;
    EXPECT_EQ(changes, 0);
}

}  // namespace
