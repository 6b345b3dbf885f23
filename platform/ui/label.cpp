/*
 * Lays out and paints a label's caption and sizes the label to it. Lines turns the caption into
 * the lines to show: it first cuts the caption with ShowablePart to the room TextRoom reports,
 * then wraps it with WrapText when WordWrap is set and otherwise breaks it only at line breaks.
 * AdjustSize and Paint both go through Lines, so the size and the drawing rest on the same lines.
 * Setters that can change the size call AdjustSize; the other setters only repaint. The label's
 * font is copied onto the canvas by AdjustSize and by the public TextRoom.
 */
#include "platform/ui/label.h"

#include "platform/rtl/strings.h"
#include "platform/ui/accelerators.h"
#include "platform/ui/draw_text.h"
#include "platform/ui/screen.h"
#include "platform/ui/text_fit.h"
#include "platform/ui/win_control.h"

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 65, 17);
    SetParentColor(true);
}

void TLabel::SetAutoSize(bool value) {
    if (value == autoSize_)
        return;
    autoSize_ = value;
    // Turning AutoSize on resizes the label at once; turning it off keeps the current size,
    // because AdjustSize returns early.
    AdjustSize();
}

void TLabel::SetWordWrap(bool value) {
    if (value == wordWrap_)
        return;
    wordWrap_ = value;
    AdjustSize();
    Invalidate();
}

void TLabel::SetTransparent(bool value) {
    if (value == transparent_)
        return;
    transparent_ = value;
    Invalidate();
}

void TLabel::SetAlignment(TAlignment value) {
    if (value == alignment_)
        return;
    alignment_ = value;
    Invalidate();
}

void TLabel::SetLayout(TTextLayout value) {
    if (value == layout_)
        return;
    layout_ = value;
    Invalidate();
}

void TLabel::SetEllipsisPosition(TEllipsisPosition value) {
    if (value == ellipsis_)
        return;
    ellipsis_ = value;
    AdjustSize();
    Invalidate();
}

std::string ShortenedToFit(TCanvas& canvas, const std::string& line, int width) {
    // Text that already fits comes back unchanged, with no ellipsis.
    if (canvas.TextWidth(line) <= width)
        return line;
    const std::size_t keep =
        EllipsisCut(line, width, [&](std::string_view text) { return canvas.TextWidth(text); });
    return line.substr(0, keep) + std::string(kEllipsisText);
}

