// The data-aware check box on the headless host: the state it reads from a field or keeps unbound,
// clicks, keys, the accelerator and focus, what it writes back, and how it lays out its painting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_controls/db_check_box.h"
#include "platform/db/data_source.h"
#include "platform/db/field.h"
#include "platform/rtl/class_registry.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/form_stream.h"
#include "platform/ui/application.h"
#include "platform/ui/edit.h"
#include "platform/ui/form.h"
#include "platform/ui/headless.h"
#include "platform/ui/mouse_capture.h"
#include "platform/ui/virtual_keys.h"
#include "tests/support/memory_dataset.h"

namespace {

// Keeps what each painting asked of the box and the caption.
class TRecordingCheckBox : public TDBCheckBoxEh {
  public:
    using TDBCheckBoxEh::TDBCheckBoxEh;
    // One entry is kept for each call to DrawCheckGlyphBox, in painting order, so back() is the
    // most recent painting.
    struct BoxPainted {
        TRect Rect;
        TCheckBoxState State;
        bool Pressed, Hot, Focused;
    };
    std::vector<BoxPainted> Boxes;
    std::vector<TRect> CaptionAreas;
    // Exposes the protected SetClicksDisabled for the test of BM_CLICK.
    void QuietClicks(bool value) { SetClicksDisabled(value); }

  protected:
    // The base painting still runs after the record is taken, so the host's text log receives the
    // caption too.
    void DrawCheckGlyphBox(TRect rect, TCheckBoxState state, bool pressed, bool hot, bool focused) override {
        Boxes.push_back({rect, state, pressed, hot, focused});
        TDBCheckBoxEh::DrawCheckGlyphBox(rect, state, pressed, hot, focused);
    }
    void DrawCaption(TRect rect, bool focused, bool pressed, bool hot) override {
        CaptionAreas.push_back(rect);
        TDBCheckBoxEh::DrawCaption(rect, focused, pressed, hot);
    }
};

// Because CanModify is false, the data link cannot start an edit, and clicks and keys have nothing
// to write to.
class TReadOnlyDataSet : public TMemoryDataSet {
  public:
    using TMemoryDataSet::TMemoryDataSet;
    bool CanModify() const override { return false; }
};

// These are the column indexes in the order given to SetColumns.
enum Column { kFlag, kText };

// A form with the check box and an edit beside it; the dataset has a Boolean and a text column.
template <class DataSet>
struct CheckBoxOn : ::testing::Test {
    // Declared first, so it is destroyed after the source and the UI session.
    DataSet ds;
    TDataSource source;
    platform::ui::HeadlessSession ui;
    TForm* form = nullptr;
    TEdit* edit = nullptr;
    TRecordingCheckBox* box = nullptr;
    // Counts the calls to OnClick; BindTo resets it to zero, so each case counts only its own
    // clicks.
    int clicks = 0;

    CheckBoxOn() {
        ds.SetColumns({"FLAG", "TEXT"});
        ds.SetColumnType(kFlag, ftBoolean);
        ds.SetColumnType(kText, ftString, 20);
        source.SetDataSet(&ds);
        Application->CreateForm(&form);
        form->SetBounds(0, 0, 300, 200);
        edit = NewComponent<TEdit>(form);
        edit->SetParent(form);
        edit->SetBounds(10, 60, 100, 24);
        box = NewComponent<TRecordingCheckBox>(form);
        box->SetParent(form);
        box->SetBounds(10, 10, 120, 20);
        // The '&' makes P the accelerator that Alt+P uses, and the caption is drawn as "Paid"
        // without it.
        box->SetCaption("&Paid");
        box->OnClick = [this](TObject*) { ++clicks; };
        form->Show();
        // The edit holds the focus at the start, so a test can see whether the box takes it.
        edit->SetFocus();
        ui.ProcessMessages();
    }
    // BeforeDestruction runs on the dataset in the destructor body, before any member is
    // destroyed.
    ~CheckBoxOn() override { ds.BeforeDestruction(); }

