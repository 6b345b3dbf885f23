// The title tree drawn as a tree on the headless host: a group's background, caption and the line
// under it span exactly its leaves, the column lines between its leaves stop at that line, and a
// leaf's sort marker stands in the leaf's own part as on a one-line title.
#include <vector>

#include "data_grid/column_title.h"
#include "data_grid/head_tree.h"
#include "tests/data_grid/db_grid_draw_fixture.h"

namespace grid_draw_test {
namespace {

// Columns 1 and 2 under the group "Услуга", column 3 a title of its own.
void ShowServiceTitles(GridDrawRig& r, TDBGridEhExtOptions ExtOptions, bool Flat) {
    r.grid->SetExtOptions(ExtOptions);
    r.grid->SetFlat(Flat);
    const struct {
        const char* caption;
        int width;
    } titles[] = {{"Услуга|Код", 60}, {"Услуга|Наименование", 200}, {"Оплачено", 90}};
    for (int i = 0; i < 3; ++i) {
        r.Column(i)->SetWidth(titles[i].width);
        r.Column(i)->Title()->SetCaption(titles[i].caption);
    }
    r.grid->SetUseMultiTitle(true);
    r.Relayout();
    r.ui.ProcessMessages();
}

// The coordinates in [From, To) where Holds is false.
template <class Test>
std::vector<int> Failing(int From, int To, Test Holds) {
    std::vector<int> failing;
    for (int i = From; i < To; ++i)
        if (!Holds(i))
            failing.push_back(i);
    return failing;
}

// The top of the leaves' own part of the title row.
int LeafTop(GridDrawRig& r) {
    const THeadTreeNode* group = r.grid->HeadTree()->FirstChild;
    EXPECT_EQ(group->Caption, "Услуга");
    return r.grid->CellRect(1, 0).Bottom - group->FirstChild->NodeHeight;
}

TEST(GridTitleTreeDrawing, AGroupSpansExactlyItsLeaves) {
    const struct {
        const char* what;
        TDBGridEhExtOptions extOptions;
        bool flat;
    } cases[] = {
        {"plain cells", {}, false},
        {"3-D fixed cells", {gxoFixed3DEh}, false},
        {"flat 3-D fixed cells", {gxoFixed3DEh}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GridDrawRig r;
        ShowServiceTitles(r, c.extOptions, c.flat);
        r.Paint();
        const std::uint32_t line = ColorToArgb(c.flat ? clBtnShadow : clBlack) & 0xFFFFFF;
        const TRect code = r.grid->CellRect(1, 0), name = r.grid->CellRect(2, 0),
                    paid = r.grid->CellRect(3, 0);
        const int leafTop = LeafTop(r);
        const int groupLine = leafTop - 1;
        ASSERT_GT(groupLine, 10);

        const std::vector<int> none;
        // The line under the group runs under both leaves and the column line between them, and no further.
        EXPECT_EQ(Failing(code.Left, name.Right, [&](int x) { return r.Pixel(x, groupLine) == line; }), none);
        EXPECT_NE(r.Pixel(paid.Right - 4, groupLine), line);
        // The column line between the leaves runs from that line down, and the group row shows no trace
        // of it: that column of pixels looks as the group does away from its caption.
        EXPECT_EQ(Failing(leafTop, code.Bottom, [&](int y) { return r.Pixel(code.Right, y) == line; }), none);
        EXPECT_EQ(Failing(0, groupLine,
                          [&](int y) { return r.Pixel(code.Right, y) == r.Pixel(code.Left + 10, y); }),
                  none);
        // The line right of the group runs the whole title's height.
        EXPECT_EQ(Failing(0, code.Bottom, [&](int y) { return r.Pixel(name.Right, y) == line; }), none);
        // The caption stands once, centred over the whole group.
        const TRect ink = r.Ink({code.Left + 3, 2, name.Right - 3, groupLine - 3}, r.grid->FixedColor());
        ASSERT_FALSE(ink.IsEmpty());
        EXPECT_NEAR((ink.Left + ink.Right) / 2, (code.Left + name.Right) / 2, 1);
    }
}

TEST(GridTitleTreeDrawing, ALeafShowsItsSortMarkerAsAOneLineTitleDoes) {
    const struct {
        const char* what;
        bool multiTitle;
        TDBGridEhExtOptions extOptions;
    } cases[] = {
        {"one-line titles", false, {}},
        {"a leaf of a group", true, {}},
        {"a leaf of a group in 3-D cells", true, {gxoFixed3DEh}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GridDrawRig r;
        TImageList& markers = DBGridEhUnit()->SortMarkers();
        if (c.multiTitle) {
            ShowServiceTitles(r, c.extOptions, false);
        } else {
            r.grid->SetExtOptions(c.extOptions);
            r.Column(1)->Title()->SetCaption("Наименование");
        }
        r.Column(1)->Title()->SetSortMarker(smDownEh);
        r.Relayout();
        r.ui.ProcessMessages();
        const std::vector<DrawnText> texts = r.Paint();
        const TRect name = r.grid->CellRect(2, 0);
        const bool framed = c.extOptions.Contains(gxoFixed3DEh);
        const int top = c.multiTitle ? LeafTop(r) : name.Top;
        const int x = name.Right - (framed ? 1 : 0) - 2 - markers.Width();
        EXPECT_TRUE(r.GlyphAt(markers, 0, x, (top + name.Bottom - markers.Height()) / 2));
        const DrawnText* caption = r.Find(texts, "Наименование");
        ASSERT_NE(caption, nullptr);
        EXPECT_LT(caption->At.X, x);
        EXPECT_GE(caption->At.Y, top);
    }
}

}  // namespace
}  // namespace grid_draw_test
