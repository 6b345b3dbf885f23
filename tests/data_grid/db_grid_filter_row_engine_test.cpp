// The filter row over a TpFIBDataSet on the embedded engine: a condition typed into a filter cell
// reaches the program's OnFilterApply, which, as an application writes it, turns the columns'
// conditions into the dataset's local record filter; the rows kept are those a SELECT with the same
// condition returns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_grid/column.h"
#include "data_grid/column_filter.h"
#include "data_grid/columns.h"
#include "data_grid/db_grid.h"
#include "data_grid/grid_filter.h"
#include "data_grid/grid_unit.h"
#include "platform/db/data_source.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/headless.h"
#include "platform/ui/virtual_keys.h"
#include "tests/firebird_datasets/generated_sql_fixture.h"

namespace {

// One column's condition in the words of a filter text: "NAME LIKE 'B%'", "PHONE IS NULL".
std::string ConditionOf(const std::string& Field, TFilterOperatorKindEh Operator, const Variant& Operand) {
    // FilterOperatorWords is indexed by the operator's enum value, so its entries must stay in
    // TFilterOperatorKindEh order. SQLWords gives the operator's SQL spelling, for example LIKE
    // for the "B%" case.
    const std::string word(FilterOperatorWords[static_cast<std::size_t>(Operator)].SQLWords);
    // The two null operators take no operand. The "=Null" case therefore ends at the words: PHONE
    // followed by IS NULL, with nothing after.
    if (Operator == fokNullEh || Operator == fokNotNullEh)
        return Field + " " + word;
    // FilterValueText turns the operand into filter text. The test checks that the rows this text
    // keeps match the SELECT written with quoted literals such as 'B%'.
    return Field + " " + word + " " + FilterValueText(Operand);
}

// The application's handler: every column's first condition, joined by AND, filters the dataset.
void FilterFromColumns(TCustomDBGridEh& Grid, TDataSet& DataSet) {
    std::string text;
    // Only each column's first operator and operand are read, so a second condition in the same
    // cell plays no part in this handler's filter.
    for (int i = 0; i < Grid.Columns()->Count(); ++i) {
        auto* column = static_cast<TColumnEh*>(Grid.Columns()->Items(i));
        const auto& filter = dynamic_cast<const TSTColumnFilterEh&>(*column->STFilter());
        const TSTFilterExpressionEh& expression = filter.Expression();
        // A column with no condition adds nothing. If no column has one, the text stays empty.
        if (expression.FirstOperator == fokNoneEh)
            continue;
        // The separator goes in only once some condition is already in the text. For conditions A
        // and B, in column order, the result is "A AND B".
        text += (text.empty() ? "" : " AND ") +
                ConditionOf(filter.FilterFieldName(), expression.FirstOperator, expression.FirstOperand);
    }
    // Filtering is switched on only when some column gave a condition. An empty text leaves the
    // dataset unfiltered instead of filtering on nothing.
    DataSet.SetFilterText(text);
    DataSet.SetFiltered(!text.empty());
}

class FilterRowEngine : public gentest::GeneratedSQLEngine {
  protected:
    void SetUp() override {
        // The base fixture runs first, so CLIENTS exists before the two extra rows go in.
        GeneratedSQLEngine::SetUp();
        // Bea, with a NULL phone, gives the "=Null" case a row and also starts with B. Dan has a
        // phone, so IS NULL must leave him out.
        Exec({"INSERT INTO CLIENTS VALUES (4, 'Bea', NULL)", "INSERT INTO CLIENTS VALUES (5, 'Dan', '555')"});
        // Paired with FinalizeDBGridEhUnit in TearDown. It comes before any grid is built by
        // ShowClients.
        InitializeDBGridEhUnit();
    }
    void TearDown() override {
        // The grid is detached from the source before the forms that own it are destroyed and the
        // engine is torn down. grid_ stays null when a test never called ShowClients.
        if (grid_ != nullptr)
            grid_->SetDataSource(nullptr);
        Application->DestroyForms();
        FinalizeDBGridEhUnit();
        GeneratedSQLEngine::TearDown();
    }