    // A new last row holding value in column, the box bound to it there.
    void BindTo(Column column, Variant value) {
        // The value goes into the bound column and Null into the other.
        Variant flag = column == kFlag ? value : Variant::Null();
        Variant text = column == kText ? value : Variant::Null();
        // The row is added while the dataset is closed. After reopening, Last moves onto it, so
        // each BindTo makes its new row current and earlier rows stay behind it.
        ds.Close();
        ds.AddRow({flag, text});
        ds.Open();
        ds.Last();
        box->SetDataSource(&source);
        box->SetDataField(column == kFlag ? "FLAG" : "TEXT");
        clicks = 0;
    }
    // Clicks apart in time, so that none is taken as the second of a double click.
    void ClickBox() {
        ui.Click(box);
        // A 1000 ms gap comes after each click, so no two clicks are taken together as a double
        // click.
        ui.Advance(1000);
    }
};

using CheckBox = CheckBoxOn<TMemoryDataSet>;
using CheckBoxOnReadOnlyData = CheckBoxOn<TReadOnlyDataSet>;

TEST(CheckBoxValueList, MatchesEntriesIgnoringCaseAndBlanks) {
    // Entries match whole, ignoring case and the blanks around them, and also match in Cyrillic. A
    // prefix such as "ye" does not match, and an empty value or an empty list never matches.
    EXPECT_TRUE(CheckBoxValueInList("yes", "Yes;Y;1"));
    EXPECT_TRUE(CheckBoxValueInList("y", "Yes; Y ;1"));
    EXPECT_TRUE(CheckBoxValueInList("1", "Yes;Y;1"));
    EXPECT_TRUE(CheckBoxValueInList("да", "Нет;ДА"));
    EXPECT_FALSE(CheckBoxValueInList("ye", "Yes;Y;1"));
    EXPECT_FALSE(CheckBoxValueInList("", "Yes;Y;1"));
    EXPECT_FALSE(CheckBoxValueInList("yes", ""));
    // The first entry is given back trimmed, and an empty list gives back an empty string.
    EXPECT_EQ(CheckBoxFirstValue(" Yes ;Y"), "Yes");
    EXPECT_EQ(CheckBoxFirstValue(""), "");
}

TEST_F(CheckBox, StartsUnboundUncheckedWithItsDefaults) {
    EXPECT_TRUE(box->IsUnbound());
    EXPECT_EQ(box->State(), cbUnchecked);
    EXPECT_EQ(box->DataLink()->UnboundValue(), Variant(false));
    EXPECT_EQ(box->ValueChecked(), "True");
    EXPECT_EQ(box->ValueUnchecked(), "False");
    EXPECT_EQ(box->Alignment(), taRightJustify);
    EXPECT_TRUE(box->TabStop());
    EXPECT_TRUE(box->ParentColor());
    EXPECT_FALSE(box->ControlStyle.Contains(csDoubleClicks));
    EXPECT_TRUE(box->ControlStyle.Contains(csReplicatable));
    // A parentless box gets the default size of 97 by 17.
    TDBCheckBoxEh fresh(nullptr);
    EXPECT_EQ(fresh.Width(), 97);
    EXPECT_EQ(fresh.Height(), 17);
}

// A Boolean field ignores both lists. A text field is checked when its text is in ValueChecked,
// unchecked when it is in ValueUnchecked (its default "False" matches "FALSE"), and grayed when it
// is in neither list or is null. Reading the field never marks the box modified.
TEST_F(CheckBox, FieldStateFromTheData) {
    struct Case {
        const char* what;
        Column column;
        Variant value;
        std::string valueChecked;
        TCheckBoxState expected;
    };
    const Case cases[] = {
        {"Boolean true", kFlag, Variant(true), "True", cbChecked},
        {"Boolean false", kFlag, Variant(false), "True", cbUnchecked},
        {"Boolean null", kFlag, Variant::Null(), "True", cbGrayed},
        {"Boolean ignores the lists", kFlag, Variant(true), "Nope", cbChecked},
        {"text in the checked list", kText, Variant("yes"), "Yes;Y;1", cbChecked},
        {"text in the list's middle", kText, Variant("y"), "Yes;Y;1", cbChecked},
        {"text in neither list", kText, Variant("maybe"), "Yes;Y;1", cbGrayed},
        {"text in the unchecked list", kText, Variant("FALSE"), "Yes;Y;1", cbUnchecked},
        {"text null", kText, Variant::Null(), "Yes;Y;1", cbGrayed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // ValueChecked is set before binding, so the first read of the row already uses it.
        box->SetValueChecked(c.valueChecked);
        BindTo(c.column, c.value);
        EXPECT_EQ(box->FieldState(), c.expected);
        EXPECT_EQ(box->State(), c.expected);
        EXPECT_FALSE(box->Modified());
    }
}

// Unbound, only Booleans count: even the text "True", which equals the default ValueChecked, shows
// grayed.
TEST_F(CheckBox, FieldStateUnboundAndWithoutAField) {
    struct Case {
        const char* what;
        Variant value;
        TCheckBoxState expected;
    };
    const Case cases[] = {
        {"true", Variant(true), cbChecked},
        {"false", Variant(false), cbUnchecked},
        {"null", Variant::Null(), cbGrayed},
        {"a text", Variant("True"), cbGrayed},
    };
    for (const Case& c : cases) {
        box->DataLink()->SetValue(c.value);
        EXPECT_EQ(box->State(), c.expected) << c.what;
    }
    // Bound to a closed dataset: no field, nothing to show.
    box->SetDataSource(&source);
    box->SetDataField("FLAG");
    EXPECT_FALSE(box->IsUnbound());
    EXPECT_EQ(box->FieldState(), cbUnchecked);
}

// Each change of a list reads the field again. "si" is grayed at first, becomes checked once
// listed as checked, and becomes unchecked once it is moved to the unchecked list.
TEST_F(CheckBox, ChangingTheListsShowsTheDataAnew) {
    BindTo(kText, Variant("si"));
    EXPECT_EQ(box->State(), cbGrayed);
    box->SetValueChecked("Yes;Si");
    EXPECT_EQ(box->State(), cbChecked);
    box->SetValueUnchecked("No;si");
    box->SetValueChecked("Yes");
    EXPECT_EQ(box->State(), cbUnchecked);
}

// With AllowGrayed, clicks go round unchecked, grayed, checked, unchecked. A text field receives
// Null, then the first entries of the default lists, "True" and "False".
TEST_F(CheckBox, ThreeClicksWithAllowGrayedGoRoundAndWriteTheText) {
    BindTo(kText, Variant("False"));
    box->SetAllowGrayed(true);
    struct Step {
        TCheckBoxState state;
        Variant stored;
    };
    const Step steps[] = {
        {cbGrayed, Variant::Null()},
        {cbChecked, Variant("True")},
        {cbUnchecked, Variant("False")},
    };
    int step = 0;
    for (const Step& s : steps) {
        ClickBox();
        ++step;
        EXPECT_EQ(box->State(), s.state) << "click " << step;
        EXPECT_EQ(ds.GetValue(kText), s.stored) << "click " << step;
        EXPECT_EQ(clicks, step) << "OnClick once per click";
    }
    // The clicks leave the row in dsEdit without posting it, and the clicked box keeps the focus.
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_TRUE(box->Focused());
}

// With "yes" read as checked, a click writes "No", the first entry of ValueUnchecked, and the next
// click writes "Yes".
TEST_F(CheckBox, WithoutAllowGrayedAClickChecksAndUnchecking) {
    BindTo(kText, Variant("yes"));
    box->SetValueChecked("Yes;Y;1");
    box->SetValueUnchecked("No;N;0");
    ClickBox();
    EXPECT_EQ(box->State(), cbUnchecked);
    EXPECT_EQ(ds.GetValue(kText), Variant("No")) << "the first entry of the list is written";
    ClickBox();
    EXPECT_EQ(box->State(), cbChecked);
    EXPECT_EQ(ds.GetValue(kText), Variant("Yes"));
    // SetState(cbGrayed) stores Null even without AllowGrayed.
    box->SetState(cbGrayed);
    EXPECT_TRUE(ds.GetValue(kText).IsNull());
}

// A Boolean field is written true or false, never the list text.
TEST_F(CheckBox, BooleanFieldTakesTheCheckedFlag) {
    BindTo(kFlag, Variant(false));
    ClickBox();
    EXPECT_EQ(ds.GetValue(kFlag), Variant(true));
    box->SetChecked(false);
    EXPECT_EQ(ds.GetValue(kFlag), Variant(false));
}

// The program ending on a signal posts the record a click changed, as leaving the row would.
TEST_F(CheckBox, EndingOnASignalPostsTheClickedRecord) {
    BindTo(kFlag, Variant(false));
    ClickBox();
    ASSERT_EQ(ds.State(), dsEdit);
    // CM_POSTEDITS posts the edited row: the dataset returns to dsBrowse, and the last stored row
    // holds true.
    box->Perform(CM_POSTEDITS);
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_EQ(ds.StoredRow(ds.StoredRowCount() - 1)[kFlag], Variant(true));
}

// Unbound, the state is kept in the data link's UnboundValue. With AllowGrayed switched on after
// the box is checked, two more clicks go to unchecked and then grayed, which stores Null.
TEST_F(CheckBox, UnboundClickStoresTrueInItsOwnValue) {
    ClickBox();
    EXPECT_EQ(box->State(), cbChecked);
    EXPECT_EQ(box->DataLink()->UnboundValue(), Variant(true));
    box->SetAllowGrayed(true);
    ClickBox();
    ClickBox();
    EXPECT_EQ(box->State(), cbGrayed);
    EXPECT_TRUE(box->DataLink()->UnboundValue().IsNull());
    EXPECT_EQ(clicks, 3);
}

// On a dataset that cannot be modified, neither a click nor Space changes the state, starts an
// edit or fires OnClick.
TEST_F(CheckBoxOnReadOnlyData, DoesNotToggle) {
    BindTo(kFlag, Variant(false));
    ClickBox();
    box->SetFocus();
    ui.PressKey(VK_SPACE);
    EXPECT_EQ(box->State(), cbUnchecked);
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_EQ(clicks, 0);
}

// Read-only while unbound, a click is also ignored, and OnClick does not fire.
TEST_F(CheckBox, ReadOnlyUnboundBoxDoesNotToggle) {
    box->SetReadOnly(true);
    ClickBox();
    EXPECT_EQ(box->State(), cbUnchecked);
    EXPECT_EQ(clicks, 0);
}

TEST_F(CheckBox, SpaceTogglesOnReleaseAndIsDrawnPressedWhileHeld) {
    BindTo(kFlag, Variant(false));
    box->SetFocus();
    // Pressing Space starts the edit but does not toggle; the box is painted pressed and focused
    // until the key is released.
    ui.KeyDown(VK_SPACE, {}, " ");
    ui.ProcessMessages();
    EXPECT_EQ(box->State(), cbUnchecked) << "nothing before the release";
    EXPECT_EQ(ds.State(), dsEdit) << "the key began editing";
    box->Boxes.clear();
    box->Repaint();
    ASSERT_FALSE(box->Boxes.empty());
    EXPECT_TRUE(box->Boxes.back().Pressed);
    EXPECT_TRUE(box->Boxes.back().Focused);

    // Releasing the key toggles the box, writes true, and paints it unpressed.
    ui.KeyUp(VK_SPACE);
    ui.ProcessMessages();
    EXPECT_EQ(box->State(), cbChecked);
    EXPECT_EQ(ds.GetValue(kFlag), Variant(true));
    box->Boxes.clear();
    box->Repaint();
    ASSERT_FALSE(box->Boxes.empty());
    EXPECT_FALSE(box->Boxes.back().Pressed);
    EXPECT_EQ(box->Boxes.back().State, cbChecked);
}

TEST_F(CheckBox, EscapeShowsTheDataAgainAndIsClaimedWhileModified) {
    // A handler that keeps the state from the field leaves the box modified.
    BindTo(kFlag, Variant(false));
    // With the update marked as handled, the field keeps false while the box stays checked and
    // modified. While the box is modified it claims Escape.
    box->OnUpdateData = [](TObject*, bool& handled) { handled = true; };
    box->SetFocus();
    ui.PressKey(VK_SPACE);
    EXPECT_EQ(box->State(), cbChecked);
    EXPECT_TRUE(box->Modified());
    EXPECT_EQ(ds.GetValue(kFlag), Variant(false));
    EXPECT_NE(box->Perform(CM_WANTSPECIALKEY, VK_ESCAPE, 0), 0);

    // Escape reads the field again and clears Modified, after which Escape is no longer claimed.
    ui.PressKey(VK_ESCAPE);
    EXPECT_EQ(box->State(), cbUnchecked);
    EXPECT_FALSE(box->Modified());
    EXPECT_EQ(box->Perform(CM_WANTSPECIALKEY, VK_ESCAPE, 0), 0) << "left to the dialog once unmodified";
}

TEST_F(CheckBox, AcceleratorFocusesAndToggles) {
    BindTo(kFlag, Variant(false));
    ASSERT_TRUE(edit->Focused());
    // Alt+P moves the focus from the edit to the box and toggles it once; Alt+Q belongs to nothing
    // here.
    ui.PressKey('P', {ssAlt});
    EXPECT_TRUE(box->Focused());
    EXPECT_EQ(box->State(), cbChecked);
    ui.PressKey('Q', {ssAlt});
    EXPECT_EQ(box->State(), cbChecked) << "another letter is not the box's";
}

TEST_F(CheckBox, AcceleratorDoesNotToggleWhenTheFocusGoesElsewhere) {
    // OnEnter sends the focus straight back to the edit, and the accelerator then leaves the state
    // alone.
    box->OnEnter = [this](TObject*) { edit->SetFocus(); };
    ui.PressKey('P', {ssAlt});
    EXPECT_EQ(box->State(), cbUnchecked);
}

TEST_F(CheckBox, PressOnAnUnfocusedBoxTakesTheFocusAndTogglesOnce) {
    // A single press on an unfocused box takes the focus and toggles once, with one OnClick.
    ClickBox();
    EXPECT_TRUE(box->Focused());
    EXPECT_EQ(box->State(), cbChecked);
    EXPECT_EQ(clicks, 1);
}

TEST_F(CheckBox, PressIsSwallowedWhenTheFocusDoesNotArrive) {
    // When the focus is diverted, the press is dropped with no toggle, and the mouse capture is
    // released.
    box->OnEnter = [this](TObject*) { edit->SetFocus(); };
    ClickBox();
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(box->State(), cbUnchecked);
    EXPECT_EQ(GetCaptureControl(), nullptr);
}

TEST_F(CheckBox, ClickNoticesWhileClicksAreDisabledAreSwallowed) {
    box->SetFocus();
    // A BM_CLICK is ignored while clicks are disabled and toggles again once they are enabled.
    box->QuietClicks(true);
    box->Perform(BM_CLICK);
    EXPECT_EQ(box->State(), cbUnchecked);
    box->QuietClicks(false);
    box->Perform(BM_CLICK);
    EXPECT_EQ(box->State(), cbChecked);
}

TEST_F(CheckBox, CancelModeEndsAPressWithoutAClick) {
    box->SetFocus();
    // A button-down captures the mouse. WM_CANCELMODE releases the capture and clears
    // csLButtonDown, so the button-up that follows is no click.
    box->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 5));
    ASSERT_EQ(GetCaptureControl(), box);
    box->Perform(WM_CANCELMODE);
    EXPECT_EQ(GetCaptureControl(), nullptr);
    EXPECT_FALSE(box->ControlState.Contains(csLButtonDown));
    box->Perform(WM_LBUTTONUP, 0, MakeLParam(5, 5));
    EXPECT_EQ(box->State(), cbUnchecked);
}

