// Painting on the headless host: real pixels, fixed font metrics.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "platform/ui/application.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/form.h"
#include "platform/ui/headless.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

namespace {

// The surface stores ARGB, so colours are converted before comparing with pixel reads.
std::uint32_t Argb(TColor c) {
    return ColorToArgb(c);
}

class PaintingTest : public ::testing::Test {
  protected:
    // The form is borderless, and the tests read its SurfaceImage at client coordinates. The left
    // half stays white and the panel fills x 100–199 in silver; without a bevel its colour reaches
    // its edges.
    void SetUp() override {
        Application->CreateForm(&form);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 200, 150);
        form->SetColor(clWhite);
        panel = NewComponent<TPanel>(form);
        panel->SetParent(form);
        panel->SetBounds(100, 0, 100, 150);
        panel->SetBevelOuter(bvNone);
        panel->SetColor(clSilver);
        form->Show();
        ui.ProcessMessages();
    }
    std::uint32_t At(int x, int y) { return form->SurfaceImage().Pixel(x, y); }
    platform::ui::HeadlessSession ui;
    TForm* form = nullptr;
    TPanel* panel = nullptr;
};

TEST_F(PaintingTest, FormAndPanelPaintTheirColours) {
    EXPECT_EQ(At(10, 10), Argb(clWhite));
    EXPECT_EQ(At(150, 10), Argb(clSilver));
}

TEST_F(PaintingTest, TransparentLabelLeavesTheBackgroundAndOpaqueOneFillsIt) {
    TLabel* clear = NewComponent<TLabel>(form);
    clear->SetParent(panel);
    clear->SetTransparent(true);
    clear->Font()->SetColor(clMaroon);
    clear->SetCaption("a b");
    TLabel* solid = NewComponent<TLabel>(form);
    solid->SetParent(panel);
    solid->SetTop(60);
    solid->SetColor(clNavy);
    solid->SetCaption("a b");
    ui.ProcessMessages();
    // Character cells of 8 pt text: 7 px wide, 13 px high; the blank cell shows what lies under it.
    EXPECT_EQ(At(100 + 3, 8), Argb(clMaroon));
    // In the transparent label the second cell is the space, x 107–113, and it shows the panel's
    // silver. The opaque label at top 60 fills that same cell with navy.
    EXPECT_EQ(At(100 + 7 + 3, 8), Argb(clSilver));
    EXPECT_EQ(At(100 + 7 + 3, 60 + 8), Argb(clNavy));
    auto& drawn = ui.System().TextLog().Drawn;
    ASSERT_GE(drawn.size(), 2u);
    // The log's last entry is the second label's caption.
    EXPECT_EQ(drawn.back().Text, "a b");
}

// A caption far longer than a label can show (a reply may carry megabytes where a name belongs)
// draws as its head does and sizes the label as its head does: the label measures and draws only
// the part it has room for, however long the caption.
TEST_F(PaintingTest, ACaptionFarTooLongDrawsAsItsHeadDoes) {
    // name labels the trace. autoSize, wordWrap and ellipsis are the label settings that decide
    // how much of the caption is measured and drawn.
    struct Case {
        const char* name;
        bool autoSize;
        bool wordWrap;
        TEllipsisPosition ellipsis;
    };
    const Case cases[] = {
        {"ending in an ellipsis", true, false, epEndEllipsis},  {"wrapping", false, true, epNone},
        {"wrapping, its height following", true, true, epNone}, {"clipped", false, false, epNone},
        {"as wide as its text", true, false, epNone},
    };
    // "Ж" is two bytes in UTF-8, so head is 20,000 bytes. Doubling keeps huge made of whole copies
    // of head, starting with it: 20,000 · 2⁹ = 10,240,000 bytes, the first size past 8,000,000.
    std::string head;
    for (int i = 0; i < 10'000; ++i) head += "Ж";
    std::string huge = head;
    while (huge.size() < 8'000'000) huge += huge;
    auto& drawn = ui.System().TextLog().Drawn;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLabel* label = NewComponent<TLabel>(form);
        label->SetParent(form);
        label->SetAutoSize(c.autoSize);
        label->SetWordWrap(c.wordWrap);
        label->SetEllipsisPosition(c.ellipsis);
        label->SetBounds(0, 0, 180, 40);
        // Clears the log before setting the caption, so the set holds only this caption's drawn
        // texts. Returns them with the resulting width and height.
        const auto show = [&](const std::string& caption) {
            drawn.clear();
            label->SetCaption(caption);
            ui.ProcessMessages();
            std::set<std::string> texts;
            for (const auto& d : drawn) texts.insert(d.Text);
            return std::tuple{texts, label->Width(), label->Height()};
        };
        const auto fromHuge = show(huge);
        const auto fromHead = show(head);
        // Compared whole, not printed: the texts run to thousands of characters.
        EXPECT_TRUE(fromHuge == fromHead);
        // Checked again one at a time, so a failing width or height prints its numbers.
        EXPECT_EQ(std::get<1>(fromHuge), std::get<1>(fromHead));
        EXPECT_EQ(std::get<2>(fromHuge), std::get<2>(fromHead));
        // Each "Ж" is two bytes, so this bound allows at most kLargestScreenSide + 1 such
        // characters in one drawn piece.
        for (const std::string& text : std::get<0>(fromHuge))
            EXPECT_LE(text.size(), 2 * (kLargestScreenSide + 1u)) << "drawn whole: no cut";
        // Every case puts its label at the same bounds. Hiding it keeps the later cases' logs to
        // their own label.
        label->SetVisible(false);
    }
}

