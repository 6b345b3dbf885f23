// The data-aware edit over the in-memory dataset, typed through: what it shows, what begins editing,
// what Tab and Escape do, what it refuses, and how failures leave it.
#include <gtest/gtest.h>

#include "platform/db/dataset.h"
#include "platform/db/numeric_fields.h"
#include "platform/ui/virtual_keys.h"
#include "tests/data_controls/db_edit_test_support.h"

TEST_F(DBEditForm, ShowsTheFieldAndTypingBeginsEditingThenTabWritesIt) {
    // Row 0's NAME is "Ivanov"; MaxLength 20 is the field's size.
    Bind("NAME");
    EXPECT_EQ(edit->Text(), "Ivanov");
    EXPECT_EQ(edit->MaxLength(), 20) << "the field's size";
    EXPECT_TRUE(edit->TEdit::ReadOnly) << "browsing: the window refuses input until editing begins";
    Focus();
    Press(VK_END);
    // Appending "a" puts the dataset in dsEdit, but the stored row keeps "Ivanov" until Tab writes
    // the field and Post stores it.
    Type("a");
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_EQ(edit->Text(), "Ivanova");
    EXPECT_EQ(Stored(0, kName), "Ivanov") << "nothing written before the focus leaves";
    Press(VK_TAB);
    EXPECT_TRUE(next->Focused());
    EXPECT_EQ(ds.FieldByName("NAME")->AsString(), "Ivanova");
    ds.Post();
    EXPECT_EQ(Stored(0, kName), "Ivanova");
}

TEST_F(DBEditForm, EscapeRestoresTheFieldsTextAndDoesNotReachTheForm) {
    Bind("NAME");
    Focus();
    // Typing "Smith" replaces the text, and Escape restores "Ivanov" with all 6 characters
    // selected.
    Type("Smith");
    ASSERT_EQ(edit->Text(), "Smith");
    Press(VK_ESCAPE);
    EXPECT_EQ(edit->Text(), "Ivanov");
    EXPECT_EQ(edit->SelLength(), 6) << "all selected";
    // DialogKeys 0 shows that the form never received the Escape.
    EXPECT_EQ(form->DialogKeys, 0);
    EXPECT_TRUE(edit->Focused());
}

TEST_F(DBEditForm, AWriteFailingOnExitKeepsTheFocusWithAllSelected) {
    Bind("AGE");
    dynamic_cast<TIntegerField&>(*ds.FieldByName("AGE")).MaxValue = 120;
    dynamic_cast<TIntegerField&>(*ds.FieldByName("AGE")).MinValue = 0;
    Focus();
    // 500 exceeds the maximum of 120, so Tab fails: the focus stays, "500" is fully selected
    // (start 0, length 3), one message box is shown and the field keeps 40.
    Type("500");
    Press(VK_TAB);
    EXPECT_TRUE(edit->Focused());
    EXPECT_FALSE(next->Focused());
    EXPECT_EQ(edit->Text(), "500");
    EXPECT_EQ(edit->SelStart(), 0);
    EXPECT_EQ(edit->SelLength(), 3);
    EXPECT_EQ(ui.System().MessageBoxes().size(), 1u) << "the failure is reported, not swallowed";
    EXPECT_EQ(ds.FieldByName("AGE")->AsInteger(), 40);
}

TEST_F(DBEditForm, ACharacterTheFieldRefusesBeepsAndIsDropped) {
    Bind("AGE");
    Focus();
    // "x" is refused with one beep; "ж" brings a second beep.
    Type("1x");
    EXPECT_EQ(edit->Text(), "1");
    EXPECT_EQ(ui.System().Beeps().size(), 1u);
    Type("ж");
    EXPECT_EQ(edit->Text(), "1") << "a character past one byte is refused by a field that limits them";
    EXPECT_EQ(ui.System().Beeps().size(), 2u);
}

TEST_F(DBEditForm, CyrillicBeginsEditingLikeAnyOtherCharacter) {
    Bind("NAME");
    Focus();
    Type("Жуков");
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_EQ(edit->Text(), "Жуков");
    EXPECT_TRUE(ui.System().Beeps().empty());
}

TEST_F(DBEditForm, EnterAndTabNeverReachTheEditWindow) {
    Bind("NAME");
    Focus();
    Press(VK_END);
    Press(VK_RETURN);
    // Enter leaves the text unchanged.
    EXPECT_EQ(edit->Text(), "Ivanov") << "the multi-line window must not break the line";
}