TEST_F(CheckBox, LeavingWritesTheStateAndAFailureKeepsTheFocus) {
    BindTo(kFlag, Variant(false));
    bool fail = false;
    int updates = 0;
    // OnUpdateData runs once for the Space press and again when the focus leaves. The exception
    // thrown on leaving comes out of edit->SetFocus, and the box keeps the focus.
    box->OnUpdateData = [&](TObject*, bool& handled) {
        ++updates;
        handled = true;
        if (fail)
            throw Exception("refused");
    };
    box->SetFocus();
    ui.PressKey(VK_SPACE);
    ASSERT_EQ(updates, 1);
    fail = true;
    EXPECT_THROW(edit->SetFocus(), Exception);
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(box->Focused());
}

TEST_F(CheckBox, AFailedWriteShowsTheFieldAgain) {
    BindTo(kFlag, Variant(false));
    // When the write throws, the state goes back to what the field holds.
    box->OnUpdateData = [](TObject*, bool&) { throw Exception("refused"); };
    EXPECT_THROW(box->SetState(cbChecked), Exception);
    EXPECT_EQ(box->State(), cbUnchecked);
    EXPECT_EQ(ds.GetValue(kFlag), Variant(false));
}

TEST_F(CheckBox, AnUpdateHandlerMaySetTheStateItselfWithoutPostingAgain) {
    BindTo(kFlag, Variant(false));
    int updates = 0;
    // SetState called from inside the handler does not start a second update: the count stays 1
    // even though the handler would call it up to four times. The grayed state remains, and the
    // field is untouched.
    box->OnUpdateData = [&](TObject*, bool& handled) {
        if (++updates < 5)
            box->SetState(cbGrayed);
        handled = true;
    };
    box->SetState(cbChecked);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(box->State(), cbGrayed);
    EXPECT_EQ(ds.GetValue(kFlag), Variant(false)) << "handled: the field is left alone";
}

