// A column's drop-down box: the settings it keeps itself, those it reads and writes in the column's
// pop-up data grid, its copies and its stored form.
#include <functional>
#include <string>

#include "data_controls/spec_row.h"
#include "data_grid/column_cell.h"
#include "data_grid/column_def_values.h"
#include "data_grid/column_drop_down_box.h"
#include "data_grid/popup_data_grid.h"
#include "platform/rtl/class_registry.h"
#include "platform/rtl/form_stream.h"
#include "platform/rtl/reader.h"
#include "tests/data_grid/column_fixture.h"
#include "tests/data_grid/grid_unit_scope.h"

namespace {

// Searches the whole text, so a match may fall anywhere in it. The stored-form tests use it to
// look for single property lines in the grid's written form.
bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// An owner that offers the box its interface but has no drop-down grid; it counts the watches.
class WatchCountingOwner : public TPersistent, public IDropDownBoxOwnerEh {
  public:
    // Counts each call. The list-source case shows that setting the same source twice calls this
    // once, and that clearing the source to nullptr calls it again.
    void WatchComponent(TComponent* /*Component*/) override { ++watches; }
    // There is no drop-down grid behind this owner, so only the watching path is exercised through
    // it; the option methods below do nothing.
    IGridColumnsHostEh* DropDownGridHost() override { return nullptr; }
    TDBLookupGridEhOptions GetDropDownOptions() override { return {}; }
    void SetDropDownOptions(TDBLookupGridEhOptions /*Options*/) override {}
    int watches = 0;
};

// The grid unit runs, so the columns' drop-down grids are pop-up data grids.
struct DropDownBoxes : ColumnsOverData {
    // Lives as long as the fixture. The test built on ColumnsOverData alone, without this scope,
    // finds no drop-down grid and no box columns.
    GridUnitScope unit;