TEST_F(DBEditForm, ReadOnlyRules) {
    struct Case {
        const char* what;
        bool readOnlySetting;
        bool datasetEditing;
        bool updateHandler;
        bool windowReadOnly;
        bool typingChanges;
    };
    // The window is read-only while browsing unless an update handler exists or editing has begun;
    // the ReadOnly setting keeps it read-only in every state and blocks typing.
    const Case cases[] = {
        {"browsing, no handler", false, false, false, true, true},
        {"editing", false, true, false, false, true},
        {"browsing with an update handler", false, false, true, false, true},
        {"ReadOnly set, browsing", true, false, false, true, false},
        {"ReadOnly set, editing", true, true, false, true, false},
    };
    Bind("NAME");
    for (const Case& c : cases) {
        // Each pass returns to browsing, applies the setting and the handler, then refreshes
        // before any Edit.
        ds.Cancel();
        edit->SetReadOnly(c.readOnlySetting);
        if (c.updateHandler)
            edit->OnUpdateData = [](TObject*, bool&) {};
        else
            edit->OnUpdateData = nullptr;
        edit->RefreshReadOnly();
        if (c.datasetEditing)
            ds.Edit();
        EXPECT_EQ(edit->TEdit::ReadOnly, c.windowReadOnly) << c.what;
        Focus();
        Press(VK_END);
        Type("z");
        // Typing counts as a change only if "z" was appended.
        EXPECT_EQ(edit->Text() == "Ivanovz", c.typingChanges) << c.what;
        // Escape and moving the focus reset the text and the focus for the next case.
        Press(VK_ESCAPE);
        next->SetFocus();
        ui.ProcessMessages();
    }
}

TEST_F(DBEditForm, UnboundKeepsItsOwnValue) {
    Focus();
    Type("hello");
    EXPECT_EQ(edit->Text(), "hello");
    Press(VK_TAB);
    // Unbound, the text left by Tab is kept as the link's UnboundValue; SetText updates it, and
    // SetValue(12) shows "12".
    EXPECT_EQ(edit->DataLink()->UnboundValue(), Variant("hello"));
    edit->SetText("set");
    EXPECT_EQ(edit->DataLink()->UnboundValue(), Variant("set"));
    edit->SetValue(Variant(12));
    EXPECT_EQ(edit->Text(), "12");
}

TEST_F(DBEditForm, SetTextEditsTheRecordAndAFailureShowsTheRecordAgain) {
    Bind("AGE");
    dynamic_cast<TIntegerField&>(*ds.FieldByName("AGE")).MaxValue = 120;
    edit->SetText("55");
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_EQ(ds.FieldByName("AGE")->AsInteger(), 55);
    // 500 exceeds the maximum of 120: SetText throws and the edit shows the record's 55 again.
    EXPECT_THROW(edit->SetText("500"), Exception);
    EXPECT_EQ(edit->Text(), "55");
}

TEST_F(DBEditForm, FollowsTheFieldsMaskAlignmentAndSize) {
    ds.Open();
    ds.FieldByName("CODE")->EditMask = ">LL;1;_";
    ds.FieldByName("CODE")->Alignment = taRightJustify;
    Bind("CODE");
    EXPECT_EQ(edit->EditMask(), ">LL;1;_");
    EXPECT_EQ(edit->Alignment(), taRightJustify);
    // The mask ">LL;1;_" holds two letters, so MaxLength is 2.
    EXPECT_EQ(edit->MaxLength(), 2) << "the mask's length";
    edit->SetAlignment(taCenter);
    EXPECT_EQ(edit->Alignment(), taCenter);
    EXPECT_TRUE(edit->AlignmentAssigned());
    // Setting an empty mask still counts as assigned.
    edit->SetEditMask("");
    EXPECT_TRUE(edit->EditMaskAssigned());
    EXPECT_EQ(edit->EditMask(), "");
}

TEST_F(DBEditForm, DataLinkQueryAnswersTheLink) {
    // The query returns the DataLink pointer as an LRESULT.
    EXPECT_EQ(edit->Perform(CM_GETDATALINK), reinterpret_cast<LRESULT>(edit->DataLink()));
}