    TpFIBDataSet& ShowClients() {
        auto& clients = Clients();
        // The source gets the dataset, and the dataset is opened, before the grid is attached to
        // the source further down.
        source_.SetDataSet(&clients);
        clients.Open();
        Application->CreateForm(&form_);
        form_->SetBounds(0, 0, 400, 300);
        grid_ = NewComponent<TCustomDBGridEh>(form_);
        grid_->SetParent(form_);
        grid_->SetBounds(0, 0, 380, 250);
        // Showing the filter row gives each column a filter cell that Ctrl+Up can enter.
        dynamic_cast<TSTDBGridEhFilter&>(*grid_->STFilter()).SetVisible(true);
        auto& columns = static_cast<TDBGridColumnsEh&>(*grid_->Columns());
        // The columns go in ID, NAME, PHONE order, so column numbers 0, 1 and 2 in the cases mean
        // these three fields.
        for (const char* name : {"ID", "NAME", "PHONE"}) columns.Add()->SetFieldName(name);
        grid_->SetDataSource(&source_);
        // Each apply counts itself in applies_ and rebuilds the whole filter from every column's
        // current condition.
        grid_->OnFilterApply = [this, &clients](TObject*) {
            ++applies_;
            FilterFromColumns(*grid_, clients);
        };
        form_->Show();
        grid_->SetFocus();
        // Showing the form, focusing the grid and pumping messages lets the session's key presses
        // reach the grid.
        ui_.ProcessMessages();
        return clients;
    }
    // The dataset's rows as "ID|NAME|PHONE" (NULL as "-"), from the first on.
    static std::vector<std::string> Rows(TDataSet& DataSet) {
        std::vector<std::string> rows;
        // Starting from First reads every row the filter keeps, wherever the current record was.
        // The loop leaves the dataset at Eof.
        for (DataSet.First(); !DataSet.Eof(); DataSet.Next()) {
            std::string row;
            for (const char* name : {"ID", "NAME", "PHONE"}) {
                TField* field = DataSet.FieldByName(name);
                row += (row.empty() ? "" : "|") + (field->IsNull() ? std::string("-") : field->AsString());
            }
            rows.push_back(row);
        }
        return rows;
    }

    platform::ui::HeadlessSession ui_;
    TDataSource source_{nullptr};
    TForm* form_ = nullptr;
    TCustomDBGridEh* grid_ = nullptr;
    int applies_ = 0;
};

TEST_F(FilterRowEngine, ATypedConditionKeepsTheRowsASelectWithTheSameConditionReturns) {
    struct Case {
        int column;
        const char* typed;
        const char* where;
    };
    const std::vector<Case> cases = {
        {1, "B%", "NAME LIKE 'B%'"},
        {2, "=Null", "PHONE IS NULL"},
        {0, ">2", "ID > 2"},
        {1, "<>Bob", "NAME <> 'Bob'"},
    };
    auto& clients = ShowClients();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts with every column filter cleared and the dataset unfiltered, so only
        // this case's condition counts.
        grid_->ClearAllFilters();
        clients.SetFiltered(false);
        grid_->SelectColumnByIndex(c.column);
        // Ctrl+Up moves from the data into the selected column's filter cell. The typed text goes
        // there, and Enter applies it through OnFilterApply.
        ui_.PressKey(VK_UP, {ssCtrl});
        ui_.TypeText(c.typed);
        ui_.PressKey(VK_RETURN);
        ui_.ProcessMessages();
        // The cell keeps the text as typed, for example "=Null", not the SQL words the handler
        // built from it.
        EXPECT_EQ(grid_->ColumnFilterText(c.column), c.typed);
        // The server rows come ordered by ID, so the comparison also needs the dataset to show its
        // kept rows in ID order.
        EXPECT_EQ(Rows(clients), ServerRows(std::string("SELECT ID, NAME, PHONE FROM CLIENTS WHERE ") +
                                            c.where + " ORDER BY ID"));
    }
    // There is exactly one apply per case. Neither ClearAllFilters nor SetFiltered(false) was
    // counted as an apply.
    EXPECT_EQ(applies_, static_cast<int>(cases.size()));
}

}  // namespace