TEST_F(CheckBox, BoxAndCaptionStandOnTheirSides) {
    struct Case {
        const char* what;
        TLeftRight alignment;
        TBiDiMode biDi;
        bool boxAtRight;
    };
    // By default (caption right, left to right) the glyph sits at the left. Right to left mirrors
    // it, and left alignment swaps sides again.
    const Case cases[] = {
        {"caption right", taRightJustify, bdLeftToRight, false},
        {"caption left", taLeftJustify, bdLeftToRight, true},
        {"caption right, right to left", taRightJustify, bdRightToLeft, true},
        {"caption left, right to left", taLeftJustify, bdRightToLeft, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box->SetParentBiDiMode(false);
        box->SetBiDiMode(c.biDi);
        box->SetAlignment(c.alignment);
        box->Boxes.clear();
        box->CaptionAreas.clear();
        box->Repaint();
        ASSERT_EQ(box->Boxes.size(), 1u);
        ASSERT_EQ(box->CaptionAreas.size(), 1u);
        const TRect glyph = box->Boxes[0].Rect;
        const TRect caption = box->CaptionAreas[0];
        // The glyph is centred vertically: Top + Bottom is within 1 of the height.
        EXPECT_NEAR(glyph.Top + glyph.Bottom, box->Height(), 1) << "centred";
        if (c.boxAtRight) {
            EXPECT_EQ(glyph.Right, box->Width());
            // The caption fills the rest of the box, 5 pixels away from the glyph.
            EXPECT_EQ(caption, Rect(0, 0, glyph.Left - 5, box->Height()));
        } else {
            EXPECT_EQ(glyph.Left, 0);
            EXPECT_EQ(caption, Rect(glyph.Right + 5, 0, box->Width(), box->Height()));
        }
    }
}

TEST_F(CheckBox, HotUnderTheMouseAndPressedOnlyWhileHeldOverIt) {
    box->SetFocus();
    auto last = [this] {
        box->Boxes.clear();
        box->Repaint();
        EXPECT_EQ(box->Boxes.size(), 1u);
        // If nothing was painted, a default record is returned, so the test fails on the size
        // check rather than calling back() on an empty vector.
        return box->Boxes.empty() ? TRecordingCheckBox::BoxPainted{} : box->Boxes.back();
    };
    EXPECT_FALSE(last().Hot);
    // CM_MOUSEENTER makes the box hot, and a button-down paints it pressed. After CM_MOUSELEAVE it
    // is neither hot nor pressed, and a release outside it, at (-1, -1), does not toggle.
    box->Perform(CM_MOUSEENTER);
    EXPECT_TRUE(last().Hot);
    EXPECT_FALSE(last().Pressed);
    box->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 5));
    EXPECT_TRUE(last().Pressed);
    box->Perform(CM_MOUSELEAVE);
    const auto away = last();
    EXPECT_FALSE(away.Hot);
    EXPECT_FALSE(away.Pressed) << "held, but no longer over the box";
    box->Perform(WM_LBUTTONUP, 0, MakeLParam(-1, -1));
    EXPECT_EQ(box->State(), cbUnchecked);
}

