// Fetching and moving over a thousand rows that span several cache blocks: lazy fetching, moves,
// BOF and EOF, bookmarks, record numbers, UniDirectional, stops asked by AfterFetchRecord and a
// select that fails halfway.
#include <gtest/gtest.h>

#include <string>

#include "firebird/fib_errors.h"
#include "tests/firebird_datasets/dataset_engine_fixture.h"

namespace {

// Exposes the protected cache so tests can read its block count and high mark.
class TCacheProbe : public TFIBDataSet {
  public:
    using TFIBCustomDataSet::Cache;
    using TFIBDataSet::TFIBDataSet;
};

class FetchOnEngine : public dstest::DatasetEngine {
  protected:
    // Opening fetches only a first few rows; later moves fetch on demand.
    TCacheProbe& Numbers(const char* select = "SELECT N, NAME FROM NUMBERS ORDER BY N") {
        auto& ds = DataSet<TCacheProbe>(select);
        ds.Open();
        return ds;
    }
    // Value of N in the current record; it equals the row number under ORDER BY N.
    static int N(TDataSet& ds) { return ds.FieldByName("N")->AsInteger(); }
};

// MoveBy returns the distance actually moved: 299 from row 1 lands on N 300. The select stays open
// because rows remain unfetched.
TEST_F(FetchOnEngine, RowsAreFetchedOnlyAsFarAsTheMovesGo) {
    auto& ds = Numbers();
    EXPECT_LT(ds.FetchedCount(), 10);
    EXPECT_EQ(ds.MoveBy(299), 299);
    EXPECT_EQ(N(ds), 300);
    EXPECT_LT(ds.FetchedCount(), 310);
    EXPECT_TRUE(ds.QSelect().Open());
}

// RecNo is 1-based and matches N. Once the walk ends, expected has passed 1000 by one.
TEST_F(FetchOnEngine, WalkingForwardAndBackCrossesTheBlocks) {
    auto& ds = Numbers();
    int expected = 1;
    for (; !ds.Eof(); ds.Next(), ++expected) {
        ASSERT_EQ(N(ds), expected);
        ASSERT_EQ(ds.RecNo(), expected);
        ASSERT_EQ(ds.FieldByName("NAME")->AsString().substr(0, 4), "row ");
    }
    EXPECT_EQ(expected, 1001);
    EXPECT_EQ(ds.FetchedCount(), 1000);
    // A thousand rows fill more than three blocks, so the walk has crossed block boundaries in
    // both directions.
    EXPECT_GT(ds.Cache()->BlockCount(), 3);
    EXPECT_EQ(N(ds), 1000);
    // Next on the last row sets Eof without leaving it.
    ds.Next();
    EXPECT_TRUE(ds.Eof());
    EXPECT_EQ(N(ds), 1000);
    for (expected = 1000; !ds.Bof(); ds.Prior(), --expected) ASSERT_EQ(N(ds), expected);
    EXPECT_EQ(expected, 0);
    EXPECT_EQ(N(ds), 1);
    EXPECT_EQ(ds.RecNo(), 1);
}

// Last fetches everything, so the count is final, the select reaches Eof and the dataset reports
// itself sequenced.
TEST_F(FetchOnEngine, FirstAndLastSetBofAndEof) {
    auto& ds = Numbers();
    EXPECT_TRUE(ds.Bof());
    ds.Last();
    EXPECT_TRUE(ds.Eof());
    EXPECT_FALSE(ds.Bof());
    EXPECT_EQ(N(ds), 1000);
    EXPECT_EQ(ds.RecordCount(), 1000);
    EXPECT_TRUE(ds.QSelect().Eof());
    EXPECT_TRUE(ds.IsSequenced());
    ds.First();
    EXPECT_TRUE(ds.Bof());
    EXPECT_EQ(N(ds), 1);
}

// Bookmarks are eight bytes and compare by record number.
TEST_F(FetchOnEngine, BookmarksFindTheirRecordsAgain) {
    auto& ds = Numbers();
    ds.MoveBy(299);
    const TBookmark at300 = ds.GetBookmark();
    ds.MoveBy(400);
    const TBookmark at700 = ds.GetBookmark();
    ASSERT_EQ(at700.size(), 8u);
    EXPECT_LT(ds.CompareBookmarks(at300, at700), 0);
    EXPECT_GT(ds.CompareBookmarks(at700, at300), 0);
    // Only the record's number counts, not the window position it was taken at.
    TBookmark moved = at700;
    moved[4] = static_cast<char>(moved[4] + 1);
    EXPECT_EQ(ds.CompareBookmarks(at700, moved), 0);
    ds.First();
    ds.GotoBookmark(at700);
    EXPECT_EQ(N(ds), 700);
    ds.GotoBookmark(at300);
    EXPECT_EQ(N(ds), 300);
    EXPECT_TRUE(ds.BookmarkValid(at700));
    TBookmark beyond = at700;
    // A bookmark altered in its second byte no longer names a fetched record, and one of the wrong
    // length is rejected.
    beyond[1] = 0x7f;
    EXPECT_FALSE(ds.BookmarkValid(beyond));
    EXPECT_FALSE(ds.BookmarkValid("short"));
}

TEST_F(FetchOnEngine, RecNoMovesFetchingWhatIsMissing) {
    auto& ds = Numbers();
    int scrolls = 0;
    ds.AfterScroll = [&](TDataSet*) { ++scrolls; };
    struct Case {
        int set;
        int expected;
    };
    // SetRecNo clamps: 0 and -4 go to row 1 and 5000 to row 1000 after fetching all. The -4 case
    // lands where 0 left it, so six sets make five scrolls.
    for (const Case& c :
         {Case{555, 555}, Case{12, 12}, Case{0, 1}, Case{-4, 1}, Case{5000, 1000}, Case{999, 999}}) {
        SCOPED_TRACE(c.set);
        ds.SetRecNo(c.set);
        EXPECT_EQ(N(ds), c.expected);
        EXPECT_EQ(ds.RecNo(), c.expected);
    }
    EXPECT_EQ(scrolls, 5);  // setting 1 while on 1 does not scroll
    EXPECT_EQ(ds.FetchedCount(), 1000);
}

// MoveBy(4) leaves the dataset on N 5. FetchNext adds exactly the rows asked for, and FetchAll
// fetches the rest without moving. Once everything is fetched, FetchNext finds nothing and returns
// 0.
TEST_F(FetchOnEngine, FetchNextAndFetchAllKeepThePosition) {
    auto& ds = Numbers();
    ds.MoveBy(4);
    const int before = ds.FetchedCount();
    EXPECT_EQ(ds.FetchNext(100), 100);
    EXPECT_EQ(ds.FetchedCount(), before + 100);
    ds.FetchAll();
    EXPECT_EQ(ds.FetchedCount(), 1000);
    EXPECT_EQ(N(ds), 5);
    EXPECT_EQ(ds.FetchNext(10), 0);
}

// With 32 chunks only the last 32 rows stay held, so RecordCount stops at 32 while FetchedCount
// reaches 100.
TEST_F(FetchOnEngine, UniDirectionalKeepsOneChunkOfRecords) {
    auto& ds = DataSet<TCacheProbe>("SELECT N FROM NUMBERS ORDER BY N");
    ds.SetUniDirectional(true);
    ds.SetBufferChunks(32);
    ds.Open();
    EXPECT_FALSE(ds.IsSequenced());
    EXPECT_EQ(ds.RecordCount(), ds.FetchedCount());
    ds.FetchNext(100 - ds.FetchedCount());
    EXPECT_EQ(ds.FetchedCount(), 100);
    EXPECT_EQ(ds.RecordCount(), 32);
    EXPECT_EQ(ds.Cache()->HighMark(), 32);

    // Walking forward reads every row, the cache reusing its places.
    ds.Close();
    // Reopening starts the fetch afresh; the forward walk reaches all 1000 rows while the high
    // mark stays at 32.
    ds.Open();
    int expected = 1;
    for (; !ds.Eof(); ds.Next(), ++expected) ASSERT_EQ(N(ds), expected);
    EXPECT_EQ(expected, 1001);
    EXPECT_EQ(ds.Cache()->HighMark(), 32);
}

TEST_F(FetchOnEngine, UniDirectionalGoesNoFurtherBackThanItsChunk) {
    auto& ds = DataSet("SELECT N FROM NUMBERS ORDER BY N");
    ds.SetUniDirectional(true);
    ds.SetBufferChunks(32);
    ds.Open();
    // At N 100 the held rows are 69..100. From 90, a move of -50 stops after 21 rows at 69 and
    // sets Bof.
    ds.MoveBy(99);
    ASSERT_EQ(N(ds), 100);
    EXPECT_EQ(ds.MoveBy(-10), -10);
    EXPECT_EQ(N(ds), 90);
    // Rows before the last 32 fetched are gone: the move stops instead of showing another row.
    EXPECT_EQ(ds.MoveBy(-50), -21);
    EXPECT_EQ(N(ds), 69);
    EXPECT_TRUE(ds.Bof());
    const TBookmark at69 = ds.GetBookmark();
    ds.MoveBy(10);
    ds.GotoBookmark(at69);
    EXPECT_EQ(N(ds), 69);
    // FetchAll drops row 69 from the held chunk, so its bookmark is no longer valid.
    ds.FetchAll();
    EXPECT_EQ(N(ds), 1000);
    EXPECT_FALSE(ds.BookmarkValid(at69));
}

TEST_F(FetchOnEngine, BufferChunksOfZeroOrLessMeanThirtyTwo) {
    auto& ds = DataSet("SELECT N FROM NUMBERS");
    for (int value : {0, -5}) {
        ds.SetBufferChunks(value);
        EXPECT_EQ(ds.BufferChunks(), 32);
    }
    ds.SetBufferChunks(7);
    EXPECT_EQ(ds.BufferChunks(), 7);
}

TEST_F(FetchOnEngine, AfterFetchRecordStopsAFetchQuietly) {
    auto& ds = DataSet("SELECT N FROM NUMBERS ORDER BY N");
    // The handler stops on index 49, the 50th row. The next FetchNext stops after indices 50..99
    // and returns 50.
    ds.AfterFetchRecord = [](TFIBQuery*, int index, bool& stop) { stop = (index + 1) % 50 == 0; };
    ds.Open();
    ds.FetchNext(1000);
    EXPECT_EQ(ds.FetchedCount(), 50);  // the row that asked to stop counts
    EXPECT_EQ(ds.FetchNext(1000), 50);
    EXPECT_EQ(ds.FetchedCount(), 100);
    // With no handler, FetchAll runs to the end.
    ds.AfterFetchRecord = nullptr;
    ds.FetchAll();
    EXPECT_EQ(ds.FetchedCount(), 1000);
}

// The handler receives the dataset's select query and runs at least once per row fetched.
TEST_F(FetchOnEngine, BeforeFetchRecordSeesEachFetch) {
    auto& ds = DataSet("SELECT N FROM NUMBERS ORDER BY N");
    int calls = 0;
    ds.BeforeFetchRecord = [&](TFIBQuery* query, int, bool&) {
        EXPECT_EQ(query, &ds.QSelect());
        ++calls;
    };
    ds.Open();
    ds.FetchNext(10);
    EXPECT_GE(calls, ds.FetchedCount());
}

// 1 / (500 - N) divides by zero on the 500th row.
constexpr const char* kFailsAt500 = "SELECT N, 1 / (500 - N) AS Q FROM NUMBERS";

// Row 500 fails, so each way of fetching past it raises EFIBError. The dataset stays active with
// rows 1..499 readable.
TEST_F(FetchOnEngine, SelectFailingHalfwayRaisesAndKeepsTheRows) {
    struct Case {
        const char* name;
        void (*fetch)(TFIBDataSet&);
    };
    const Case cases[] = {
        {"FetchNext", [](TFIBDataSet& ds) { ds.FetchNext(1000); }},
        {"FetchAll", [](TFIBDataSet& ds) { ds.FetchAll(); }},
        {"Last", [](TFIBDataSet& ds) { ds.Last(); }},
        {"SetRecNo", [](TFIBDataSet& ds) { ds.SetRecNo(800); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // DataSet replaces the previous case's dataset, so each case starts from a fresh open.
        auto& ds = DataSet(kFailsAt500);
        ds.Open();
        EXPECT_THROW(c.fetch(ds), EFIBError);
        EXPECT_TRUE(ds.Active());
        EXPECT_EQ(ds.FetchedCount(), 499);
        ds.First();
        EXPECT_EQ(N(ds), 1);
        ds.SetRecNo(499);
        EXPECT_EQ(N(ds), 499);
    }
}

// The rows after the failure never came: every later way to them raises the failure again, and
// none ends quietly on the short list; opening the dataset again fetches afresh.
TEST_F(FetchOnEngine, AFetchThatFailedStaysAnErrorUntilTheDatasetOpensAgain) {
    struct Case {
        const char* name;
        void (*fetch)(TFIBDataSet&);
    };
    const Case cases[] = {
        {"FetchAll", [](TFIBDataSet& ds) { ds.FetchAll(); }},
        {"Last", [](TFIBDataSet& ds) { ds.Last(); }},
        {"Next past the last row fetched",
         [](TFIBDataSet& ds) {
             ds.SetRecNo(499);
             ds.Next();
         }},
        {"FetchNext", [](TFIBDataSet& ds) { ds.FetchNext(10); }},
        {"SetRecNo beyond the rows fetched", [](TFIBDataSet& ds) { ds.SetRecNo(600); }},
    };
    auto& ds = DataSet(kFailsAt500);
    ds.Open();
    std::string failure;
    // The first failure's message is kept so later attempts can be checked against it.
    try {
        ds.FetchAll();
    } catch (const EFIBError& e) {
        failure = e.Message;
    }
    ASSERT_FALSE(failure.empty()) << "the first fetch to meet the failure raises";
    EXPECT_FALSE(ds.IsSequenced()) << "the count of a short list is not the whole";
    // Each later attempt must raise the same message without fetching or losing rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.fetch(ds);
            ADD_FAILURE() << "ended quietly on the rows fetched";
        } catch (const EFIBError& e) {
            EXPECT_EQ(e.Message, failure);
        }
        EXPECT_EQ(ds.FetchedCount(), 499);
        EXPECT_TRUE(ds.Active());
    }
    ds.SetRecNo(250);
    EXPECT_EQ(N(ds), 250) << "the rows fetched stay readable";

    // Reopening refetches: MoveBy(399) reaches 400 safely, and FetchAll meets row 500 again.
    ds.Close();
    ds.Open();
    EXPECT_NO_THROW(ds.MoveBy(399));
    EXPECT_EQ(N(ds), 400);
    EXPECT_THROW(ds.FetchAll(), EFIBError);
}

// The handler runs once with daFail preset. daFail lets the server error through, daAbort turns it
// into EAbort, and daRetry raises neither. Every case ends with 499 rows fetched.
TEST_F(FetchOnEngine, GetRecordErrorsGoToTheHandler) {
    struct Case {
        TDataAction action;
        bool raisesServerError;
        bool aborts;
    };
    for (const Case& c :
         {Case{daFail, true, false}, Case{daAbort, false, true}, Case{daRetry, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.action));
        auto& ds = DataSet(kFailsAt500);
        ds.Open();
        // The dataset sits on row 498, so MoveBy(5) must fetch past the failing row 500.
        ds.MoveBy(497);
        ASSERT_EQ(N(ds), 498);
        int reported = 0;
        ds.OnGetRecordError = [&](TDataSet* sender, EDatabaseError&, TDataAction& action) {
            EXPECT_EQ(sender, &ds);
            EXPECT_EQ(action, daFail);
            ++reported;
            action = c.action;
        };
        bool serverError = false;
        bool aborted = false;
        try {
            ds.MoveBy(5);
        } catch (const EFIBError&) {
            serverError = true;
        } catch (const EAbort&) {
            aborted = true;
        }
        EXPECT_EQ(reported, 1);
        EXPECT_EQ(serverError, c.raisesServerError);
        EXPECT_EQ(aborted, c.aborts);
        EXPECT_EQ(ds.FetchedCount(), 499);
    }
}

}  // namespace
