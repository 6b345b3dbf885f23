// The combo box's list, opened, used and closed as a user would: keys and focus while it is open,
// its size and place, the size the user gives it with the grip, the mouse on a key-based box and a
// drag from the button into the list, the wheel, the up-down button, the grid's hooks, images and
// the not-in-list event.
#include "data_controls/size_grip.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/image_list.h"
#include "platform/ui/mouse_capture.h"
#include "platform/ui/screen_canvas.h"
#include "platform/ui/virtual_keys.h"
#include "tests/data_controls/db_combo_box_test_support.h"

namespace {

struct ComboList : ComboForm {
    void AltDown() { Press(VK_DOWN, {ssAlt}); }
    TEditButtonControlEh& Button() { return *combo->ButtonControls().front().EditButtonControl; }
    // The box's client area in screen coordinates: its client origin mapped to the screen, plus
    // the client width and height, so the border lies outside this rect.
    TRect ComboOnScreen() const {
        const TPoint topLeft = combo->ClientToScreen({0, 0});
        return Rect(topLeft.X, topLeft.Y, topLeft.X + combo->ClientWidth(),
                    topLeft.Y + combo->ClientHeight());
    }
    // Uses the list's Left and Top unmapped; the tests compare the result with screen points, so
    // the open list's position is read as screen coordinates.
    TRect ListOnScreen() {
        return Rect(List().Left(), List().Top(), List().Left() + List().Width(),
                    List().Top() + List().Height());
    }
    // Presses the grip's centre and moves it by (dx, dy) on the screen.
    void DragGrip(int dx, int dy) {
        // Dereferenced without a check, so this is only called once a sizable list is open and has
        // its grip.
        TSizeGripEh& grip = *List().SizeGrip();
        const TPoint start = grip.ClientToScreen({grip.Width() / 2, grip.Height() / 2});
        const TPoint to{start.X + dx, start.Y + dy};
        // Mapping the screen centre back gives the grip-relative press point that the button-down
        // message carries.
        const TPoint from = grip.ScreenToClient(start);
        grip.Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(from.X, from.Y));
        // The target is mapped after the press, from the grip's position at that moment.
        const TPoint moved = grip.ScreenToClient(to);
        grip.Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(moved.X, moved.Y));
        // Only one move message is sent between press and release, so the whole resize must come
        // from that single move.
        grip.Perform(WM_LBUTTONUP, 0, MakeLParam(moved.X, moved.Y));
    }
};

}  // namespace

// Focus stays on the box; the list starts with no row selected because the box's text is empty.
TEST_F(ComboList, AltDownOpensTheListWhileTheFocusStaysAndEnterTakesTheRow) {
    Focus();
    AltDown();
    ASSERT_TRUE(combo->ListVisible());
    EXPECT_TRUE(combo->DroppedDown());
    EXPECT_TRUE(List().WindowVisible());
    EXPECT_TRUE(ui.System().WindowShown(List()));
    EXPECT_TRUE(combo->Focused()) << "the list opens without taking the focus";
    EXPECT_EQ(List().Count(), 2);
    EXPECT_EQ(List().ItemIndex(), -1);
    Press(VK_DOWN);
    // The first Down selects row 0 and the second row 1, moving only the list's selection.
    Press(VK_DOWN);
    EXPECT_EQ(List().ItemIndex(), 1);
    EXPECT_TRUE(combo->Focused());
    EXPECT_EQ(combo->Text(), "") << "the keys move in the list, not the box";
    Press(VK_HOME, {ssCtrl});
    EXPECT_EQ(List().ItemIndex(), 0);
    Press(VK_END, {ssCtrl});
    EXPECT_EQ(List().ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), "");
    // Enter takes row 1: text "Green", item index 1, and SelLength 5, the length of "Green", so
    // the whole text ends up selected.
    Press(VK_RETURN);
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_FALSE(ui.System().WindowShown(List()));
    EXPECT_EQ(combo->Text(), "Green");
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->SelLength(), 5);
}

TEST_F(ComboList, EscapeAltDownAndLeavingCloseWithoutTakingTheRow) {
    int closeUps = 0;
    // Starts true so that each pass must set it false itself.
    bool accepted = true;
    combo->OnCloseUp = [&](TObject*, bool accept) {
        ++closeUps;
        accepted = accept;
    };
    Focus();
    // Way 0 is Escape, way 1 is Alt+Down again, and way 2 moves the focus to the next control.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        AltDown();
        ASSERT_TRUE(combo->ListVisible());
        Press(VK_DOWN);
        if (way == 0)
            Press(VK_ESCAPE);
        else if (way == 1)
            AltDown();
        else
            next->SetFocus();
        // Lets the focus change of way 2 close the list before the checks run.
        ui.ProcessMessages();
        EXPECT_FALSE(combo->ListVisible());
        EXPECT_EQ(combo->Text(), "");
        EXPECT_FALSE(accepted);
    }
    // One close-up per way, three in all.
    EXPECT_EQ(closeUps, 3);
}