TEST_F(CheckBox, CaptionIsCentredAndDisabledLooksEngraved) {
    auto& log = ui.System().TextLog();
    log.Drawn.clear();
    box->Repaint();
    // Enabled, the caption is drawn once, without the '&'.
    ASSERT_EQ(log.Drawn.size(), 1u);
    EXPECT_EQ(log.Drawn[0].Text, "Paid");
    const TPoint enabledAt = log.Drawn[0].At;

    box->SetEnabled(false);
    log.Drawn.clear();
    box->Repaint();
    // Disabled, it is drawn twice: first in clHighlightText, offset by (1, 1), then in clGrayText
    // at the enabled position.
    ASSERT_EQ(log.Drawn.size(), 2u);
    EXPECT_EQ(log.Drawn[0].Argb, ColorToArgb(clHighlightText));
    EXPECT_EQ(log.Drawn[0].At, (TPoint{enabledAt.X + 1, enabledAt.Y + 1}));
    EXPECT_EQ(log.Drawn[1].Argb, ColorToArgb(clGrayText));
    EXPECT_EQ(log.Drawn[1].At, enabledAt);
}

TEST_F(CheckBox, PaintedAsACopyShowsTheFieldNotTheControl) {
    BindTo(kFlag, Variant(true));
    box->OnUpdateData = [](TObject*, bool& handled) { handled = true; };
    // The handled update leaves the field true while the box shows unchecked. Painting with
    // csPaintCopy draws the field's checked state instead of the box's own.
    box->SetState(cbUnchecked);
    box->Boxes.clear();
    box->ControlState.Include(csPaintCopy);
    box->Repaint();
    box->ControlState.Exclude(csPaintCopy);
    ASSERT_FALSE(box->Boxes.empty());
    EXPECT_EQ(box->Boxes.back().State, cbChecked);
}