    // Dereferences DropDownBox() without a check, so the column must already have a box.
    TColumnDropDownBoxEh& BoxOf(TColumnEh& column) { return *column.DropDownBox(); }
    // Adds one box column per name: automatic ones through AddAutoColumn, the user's through Add.
    // It needs the box's Columns() to be non-null, which holds only while the grid unit runs;
    // without it Columns() is nullptr.
    void AddBoxColumns(TColumnEh& column, std::initializer_list<const char*> names, bool automatic) {
        TDBGridColumnsEh& columns = *BoxOf(column).Columns();
        for (const char* name : names)
            (automatic ? columns.AddAutoColumn() : columns.Add())->SetFieldName(name);
    }
};

// Each case is a lambda run under SCOPED_TRACE, so a failure names its case. The fixture is not
// reset between cases.
TEST_F(DropDownBoxes, EdgeCases) {
    struct Case {
        const char* what;
        std::function<void(DropDownBoxes&)> check;
    };
    const Case cases[] = {
        {"an owner that is not a column has no columns and ignores options",
         [](DropDownBoxes&) {
             // A plain TPersistent does not offer IDropDownBoxOwnerEh, so the box has no grid to
             // take columns, column defaults or options from.
             TPersistent notAColumn;
             TColumnDropDownBoxEh box(&notAColumn);
             EXPECT_EQ(box.Columns(), nullptr);
             EXPECT_EQ(box.ColumnDefValues(), nullptr);
             // The options are dropped rather than kept: Options() reads back as the empty set.
             box.SetOptions({dlgRowLinesEh, dlgColumnResizeEh});
             EXPECT_EQ(box.Options(), TDBLookupGridEhOptions{});
             EXPECT_FALSE(TColumnDropDownBoxEh::Published().Find("Options")->IsStored(box))
                 << "nothing to read it back into";
         }},
        {"the same list source twice is watched once",
         [](DropDownBoxes& f) {
             // The owner counts how many times the box asks it to watch a component.
             WatchCountingOwner owner;
             TColumnDropDownBoxEh box(&owner);
             box.SetListSource(f.source);
             // The second call passes the same source, so the count stays at one.
             box.SetListSource(f.source);
             EXPECT_EQ(owner.watches, 1);
             // Clearing the source is itself a change, which brings the count to two.
             box.SetListSource(nullptr);
             EXPECT_EQ(owner.watches, 2);
             EXPECT_EQ(box.ListSource(), nullptr);
         }},
        {"a box whose columns are automatic empties the target's columns",
         [](DropDownBoxes& f) {
             TColumnEh* target = f.ColumnFor("ID");
             TColumnEh* automatic = f.ColumnFor("NAME");
             f.AddBoxColumns(*target, {"ID", "NAME"}, false);
             f.AddBoxColumns(*automatic, {"NAME"}, true);
             // Guards the point of the case: the target starts with user columns, and Assign must
             // replace that state.
             ASSERT_TRUE(f.BoxOf(*target).ColumnsCustomized());
             // The source box holds only an automatic column, so after Assign the target's
             // collection is no longer customized.
             f.BoxOf(*target).Assign(f.BoxOf(*automatic));
             // The grid keeps one placeholder column of its own while it has none of the user's.
             const TDBGridColumnsEh& left = *f.BoxOf(*target).Columns();
             EXPECT_FALSE(left.IsCustomized());
             // The count may be one, the placeholder. The loop checks that whatever is left is
             // automatic.
             for (int i = 0; i < left.Count(); ++i) EXPECT_TRUE(left.ColumnAt(i)->IsAutoColumn());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.check(*this);
    }
}

TEST_F(DropDownBoxes, AssignCopiesEverySettingAndTheUsersColumns) {
    TColumnEh* from = ColumnFor("ID");
    TColumnEh* to = ColumnFor("NAME");
    TColumnDropDownBoxEh& source = BoxOf(*from);
    // Each setting is moved off its default, so a copy that kept the defaults would fail the
    // checks below.
    source.SetAutoFitColWidths(false);
    source.SetUseMultiTitle(true);
    source.SetOptions({dlgRowLinesEh, dlgMultiSortMarkingEh});
    source.SetListSource(this->source);
    source.ColumnDefValues()->SetEndEllipsis(true);
    AddBoxColumns(*from, {"NAME", "ID"}, false);
    // The target is given different options first, so the check that Assign overwrote them means
    // something.
    BoxOf(*to).SetOptions({dlgColumnResizeEh});

    // Assigning the column carries its drop-down box along with it.
    to->Assign(*from);

    const TColumnDropDownBoxEh& copy = BoxOf(*to);
    EXPECT_FALSE(copy.AutoFitColWidths());
    EXPECT_TRUE(copy.UseMultiTitle());
    EXPECT_EQ(copy.Options(), (TDBLookupGridEhOptions{dlgRowLinesEh, dlgMultiSortMarkingEh}));
    EXPECT_EQ(copy.ListSource(), this->source);
    EXPECT_TRUE(copy.ColumnDefValues()->EndEllipsis());
    // ASSERT rather than EXPECT, because the two ColumnAt calls below would index past the end if
    // the count were wrong.
    ASSERT_EQ(copy.Columns()->Count(), 2);
    EXPECT_EQ(copy.Columns()->ColumnAt(0)->FieldName(), "NAME");
    EXPECT_EQ(copy.Columns()->ColumnAt(1)->FieldName(), "ID");
    // Separate collections: editing one box's columns afterwards does not touch the other's.
    EXPECT_NE(copy.Columns(), source.Columns()) << "the columns are copied, not shared";
}

TEST_F(DropDownBoxes, TheColumnsDropDownGridIsAPopupDataGridThatFollowsTheBox) {
    TColumnEh* column = ColumnFor("NAME");
    // dynamic_cast gives nullptr if the drop-down grid is some other kind of grid, and the ASSERT
    // then stops the test.
    auto* popup = dynamic_cast<TPopupDataGridEh*>(column->DropDownGrid());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Name(), "DataList");
    // A second call returns the same object rather than building a new grid.
    EXPECT_EQ(column->DropDownGrid(), popup) << "made once";
    EXPECT_EQ(BoxOf(*column).Options(), TDBLookupGridEhOptions{dlgColLinesEh}) << "the grid's own default";

    // Options go both ways: setting them on the box shows on the popup, and setting them on the
    // popup shows through the box. The box keeps no copy of its own.
    BoxOf(*column).SetOptions({dlgRowLinesEh, dlgAutoSortMarkingEh});
    EXPECT_EQ(popup->Options(), (TDBLookupGridEhOptions{dlgRowLinesEh, dlgAutoSortMarkingEh}));
    popup->SetOptions({dlgColumnResizeEh});
    EXPECT_EQ(BoxOf(*column).Options(), TDBLookupGridEhOptions{dlgColumnResizeEh});
    // Columns and column defaults are the popup's own objects, not copies.
    EXPECT_EQ(BoxOf(*column).Columns(), popup->Columns());
    EXPECT_EQ(BoxOf(*column).ColumnDefValues(), popup->ColumnDefValues());

    // Lookup display fields and spec-row text set on the column reach the popup's ListField and
    // SpecRow.
    column->SetLookupDisplayFields("NAME;ID");
    EXPECT_EQ(popup->ListField(), "NAME;ID");
    column->DropDownSpecRow()->SetCellsText("(none)");
    EXPECT_EQ(popup->SpecRow()->CellsText(), "(none)");
}

TEST_F(ColumnsOverData, WithoutTheGridUnitAColumnsBoxHasNoDropDownGrid) {
    TColumnEh* column = ColumnFor("NAME");
    EXPECT_EQ(column->DropDownGrid(), nullptr);
    EXPECT_EQ(column->DropDownBox()->Columns(), nullptr);
    // The whole form text is printed on failure, so the stray property can be seen.
    EXPECT_FALSE(Has(ComponentToText(*grid), "DropDownBox.")) << ComponentToText(*grid);
}

TEST_F(DropDownBoxes, TheListSourceGivesTheListDatasetUntilItIsFreed) {
    OpenData();
    TColumnEh* column = ColumnFor("NAME");
    // The NAME column has no lookup and no list source yet.
    EXPECT_EQ(ColumnListDataSet(*column), nullptr) << "a plain field has no lookup dataset";
    TMemoryDataSet list;
    // The source belongs to the form, so freeing it sends the notification the box relies on
    // below.
    auto* listSource = NewComponent<TDataSource>(form);
    listSource->SetDataSet(&list);
    BoxOf(*column).SetListSource(listSource);
    EXPECT_EQ(ColumnListDataSet(*column), &list);

    // Once the source is freed, the box's ListSource goes back to nullptr and the column has no
    // list dataset, so nothing points at the freed object.
    Free(listSource);
    EXPECT_EQ(BoxOf(*column).ListSource(), nullptr) << "the grid heard of it and the box forgot it";
    EXPECT_EQ(ColumnListDataSet(*column), nullptr);
}

TEST_F(DropDownBoxes, AStoredFormKeepsTheBoxAndOnlyCustomizedColumns) {
    // Owned by the grid, so the source is written with the grid's form under its name Clients and
    // can be found again by that name when read back.
    auto* listSource = NewComponent<TDataSource>(grid);
    listSource->SetName("Clients");
    TColumnEh* edited = ColumnFor("ID");
    ColumnFor("NAME");
    TColumnEh* automatic = ColumnFor("PAID");
    TColumnDropDownBoxEh& box = BoxOf(*edited);
    box.SetAutoFitColWidths(false);
    box.SetUseMultiTitle(true);
    box.SetOptions({dlgColumnResizeEh, dlgRowLinesEh});
    box.SetListSource(listSource);
    box.ColumnDefValues()->SetEndEllipsis(true);
    // Only the edited column gets user columns; PAID's box gets an automatic one, which must not
    // be written.
    AddBoxColumns(*edited, {"NAME"}, false);
    AddBoxColumns(*automatic, {"NAME"}, true);

    const std::string text = ComponentToText(*grid);
    EXPECT_TRUE(Has(text, "DropDownBox.AutoFitColWidths = False")) << text;
    EXPECT_TRUE(Has(text, "DropDownBox.UseMultiTitle = True")) << text;
    EXPECT_TRUE(Has(text, "DropDownBox.Options = [dlgColumnResizeEh, dlgRowLinesEh]")) << text;
    EXPECT_TRUE(Has(text, "DropDownBox.ListSource = Clients")) << text;
    EXPECT_TRUE(Has(text, "DropDownBox.ColumnDefValues.EndEllipsis = True")) << text;
    // Finds the first DropDownBox.Columns entry and then searches past it. A second match would
    // mean the automatic column of PAID was stored too.
    const auto first = text.find("DropDownBox.Columns");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("DropDownBox.Columns", first + 1), std::string::npos)
        << "automatic columns are not written" << text;

    TClassRegistry classes;
    // The reader builds the Clients source by class name, so TDataSource must be registered before
    // reading.
    classes.RegisterClass<TDataSource>("TDataSource");
    // A fresh grid with no owner, so everything it holds comes from the text alone.
    auto copy = MakeComponent<ColumnsTestGrid>(nullptr);
    TReader(text, classes).ReadRootComponent(*copy);
    ASSERT_EQ(copy->GridColumns().Count(), 3);
    // Column 0 is ID, the one whose box was edited.
    const TColumnDropDownBoxEh& read = *copy->GridColumns().ColumnAt(0)->DropDownBox();
    EXPECT_FALSE(read.AutoFitColWidths());
    EXPECT_TRUE(read.UseMultiTitle());
    EXPECT_EQ(read.Options(), (TDBLookupGridEhOptions{dlgColumnResizeEh, dlgRowLinesEh}));
    ASSERT_NE(read.ListSource(), nullptr);
    EXPECT_EQ(read.ListSource()->Name(), "Clients");
    EXPECT_TRUE(read.ColumnDefValues()->EndEllipsis());
    ASSERT_EQ(read.Columns()->Count(), 1);
    EXPECT_EQ(read.Columns()->ColumnAt(0)->FieldName(), "NAME");
    // Writing the read copy gives back exactly the same text, so reading and writing lose nothing
    // for these settings.
    EXPECT_EQ(ComponentToText(*copy), text);
}

}  // namespace