TEST_F(ComboList, CharactersWhoseCodesAreKeyCodesAreTypedWhileTheListIsOpen) {
    // '!', '"', '&' and '(' share their codes with Page Up, Page Down, Up and Down.
    Focus();
    AltDown();
    ASSERT_TRUE(combo->ListVisible());
    // The characters must reach the text rather than move in the list, so the list stays open with
    // no row selected.
    Type("(&\"!");
    EXPECT_EQ(combo->Text(), "(&\"!");
    EXPECT_TRUE(combo->ListVisible());
    EXPECT_EQ(List().ItemIndex(), -1);
}

TEST_F(ComboList, TypingFollowsInTheOpenListAndAClickOnARowTakesIt) {
    Focus();
    AltDown();
    // "g" completes to "Green", which is row 1.
    Type("g");
    EXPECT_EQ(List().ItemIndex(), 1) << "the completed item is selected in the list";
    // A click 5 pixels in and half a row down lands in row 0, so "Red" is taken over the completed
    // "Green".
    ui.ClickAt(&List(), {5, List().ItemHeight() / 2});
    ui.ProcessMessages();
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(combo->Text(), "Red");
    EXPECT_TRUE(combo->Focused());
}

// The long item is measured with the box's font.
TEST_F(ComboList, WidthFollowsTheSettingButNeverNarrowerThanTheBox) {
    const std::string longItem(40, 'W');
    TScreenCanvas canvas;
    canvas.Font()->Assign(*combo->Font());
    const int longWidth = canvas.TextWidth(longItem);
    // The plus 5 mirrors the client width the long-item case expects, and the assert makes sure
    // that case really needs more than 200.
    ASSERT_GT(longWidth + 5, 200);
    struct Case {
        int setting;
        bool withLongItem;
        int width;        // the list's width, or
        int clientWidth;  // its client width
    };
    // The settings 0, 100 and -1 with short items all expect 200, the floor the test name gives as
    // the box's width; 300 is kept, and -1 with the long item widens the client area to the text
    // width plus 5.
    const Case cases[] = {
        {0, false, 200, 0},  {300, false, 300, 0},         {100, false, 200, 0},
        {-1, false, 200, 0}, {-1, true, 0, longWidth + 5},
    };
    Focus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        // Reset on each pass so that one case's long item does not carry over to the next.
        combo->Items()->Clear();
        combo->Items()->Add("Red");
        if (c.withLongItem)
            combo->Items()->Add(longItem);
        combo->DropDownBox()->SetWidth(c.setting);
        AltDown();
        ASSERT_TRUE(combo->ListVisible());
        if (c.width != 0)
            EXPECT_EQ(List().Width(), c.width);
        else
            EXPECT_EQ(List().ClientWidth(), c.clientWidth);
        // The list's left edge is the client left less half the border width: a 200-wide box with
        // a 196 client width puts it 2 pixels left of the client area.
        EXPECT_EQ(List().Left(), ComboOnScreen().Left - (combo->Width() - combo->ClientWidth()) / 2);
        // Closing on each pass makes the next Alt+Down open afresh with the new setting.
        Press(VK_ESCAPE);
    }
}

TEST_F(ComboList, RowsShrinkToTheItemsAndTheListOpensUpwardsNearTheBottom) {
    Focus();
    AltDown();
    EXPECT_EQ(List().RowCount(), 2) << "fewer items than rows";
    // The top sits half the border height below the client bottom, just under the box.
    EXPECT_EQ(ListOnScreen().Top, ComboOnScreen().Bottom + (combo->Height() - combo->ClientHeight()) / 2);
    Press(VK_ESCAPE);
    for (int i = 0; i < 10; ++i) combo->Items()->Add("Item " + std::to_string(i));
    // Moves the form down to 924 so that the list no longer fits below the box.
    form->SetTop(984 - 60);
    ui.ProcessMessages();
    AltDown();
    // With 12 items, 7 rows are shown.
    EXPECT_EQ(List().RowCount(), 7);
    // The box's outer top in screen coordinates; a list ending there has opened upward.
    const TPoint comboTop = form->ClientToScreen({combo->Left(), combo->Top()});
    EXPECT_EQ(ListOnScreen().Bottom, comboTop.Y) << "above the box: no room below";
}

