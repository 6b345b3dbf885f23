// The RTF export opened by a real reader: LibreOffice turns the document into plain text, in which
// every cell must stand in order as the grid shows it, braces, backslashes, line breaks and
// Cyrillic included, and each merged title once; and Writer prints it, cells in their colours and
// text readable on them, as the printed page's pixels show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data_grid/head_tree.h"
#include "platform/rtl/file_stream.h"
#include "platform/rtl/variant.h"
#include "tests/data_grid/grid_export_fixture.h"
#include "tests/data_grid/soffice_convert.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

using grid_export_test::GridExport;

// The document as LibreOffice reads it, as UTF-8 text lines without empty ones.
std::vector<std::string> ReadBack(const testsupport::TempDir& dir, const std::filesystem::path& rtf) {
    soffice_test::Convert(dir, {}, "txt:Text (encoded):UTF8", rtf);
    std::ifstream in(dir / "out" / (rtf.stem().string() + ".txt"), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.rfind("\xEF\xBB\xBF", 0) == 0)
        text.erase(0, 3);
    std::vector<std::string> lines;
    std::stringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

TEST(GridExportRtfReader, EveryCellReadsBackInOrderWithMergedTitlesOnce) {
    if (!soffice_test::OnPath("soffice"))
        GTEST_SKIP()
            << "soffice is not installed (libreoffice-writer-nogui); the RTF export is not read back";
    GridExport f;
    f.Define({{"LAST", ftString, 40}, {"FIRST", ftString, 40}, {"NOTE", ftMemo}});
    f.ds.AddRow({Variant("Иванов"), Variant("Иван"), Variant("a\\b {c}")});
    f.ds.AddRow({Variant("{brace"), Variant("x}y"), Variant("two\r\nlines")});
    f.ds.AddRow({Variant("Ёлкин"), Variant::Null(), Variant("tab\there")});
    f.Open();
    f.AddColumn("LAST", "Пациент|Фамилия");
    f.AddColumn("FIRST", "Пациент|Имя");
    f.AddColumn("NOTE", "Примечание {\\}");
    f.grid->SetMemoAsText(true);
    f.grid->SetRowHeights(0, 60);
    f.grid->SetUseMultiTitle(true);
    f.grid->HeadTree()->BuildFromColumns(*f.grid);
    f.grid->SetFooterRowCount(1);
    f.Footer(2)->SetValueType(fvtCount);

    testsupport::TempDir dir("grid_rtf");
    const std::filesystem::path rtf = dir / "grid.rtf";
    {
        TFileStream file(rtf.string(), fmCreate);
        ExportGridToStream(ExportClass<TDBGridEhExportAsRTF>(), f.grid, file, true);
    }
    const std::vector<std::string> expected{
        "Пациент",   "Примечание {\\}", "Фамилия",    "Имя", "Иванов", "Иван",
        "a\\b {c}",  "{brace",          "x}y",        "two", "lines",  "Ёлкин",
        "tab\there", "footer 0/0",      "footer 1/0", "3"};
    EXPECT_EQ(ReadBack(dir, rtf), expected);
}

// A page as pdftoppm renders it: 8-bit RGB pixels, row by row.
struct Page {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    TColor At(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return RGB(rgb[i], rgb[i + 1], rgb[i + 2]);
    }
};

// The first page of the PDF at 96 pixels an inch, read from the binary PPM pdftoppm writes.
Page RenderFirstPage(const testsupport::TempDir& dir, const std::filesystem::path& pdf) {
    testsupport::ChildProcess pdftoppm;
    pdftoppm.Start(
        {"pdftoppm", "-r", "96", "-f", "1", "-l", "1", "-singlefile", pdf.string(), (dir / "page").string()});
    EXPECT_EQ(pdftoppm.WaitExit(std::chrono::seconds(60)), 0);
    std::ifstream in(dir / "page.ppm", std::ios::binary);
    std::string magic;
    int maxValue = 0;
    Page page;
    in >> magic >> page.width >> page.height >> maxValue;
    in.get();
    if (magic != "P6" || maxValue != 255 || page.width <= 0 || page.height <= 0) {
        ADD_FAILURE() << "no page rendered from " << pdf;
        return {};
    }
    page.rgb.resize(static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height) * 3);
    in.read(reinterpret_cast<char*>(page.rgb.data()), static_cast<std::streamsize>(page.rgb.size()));
    return page;
}

bool Near(TColor a, TColor b) {
    const auto close = [](int x, int y) { return std::abs(x - y) <= 8; };
    return close(GetRValue(a), GetRValue(b)) && close(GetGValue(a), GetGValue(b)) &&
           close(GetBValue(a), GetBValue(b));
}

bool Dark(TColor c) {
    return std::max({GetRValue(c), GetGValue(c), GetBValue(c)}) < 100;
}

// Where a colour was printed: the box around its pixels and how many there are.
struct Patch {
    TRect box{0, 0, 0, 0};
    int pixels = 0;
};

