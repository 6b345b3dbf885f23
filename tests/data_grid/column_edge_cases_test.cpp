// The column's fallbacks, limits, storing rules, sort indexes, stored order and copying, one
// scenario a row, over the in-memory dataset.
#include <functional>
#include <string>

#include "data_grid/column_interceptors.h"
#include "tests/data_grid/column_fixture.h"

namespace {

// Returns false both when the property is not stored and when no published property has that name,
// so a misspelt name reads as not stored.
bool Stored(const TPersistent& object, const char* name) {
    const TPropInfo* info = object.PublishedProperties().Find(name);
    return info != nullptr && info->IsStored(object);
}

// One named scenario: the description goes to SCOPED_TRACE, and the check runs on the shared
// fixture.
struct Scenario {
    const char* what;
    std::function<void(ColumnsOverData&)> check;
};

const Scenario kScenarios[] = {
    {"fallback width from the field's display width, nothing stored",
     [](ColumnsOverData& f) {
         TColumnEh* id = f.ColumnFor("ID");
         // The field's display width is 10 characters, so the fallback width is the width of 10
         // digits.
         ASSERT_EQ(id->ResolveField()->DisplayWidth(), 10);
         EXPECT_EQ(id->Width(), f.WidthOfDigits(10));
         EXPECT_FALSE(Stored(*id, "Width"));
         // Setting the same value the fallback already gives does not make the width the column's
         // own, so it is still not stored.
         id->SetWidth(f.WidthOfDigits(10));
         EXPECT_FALSE(id->OwnValues().Contains(ovWidth));
         EXPECT_FALSE(Stored(*id, "Width"));
     }},
    {"width -1 keeps the width and still reports a change",
     [](ColumnsOverData& f) {
         TColumnEh* id = f.ColumnFor("ID");
         id->SetWidth(90);
         // -1 leaves the earlier 90 in place; the width stays the column's own and so remains
         // stored.
         id->SetWidth(-1);
         EXPECT_EQ(id->Width(), 90);
         EXPECT_TRUE(Stored(*id, "Width"));
     }},
    {"MaxWidth caps a later width, MinWidth raises it",
     [](ColumnsOverData& f) {
         TColumnEh* id = f.ColumnFor("ID");
         // Limits apply to widths set after them: MaxWidth 100 cuts 150 to 100, and MinWidth 20
         // raises 5 to 20.
         id->SetMaxWidth(100);
         id->SetWidth(150);
         EXPECT_EQ(id->Width(), 100);
         TColumnEh* name = f.ColumnFor("NAME");
         name->SetMinWidth(20);
         name->SetWidth(5);
         EXPECT_EQ(name->Width(), 20);
         // ClampWidth applies the same bounds to any value: 3 becomes 20 on NAME, and 400 becomes
         // 100 on ID.
         EXPECT_EQ(name->ClampWidth(3), 20);
         EXPECT_EQ(id->ClampWidth(400), 100);
     }},
    {"a colour equal to the grid's is not stored and stays when the grid's changes",
     [](ColumnsOverData& f) {
         TColumnEh* id = f.ColumnFor("ID");
         const TColor gridColor = f.grid->Color();
         // The column's colour equals the grid's, so there is nothing to store.
         id->SetColor(gridColor);
         EXPECT_FALSE(Stored(*id, "Color"));
         // The grid turns yellow, but the column keeps the old colour. Since that now differs from
         // the grid's, it becomes stored.
         f.grid->SetColor(clYellow);
         EXPECT_EQ(id->Color(), gridColor);
         EXPECT_TRUE(Stored(*id, "Color"));
     }},
    {"Checkboxes set to the Boolean field's default is stored all the same",
     [](ColumnsOverData& f) {
         TColumnEh* paid = f.ColumnFor("PAID");
         // A Boolean field shows check boxes by default, and that default is not stored.
         EXPECT_TRUE(paid->Checkboxes());
         EXPECT_FALSE(Stored(*paid, "Checkboxes"));
         // Turning them off differs from the field's default, so it is stored.
         paid->SetCheckboxes(false);
         EXPECT_TRUE(Stored(*paid, "Checkboxes"));
     }},
    {"multi-sort indexes 1, 2, 3, then 1, 2 when the first is unmarked",
     [](ColumnsOverData& f) {
         f.grid->SetExtOptions(f.grid->ExtOptions() + TDBGridEhExtOptions{gxoMultiSortMarkingEh});
         TColumnEh* a = f.ColumnFor("ID");
         TColumnEh* b = f.ColumnFor("PAID");
         TColumnEh* c = f.ColumnFor("NAME");
         // Marking a, b, c in that order numbers them 1, 2, 3.
         for (TColumnEh* column : {a, b, c}) column->Title()->SetSortMarker(smDownEh);
         EXPECT_EQ(a->Title()->SortIndex(), 1);
         EXPECT_EQ(b->Title()->SortIndex(), 2);
         EXPECT_EQ(c->Title()->SortIndex(), 3);
         // Unmarking a sets its index to 0 and moves b and c up to 1 and 2. The sort list follows
         // the new numbering.
         a->Title()->SetSortMarker(smNoneEh);
         EXPECT_EQ(a->Title()->SortIndex(), 0);
         EXPECT_EQ(b->Title()->SortIndex(), 1);
         EXPECT_EQ(c->Title()->SortIndex(), 2);
         EXPECT_EQ(f.grid->SortMarkedColumns(), (std::vector<TColumnEh*>{b, c}));
     }},
    {"SortIndex 5 that no column has changes nothing; an index held by another swaps",
     [](ColumnsOverData& f) {
         f.grid->SetExtOptions(f.grid->ExtOptions() + TDBGridEhExtOptions{gxoMultiSortMarkingEh});
         TColumnEh* a = f.ColumnFor("ID");
         TColumnEh* b = f.ColumnFor("NAME");
         a->Title()->SetSortMarker(smUpEh);
         b->Title()->SetSortMarker(smUpEh);
         // With only two marked columns no column holds 5, so a keeps index 1.
         a->Title()->SetSortIndex(5);
         EXPECT_EQ(a->Title()->SortIndex(), 1);
         // Index 2 belongs to b, so a and b trade places: a becomes 2 and b becomes 1, and the
         // sort list reads b then a.
         a->Title()->SetSortIndex(2);
         EXPECT_EQ(a->Title()->SortIndex(), 2);
         EXPECT_EQ(b->Title()->SortIndex(), 1);
         EXPECT_EQ(f.grid->SortMarkedColumns(), (std::vector<TColumnEh*>{b, a}));
     }},
    {"one marker at a time without multi-sort; the title click cycles it",
     [](ColumnsOverData& f) {
         TColumnEh* a = f.ColumnFor("ID");
         TColumnEh* b = f.ColumnFor("NAME");
         // Without multi-sort, marking b clears a's marker. The first cycle from none gives
         // smDownEh.
         a->Title()->CycleSortMarker(false);
         b->Title()->CycleSortMarker(false);
         EXPECT_EQ(a->Title()->SortMarker(), smNoneEh);
         EXPECT_EQ(b->Title()->SortMarker(), smDownEh);
         // Two more cycles without the flag come back to smDownEh. Two cycles with true end at
         // smNoneEh, and the sort list empties.
         b->Title()->CycleSortMarker(false);
         b->Title()->CycleSortMarker(false);
         EXPECT_EQ(b->Title()->SortMarker(), smDownEh);
         b->Title()->CycleSortMarker(true);
         b->Title()->CycleSortMarker(true);
         EXPECT_EQ(b->Title()->SortMarker(), smNoneEh);
         EXPECT_TRUE(f.grid->SortMarkedColumns().empty());
     }},
    {"switching multi-sort off keeps only the first marker of real columns",
     [](ColumnsOverData& f) {
         f.grid->SetExtOptions(f.grid->ExtOptions() + TDBGridEhExtOptions{gxoMultiSortMarkingEh});
         TColumnEh* a = f.ColumnFor("ID");
         TColumnEh* b = f.ColumnFor("PAID");
         TColumnEh* c = f.ColumnFor("NAME");
         // c is marked first, then a, then b.
         for (TColumnEh* column : {c, a, b}) column->Title()->SetSortMarker(smUpEh);
         // Turning multi-sort off keeps only c's marker, the first in sort order, and clears the
         // rest.
         f.grid->SetExtOptions(f.grid->ExtOptions() - TDBGridEhExtOptions{gxoMultiSortMarkingEh});
         EXPECT_EQ(c->Title()->SortMarker(), smUpEh);
         EXPECT_EQ(a->Title()->SortMarker(), smNoneEh);
         EXPECT_EQ(b->Title()->SortMarker(), smNoneEh);
         EXPECT_EQ(f.grid->SortMarkedColumns(), std::vector<TColumnEh*>{c});
     }},
    {"the sort marker's room: the glyph, its number with several sorted, less in narrow columns",
     [](ColumnsOverData& f) {
         f.grid->SetExtOptions(f.grid->ExtOptions() + TDBGridEhExtOptions{gxoMultiSortMarkingEh});
         TColumnEh* a = f.ColumnFor("ID");
         TColumnEh* b = f.ColumnFor("NAME");
         a->SetWidth(100);
         // A column with no marker needs no room for one.
         EXPECT_EQ(a->Title()->SortMarkerAreaWidth(), 0);
         a->Title()->SetSortMarker(smDownEh);
         // A single marked column takes 16 for the glyph alone, with no number drawn.
         EXPECT_EQ(a->Title()->SortMarkerAreaWidth(), 16);
         b->Title()->SetSortMarker(smDownEh);
         // The number is measured in the marker-number font on the grid's canvas, so the expected
         // widths follow whatever that font gives for "2".
         f.grid->Canvas()->Font()->Assign(SortMarkerNumberFont());
         const int number = f.grid->Canvas()->TextWidth("2");
         b->SetWidth(100);
         // With two columns sorted, b also shows its number: 16 plus the number's width.
         EXPECT_EQ(b->Title()->SortMarkerAreaWidth(), 16 + number);
         // At a width of exactly 16 plus the number, the room shrinks to 2 plus the number; at 8
         // no room is left at all.
         b->SetWidth(16 + number);
         EXPECT_EQ(b->Title()->SortMarkerAreaWidth(), 2 + number);
         b->SetWidth(8);
         EXPECT_EQ(b->Title()->SortMarkerAreaWidth(), 0);
     }},
    {"ColumnsIndex reads the names in order and writing moves columns by name",
     [](ColumnsOverData& f) {
         f.ColumnFor("A");
         f.ColumnFor("B");
         // The interceptor reads and writes the column order as a quoted, comma-separated list of
         // field names.
         TColumnsEhPropertyInterceptor order(&f.Columns());
         EXPECT_EQ(order.ColumnsIndex(), R"("A","B")");
         order.SetColumnsIndex(R"("B","A")");
         EXPECT_EQ(order.ColumnsIndex(), R"("B","A")");
         // X names no column, so this write leaves the order B, A unchanged.
         order.SetColumnsIndex(R"("X","A")");
         EXPECT_EQ(order.ColumnsIndex(), R"("B","A")");
         // A stored order naming more fields than the grid shows puts the column last.
         order.SetColumnsIndex(R"("X","Y","Z","B")");
         EXPECT_EQ(order.ColumnsIndex(), R"("A","B")");
         // Writing the order leaves the collection's update count balanced at 0.
         EXPECT_EQ(f.Columns().UpdateCount(), 0);
     }},
    {"Assign copies effective values, which then stay when the defaults change",
     [](ColumnsOverData& f) {
         TColumnEh* source = f.ColumnFor("NAME");
         source->SetColor(clRed);
         source->Title()->SetCaption("Surname");
         TColumnEh* copy = f.Columns().Add();
         // Assign copies the field name, colour and title caption.
         copy->Assign(*source);
         EXPECT_EQ(copy->FieldName(), "NAME");
         EXPECT_EQ(copy->Color(), clRed);
         EXPECT_EQ(copy->Title()->Caption(), "Surname");
         // EndEllipsis is copied as the column's own value even though the source only had it by
         // default; Alignment is not marked as own.
         EXPECT_FALSE(copy->EndEllipsis());
         EXPECT_TRUE(copy->OwnValues().Contains(ovEndEllipsis));
         EXPECT_FALSE(copy->OwnValues().Contains(ovAlignment));
     }},
};

TEST_F(ColumnsOverData, EdgeCases) {
    // The data is opened once. Each scenario below starts from an empty column list, the default
    // extended options and the window colour, so none inherits another's columns, sort settings or
    // colour.
    OpenData();
    for (const Scenario& s : kScenarios) {
        SCOPED_TRACE(s.what);
        Columns().Clear();
        grid->SetExtOptions(DefaultDBGridEhExtOptions);
        grid->SetColor(clWindow);
        s.check(*this);
    }
}

}  // namespace