std::vector<std::string> WrapText(TCanvas& canvas, const std::string& text, int width,
                                  std::size_t mostLines) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each outer pass takes one paragraph (the text up to the next '\n') and drops a trailing
    // '\r', so CRLF text wraps the same way as LF text.
    while (lines.size() < mostLines) {
        std::size_t end = text.find('\n', start);
        std::string paragraph =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.pop_back();
        std::string line;
        std::size_t pos = 0;
        // The test is <= so that an empty paragraph still yields its one empty line; "" gives word
        // "", and that line is pushed.
        while (pos <= paragraph.size()) {
            std::size_t blank = paragraph.find(' ', pos);
            std::string word =
                paragraph.substr(pos, blank == std::string::npos ? std::string::npos : blank - pos);
            std::string candidate = line.empty() ? word : line + " " + word;
            // A word joins the line when it fits or when the line is empty, so a word wider than
            // the width stands alone. If "ab cd" fits but "ab cd ef" does not, "ab cd" is pushed
            // and "ef" starts the next line.
            if (!line.empty() && canvas.TextWidth(candidate) > width) {
                lines.push_back(line);
                // Wrapping stops mid-paragraph once mostLines lines are out.
                if (lines.size() == mostLines)
                    return lines;
                line = word;
            } else {
                line = candidate;
            }
            if (blank == std::string::npos)
                break;
            pos = blank + 1;
        }
        lines.push_back(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

namespace {

// The largest monitor bounds a label whose size follows its text; with none known, the largest
// screen there is.
TSize LargestMonitor() {
    TSize largest{0, 0};
    const int count = Screen != nullptr ? Screen->MonitorCount() : 0;
    for (int i = 0; i < count; ++i) {
        const TMonitor* monitor = Screen->Monitors(i);
        largest.cx = std::max(largest.cx, monitor->Width());
        largest.cy = std::max(largest.cy, monitor->Height());
    }
    // With no screen, no monitors or only zero-sized ones, the largest size stays at 0 and the
    // fixed bound is used instead.
    if (largest.cx <= 0 || largest.cy <= 0)
        return {kLargestScreenSide, kLargestScreenSide};
    return largest;
}

}  // namespace

TTextRoom TLabel::TextRoom(TCanvas& canvas) const {
    // At least 1, so the line-count divisions below never divide by zero.
    const int lineHeight = std::max(1, canvas.TextHeight("Wg"));
    // Only an autosized label that is unwrapped and unshortened grows sideways; every other label
    // keeps its own width.
    const bool widthFollowsText = autoSize_ && !wordWrap_ && ellipsis_ == epNone;
    const TSize screen = autoSize_ ? LargestMonitor() : TSize{0, 0};
    TTextRoom room;
    room.Width = widthFollowsText ? screen.cx : Width();
    // A fixed label's height is rounded up to whole lines: 17 px with 13-px lines gives (17+12)/13
    // = 2. An autosized label may take as many lines as the largest monitor is high. There is
    // always at least 1 line.
    room.Lines = std::max(1, autoSize_ ? screen.cy / lineHeight : (Height() + lineHeight - 1) / lineHeight);
    room.Wraps = wordWrap_;
    return room;
}

TTextRoom TLabel::TextRoom() {
    // The label's font goes onto the canvas so the measures use it.
    Canvas()->Font()->Assign(*Font());
    return TextRoom(*Canvas());
}

std::vector<std::string> TLabel::Lines(TCanvas& canvas, int width) const {
    const TTextRoom room = TextRoom(canvas);
    const std::string text = ShowablePart(Caption(), room);
    if (wordWrap_)
        return WrapText(canvas, text, width, static_cast<std::size_t>(room.Lines));
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Without WordWrap, lines break only at '\n' (and '\r\n'); an empty caption gives one empty
    // line.
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

void TLabel::AdjustSize() {
    if (!autoSize_)
        return;
    TCanvas& canvas = *Canvas();
    canvas.Font()->Assign(*Font());
    // An empty caption still takes the room of one blank line.
    std::vector<std::string> lines =
        Caption().empty() ? std::vector<std::string>{" "} : Lines(canvas, Width());
    // Only a label as wide as its text needs its lines measured.
    int width = Width();
    if (!wordWrap_ && ellipsis_ == epNone) {
        width = 0;
        // An empty line is measured as a blank so it is not zero wide, and accelerator marks are
        // left out of the measure.
        for (const auto& line : lines)
            width = std::max(width, canvas.TextWidth(line.empty() ? " " : ShownText(line)));
    }
    // The height is the "Wg" line height times the number of lines.
    int height = canvas.TextHeight("Wg") * static_cast<int>(lines.size());
    int left = Left();
    // A right-justified label keeps its right edge: width 80 at Left 10 shrinking to 50 moves Left
    // to 40.
    if (alignment_ == taRightJustify)
        left = Left() + Width() - width;
    SetBounds(left, Top(), width, height);
}

std::string TLabel::ShownText(const std::string& line) const {
    if (!ShowAccelChar)
        return line;
    // "&x" shows x underlined, "&&" one ampersand.
    std::string shown;
    // Each '&' with a character after it drops out and that character stays: "S&ave" gives "Save"
    // and "&&" gives "&". A lone '&' at the end stays.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '&' && i + 1 < line.size())
            ++i;
        shown += line[i];
    }
    return shown;
}

void TLabel::DrawLine(TCanvas& canvas, const TRect& client, int x, int y, const std::string& line) const {
    if (!ShowAccelChar) {
        // Without accelerators the line is drawn at x, y and clipped to the client rectangle.
        canvas.TextRect(client, x, y, line);
        return;
    }
    // With accelerators the line is drawn in the part of the client rectangle from x, y onwards.
    TRect r{x, y, client.Right, client.Bottom};
    r = IntersectRect(r, client);
    DrawText(canvas.Handle(), line, -1, &r, DT_LEFT | DT_TOP | DT_SINGLELINE);
}

void TLabel::Dispatch(TMessage& Message) {
    // Alt with the caption's accelerator focuses FocusControl and marks the message handled with
    // Result 1. Any other message, or a FocusControl that cannot take the focus, goes to the base
    // class.
    if (Message.Msg == CM_DIALOGCHAR && ShowAccelChar && FocusControl != nullptr &&
        IsAccel(static_cast<char32_t>(Message.WParam), Caption()) && FocusControl->CanFocus()) {
        FocusControl->SetFocus();
        Message.Result = 1;
        return;
    }
    TGraphicControl::Dispatch(Message);
}

void TLabel::Paint() {
    TCanvas& canvas = *Canvas();
    TRect client = ClientRect();
    // When Transparent is set the background is left unpainted so the parent shows through;
    // bsClear keeps the text from painting its own background in both cases.
    if (!transparent_) {
        canvas.Brush()->SetColor(Color());
        canvas.FillRect(client);
    }
    canvas.Brush()->SetStyle(bsClear);
    if (!Enabled())
        canvas.Font()->SetColor(clGrayText);
    std::vector<std::string> lines = Lines(canvas, client.Width());
    int lineHeight = canvas.TextHeight("Wg");
    int total = lineHeight * static_cast<int>(lines.size());
    // The vertical start is worked out from the client height and the total text height: with a
    // 40-px client and two 13-px lines, tlCenter starts at (40-26)/2 = 7 and tlBottom at 14. Text
    // taller than the client starts above 0.
    int y = layout_ == tlTop      ? 0
            : layout_ == tlCenter ? (client.Height() - total) / 2
                                  : client.Height() - total;
    for (auto& line : lines) {
        // Only epEndEllipsis shortens, one line at a time, before the line is measured for
        // alignment.
        if (ellipsis_ == epEndEllipsis)
            line = ShortenedToFit(canvas, line, client.Width());
        int w = canvas.TextWidth(line);
        int x = alignment_ == taLeftJustify ? 0
                : alignment_ == taCenter    ? (client.Width() - w) / 2
                                            : client.Width() - w;
        DrawLine(canvas, client, x, y, line);
        y += lineHeight;
    }
}
