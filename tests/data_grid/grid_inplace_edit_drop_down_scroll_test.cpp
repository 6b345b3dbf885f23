// A lookup cell's drop-down holding more customers than rows: the wheel, the keys and the bar itself
// scroll it to its end, and its window shows the scroll bar standing there at once. A list without
// record numbers (a server's cursor) learns of its end only by running into it, which moves no record.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data_grid/popup_data_grid.h"
#include "platform/ui/input.h"
#include "platform/ui/popup_window.h"
#include "platform/ui/scroll_bar_layout.h"
#include "platform/ui/scroll_info.h"
#include "platform/ui/system_metrics.h"
#include "platform/ui/top_level.h"
#include "platform/ui/window_scroll_bars.h"
#include "tests/data_grid/grid_inplace_edit_drop_down_fixture.h"

using namespace drop_down_test;

namespace {

constexpr int kCustomers = 12;
constexpr int kRows = 7;

// Twelve customers in a list of seven rows, dropped down from the first order's customer cell.
struct TwelveCustomers : OrdersGrid {
    TDBGridInplaceEdit* editor = nullptr;
    TPopupDataGridEh* list = nullptr;

    explicit TwelveCustomers(bool sequenced) {
        customers.Sequenced = sequenced;
        for (int id = 4; id <= kCustomers; ++id) customers.AddRow({id, "Customer " + std::to_string(id)});
        customers.Refresh();
        Column(CustomerCol)->SetDropDownRows(kRows);
        editor = &Edit(CustomerCol);
        Press(VK_DOWN, {ssAlt});
        list = editor->DataList();
    }
    // The pixels down the middle of the vertical bar as the list's window shows them.
    std::vector<std::uint32_t> BarColumn() {
        const platform::ui::RasterImage& surface = *platform::ui::TopLevelSurface(*list);
        const int x = list->Width() - 2 - GetSystemMetrics(SM_CXVSCROLL) / 2;
        std::vector<std::uint32_t> column;
        for (int y = 0; y < list->Height(); ++y) column.push_back(surface.Pixel(x, y));
        return column;
    }
    // The bar as a full repaint of the list's window draws it.
    std::vector<std::uint32_t> RepaintedBarColumn() {
        list->PopupWindow()->InvalidateArea(Bounds(0, 0, list->Width(), list->Height()));
        list->PopupWindow()->PaintInvalid();
        return BarColumn();
    }
    SCROLLINFO Bar() {
        SCROLLINFO info;
        info.fMask = SIF_ALL;
        GetScrollInfo(list->Handle(), SB_VERT, info);
        return info;
    }
    // Presses the thumb and drags it down past the bar's end.
    void DragThumbDown() {
        ScrollBarValues values;
        values.Apply(Bar());
        const TRect bar = list->TWinControl::ScrollBars().BarRect(SB_VERT);
        const TRect thumb =
            platform::ui::ScrollBarLayout(bar, true, values).PartRect(platform::ui::ScrollBarPart::Thumb);
        const TPoint client = list->ClientOffset();
        const int x = (thumb.Left + thumb.Right) / 2 - client.X;
        platform::ui::PostMouseDown(*list, mbLeft, {}, {x, thumb.Top + 2 - client.Y});
        for (int y = thumb.Top + 10; y < bar.Bottom + 20; y += 10)
            platform::ui::PostMouseMove(*list, {ssLeft}, {x, y - client.Y});
        platform::ui::PostMouseUp(*list, mbLeft, {}, {x, bar.Bottom + 20 - client.Y});
    }
    int Key() { return list->KeyValue().AsInteger(); }
};

struct ScrollCase {
    const char* what;
    bool chooses;  // keys choose the row they move to; the wheel and the bar only scroll
    std::function<void(TwelveCustomers&)> scroll;
};

TEST(GridEditorDropDownScroll, TheWheelKeysAndBarScrollTheListAndItsWindowShowsTheBarMoved) {
    const std::vector<ScrollCase> cases = {
        {"the wheel turned down", false,
         [](TwelveCustomers& t) {
             for (int notch = 0; notch < kCustomers; ++notch)
                 platform::ui::PostMouseWheel(*t.form, {}, -120, t.editor->ClientToScreen({5, 5}));
         }},
        {"PageDown twice", true, [](TwelveCustomers& t) { t.Press(VK_NEXT), t.Press(VK_NEXT); }},
        {"Down eleven times", true,
         [](TwelveCustomers& t) {
             for (int i = 0; i < kCustomers - 1; ++i) t.Press(VK_DOWN);
         }},
        {"the bar's thumb dragged to its end", false, [](TwelveCustomers& t) { t.DragThumbDown(); }},
    };
    for (const bool sequenced : {true, false})
        for (const ScrollCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (sequenced ? "" : ", no record numbers"));
            TwelveCustomers t(sequenced);
            ASSERT_NE(t.list, nullptr);
            ASSERT_TRUE(t.editor->ListShown());
            ASSERT_TRUE(IsScrollBarVisible(t.list->Handle(), SB_VERT));
            ASSERT_EQ(t.list->ListRowCount(), kRows);
            t.ui.ProcessMessages();
            const std::vector<std::uint32_t> opened = t.BarColumn();
            ASSERT_EQ(opened, t.RepaintedBarColumn()) << "the opened list shows its bar as drawn";
            c.scroll(t);
            t.ui.ProcessMessages();
            const SCROLLINFO bar = t.Bar();
            EXPECT_EQ(bar.nPos + std::max<int>(static_cast<int>(bar.nPage), 1) - 1, bar.nMax)
                << "the bar stands at its end";
            EXPECT_EQ(t.Key(), c.chooses ? kCustomers : 2) << "the customer chosen";
            const std::vector<std::uint32_t> scrolled = t.BarColumn();
            EXPECT_NE(scrolled, opened) << "the thumb did not move on the screen";
            EXPECT_EQ(scrolled, t.RepaintedBarColumn()) << "the window shows the bar where it was";
            EXPECT_TRUE(t.editor->ListShown());
        }
}

}  // namespace