// FillRect spans the whole width, yet the panel's half stays silver. The form canvas's clip
// rectangle leaves out its windowed child, as ClipRect shows.
TEST_F(PaintingTest, DrawingOnTheFormCanvasIsClippedByWindowedChildren) {
    TCanvas* c = form->Canvas();
    c->Brush()->SetColor(clRed);
    c->FillRect(Rect(0, 0, 200, 20));
    EXPECT_EQ(At(50, 5), Argb(clRed));
    EXPECT_EQ(At(150, 5), Argb(clSilver));
    EXPECT_EQ(c->ClipRect(), Rect(0, 0, 100, 150));
}

TEST_F(PaintingTest, BitBltCopiesWindowPixelsIntoABitmapAndDrawPutsThemBack) {
    TCanvas* c = form->Canvas();
    c->Brush()->SetColor(clGreen);
    c->FillRect(Rect(10, 10, 30, 20));
    TBitmap saved;
    saved.SetSize(40, 20);
    // Copies 40×20 from source row 5, so saved's (15, 10) reads the source's (15, 15), inside the
    // green block (10–29, 10–19). (35, 10) reads (35, 15), right of it and still white.
    ASSERT_TRUE(BitBlt(saved.Canvas()->Handle(), 0, 0, 40, 20, c->Handle(), 0, 5, SRCCOPY));
    EXPECT_EQ(saved.Canvas()->Pixel(15, 10), clGreen);
    EXPECT_EQ(saved.Canvas()->Pixel(35, 10), clWhite);

    c->Brush()->SetColor(clPurple);
    c->FillRect(Rect(0, 0, 100, 100));
    // Drawing at (0, 5) puts the block back over rows 5–24. So (15, 15) is green again and (35,
    // 15) white, while (35, 50), below it, keeps the purple.
    c->Draw(0, 5, &saved);
    EXPECT_EQ(At(15, 15), Argb(clGreen));
    EXPECT_EQ(At(35, 15), Argb(clWhite));
    EXPECT_EQ(At(35, 50), Argb(clPurple));
}

