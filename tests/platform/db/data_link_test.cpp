// Data sources and data links: the link's window of records, its notices, and the source's state.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/db/data_link.h"
#include "platform/db/data_source.h"
#include "tests/platform/db/recording_dataset.h"

namespace {

// A link that records each notice it receives: state notices in Calls and scroll distances in
// Scrolls, for comparison with the dataset's operations.
class TRecordingLink : public TDataLink {
  public:
    std::vector<std::string> Calls;
    std::vector<int> Scrolls;
    // Makes each buffered row of the link's window active in turn and reads ds.N() there, then
    // restores the active row. The result lists the window's values top to bottom.
    std::vector<int> Shown(TRecordingDataSet& ds) {
        std::vector<int> rows;
        int active = ActiveRecord();
        for (int i = 0; i < RecordCount(); ++i) {
            SetActiveRecord(i);
            rows.push_back(ds.N());
        }
        SetActiveRecord(active);
        return rows;
    }

  protected:
    void ActiveChanged() override { Calls.push_back(Active() ? "active" : "inactive"); }
    void EditingChanged() override { Calls.push_back(Editing() ? "editing" : "browsing"); }
    void DataSetChanged() override { Calls.push_back("dataset changed"); }
    void DataSetScrolled(int distance) override { Scrolls.push_back(distance); }
    void RecordChanged(TField*) override { Calls.push_back("record changed"); }
    void UpdateData() override { Calls.push_back("update data"); }
    void CheckBrowseMode() override {}
};

// Ten records with one source and one link. The link's buffer count is set before it is attached,
// so the dataset sizes its buffers from it on Open.
struct Linked {
    TRecordingDataSet ds{10};
    TDataSource source;
    TRecordingLink link;
    explicit Linked(int bufferCount) {
        source.SetDataSet(&ds);
        link.SetBufferCount(bufferCount);
        link.SetDataSource(&source);
    }
    // Teardown undoes the wiring in reverse: link from source, source from dataset, then
    // BeforeDestruction on the dataset.
    ~Linked() {
        link.SetDataSource(nullptr);
        source.SetDataSet(nullptr);
        ds.BeforeDestruction();
    }
};

TEST(DataLinkWindow, FollowsScrollsAndMoveBy) {
    Linked t(4);
    t.ds.Open();
    EXPECT_EQ(t.ds.BufferCount(), 4);
    EXPECT_EQ(t.link.Shown(t.ds), (std::vector<int>{1, 2, 3, 4}));
    struct Case {
        int by;
        int active;
        std::vector<int> shown;
        std::vector<int> scrolls;
    };
    // Case 1: starting from window 1..4 at row 0, MoveBy 3 reaches record 4, which is already in
    // view, so the active row becomes 3 with no scroll.
    const Case cases[] = {
        {3, 3, {1, 2, 3, 4}, {0}},  {1, 3, {2, 3, 4, 5}, {1}},   {4, 3, {6, 7, 8, 9}, {4}},
        {-2, 1, {6, 7, 8, 9}, {0}}, {-3, 0, {4, 5, 6, 7}, {-2}}, {9, 3, {7, 8, 9, 10}, {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.by);
        // Scrolls is cleared for each case, so it holds only the distances caused by that one
        // move.
        t.link.Scrolls.clear();
        t.ds.MoveBy(c.by);
        EXPECT_EQ(t.link.ActiveRecord(), c.active);
        EXPECT_EQ(t.link.Shown(t.ds), c.shown);
        EXPECT_EQ(t.link.Scrolls, c.scrolls);
    }
}

TEST(DataLinkWindow, FirstAndLastRefillIt) {
    Linked t(3);
    t.ds.Open();
    // Last puts record 10 on the bottom row of a three-row window, and First refills it from
    // record 1 at the top.
    t.ds.Last();
    EXPECT_EQ(t.link.ActiveRecord(), 2);
    EXPECT_EQ(t.link.Shown(t.ds), (std::vector<int>{8, 9, 10}));
    t.ds.First();
    EXPECT_EQ(t.link.ActiveRecord(), 0);
    EXPECT_EQ(t.link.Shown(t.ds), (std::vector<int>{1, 2, 3}));
}

TEST(DataLinkWindow, TwoLinksShareTheLargerWindow) {
    Linked t(2);
    TRecordingLink wide;
    wide.SetBufferCount(5);
    wide.SetDataSource(&t.source);
    t.ds.Open();
    // The dataset keeps as many buffers as the largest request of any link: 5 here, not 2.
    EXPECT_EQ(t.ds.BufferCount(), 5);
    t.ds.MoveBy(4);
    EXPECT_EQ(wide.Shown(t.ds), (std::vector<int>{1, 2, 3, 4, 5}));
    // The narrow link sees the last two buffers, records 4 and 5, with the current record 5 on its
    // row 1.
    EXPECT_EQ(t.link.Shown(t.ds), (std::vector<int>{4, 5}));
    EXPECT_EQ(t.link.ActiveRecord(), 1);
    wide.SetDataSource(nullptr);
    // Dropping the wide link shrinks the buffers back to 2, and the current record 5 stays in the
    // narrow window.
    EXPECT_EQ(t.ds.BufferCount(), 2);
    EXPECT_EQ(t.ds.N(), 5);
    EXPECT_EQ(t.link.Shown(t.ds), (std::vector<int>{4, 5}));
}

TEST(DataLinkNotices, FollowTheDataSetThroughAnEdit) {
    Linked t(1);
    t.ds.Open();
    t.ds.Edit();
    t.ds.SetValue(0, 5);
    t.ds.Post();
    t.ds.Close();
    // The notices follow the dataset through Open, Edit, SetValue, Post and Close. Post asks the
    // link for its data before the state drops back to browsing and the dataset-changed notice
    // follows.
    EXPECT_EQ(t.link.Calls,
              (std::vector<std::string>{"active", "editing", "record changed", "record changed",
                                        "update data", "browsing", "dataset changed", "inactive"}));
}

TEST(DataSourceState, FollowsTheDataSetAndItsEnabledFlag) {
    TRecordingDataSet ds(2);
    TDataSource source;
    std::vector<TDataSetState> states;
    // The handler reads State() each time the source's state changes. Open gives browse, disabling
    // gives inactive, enabling gives browse again, and Edit gives edit.
    source.OnStateChange = [&](TObject*) { states.push_back(source.State()); };
    source.SetDataSet(&ds);
    TRecordingLink link;
    link.SetDataSource(&source);
    ds.Open();
    // Disabling the source makes its links inactive even though the dataset stays open.
    source.SetEnabled(false);
    EXPECT_FALSE(link.Active());
    source.SetEnabled(true);
    EXPECT_TRUE(link.Active());
    source.Edit();
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_EQ(states, (std::vector<TDataSetState>{dsBrowse, dsInactive, dsBrowse, dsEdit}));
    link.SetDataSource(nullptr);
    source.SetDataSet(nullptr);
    ds.BeforeDestruction();
}

TEST(DataSourceState, TellsOfDataChangesAndAsksForDataBeforeAPost) {
    Linked t(1);
    std::vector<std::string> heard;
    t.source.OnDataChange = [&](TObject*, TField*) { heard.push_back("data change"); };
    t.source.OnUpdateData = [&](TObject*) { heard.push_back("update data"); };
    t.ds.Open();
    heard.clear();
    t.ds.Next();
    t.ds.Edit();
    t.ds.SetValue(0, 3);
    t.ds.Post();
    // Next and each step of the edit are heard as data changes, and update data comes just before
    // the post's last data change.
    EXPECT_EQ(heard, (std::vector<std::string>{"data change", "data change", "data change", "update data",
                                               "data change"}));
    t.source.SetEnabled(false);
    heard.clear();
    // Once the source is disabled, moving the dataset is not heard at all.
    t.ds.Next();
    EXPECT_TRUE(heard.empty());
}

TEST(DataSourceState, ReadOnlyLinkNeverEdits) {
    Linked t(1);
    t.link.SetReadOnly(true);
    t.ds.Open();
    // A read-only link refuses Edit and leaves the dataset browsing.
    EXPECT_FALSE(t.link.Edit());
    EXPECT_EQ(t.ds.State(), dsBrowse);
}

// A dataset whose master source is set by hand, so tests can build master-detail chains without
// any data.
class TDetailDataSet : public TRecordingDataSet {
  public:
    TDetailDataSet() : TRecordingDataSet(0) {}
    TDataSource* Master = nullptr;
    TDataSource* GetDataSource() const override { return Master; }
};

TEST(DataSourceLinks, KnowsItsDetailsAndRefusesACircle) {
    TDetailDataSet a, b;
    TDataSource sourceOfA, sourceOfB;
    sourceOfA.SetDataSet(&a);
    b.Master = &sourceOfA;  // b follows a
    EXPECT_TRUE(sourceOfA.IsLinkedTo(&b));
    EXPECT_FALSE(sourceOfB.IsLinkedTo(&b));
    a.Master = &sourceOfB;  // a follows b's source, which may not then show b
    // Showing b in sourceOfB would close a circle, because a follows sourceOfB and b follows a's
    // source. SetDataSet throws and leaves the source empty.
    EXPECT_THROW(sourceOfB.SetDataSet(&b), EDatabaseError);
    EXPECT_EQ(sourceOfB.DataSet(), nullptr);
    sourceOfA.SetDataSet(nullptr);
    a.BeforeDestruction();
    b.BeforeDestruction();
}

TEST(DataSourceLinks, ADeletedDataSetLeavesItsSources) {
    TDataSource source;
    TRecordingLink link;
    link.SetDataSource(&source);
    {
        TRecordingDataSet ds(3);
        source.SetDataSet(&ds);
        ds.Open();
    }
    // Destroying the dataset at the end of the scope detached it from its source and made the link
    // inactive.
    EXPECT_EQ(source.DataSet(), nullptr);
    EXPECT_FALSE(link.Active());
    link.SetDataSource(nullptr);
}

TEST(DataSourceLinks, AFreedDataSetLeavesItsSources) {
    TDataSource source;
    TRecordingLink link;
    link.SetDataSource(&source);
    auto* ds = new TRecordingDataSet(3);
    source.SetDataSet(ds);
    ds->Open();
    EXPECT_TRUE(link.Active());
    // Free destroys the dataset through a pointer, with the same detaching effect as leaving a
    // scope.
    Free(ds);
    EXPECT_EQ(source.DataSet(), nullptr);
    EXPECT_FALSE(link.Active());
    link.SetDataSource(nullptr);
}

// A source on the stack goes before the controls on it (the guide's layout): its links go inactive
// and stop editing as when its dataset is removed, hear of it, and never reach for a dataset again.
TEST(DataSourceLinks, ASourceDeletedBeforeItsLinksLetsThemGo) {
    TRecordingDataSet ds(3);
    TRecordingLink link;
    {
        TDataSource source;
        source.SetDataSet(&ds);
        link.SetDataSource(&source);
        ds.Open();
        ds.Edit();
        ASSERT_TRUE(link.Editing());
        // Calls is cleared so that only the notices caused by the source's destruction remain to
        // be checked.
        link.Calls.clear();
    }
    EXPECT_EQ(link.DataSource(), nullptr);
    EXPECT_FALSE(link.Active());
    EXPECT_FALSE(link.Editing());
    EXPECT_EQ(link.Calls, (std::vector<std::string>{"inactive", "browsing"}));
    EXPECT_EQ(link.RecordCount(), 0);
    EXPECT_EQ(link.DataSet(), nullptr);
    // The dataset is still in edit after its source is gone, so the edit is cancelled before
    // teardown.
    ds.Cancel();
    ds.BeforeDestruction();
}

}  // namespace