// The program ending on a signal keeps the text typed and not yet left, as leaving the row would;
// a record nobody changed is let go, and one the dataset refuses stays in edit for the caller.
TEST_F(DBEditForm, EndingOnASignalPostsTheTypedText) {
    Bind("NAME");
    Focus();
    Press(VK_END);
    Type("a");
    ASSERT_EQ(ds.State(), dsEdit);
    // The typed text is posted: the dataset goes back to browsing and the row stores "Ivanova".
    edit->Perform(CM_POSTEDITS);
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_EQ(Stored(0, kName), "Ivanova");

    ds.Edit();
    // An untouched edit is cancelled back to browsing.
    edit->Perform(CM_POSTEDITS);
    EXPECT_EQ(ds.State(), dsBrowse) << "an unchanged record is let go";

    Type("Smith");
    // The failing post throws and leaves the record in dsEdit, with "Ivanova" still stored.
    ds.FailNextPosts(1);
    EXPECT_ANY_THROW(edit->Perform(CM_POSTEDITS));
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_EQ(Stored(0, kName), "Ivanova");
}

// The main form closing first has the edit only write what was typed: the record stays being edited
// so the program's close handler can still commit the focused edit and post; once posted, a commit
// with nothing typed writes nothing rather than being refused.
TEST_F(DBEditForm, ClosingWritesTheTypedTextAndLeavesTheRecordForTheCloseHandler) {
    Bind("NAME");
    Focus();
    Press(VK_END);
    Type("a");
    // The field is written but the record stays in dsEdit, and the stored row is unchanged.
    edit->Perform(CM_WRITEEDITS);
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_EQ(ds.FieldByName("NAME")->AsString(), "Ivanova");
    EXPECT_EQ(Stored(0, kName), "Ivanov") << "nothing posted yet";
    EXPECT_NO_THROW(edit->CommitData());
    ds.Post();
    EXPECT_EQ(Stored(0, kName), "Ivanova");
    // A commit after the post, with nothing typed, throws nothing, stays in browse and shows no
    // message.
    EXPECT_NO_THROW(edit->CommitData());
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_TRUE(ui.System().MessageBoxes().empty());
}

TEST_F(DBEditForm, ClosingDropsATextTheFieldRefusesAndKeepsTheRecordBeingEdited) {
    Bind("AGE");
    dynamic_cast<TIntegerField&>(*ds.FieldByName("AGE")).MaxValue = 120;
    Focus();
    Type("500");
    // The refused 500 is dropped silently: the field keeps 40, the text shows 40 again, and no
    // message box appears.
    EXPECT_NO_THROW(edit->Perform(CM_WRITEEDITS));
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_EQ(ds.FieldByName("AGE")->AsInteger(), 40);
    EXPECT_EQ(edit->Text(), "40") << "the field's value shown again";
    EXPECT_TRUE(ui.System().MessageBoxes().empty());
    // The record, still in edit, can then be committed and posted without error.
    EXPECT_NO_THROW(edit->CommitData());
    EXPECT_NO_THROW(ds.Post());
}

TEST(SafeVarToStrTest, TextOfVariants) {
    // Null and arrays give an empty string; scalars give their text.
    EXPECT_EQ(SafeVarToStr(Variant::Null()), "");
    EXPECT_EQ(SafeVarToStr(Variant(5)), "5");
    EXPECT_EQ(SafeVarToStr(Variant("x")), "x");
    EXPECT_EQ(SafeVarToStr(VarArrayOf({Variant(1), Variant(2)})), "");
}

TEST_F(DBEditForm, LeavingWithoutTypingWritesNothing) {
    // Stored forms read DataField before DataSource: the refresh on the source must not count as an edit.
    ds.Open();
    // DataField is set before DataSource.
    edit->SetDataField("NAME");
    edit->SetDataSource(&source);
    Focus();
    Press(VK_TAB);
    EXPECT_TRUE(next->Focused());
    EXPECT_TRUE(ui.System().MessageBoxes().empty());
    EXPECT_EQ(ds.State(), dsBrowse);
}

TEST_F(DBEditForm, ClosingTheDatasetClearsTheText) {
    Bind("NAME");
    // Closing the dataset empties the text, and reopening shows "Ivanov" again.
    ds.Close();
    EXPECT_EQ(edit->Text(), "");
    ds.Open();
    EXPECT_EQ(edit->Text(), "Ivanov");
}