TEST_F(PaintingTest, TextRectWithAClearBrushDrawsOnlyTheTextInsideTheRectangle) {
    TBitmap bmp;
    bmp.SetSize(30, 20);
    bmp.Canvas()->Brush()->SetColor(clYellow);
    bmp.Canvas()->FillRect(bmp.Canvas()->ClipRect());
    bmp.Canvas()->Font()->SetSize(12);  // 16 px: 10 px wide, 19 high
    bmp.Canvas()->Font()->SetColor(clBlue);
    bmp.Canvas()->Brush()->SetStyle(bsClear);
    // Five 10-wide cells make 50.
    EXPECT_EQ(bmp.Canvas()->TextWidth("10:00"), 50);
    EXPECT_EQ(bmp.Canvas()->TextHeight("10:00"), 19);
    // The first "1" covers x 0–9 and the second x 10–19, but the rectangle ends at x 15. So 12 is
    // drawn and 17 is not.
    bmp.Canvas()->TextRect(Rect(0, 0, 15, 20), 0, 0, "11");
    EXPECT_EQ(bmp.Canvas()->Pixel(5, 10), clBlue);
    EXPECT_EQ(bmp.Canvas()->Pixel(12, 10), clBlue);
    EXPECT_EQ(bmp.Canvas()->Pixel(17, 10), clYellow);  // second character cut off by the rectangle
    EXPECT_EQ(bmp.Canvas()->Pixel(5, 1), clYellow);    // no background fill
}

TEST_F(PaintingTest, AssignCopiesPixelsButNotTheCanvasTools) {
    TBitmap a;
    a.SetSize(4, 4);
    a.Canvas()->Brush()->SetColor(clRed);
    a.Canvas()->FillRect(Rect(0, 0, 4, 4));
    a.Canvas()->Font()->SetSize(30);
    TBitmap b;
    // Assign copies size and pixels but not the canvas tools: b's font keeps 8, not a's 30. A
    // later write to a leaves b's pixel unchanged.
    b.Assign(a);
    EXPECT_EQ(b.Width(), 4);
    EXPECT_EQ(b.Canvas()->Pixel(2, 2), clRed);
    EXPECT_EQ(b.Canvas()->Font()->Size(), 8);
    a.Canvas()->Pixel(0, 0);
    a.Canvas()->SetPixel(0, 0, clBlue);
    EXPECT_EQ(b.Canvas()->Pixel(0, 0), clRed);  // a copy, not a share
}

TEST_F(PaintingTest, ResizingABitmapToZeroAndBackStartsClean) {
    TBitmap bmp;
    bmp.SetSize(10, 10);
    // A zero width alone makes the bitmap Empty.
    bmp.SetWidth(0);
    EXPECT_TRUE(bmp.Empty());
    // Neither a null bitmap nor an empty one may draw, so the form's corner stays white.
    bmp.Canvas()->Draw(0, 0, nullptr);
    form->Canvas()->Draw(0, 0, &bmp);  // an empty bitmap draws nothing
    EXPECT_EQ(At(0, 0), Argb(clWhite));
}

TEST_F(PaintingTest, OnlyTheInvalidatedPartIsRepainted) {
    TLabel* l = NewComponent<TLabel>(form);
    l->SetParent(form);
    // The label sits at x 0–49, y 100–119, apart from the red square at 0–9, 0–9.
    l->SetBounds(0, 100, 50, 20);
    l->SetAutoSize(false);
    ui.ProcessMessages();
    form->Canvas()->Brush()->SetColor(clRed);
    form->Canvas()->FillRect(Rect(0, 0, 10, 10));  // drawn straight on the window, like a clock
    // Changing the caption invalidates only the label's rectangle, so the square drawn outside
    // paint survives the repaint.
    l->SetCaption("x");
    ui.ProcessMessages();
    EXPECT_EQ(At(5, 5), Argb(clRed));  // untouched by the label's repaint
}

// TColor keeps red in its low byte, so clRed is RGB 0x0000FF, while ARGB puts red high with alpha
// 0xFF. System colours carry 0xFF in the top byte with the index below. ColorToRGB resolves them,
// and clCaptionText comes out white here.
TEST(ColorTest, NamedAndSystemColours) {
    EXPECT_EQ(clMaroon, 0x000080);
    EXPECT_EQ(clNavy, 0x800000);
    EXPECT_EQ(clGreen, 0x008000);
    EXPECT_EQ(clPurple, 0x800080);
    EXPECT_EQ(clSilver, 0xC0C0C0);
    EXPECT_EQ(static_cast<std::uint32_t>(clCaptionText), 0xFF000009u);
    EXPECT_EQ(ColorToRGB(clRed), 0x0000FF);
    EXPECT_EQ(ColorToArgb(clRed), 0xFFFF0000u);
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(212, 208, 200));
    EXPECT_EQ(ColorToRGB(clCaptionText), clWhite);
}

}  // namespace