Patch Find(const Page& page, TColor color) {
    Patch patch{{page.width, page.height, 0, 0}, 0};
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (Near(page.At(x, y), color)) {
                ++patch.pixels;
                patch.box = {std::min(patch.box.Left, x), std::min(patch.box.Top, y),
                             std::max(patch.box.Right, x + 1), std::max(patch.box.Bottom, y + 1)};
            }
    return patch;
}

int CountDark(const Page& page, const TRect& box) {
    int dark = 0;
    for (int y = box.Top; y < box.Bottom; ++y)
        for (int x = box.Left; x < box.Right; ++x) dark += Dark(page.At(x, y)) ? 1 : 0;
    return dark;
}

TEST(GridExportRtfReader, WriterPrintsEveryCellInItsColourWithItsTextReadable) {
    if (!soffice_test::OnPath("soffice") || !soffice_test::OnPath("pdftoppm"))
        GTEST_SKIP() << "soffice or pdftoppm is not installed (libreoffice-writer-nogui, poppler-utils); the "
                        "RTF export is not printed";
    const TColor paleBlue = RGB(200, 220, 255);
    const TColor paleGreen = RGB(200, 255, 200);
    GridExport f;
    f.Define({{"SERVICE", ftString, 40}, {"PRICE", ftInteger}});
    for (int i = 1; i <= 4; ++i) f.ds.AddRow({Variant("Приём терапевта"), Variant(100 * i)});
    f.Open();
    TColumnEh* service = f.AddColumn("SERVICE", "Услуга|Наименование");
    TColumnEh* price = f.AddColumn("PRICE", "Услуга|Цена");
    service->SetWidth(200);
    price->SetWidth(120);
    service->SetColor(clYellow);
    price->SetColor(paleBlue);
    f.grid->SetRowHeights(0, 40);
    f.grid->SetUseMultiTitle(true);
    f.grid->HeadTree()->BuildFromColumns(*f.grid);
    f.grid->SetFooterRowCount(1);
    f.Footer(1)->SetValueType(fvtSum);
    for (int column : {0, 1}) f.Footer(column)->SetColor(paleGreen);

    testsupport::TempDir dir("grid_rtf_print");
    const std::filesystem::path rtf = dir / "grid.rtf";
    {
        TFileStream file(rtf.string(), fmCreate);
        ExportGridToStream(ExportClass<TDBGridEhExportAsRTF>(), f.grid, file, true);
    }
    soffice_test::Convert(dir, {}, "pdf", rtf);
    const Page page = RenderFirstPage(dir, dir / "out" / "grid.pdf");
    ASSERT_GT(page.width, 0);

    struct Printed {
        const char* what;
        TColor color;
    };
    const Printed cells[] = {{"titles on the button face", ColorToRGB(clBtnFace)},
                             {"the service column in yellow", ColorToRGB(clYellow)},
                             {"the price column in pale blue", paleBlue},
                             {"the footer in pale green", paleGreen}};
    TRect table{page.width, page.height, 0, 0};
    TRect titles;
    for (const Printed& cell : cells) {
        SCOPED_TRACE(cell.what);
        const Patch patch = Find(page, cell.color);
        // A cell of the grid is some hundreds of pixels at this resolution.
        EXPECT_GT(patch.pixels, 400);
        // Text on its colour: dark, and only a small part of the patch.
        const int dark = CountDark(page, patch.box);
        EXPECT_GT(dark, 20);
        EXPECT_LT(dark * 4, patch.pixels);
        if (cell.color == ColorToRGB(clBtnFace))
            titles = patch.box;
        if (patch.pixels > 0)
            table = {std::min(table.Left, patch.box.Left), std::min(table.Top, patch.box.Top),
                     std::max(table.Right, patch.box.Right), std::max(table.Bottom, patch.box.Bottom)};
    }
    // No cell printed black: the table is mostly light, its dark pixels the text and the borders.
    ASSERT_FALSE(table.IsEmpty());
    EXPECT_LT(CountDark(page, table) * 4, table.Width() * table.Height());
    // The group's caption, in the upper half of the titles, stands centred over both its columns.
    const TRect groupRow{titles.Left + 3, titles.Top + 3, titles.Right - 3,
                         (titles.Top + titles.Bottom) / 2 - 3};
    TRect caption{page.width, page.height, 0, 0};
    for (int y = groupRow.Top; y < groupRow.Bottom; ++y)
        for (int x = groupRow.Left; x < groupRow.Right; ++x)
            if (Dark(page.At(x, y)))
                caption = {std::min(caption.Left, x), std::min(caption.Top, y),
                           std::max(caption.Right, x + 1), std::max(caption.Bottom, y + 1)};
    ASSERT_FALSE(caption.IsEmpty());
    EXPECT_NEAR((caption.Left + caption.Right) / 2, (titles.Left + titles.Right) / 2, 4);
}

}  // namespace
