// RTF: a table whose rows carry each cell's borders, shading, alignment and font. The body is
// written into a memory stream first, because the colour and font tables that precede it are
// only complete once every cell has been seen.
#include <cstdio>

#include "data_controls/memory_stream_eh.h"
#include "data_grid/column.h"
#include "data_grid/column_title.h"
#include "data_grid/grid_export.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/font.h"

namespace {

// Twips per inch. RightEdges turns a column's pixel width into twips by dividing by the canvas
// resolution and multiplying by this; for example, 96 pixels on a 96-pixel-per-inch canvas gives
// 1440 twips.
constexpr int Twips = 1440;
// The grid's canvas has the screen's resolution on this host.
constexpr int CanvasPixelsPerInch = ScreenPixelsPerInch;
// Indexed by side in the same order as TRtfCell::Borders (left, top, bottom, right), so WriteRow
// can pair each flag with its word.
const char* const BorderWords[4] = {"\\clbrdrl", "\\clbrdrt", "\\clbrdrb", "\\clbrdrr"};

// Each RGB part is printed right-aligned in three characters, so every key has nine characters.
// Colours that resolve to the same RGB share one table entry; for example, red 255, green 0, blue
// 8 gives "255  0  8".
std::string ColorKey(TColor Color) {
    const TColor rgb = ColorToRGB(Color);
    char key[16];
    std::snprintf(key, sizeof key, "%3d%3d%3d", GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
    return key;
}

// The trimmed three-character part of a colour key.
int KeyPart(const std::string& Key, int Part) {
    // Parts 0, 1 and 2 read characters 0-2, 3-5 and 6-8. stoi skips the spaces the %3d padding
    // left, so "  0" reads back as 0.
    return std::stoi(Key.substr(static_cast<std::size_t>(Part) * 3, 3));
}

// taLeftJustify and any other alignment fall back to \ql.
const char* AlignmentWord(TAlignment Alignment) {
    switch (Alignment) {
        case taRightJustify:
            return "\\qr";
        case taCenter:
            return "\\qc";
        default:
            return "\\ql";
    }
}

}  // namespace

TDBGridEhExportAsRTF::TDBGridEhExportAsRTF() = default;
TDBGridEhExportAsRTF::~TDBGridEhExportAsRTF() = default;

void TDBGridEhExportAsRTF::ExportStream(TStream& AStream, bool ExportAll) {
    // The body and both tables are made fresh for each export, and the border and merge maps are
    // cleared. The release scope frees the stream and tables on every path, so a failed export
    // keeps none of them.
    BodyStream = std::make_unique<TMemoryStreamEh>();
    BodyStream->SetHalfMemoryDelta(65536);
    ColorTable = std::make_unique<TStringList>();
    FontTable = std::make_unique<TStringList>();
    excludedBorders_.clear();
    mergeWords_.clear();
    TScopeExit release([this] {
        BodyStream.reset();
        ColorTable.reset();
        FontTable.reset();
    });
    // Black, white and button face are put in first, in that order. The \brdrcf0 that WriteRow
    // gives every border relies on black being index 0.
    ColorTableIndex(clBlack);
    ColorTableIndex(clWhite);
    ColorTableIndex(clBtnFace);
    // With nothing selected the body stays empty, but the header and tables are still written.
    TDBGridEhExport::ExportStream(*BodyStream, ExportAll);
    // The header can only be written after the walk, because TextRun and WriteRow add colours and
    // fonts as they meet them. The buffered body then follows it.
    WriteHeader(AStream);
    BodyStream->SaveToStream(AStream);
}

int TDBGridEhExportAsRTF::ColorTableIndex(TColor Color) {
    const std::string key = ColorKey(Color);
    const int index = ColorTable->IndexOf(key);
    // The returned index is what \cf, \cb and \clcbpat refer to. WriteHeader must therefore list
    // the keys in index order.
    return index >= 0 ? index : ColorTable->Add(key);
}

int TDBGridEhExportAsRTF::FontTableIndex(const std::string& FontName) {
    const int index = FontTable->IndexOf(FontName);
    return index >= 0 ? index : FontTable->Add(FontName);
}

void TDBGridEhExportAsRTF::WriteHeader(TStream& Target) {
    // Each colour key becomes one \redN\greenN\blueN entry, in the table's own order.
    std::string header = "{\\rtf0\\ansi\r\n{\\colortbl";
    for (int i = 0; i < ColorTable->Count(); ++i) {
        const std::string& key = ColorTable->Get(i);
        header += "\\red" + std::to_string(KeyPart(key, 0)) + "\\green" + std::to_string(KeyPart(key, 1)) +
                  "\\blue" + std::to_string(KeyPart(key, 2)) + ";";
    }
    header += "}\r\n{\\fonttbl";
    for (int i = 0; i < FontTable->Count(); ++i)
        header += "\\f" + std::to_string(i) + "\\fnil " + RtfText(FontTable->Get(i)) + ";";
    header += "}\r\n";
    Target.WriteBuffer(header.data(), static_cast<std::int64_t>(header.size()));
}

void TDBGridEhExportAsRTF::Body(const std::string& Text) {
    BodyStream->WriteBuffer(Text.data(), static_cast<std::int64_t>(Text.size()));
}

void TDBGridEhExportAsRTF::PutSuffix() {
    // Closes the group that the header's opening "{\rtf0" began.
    Body("}");
}

TDBGridEhExportAsRTF::TRtfFont TDBGridEhExportAsRTF::FontOf(const TFont& Font) {
    return TRtfFont{Font.Name(), Font.Size(), Font.Style(), Font.Color()};
}

std::vector<int> TDBGridEhExportAsRTF::RightEdges(TColumnsEhList& Columns) const {
    std::vector<int> edges;
    int edge = 0;
    for (int i = 0; i < Columns.Count(); ++i) {
        // Each edge is the running total, because \cellx gives a cell's right boundary from the
        // row's left. Each column is truncated to whole twips before it is added; for example,
        // widths 100 and 50 at 96 pixels per inch give 1500 and 2250.
        edge +=
            static_cast<int>(static_cast<double>(Columns.ColumnAt(i)->Width()) / CanvasPixelsPerInch * Twips);
        edges.push_back(edge);
    }
    return edges;
}

std::string TDBGridEhExportAsRTF::RowSpacing() const {
    // Twips of space before and after each cell's paragraph; a flat grid gets half the spacing.
    return Grid()->Flat() ? "12" : "24";
}

std::string TDBGridEhExportAsRTF::TextRun(const TRtfCell& Cell) {
    // \fs counts half-points, hence the doubling: an 8-point font gives \fs16.
    std::string run = "\\fs" + std::to_string(Cell.Font.Size * 2);
    if (Cell.Font.Style.Contains(fsBold))
        run += "\\b";
    if (Cell.Font.Style.Contains(fsItalic))
        run += "\\i";
    if (Cell.Font.Style.Contains(fsStrikeOut))
        run += "\\strike";
    if (Cell.Font.Style.Contains(fsUnderline))
        run += "\\ul";
    // These lookups add any new font or colour to the tables, which is why they are complete only
    // after the body.
    run += "\\f" + std::to_string(FontTableIndex(Cell.Font.Name));
    run += "\\cf" + std::to_string(ColorTableIndex(Cell.Font.Color));
    run += "\\cb" + std::to_string(ColorTableIndex(Cell.Background));
    return run + " " + RtfText(Cell.Text);
}

void TDBGridEhExportAsRTF::WriteRow(const std::vector<TRtfCell>& Cells, const std::string& Spacing) {
    const std::vector<int> edges = RightEdges(*ExportColumns);
    std::string row = "\\trowd\\trgaph40\r\n";
    for (std::size_t i = 0; i < Cells.size(); ++i) {
        row += Cells[i].Merge;
        for (int side = 0; side < 4; ++side)
            if (Cells[i].Borders[static_cast<std::size_t>(side)])
                row += std::string(BorderWords[side]) + "\\brdrs\\brdrcf0\r\n";
        // The cell's colour as its background: a full shading in the pattern's colour prints black in
        // some readers.
        row += "\\clcbpat" + std::to_string(ColorTableIndex(Cells[i].Shading));
        // A cell beyond the last computed column edge gets a boundary of 0.
        row += "\\cellx" + std::to_string(i < edges.size() ? edges[i] : 0) + "\r\n";
    }
    row += "{\\trrh0\r\n";
    for (const TRtfCell& cell : Cells) {
        row += "\\pard\\intbl{";
        row += AlignmentWord(cell.Alignment);
        if (!cell.Emptied)
            row += "\\sb" + Spacing + "\\sa" + Spacing;
        row += TextRun(cell) + "\\cell}\r\n";
    }
    row += "\\pard\\intbl\\row}\r\n";
    Body(row);
}

// The base PutRecord calls PutDataCell once per cell, filling row_; the row is then written as one
// table row.
void TDBGridEhExportAsRTF::PutRecord(TColumnsEhList& Columns) {
    row_.clear();
    TDBGridEhExport::PutRecord(Columns);
    WriteRow(row_, RowSpacing());
}

void TDBGridEhExportAsRTF::PutDataCell(TColumnEh* Column, TColCellParamsEh& Params) {
    TFont font;
    font.Assign(*Column->Font());
    TRtfCell cell;
    // The shading comes from the grid's cell-parameters event applied to a copy of the column
    // font. The text background comes from Params instead.
    cell.Shading = CellBackground(Column, &font);
    cell.Alignment = Params.Alignment;
    cell.Font = FontOf(*Params.Font);
    cell.Background = Params.Background;
    cell.Text = Params.Text;
    row_.push_back(std::move(cell));
}

void TDBGridEhExportAsRTF::PutFooter(TColumnsEhList& Columns, int FooterRow) {
    row_.clear();
    TDBGridEhExport::PutFooter(Columns, FooterRow);
    WriteRow(row_, RowSpacing());
}

void TDBGridEhExportAsRTF::PutFooterCell(int /*DataCol*/, int /*FooterRow*/, const std::string& Text,
                                         TAlignment Alignment, TColor Background, TFont* Font,
                                         TColumnEh* /*Column*/) {
    TRtfCell cell;
    // A footer cell uses its one background both as the cell shading and as the text background.
    cell.Shading = Background;
    cell.Alignment = Alignment;
    cell.Font = FontOf(*Font);
    cell.Background = Background;
    cell.Text = Text;
    row_.push_back(std::move(cell));
}
