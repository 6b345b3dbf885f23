// The grid's columns in its stored form: written only when they were made by the user (or differ
// from the inherited form's), and read back in place of the columns the grid had.
#include <gtest/gtest.h>

#include <string>

#include "data_grid/columns.h"
#include "data_grid/db_grid.h"
#include "platform/rtl/form_stream.h"
#include "platform/rtl/reader.h"
#include "platform/ui/headless.h"

namespace {

// Columns the user made (customized) or the grid made from fields, each with its sort marker.
TObjectPtr<TCustomDBGridEh> GridWithColumns(std::initializer_list<TSortMarkerEh> markers, bool customized) {
    TObjectPtr<TCustomDBGridEh> grid = MakeComponent<TCustomDBGridEh>(nullptr);
    grid->SetName("Grid1");
    // The multi-sort option is added to the grid's existing extended options rather than replacing
    // them, so a grid can hold several columns that each carry a marker.
    grid->SetExtOptions(grid->ExtOptions() + TDBGridEhExtOptions{gxoMultiSortMarkingEh});
    TDBGridColumnsEh& columns = *grid->Columns();
    for (TSortMarkerEh marker : markers)
        (customized ? columns.Add() : columns.AddAutoColumn())->SetSortMarker(marker);
    return grid;
}

// Any "Columns" anywhere in the stored text counts as the columns having been written.
bool WritesColumns(const std::string& text) {
    return text.find("Columns") != std::string::npos;
}

TEST(DBGridStoredForm, ColumnsAreWrittenOnlyWhenCustomized) {
    platform::ui::HeadlessSession ui;
    auto fromFields = GridWithColumns({smNoneEh, smUpEh}, false);
    EXPECT_FALSE(WritesColumns(ComponentToText(*fromFields)));

    auto made = GridWithColumns({smNoneEh, smUpEh, smDownEh}, true);
    const std::string text = ComponentToText(*made);
    ASSERT_TRUE(WritesColumns(text));

    // The grid read into already has four field-made columns, all marked down, so a count of three
    // with the stored markers shows the read columns replace the old ones.
    auto readBack = GridWithColumns({smDownEh, smDownEh, smDownEh, smDownEh}, false);
    TReader(text).ReadRootComponent(*readBack);
    ASSERT_EQ(readBack->Columns()->Count(), 3);
    EXPECT_EQ(readBack->Columns()->ColumnAt(0)->SortMarker(), smNoneEh);
    EXPECT_EQ(readBack->Columns()->ColumnAt(1)->SortMarker(), smUpEh);
    EXPECT_EQ(readBack->Columns()->ColumnAt(2)->SortMarker(), smDownEh);
    EXPECT_TRUE(readBack->Columns()->IsCustomized());
    // ColCount includes the indicator column, so it is the three read columns plus
    // IndicatorOffset.
    EXPECT_EQ(readBack->ColCount(), 3 + readBack->IndicatorOffset());
}

TEST(DBGridStoredForm, AgainstAnInheritedFormOnlyDifferentColumnsAreWritten) {
    platform::ui::HeadlessSession ui;
    struct Case {
        const char* what;
        std::initializer_list<TSortMarkerEh> ancestor;
        bool ancestorCustomized;
        bool written;
    };
    // Against an ancestor, nothing is written only when its columns are user-made and match in
    // count and markers; an ancestor whose columns came from fields differs even with the same
    // markers.
    const Case cases[] = {
        {"the same columns", {smNoneEh, smUpEh}, true, false},
        {"another marker", {smNoneEh, smDownEh}, true, true},
        {"another count", {smNoneEh}, true, true},
        {"ancestor from fields", {smNoneEh, smUpEh}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto ancestor = GridWithColumns(c.ancestor, c.ancestorCustomized);
        auto grid = GridWithColumns({smNoneEh, smUpEh}, true);
        EXPECT_EQ(WritesColumns(ComponentToText(*grid, ancestor.get())), c.written);
    }
}

}  // namespace