TEST_F(ComboList, TheSizeGivenWithTheGripIsKeptForTheNextTime) {
    for (int i = 0; i < 10; ++i) combo->Items()->Add("Item " + std::to_string(i));
    combo->DropDownBox()->SetSizable(true);
    Focus();
    AltDown();
    ASSERT_TRUE(List().SizeGrip()->Visible());
    EXPECT_EQ(List().RowCount(), 7);
    // Dragging 60 to the right and three rows down takes the list from 7 rows to 10 and its width
    // to 260.
    DragGrip(60, 3 * List().ItemHeight());
    const int rows = List().RowCount();
    const int width = List().Width();
    EXPECT_EQ(rows, 10);
    EXPECT_EQ(width, 260);
    // Closing with Escape, without taking a row, still stores the size in DropDownBox.
    Press(VK_ESCAPE);
    EXPECT_EQ(combo->DropDownBox()->Rows(), rows);
    EXPECT_EQ(combo->DropDownBox()->Width(), width);
    AltDown();
    EXPECT_EQ(List().RowCount(), rows);
    EXPECT_EQ(List().Width(), width);
    Press(VK_ESCAPE);
    // Opening and closing without a drag leaves the stored rows as they were.
    EXPECT_EQ(combo->DropDownBox()->Rows(), rows) << "opening alone changes nothing";
}

TEST_F(ComboList, AKeyBasedBoxDropsDownOnAClickOnItsTextAndTheNextClickClosesIt) {
    KeyBased();
    Bind("COLOR");
    // A click on the text of a key-based box focuses it and opens the list, with no selection.
    ui.ClickAt(combo, {20, 10});
    ui.ProcessMessages();
    EXPECT_TRUE(combo->Focused());
    ASSERT_TRUE(combo->ListVisible());
    EXPECT_EQ(combo->SelLength(), 0) << "no caret placed by the mouse";
    ui.ClickAt(combo, {20, 10});
    ui.ProcessMessages();
    EXPECT_FALSE(combo->ListVisible());
    // Closing with the second click leaves the value at "B".
    EXPECT_EQ(VarToStr(combo->Value()), "B");
    // The mouse is moved over the box after it has closed, and the last pointer shape set must be
    // the arrow.
    platform::ui::PostMouseMove(*form, {}, {combo->Left() + 40, combo->Top() + 10});
    ui.ProcessMessages();
    ASSERT_FALSE(ui.System().PointerShapes().empty());
    EXPECT_EQ(ui.System().PointerShapes().back(), crArrow) << "a pick list, not a text";
}

TEST_F(ComboList, PressOnTheButtonDragIntoTheListAndReleaseTakesTheRow) {
    Focus();
    const TPoint press = Button().ClientToScreen({Button().Width() / 2, Button().Height() / 2});
    const TPoint onForm = form->ScreenToClient(press);
    // The press is posted to the form at the button's centre, so the form routes it to the button,
    // which opens the list.
    platform::ui::PostMouseDown(*form, mbLeft, {}, onForm);
    ui.ProcessMessages();
    ASSERT_TRUE(combo->ListVisible());
    // One item height plus 2 pixels down is inside row 1.
    const TPoint row = List().ClientToScreen({10, List().ItemHeight() + 2});
    platform::ui::PostMouseMove(*form, {ssLeft}, form->ScreenToClient(row));
    ui.ProcessMessages();
    EXPECT_EQ(GetCaptureControl(), &List()) << "the list took over the drag";
    // Releasing over row 1 takes "Green".
    platform::ui::PostMouseUp(*form, mbLeft, {ssLeft}, form->ScreenToClient(row));
    ui.ProcessMessages();
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(combo->Text(), "Green");
}

