// Component state: what a component says about itself while it goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"

namespace {

// Remembers, for each removal it hears of, whether the removed component said it was destroying.
class Watcher : public TComponent {
  public:
    using TComponent::TComponent;
    std::vector<bool> destroyingSeen;

  protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        if (Operation == opRemove)
            destroyingSeen.push_back(AComponent->Destroying() &&
                                     AComponent->ComponentState().Contains(csDestroying));
        TComponent::Notification(AComponent, Operation);
    }
};

TEST(ComponentState, ListenersHearOfAFreedComponentWhileItSaysDestroying) {
    auto watcher = MakeComponent<Watcher>(nullptr);
    auto watched = MakeComponent<TComponent>(nullptr);
    EXPECT_TRUE(watched->ComponentState().Empty());
    watched->FreeNotification(watcher.get());
    watched.reset();
    EXPECT_EQ(watcher->destroyingSeen, std::vector<bool>{true});

    // Owned components are heard of by their owner the same way.
    Free(NewComponent<TComponent>(watcher.get()));
    EXPECT_EQ(watcher->destroyingSeen, (std::vector<bool>{true, true}));
    EXPECT_FALSE(watcher->ComponentState().Contains(csDesigning));
}

// Fails the construction step that runs once the whole object exists.
class FailsAfterConstruction : public TComponent {
  public:
    FailsAfterConstruction(TComponent* Owner, int& Alive) : TComponent(Owner), alive_(Alive) { ++alive_; }
    ~FailsAfterConstruction() override { --alive_; }
    void AfterConstruction() override { throw EInvalidOperation("half made"); }

  private:
    int& alive_;
};

TEST(ComponentState, AComponentWhoseConstructionFailsIsFreedAndItsOwnerKeepsNothing) {
    auto owner = MakeComponent<TComponent>(nullptr);
    int alive = 0;
    try {
        NewComponent<FailsAfterConstruction>(owner.get(), alive);
        FAIL() << "the construction's failure must reach the caller";
    } catch (const EInvalidOperation& e) {
        EXPECT_STREQ(e.what(), "half made");
    }
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(owner->ComponentCount(), 0);
}

// Writes each removal it hears of, "<hearer> hears <removed>", with "(destroying)" when the removed
// component says so.
class HearingPart : public TComponent {
  public:
    HearingPart(TComponent* Owner, std::string Name, std::vector<std::string>& Log)
        : TComponent(Owner), log_(Log) {
        SetName(Name);
    }

  protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        if (Operation == opRemove)
            log_.push_back(Name() + " hears " + AComponent->Name() +
                           (AComponent->Destroying() ? " (destroying)" : ""));
        TComponent::Notification(AComponent, Operation);
    }

  private:
    std::vector<std::string>& log_;
};

// A form freeing its controls: the form and the controls still there hear of each one that goes,
// so a control's pointer to a part of the form (or to its own pop-up) is cleared before the part goes.
TEST(ComponentState, AnOwnerAndItsRemainingPartsHearOfEachPartItFrees) {
    std::vector<std::string> log;
    auto* form = MakeComponent<HearingPart>(nullptr, "form", log).release();
    NewComponent<HearingPart>(form, "grid", log);
    auto* combo = NewComponent<HearingPart>(form, "combo", log);
    NewComponent<HearingPart>(combo, "list", log);
    NewComponent<HearingPart>(form, "source", log);
    Free(form);
    EXPECT_EQ(log,
              (std::vector<std::string>{"form hears source (destroying)", "combo hears source (destroying)",
                                        "list hears source (destroying)", "grid hears source (destroying)",
                                        "form hears combo (destroying)", "grid hears combo (destroying)",
                                        "combo hears list (destroying)", "form hears grid (destroying)"}));
}

}  // namespace
