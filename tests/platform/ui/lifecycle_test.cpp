// Ownership, free notification and the form's life events.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/edit.h"
#include "platform/ui/form.h"
#include "platform/ui/headless.h"
#include "platform/ui/label.h"
#include "platform/ui/messages.h"
#include "platform/ui/win_control.h"

namespace {

// Shared log that Tracked destructors and notifications, LifeForm's events, KeepRecorder and the
// close-event lambdas append to in order. SetUp clears it before each test, and the close-case
// loop clears it again per case, so each test compares only its own entries.
std::vector<std::string> g_log;

// Records its own destruction as "free <name>". When a removal notice names the component in
// watched, it records "<name> hears <other>" and drops that pointer.
class Tracked : public TComponent {
  public:
    Tracked(TComponent* owner, std::string name) : TComponent(owner), name_(std::move(name)) {}
    ~Tracked() override { g_log.push_back("free " + name_); }
    // The one raw pointer the tests check. Only an opRemove notice naming this component clears
    // it, so it reads nullptr once the watched component is gone. Notification casts it to
    // Tracked, and only Tracked objects are stored here.
    TComponent* watched = nullptr;

  protected:
    // Does its own check first and then passes every notice to the base, so the base's handling of
    // inserts and removals still runs.
    void Notification(TComponent* c, TOperation op) override {
        if (op == opRemove && c == watched) {
            g_log.push_back(name_ + " hears " + static_cast<Tracked*>(c)->name_);
            watched = nullptr;
        }
        TComponent::Notification(c, op);
    }

  private:
    std::string name_;
};

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { g_log.clear(); }
    // The headless session lives as long as each test, so Application, the message boxes and the
    // simulated input belong to that test alone.
    platform::ui::HeadlessSession ui;
};

// The expected log has both owned components freed before the owner's destructor body logs, and b
// before a, the reverse of their creation order.
TEST_F(LifecycleTest, OwnerFreesWhatItOwnsLastFirst) {
    auto owner = MakeComponent<Tracked>(nullptr, "owner");
    NewComponent<Tracked>(owner.get(), "a");
    NewComponent<Tracked>(owner.get(), "b");
    EXPECT_EQ(owner->ComponentCount(), 2);
    owner.reset();
    EXPECT_EQ(g_log, (std::vector<std::string>{"free b", "free a", "free owner"}));
}

// listener neither owns nor is owned by other. Only the FreeNotification registration makes
// other's removal reach listener, and it arrives before other's destructor body logs "free other".
TEST_F(LifecycleTest, FreeNotificationClearsAReferenceToAFreedComponent) {
    auto listener = MakeComponent<Tracked>(nullptr, "listener");
    auto other = MakeComponent<Tracked>(nullptr, "other");
    listener->watched = other.get();
    other->FreeNotification(listener.get());
    other.reset();
    EXPECT_EQ(listener->watched, nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"listener hears other", "free other"}));
}