TEST_F(ComboList, TheWheelStepsUnlessShiftedHandledOrReadOnlyAndGoesToAnOpenList) {
    Focus();
    // A wheel step of -1 moves forward, from empty to "Red" and then to "Green"; +1 moves back.
    Wheel(-1);
    EXPECT_EQ(combo->Text(), "Red");
    Wheel(-1);
    EXPECT_EQ(combo->Text(), "Green");
    Wheel(1);
    EXPECT_EQ(combo->Text(), "Red");
    // Neither Ctrl, a handler that sets handled, nor ReadOnly lets the wheel step the text.
    Wheel(-1, {ssCtrl});
    EXPECT_EQ(combo->Text(), "Red");
    combo->OnMouseWheel = [](TObject*, TShiftState, int, TPoint, bool& handled) { handled = true; };
    Wheel(-1);
    EXPECT_EQ(combo->Text(), "Red");
    combo->OnMouseWheel = nullptr;
    combo->SetReadOnly(true);
    Wheel(-1);
    EXPECT_EQ(combo->Text(), "Red");
    combo->SetReadOnly(false);
    for (int i = 0; i < 10; ++i) combo->Items()->Add("Item " + std::to_string(i));
    AltDown();
    // With the list open, the wheel scrolls the list (top index 0 to 1) and leaves the text alone.
    Wheel(-1);
    EXPECT_EQ(List().TopIndex(), 1) << "the open list scrolls";
    EXPECT_EQ(combo->Text(), "Red");
}

TEST_F(ComboList, TheUpDownButtonSteps) {
    combo->EditButton()->SetStyle(ebsUpDownEh);
    Focus();
    // A click 3 pixels above the bottom steps forward and a click 2 pixels below the top steps
    // back; the list never opens.
    ui.ClickAt(&Button(), {Button().Width() / 2, Button().Height() - 3});
    ui.ProcessMessages();
    EXPECT_EQ(combo->Text(), "Red");
    ui.ClickAt(&Button(), {Button().Width() / 2, Button().Height() - 3});
    ui.ProcessMessages();
    EXPECT_EQ(combo->Text(), "Green");
    ui.ClickAt(&Button(), {Button().Width() / 2, 2});
    ui.ProcessMessages();
    EXPECT_EQ(combo->Text(), "Red");
    EXPECT_FALSE(combo->ListVisible());
}

TEST_F(ComboList, TheGridsHooksFillTheItemsAndMayRefuseTheChoice) {
    combo->Items()->Clear();
    int asked = 0;
    // Called when the list opens with no items; fills them itself.
    combo->ItemsListHook = [&](TObject* sender) {
        EXPECT_EQ(sender, combo);
        ++asked;
        combo->Items()->Add("One");
        combo->Items()->Add("Two");
    };
    bool refuse = true;
    // While refuse is set, each close is turned into a rejection.
    combo->ClosingUpHook = [&](TObject*, bool& accept) {
        if (refuse)
            accept = false;
    };
    Focus();
    AltDown();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(List().Count(), 2);
    Press(VK_DOWN);
    Press(VK_RETURN);
    // Enter on row 0 is refused, so the text stays empty.
    EXPECT_EQ(combo->Text(), "") << "refused before it was applied";
    refuse = false;
    AltDown();
    Press(VK_DOWN);
    Press(VK_RETURN);
    EXPECT_EQ(combo->Text(), "One");
    EXPECT_EQ(asked, 1) << "asked only while there are no items";
}

TEST_F(ComboList, ImagesFollowTheItemInTheBoxAndTheList) {
    // Twelve 16x20 images, enough for the indexes 10 and 11 that the handler produces.
    auto* images = NewComponent<TCustomImageList>(form);
    images->SetWidth(16);
    images->SetHeight(20);
    TBitmap picture;
    picture.SetSize(16, 20);
    for (int i = 0; i < 12; ++i) images->AddMasked(&picture, clFuchsia);
    combo->SetImages(images);
    // Item i uses image i + 10.
    combo->OnGetItemImageIndex = [](TObject*, int item, int& index) { index = item + 10; };
    EXPECT_TRUE(combo->EditImage()->Visible());
    Focus();
    // Up from the empty box selects item 1, so the image is 1 + 10 = 11.
    Press(VK_UP);
    EXPECT_EQ(combo->EditImage()->ImageIndex(), 11);
    AltDown();
    EXPECT_EQ(List().Images(), images);
    // Row height 21 is the image height of 20 plus 1.
    EXPECT_EQ(List().ItemHeight(), 21) << "rows as high as the images and a line";
    int asked = -1;
    // The list's image query is relayed to the box's handler: row 0 gives 10.
    List().OnGetImageIndex(&List(), 0, asked);
    EXPECT_EQ(asked, 10);
}

TEST_F(ComboList, NotInListMayAddTheTextWhichIsThenTheItemChosen) {
    Bind("NAME");
    std::vector<std::string> offered;
    // Only "Blue" is added, with recheck set so that the box looks for it again.
    combo->OnNotInList = [&](TObject*, const std::string& text, bool& recheck) {
        offered.push_back(text);
        if (text == "Blue") {
            combo->Items()->Add(text);
            recheck = true;
        }
    };
    Focus();
    combo->SelectAll();
    Type("Blue");
    Press(VK_TAB);
    EXPECT_EQ(offered, std::vector<std::string>{"Blue"});
    // "Blue" follows "Red" and "Green", so it is item 2, and the field receives it on Tab.
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(ds.FieldByName("NAME")->AsString(), "Blue");
    Focus();
    combo->SelectAll();
    Type("Red");
    Press(VK_TAB);
    EXPECT_EQ(offered.size(), 1u) << "an item in the list is not offered";
}