TEST(DBCheckBoxProperties, StateIsStoredOnlyUnboundAndNotUnchecked) {
    TMemoryDataSet ds;
    TDataSource source;
    source.SetDataSet(&ds);
    TDBCheckBoxEh box(nullptr);
    const TPropInfo* state = box.PublishedProperties().Find("State");
    ASSERT_NE(state, nullptr);
    // State is stored only while the box is unbound and not unchecked: grayed is stored, and
    // binding to a source stops it.
    EXPECT_FALSE(state->IsStored(box));
    box.SetState(cbGrayed);
    EXPECT_TRUE(state->IsStored(box));
    box.SetDataSource(&source);
    EXPECT_FALSE(state->IsStored(box));
    box.SetDataSource(nullptr);
    const TPropInfo* checked = box.PublishedProperties().Find("ValueChecked");
    ASSERT_NE(checked, nullptr);
    // ValueChecked never counts as its default, so its text is always written.
    EXPECT_FALSE(checked->IsDefault(checked->Get(box))) << "the default text is written";
    ds.BeforeDestruction();
}

TEST(DBCheckBoxProperties, SettingsAreWrittenAndReadBack) {
    TDBCheckBoxEh box(nullptr);
    box.SetName("Box1");
    box.SetAlignment(taLeftJustify);
    box.SetAllowGrayed(true);
    box.SetCaption("&Оплачено");
    box.SetFlat(true);
    box.SetState(cbGrayed);
    box.SetValueChecked("Да;Д");
    box.SetValueUnchecked("Нет");
    // The stream lists the properties in alphabetical order, so ValueChecked and ValueUnchecked
    // are read after State. Reading them must not change the grayed state, and writing the copy
    // again gives the same text.
    const std::string text = ComponentToText(box);
    EXPECT_EQ(text,
              "object Box1: TDBCheckBoxEh\n"
              "  Alignment = taLeftJustify\n"
              "  AllowGrayed = True\n"
              "  Caption = '&Оплачено'\n"
              "  Flat = True\n"
              "  State = cbGrayed\n"
              "  ValueChecked = 'Да;Д'\n"
              "  ValueUnchecked = 'Нет'\n"
              "end\n");

    TClassRegistry classes;
    classes.RegisterClass<TDBCheckBoxEh>("TDBCheckBoxEh");
    TObjectPtr<TComponent> read = TextToComponent(text, classes);
    auto& copy = dynamic_cast<TDBCheckBoxEh&>(*read);
    EXPECT_EQ(copy.State(), cbGrayed) << "the lists read after the state keep it";
    EXPECT_EQ(copy.ValueChecked(), "Да;Д");
    EXPECT_EQ(ComponentToText(copy), text);
}

}  // namespace
