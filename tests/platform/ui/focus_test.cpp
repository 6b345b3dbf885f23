// Keyboard focus follows the tab order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/edit.h"
#include "platform/ui/form.h"
#include "platform/ui/headless.h"
#include "platform/ui/panel.h"
#include "platform/ui/virtual_keys.h"

namespace {

// Creation order gives the tab order a, then the panel with b and c inside it, then d.
class TabForm : public TForm {
  public:
    explicit TabForm(TComponent* owner) : TForm(owner) {
        SetBounds(0, 0, 300, 200);
        a = MakeEdit(this, "a");
        panel = NewComponent<TPanel>(this);
        panel->SetParent(this);
        b = MakeEdit(panel, "b");
        c = MakeEdit(panel, "c");
        d = MakeEdit(this, "d");
    }
    TEdit* MakeEdit(TWinControl* parent, const std::string& name) {
        // Every edit is owned by the form whatever its parent, and logs each enter and exit under
        // its own name.
        auto* e = NewComponent<TEdit>(this);
        e->SetParent(parent);
        e->SetName(name);
        e->OnEnter = [this, name](TObject*) { log.push_back("enter " + name); };
        e->OnExit = [this, name](TObject*) { log.push_back("exit " + name); };
        return e;
    }
    TEdit *a, *b, *c, *d;
    TPanel* panel;
    std::vector<std::string> log;
};

class FocusTest : public ::testing::Test {
  protected:
    // customise runs after the form is made and before it shows, so its changes are in place when
    // the first focus is chosen.
    void Show() {
        Application->CreateForm(&form);
        customise(form);
        form->Show();
        ui.ProcessMessages();
    }
    std::string Focus() const {
        TWinControl* f = FocusedControl();
        return f == nullptr ? "none" : f->Name();
    }
    std::function<void(TabForm*)> customise = [](TabForm*) {};
    platform::ui::HeadlessSession ui;
    TabForm* form = nullptr;
};

TEST_F(FocusTest, ShowingFocusesTheFirstInTabOrderAndTabWalksTheTreeDepthFirst) {
    Show();
    EXPECT_EQ(Focus(), "a");
    std::vector<std::string> walk;
    for (int i = 0; i < 4; ++i) {
        ui.PressKey(VK_TAB);
        walk.push_back(Focus());
    }
    // The walk goes into the panel (b, c), on to d, then wraps back to a.
    EXPECT_EQ(walk, (std::vector<std::string>{"b", "c", "d", "a"}));
    ui.PressKey(VK_TAB, {ssShift});
    EXPECT_EQ(Focus(), "d");
    // Tab moves the focus and types nothing.
    EXPECT_EQ(form->d->Text(), "");
}

TEST_F(FocusTest, TabOrderCanBeChangedAndHiddenControlsAreSkipped) {
    customise = [](TabForm* f) {
        // d takes place 0 among the form's children (before a and the panel); c takes place 0
        // inside the panel, before b. The two orders are separate, so both keep 0.
        f->d->SetTabOrder(0);
        f->c->SetTabOrder(0);
        // With a hidden, the order walked is d, c, b and back to d.
        f->a->Hide();
    };
    Show();
    EXPECT_EQ(Focus(), "d");
    ui.PressKey(VK_TAB);
    EXPECT_EQ(Focus(), "c");
    ui.PressKey(VK_TAB);
    EXPECT_EQ(Focus(), "b");
    ui.PressKey(VK_TAB);
    EXPECT_EQ(Focus(), "d");
    EXPECT_EQ(form->d->TabOrder(), 0);
    EXPECT_EQ(form->c->TabOrder(), 0);
}

TEST_F(FocusTest, EnterAndExitFireAsFocusMovesAndTypingGoesToTheNewFocus) {
    Show();
    // The log is cleared so only the entries from this focus move are compared.
    form->log.clear();
    form->c->SetFocus();
    ui.TypeText("x");
    EXPECT_EQ(form->log, (std::vector<std::string>{"exit a", "enter c"}));
    EXPECT_EQ(form->c->Text(), "x");
    EXPECT_EQ(form->a->Text(), "");
}

TEST_F(FocusTest, HidingTheFocusedControlLeavesTheFocusWithTheForm) {
    Show();
    // The hidden edit's focus passes to the form, and no control stays active.
    form->a->Hide();
    EXPECT_EQ(FocusedControl(), form);
    EXPECT_EQ(form->ActiveControl(), nullptr);
    ui.TypeText("1");  // goes to the form, no edit gets it
    EXPECT_EQ(form->b->Text() + form->c->Text() + form->d->Text(), "");
}

TEST_F(FocusTest, DisablingTheFocusedControlOrItsParentLeavesTheFocusWithTheForm) {
    Show();
    // The same check is run for the edit itself and for its panel; each pass enables the control
    // again so the next pass starts alike.
    for (TWinControl* disabled : std::vector<TWinControl*>{form->b, form->panel}) {
        SCOPED_TRACE(disabled == form->b ? "the edit" : "the panel holding it");
        form->b->SetFocus();
        disabled->SetEnabled(false);
        EXPECT_EQ(FocusedControl(), form);
        EXPECT_EQ(form->ActiveControl(), nullptr);
        ui.TypeText("1");  // goes to the form, no edit gets it
        EXPECT_EQ(form->a->Text() + form->b->Text() + form->c->Text() + form->d->Text(), "");
        disabled->SetEnabled(true);
    }
}

TEST_F(FocusTest, FocusingAnInvisibleControlIsRefused) {
    Show();
    form->panel->Hide();
    // b's panel is hidden, so SetFocus throws and the focus stays on a.
    EXPECT_THROW(form->b->SetFocus(), EInvalidOperation);
    EXPECT_EQ(Focus(), "a");
}

TEST_F(FocusTest, FreeingTheFocusedControlForgetsIt) {
    Show();
    // Freeing the focused edit clears the active control; the next Tab then goes to b, the first
    // control left in the order.
    Free(form->a);
    EXPECT_EQ(form->ActiveControl(), nullptr);
    ui.TypeText("5");
    ui.PressKey(VK_TAB);
    EXPECT_EQ(Focus(), "b");
}

}  // namespace