TEST_F(ComboList, PastingIntoAKeyBasedBoxSearches) {
    KeyBased();
    Focus();
    // The pasted "gr" is used as a search and selects "Green", key "G".
    Clipboard()->SetAsText("gr");
    Press('V', {ssCtrl});
    EXPECT_EQ(combo->Text(), "Green");
    EXPECT_EQ(VarToStr(combo->Value()), "G");
    // With the caret at 0, pasting "purple" finds no item.
    combo->SetSelStart(0);
    Clipboard()->SetAsText("purple");
    combo->Perform(WM_PASTE);
    EXPECT_EQ(combo->Text(), "Green") << "nothing found, nothing changed";
}

TEST_F(ComboList, AGridCopyOfAKeyBasedBoxShowsTheItemOfTheFieldsKey) {
    KeyBased();
    Bind("COLOR");
    // csPaintCopy makes the box draw as a grid cell copy, taking its text from the field's key.
    combo->ControlState.Include(csPaintCopy);
    EXPECT_EQ(combo->PaintCopyText(), "") << "a key beyond the items";
    ds.Edit();
    // Key "G" gives "Green", and the char case then applies, giving "GREEN".
    ds.FieldByName("COLOR")->SetAsString("G");
    EXPECT_EQ(combo->PaintCopyText(), "Green");
    combo->SetCharCase(ecUpperCase);
    EXPECT_EQ(combo->PaintCopyText(), "GREEN");
    // Cleared so that the box does not stay in paint-copy state.
    combo->ControlState.Exclude(csPaintCopy);
}

TEST_F(ComboList, NotInListOnAKeyBasedBoxMayAddTheItemForItsKey) {
    KeyBased();
    Bind("COLOR");
    combo->OnNotInList = [&](TObject*, const std::string&, bool& recheck) {
        combo->Items()->Add("Blue");
        recheck = true;
    };
    // "B" is not among the items; the handler adds "Blue" and asks for a recheck, so the box then
    // finds item 2 and the field keeps "B".
    combo->SetValue(Variant("B"));
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(combo->Text(), "Blue");
    EXPECT_EQ(ds.FieldByName("COLOR")->AsString(), "B");
}

namespace {

// Keeps what the box still points to as its list once its own components are gone: its destructor
// body runs after they were freed.
class ListRememberingCombo : public TDBComboBoxEh {
  public:
    using TDBComboBoxEh::TDBComboBoxEh;
    // Writes through listAtEnd without a check, so a test must point it at a variable before the
    // box is destroyed.
    ~ListRememberingCombo() override { *listAtEnd = PopupList(); }
    TPopupListboxEh** listAtEnd = nullptr;
};

// One row with COLOR "Red"; the box lists "Red" and "Green".
struct FreedComboList : DataControlForm<ListRememberingCombo> {
    FreedComboList()
        : DataControlForm(
              [](TMemoryDataSet& ds) {
                  ds.SetColumns({"COLOR"});
                  ds.SetColumnType(0, ftString, 10);
                  ds.AddRow({Variant("Red")});
              },
              [](ListRememberingCombo& combo) {
                  combo.Items()->Add("Red");
                  combo.Items()->Add("Green");
              }) {}
};

}  // namespace

// A form closing with a combo box whose list was dropped down once: the box forgets its list as
// the list goes with the box's components, whether it is still open or was closed with Escape.
TEST_F(FreedComboList, TheBoxForgetsItsListFreedWithItsComponents) {
    TPopupListboxEh* listAtEnd = nullptr;
    control->listAtEnd = &listAtEnd;
    Bind("COLOR");
    Focus();
    Press(VK_DOWN, {ssAlt});
    ASSERT_TRUE(control->ListVisible());
    // Closing with Escape and then reopening means the list has been shown, closed and shown again
    // before the box is freed.
    Press(VK_ESCAPE);
    ASSERT_FALSE(control->ListVisible());
    Press(VK_DOWN, {ssAlt});
    ASSERT_NE(control->PopupList(), nullptr);
    // The destructor records what PopupList() returns at that point.
    Free(control);
    EXPECT_EQ(listAtEnd, nullptr);
}
