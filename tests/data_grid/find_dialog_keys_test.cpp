// The find dialog's keys in modeless and modal use, its one instance per program, its controls, and
// what it does when its grid or the grid's columns go away while it is open.
#include "platform/rtl/timer.h"
#include "platform/ui/label.h"
#include "tests/data_grid/find_dialog_fixture.h"

namespace find_dialog_test {
namespace {

TEST(FindDialogKeys, ModelessEnterSearchesAndEscClosesOnceTheTextIsNoLongerModified) {
    GridWithFindDialog g;
    TDBGridEhFindDlg& dialog = g.Open();
    // Focus starts in the pattern box, so the text typed below lands in cbText rather than on a
    // button.
    ASSERT_EQ(dialog.ActiveControl(), dialog.cbText);
    // Opened without the modal flag, the dialog stays above its form while the grid keeps working.
    EXPECT_EQ(dialog.FormStyle(), fsStayOnTop);
    // The last entry of the scope box is "<All>", so every column of the grid is searched.
    dialog.cbFindIn->SetItemIndex(dialog.cbFindIn->Items()->Count() - 1);
    g.ui.TypeText("омск");
    // Esc in an edit whose text was typed stays with the edit.
    g.ui.PressKey(VK_ESCAPE);
    EXPECT_TRUE(dialog.Visible());
    // The pattern is set directly after the Esc the edit kept, so the search below runs on a known
    // text.
    dialog.cbText->SetText("омск");
    g.ui.PressKey(VK_RETURN);
    // The Enter went to the dialog's search, which moved the grid to record 3 and its CITY cell.
    EXPECT_EQ(g.RecordId(), 3);
    EXPECT_EQ(g.CurrentColumn(), "CITY");
    // The search clears the edit's Modified flag, and that is what lets the next Esc reach the
    // dialog and close it.
    EXPECT_FALSE(dialog.cbText->Modified());
    g.ui.PressKey(VK_ESCAPE);
    EXPECT_FALSE(dialog.Visible());
    // The window is checked as well as Visible, so a form that only reports itself hidden would
    // fail here.
    EXPECT_FALSE(g.ui.System().WindowShown(dialog));
}

TEST(FindDialogKeys, AClickOnFindSearchesOnceAndEnterOnTheFocusedButtonToo) {
    GridWithFindDialog g;
    TDBGridEhFindDlg& dialog = g.Open("бор");
    dialog.cbFindIn->SetItemIndex(dialog.cbFindIn->Items()->Count() - 1);
    // One click must search exactly once: a second search would already have gone on to record 4.
    g.ui.Click(dialog.bFind);
    EXPECT_EQ(g.RecordId(), 3);
    // The click leaves focus on bFind, so the Enter below goes to the focused button and searches
    // on from record 3.
    ASSERT_EQ(dialog.ActiveControl(), dialog.bFind);
    g.ui.PressKey(VK_RETURN);
    EXPECT_EQ(g.RecordId(), 4);
    // Neither search failed, so no not-found message was shown.
    EXPECT_TRUE(g.Messages().empty());
}

TEST(FindDialogKeys, AnOpenDropDownKeepsEnterAndEsc) {
    GridWithFindDialog g;
    TDBGridEhFindDlg& dialog = g.Open("омск");
    dialog.cbFindIn->SetItemIndex(dialog.cbFindIn->Items()->Count() - 1);
    // A history entry gives the drop-down list something to show.
    dialog.cbText->Items()->Add("курск");
    for (WORD key : {VK_RETURN, VK_ESCAPE}) {
        SCOPED_TRACE(key);
        // Each key starts from record 1, so a search it wrongly started would move the grid to
        // record 3.
        g.GoTo(1);
        // Alt+Down opens the pattern box's list; Enter or Esc must then only close that list.
        g.ui.PressKey(VK_DOWN, {ssAlt});
        ASSERT_TRUE(dialog.cbText->ListVisible());
        g.ui.PressKey(key);
        EXPECT_FALSE(dialog.cbText->ListVisible());
        EXPECT_TRUE(dialog.Visible());
        EXPECT_EQ(g.RecordId(), 1);
        EXPECT_TRUE(g.Messages().empty());
    }
}

// Runs steps one per timer tick while a modal loop waits.
void RunFromTimer(TComponent* owner, std::vector<std::function<void()>> steps) {
    // The timer belongs to the owner, so it is freed with it and needs no cleanup here.
    auto* timer = NewComponent<TTimer>(owner);
    timer->SetInterval(10);
    // The lambda holds its own copy of the steps and a counter that survives between ticks, which
    // is why it is mutable.
    timer->OnTimer = [timer, steps, next = std::size_t{0}](TObject*) mutable {
        // With two steps, the first tick (next 0) runs step 0; the second (next 1, 1 + 1 >= 2)
        // disables the timer and runs step 1, so no tick reads past the end.
        if (next + 1 >= steps.size())
            timer->SetEnabled(false);
        steps[next++]();
    };
}

TEST(FindDialogKeys, ModalEnterSearchesAndEscClosesThroughTheCancelButton) {
    GridWithFindDialog g;
    g.SelectColumn("CITY");
    bool sawModal = false;
    // These steps run on ticks inside the modal loop that FindHook below enters, because that call
    // does not return until the dialog closes.
    RunFromTimer(g.form, {[&] {
                              TDBGridEhFindDlg& dialog = *GridFindDialog();
                              // Shown modally, the dialog uses fsNormal rather than the
                              // fsStayOnTop of its modeless use.
                              sawModal = dialog.Modal() && dialog.FormStyle() == fsNormal;
                              g.ui.PressKey(VK_RETURN);
                          },
                          [&] { g.ui.PressKey(VK_ESCAPE); }});
    // The last argument asks for the modal form; the call blocks until the second step's Esc ends
    // the loop.
    DBGridEhUnit()->FindHook(g.grid, "омск", {}, true);
    EXPECT_TRUE(sawModal);
    EXPECT_EQ(g.RecordId(), 3);
    EXPECT_FALSE(GridFindDialog()->Visible());
    // Esc closed the dialog through bCancel, whose ModalResult is mrCancel.
    EXPECT_EQ(GridFindDialog()->ModalResult(), mrCancel);
}

TEST(FindDialogKeys, OneDialogServesEveryGridAndKeepsItsSettings) {
    GridWithFindDialog g;
    // No dialog exists until a grid first asks for one.
    EXPECT_EQ(GridFindDialog(), nullptr);
    TDBGridEhFindDlg& first = g.Open("омск");
    // Being owned by Application, the dialog outlives any single grid or form.
    EXPECT_EQ(first.Owner(), Application);
    first.cbCharCase->SetChecked(true);
    first.cbFindDirection->SetItemIndex(fdDownEh);
    g.ui.PressKey(VK_RETURN);
    auto* other = NewComponent<TCustomDBGridEh>(g.form);
    other->SetParent(g.form);
    // The comma operator first opens the dialog for the second grid, modeless, then takes the
    // shared instance.
    TDBGridEhFindDlg& again = *(DBGridEhUnit()->FindHook(other, "", {}, false), GridFindDialog());
    EXPECT_EQ(&again, &first);
    // The same instance is retargeted at the grid that asked last.
    EXPECT_EQ(again.FindGrid(), other);
    EXPECT_TRUE(again.cbCharCase->Checked());
    // Case and direction settings made for the first grid carry over to the second.
    EXPECT_EQ(again.cbFindDirection->ItemIndex(), fdDownEh);
    // The pattern searched for the first grid stays in the history.
    EXPECT_EQ(again.cbText->Items()->CommaText(), "омск");
    // A grid without a data source: the click only records the pattern.
    again.cbText->SetText("курск");
    g.ui.PressKey(VK_RETURN);
    EXPECT_EQ(again.cbText->Items()->CommaText(), "омск,курск");
}

TEST(FindDialogKeys, AFreedGridIsForgottenAndNothingOfItIsSearched) {
    GridWithFindDialog g;
    TDBGridEhFindDlg& dialog = g.Open("омск");
    // The data source is detached before the grid is freed.
    g.grid->SetDataSource(nullptr);
    Free(g.grid);
    // Clearing the pointer keeps anything later from reaching the freed grid.
    g.grid = nullptr;
    // The dialog is told of the grid's freeing and drops its reference.
    EXPECT_EQ(dialog.FindGrid(), nullptr);
    EXPECT_EQ(dialog.SearchColumns().Count(), 0);
    // With no grid left, the scope box holds only "<All>" and no columns stand behind it.
    EXPECT_EQ(dialog.cbFindIn->Items()->CommaText(), "<All>");
    // Enter then searches nothing and reports nothing.
    g.ui.PressKey(VK_RETURN);
    EXPECT_TRUE(g.Messages().empty());
}

TEST(FindDialogKeys, ColumnsMadeAnewWhileTheDialogIsOpenAreSearchedInstead) {
    GridWithFindDialog g;
    g.SelectColumn("CITY");
    TDBGridEhFindDlg& dialog = g.Open("тверь");
    // The scope starts at the grid's current column.
    ASSERT_EQ(dialog.cbFindIn->Text(), "CITY");
    auto& columns = static_cast<TDBGridColumnsEh&>(*g.grid->Columns());
    // Clear frees the columns that the dialog's scope pointed at.
    columns.Clear();
    for (const char* name : {"CITY", "NAME"}) columns.Add()->SetFieldName(name);
    // Pending messages are handled so the dialog can react to the new columns before the search.
    g.ui.ProcessMessages();
    // Starting at record 1 makes the match in record 2 visible as a move.
    g.GoTo(1);
    g.ui.PressKey(VK_RETURN);
    // The one-column scope keeps the search on CITY, where record 2 holds the pattern.
    EXPECT_EQ(g.RecordId(), 2);
    EXPECT_EQ(g.CurrentColumn(), "CITY");
    ASSERT_EQ(dialog.SearchColumns().Count(), 1);
    // The scope now points at the new CITY column, not at the freed one.
    EXPECT_EQ(dialog.SearchColumns().ColumnAt(0), columns.ColumnAt(0));
    // The scope box was rebuilt from the new columns, with "<All>" last.
    EXPECT_EQ(dialog.cbFindIn->Items()->CommaText(), "CITY,NAME,<All>");
}

TEST(FindDialogForm, ControlsStandWhereTheLayoutAt120PixelsPerInchPutsThemOnThisScreen) {
    GridWithFindDialog g;
    TDBGridEhFindDlg& dialog = g.Open();
    EXPECT_EQ(dialog.Caption(), "Поиск");
    EXPECT_EQ(dialog.BorderStyle(), bsDialog);
    // KeyPreview lets the form see Enter and Esc before the focused control.
    EXPECT_TRUE(dialog.KeyPreview);
    // The box column starts after the widest label at its font, the buttons hold the widest caption
    // (11 characters of 7 pixels) with 9 pixels on each side, clear of the focus rectangle, and the
    // dialog widens with both.
    EXPECT_EQ(dialog.ClientWidth(), 519);
    EXPECT_EQ(dialog.ClientHeight(), 122);
    struct Expected {
        TControl* control;
        const char* name;
        TRect bounds;  // at 96 pixels per inch; the edits take the height of their font
        const char* text;
    };
    // Name, bounds and caption are checked together for each control, so a swapped field fails on
    // its name.
    const Expected controls[] = {
        {dialog.cbText, "cbText", Bounds(93, 9, 311, 21), ""},
        {dialog.bFind, "bFind", Bounds(413, 9, 95, 22), "На&йти далее"},
        {dialog.bCancel, "bCancel", Bounds(413, 37, 95, 22), "Закрыть"},
        {dialog.cbFindIn, "cbFindIn", Bounds(93, 31, 190, 21), "ID"},
        {dialog.cbMatchinType, "cbMatchinType", Bounds(93, 54, 142, 21), "С любой части поля"},
        {dialog.cbFindDirection, "cbFindDirection", Bounds(93, 78, 142, 21), "Все"},
        {dialog.cbCharCase, "cbCharCase", Bounds(93, 103, 142, 14), "С учетом ре&гистра"},
        {dialog.cbUseFormat, "cbUseFormat", Bounds(263, 103, 142, 14), "С у&четом формата"},
    };
    for (const Expected& e : controls) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.control->Name(), e.name);
        EXPECT_EQ(e.control->BoundsRect(), e.bounds);
        EXPECT_EQ(e.control->Caption(), e.text);
    }
    struct Label {
        TLabel* label;
        const char* caption;
        TWinControl* labelled;
    };
    // cbMatchType is a TLabel here; it labels the box cbMatchinType.
    const Label labels[] = {{dialog.Label1, "&Образец:", dialog.cbText},
                            {dialog.Label2, "&Поиск в:", dialog.cbFindIn},
                            {dialog.cbMatchType, "&Совпадение:", dialog.cbMatchinType},
                            {dialog.Label3, "Прос&мотр:", dialog.cbFindDirection}};
    for (const Label& l : labels) {
        EXPECT_EQ(l.label->Caption(), l.caption);
        // FocusControl makes each label's accelerator move focus to the box it names.
        EXPECT_EQ(l.label->FocusControl, l.labelled);
        EXPECT_TRUE(l.label->ShowAccelChar);
    }
    EXPECT_EQ(dialog.Label1->Left(), 10);
    EXPECT_EQ(dialog.Label3->Top(), 81);
    EXPECT_FALSE(dialog.cbCharCase->Checked());
    // By default letter case is ignored and the display format is used.
    EXPECT_TRUE(dialog.cbUseFormat->Checked());
    EXPECT_EQ(dialog.bCancel->ModalResult, mrCancel);
    // Cancel makes Esc click bCancel, which closes a modal dialog with mrCancel.
    EXPECT_TRUE(dialog.bCancel->Cancel);
    std::vector<TWinControl*> order;
    // Tab order runs through the boxes and check boxes before the two buttons.
    dialog.GetTabOrderList(order);
    const std::vector<TWinControl*> expected = {
        dialog.cbText,     dialog.cbFindIn,    dialog.cbMatchinType, dialog.cbFindDirection,
        dialog.cbCharCase, dialog.cbUseFormat, dialog.bFind,         dialog.bCancel};
    EXPECT_EQ(order, expected);
}

}  // namespace
}  // namespace find_dialog_test