// a and b share an owner and neither asked for free notification. The log shows Free(b) still
// reached a, through the owner, before b's destructor logged.
TEST_F(LifecycleTest, SiblingsHearOfEachOthersRemovalThroughTheirOwner) {
    auto owner = MakeComponent<Tracked>(nullptr, "owner");
    auto* a = NewComponent<Tracked>(owner.get(), "a");
    auto* b = NewComponent<Tracked>(owner.get(), "b");
    a->watched = b;  // no free notification asked for
    Free(b);
    EXPECT_EQ(a->watched, nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a hears b", "free b"}));
}

// Freeing a takes it out of the owner's list, so the count drops to 0. The owner's later teardown
// then leaves it alone, and "free a" appears once.
TEST_F(LifecycleTest, FreeingAnOwnedComponentEarlyTakesItOutOfItsOwner) {
    auto owner = MakeComponent<Tracked>(nullptr, "owner");
    Tracked* a = NewComponent<Tracked>(owner.get(), "a");
    Free(a);
    EXPECT_EQ(owner->ComponentCount(), 0);
    owner.reset();
    EXPECT_EQ(g_log, (std::vector<std::string>{"free a", "free owner"}));
}

// Builds an edit holding "made" and wires three events. OnCreate and OnDestroy read the edit's
// text, so their log lines prove the edit is alive when each event runs.
class LifeForm : public TForm {
  public:
    explicit LifeForm(TComponent* owner) : TForm(owner) {
        edit = NewComponent<TEdit>(this);
        edit->SetParent(this);
        edit->SetText("made");
        // Logs first, so even a failing create leaves its line in the log. The text of the thrown
        // error is compared, with its full stop, by the report test below.
        OnCreate = [this](TObject*) {
            g_log.push_back("create sees " + edit->Text());
            if (failCreate)
                throw EConvertError("'$00GGHHII' is not a valid integer value");
        };
        OnShow = [](TObject*) { g_log.push_back("show"); };
        OnDestroy = [this](TObject*) { g_log.push_back("destroy sees " + edit->Text()); };
    }
    // Static, so it persists across tests and forms. Each test that needs it sets it before
    // CreateForm, and the failing test resets it at once.
    static inline bool failCreate = false;
    TEdit* edit;
};

// The first form created becomes MainForm. DestroyForms runs OnDestroy while the owned edit still
// holds "made".
TEST_F(LifecycleTest, FormEventsSeeEveryControlAlive) {
    LifeForm::failCreate = false;
    LifeForm* form = nullptr;
    Application->CreateForm(&form);
    EXPECT_EQ(Application->MainForm(), form);
    form->Show();
    Application->DestroyForms();
    EXPECT_EQ(g_log, (std::vector<std::string>{"create sees made", "show", "destroy sees made"}));
}

TEST_F(LifecycleTest, AnExceptionInOnCreateIsReportedAndTheFormLivesOn) {
    LifeForm::failCreate = true;
    LifeForm* form = nullptr;
    Application->CreateForm(&form);
    // Resets the flag before the assertions below, so an early exit from them cannot leave later
    // tests creating failing forms.
    LifeForm::failCreate = false;
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(ui.System().MessageBoxes().size(), 1u);
    // The reported text is the thrown text with a full stop added, following the rule checked in
    // ReportedTextsGetAFullStop.
    EXPECT_EQ(ui.System().MessageBoxes()[0].Text, "'$00GGHHII' is not a valid integer value.");
    form->Show();
    EXPECT_TRUE(form->Visible());
}

TEST_F(LifecycleTest, AnExceptionInOnShowIsReportedAndTheWindowIsShownAllTheSame) {
    LifeForm* form = nullptr;
    Application->CreateForm(&form);
    // Replaces the handler after creation, so only Show meets the exception. OnCreate still runs
    // normally with failCreate false.
    form->OnShow = [](TObject*) { throw Exception("Нет монитора"); };
    form->Show();
    ASSERT_EQ(ui.System().MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.System().MessageBoxes()[0].Text, "Нет монитора.");
    ASSERT_NE(form->Native(), nullptr);
    // Despite the exception, Show still creates the native window and puts the focus on the edit,
    // the form's only control, and typed text reaches it.
    EXPECT_EQ(FocusedControl(), form->edit);
    ui.TypeText("7");
    EXPECT_EQ(form->edit->Text(), "7");
}

TEST_F(LifecycleTest, ClosingTheMainFormEndsTheLoop) {
    LifeForm* form = nullptr;
    Application->CreateForm(&form);
    form->Show();
    // WM_CLOSE is queued rather than sent, so it is handled only once Run pumps messages.
    PostMessage(form->Handle(), WM_CLOSE, 0, 0);
    Application->Run();  // returns once the close message is handled
    EXPECT_TRUE(Application->Terminated());
}

// A control inside a panel that notes, in the log, when it is told to write or to post its typed
// text; it may fail as a control whose record cannot be written or posted does.
class KeepRecorder : public TWinControl {
  public:
    using TWinControl::TWinControl;
    // When set, both keep messages throw right after being logged. The case test then checks that
    // Close swallows the error and goes on.
    bool failing = false;
    // Logs CM_WRITEEDITS as "write" and CM_POSTEDITS as "post", then forwards every message to the
    // base, these two included unless failing threw.
    void Dispatch(TMessage& Message) override {
        if (Message.Msg == CM_WRITEEDITS || Message.Msg == CM_POSTEDITS) {
            g_log.push_back(Message.Msg == CM_WRITEEDITS ? "write" : "post");
            if (failing)
                throw std::runtime_error("cannot post");
        }
        TWinControl::Dispatch(Message);
    }
};

// Puts the recorder inside a panel rather than straight on the form, so the keep messages must
// reach a grandchild. Both have the form as owner and go with it. The reference lets the caller
// set failing.
KeepRecorder& AddKeepRecorder(TForm& form) {
    auto* panel = NewComponent<TWinControl>(&form);
    panel->SetParent(&form);
    auto* control = NewComponent<KeepRecorder>(&form);
    control->SetParent(panel);
    return *control;
}

// The main form closing has its controls write what they hold before the program's close events
// run, and post it only once the events agreed to close, even when a control's record cannot be
// written or posted; a declined close leaves the records being edited. A second form closing
// keeps nothing, its controls left to the rows' own rules.
TEST_F(LifecycleTest, TheMainFormClosingKeepsWhatItsControlsHoldBeforeItsCloseEvents) {
    // what names the case in the trace. mainForm chooses whether the closing form is the main one.
    // canClose and action are what the two handlers answer. log and terminated are the expected
    // results.
    struct Case {
        const char* what;
        bool mainForm, failing, canClose;
        TCloseAction action;
        std::vector<std::string> log;
        bool terminated;
    };
    // Traced: on the main form, "write" comes before the query. "post" follows only when the query
    // allows and OnClose keeps caHide, and a refusing recorder changes nothing. Declining at
    // either step stops before "post" and leaves the program running. A second form logs only its
    // two events.
    const Case cases[] = {
        {"main form", true, false, true, caHide, {"write", "query", "close", "post"}, true},
        {"main form, a record refused", true, true, true, caHide, {"write", "query", "close", "post"}, true},
        {"main form, query declines", true, false, false, caHide, {"write", "query"}, false},
        {"main form, close declines", true, false, true, caNone, {"write", "query", "close"}, false},
        {"second form", false, false, true, caHide, {"query", "close"}, false},
    };
    // SetUp runs once for the whole loop, so each case clears the log itself and builds and
    // destroys its own forms.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_log.clear();
        TForm* main = nullptr;
        Application->CreateForm(&main);
        TForm* closing = main;
        if (!c.mainForm)
            Application->CreateForm(&closing);
        AddKeepRecorder(*closing).failing = c.failing;
        // Both handlers capture the case by reference. This holds only because DestroyForms frees
        // the forms at the end of the same iteration.
        closing->OnCloseQuery = [&](TObject*, bool& canClose) {
            g_log.push_back("query");
            canClose = c.canClose;
        };
        closing->OnClose = [&](TObject*, TCloseAction& action) {
            g_log.push_back("close");
            action = c.action;
        };
        closing->Show();
        // Even the failing recorder's runtime_error must not escape Close.
        EXPECT_NO_THROW(closing->Close());
        EXPECT_EQ(g_log, c.log);
        EXPECT_EQ(Application->Terminated(), c.terminated);
        Application->DestroyForms();
    }
}

// Each call adds a message box, so back() is the one just shown. A text ending in '.' or '!' is
// left alone. The empty text stays empty. "Bad value" and the non-ASCII word each gain one full
// stop.
TEST_F(LifecycleTest, ReportedTextsGetAFullStopOnlyWhenTheyEndInAnotherCharacter) {
    struct Case {
        std::string message, shown;
    };
    for (const Case& c : {Case{"Bad value", "Bad value."}, Case{"Done.", "Done."}, Case{"Ошибка", "Ошибка."},
                          Case{"", ""}, Case{"Stop!", "Stop!"}}) {
        Application->ShowException(Exception(c.message));
        EXPECT_EQ(ui.System().MessageBoxes().back().Text, c.shown);
    }
}

}  // namespace
