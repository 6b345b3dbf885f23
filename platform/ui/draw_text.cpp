/*
 * Lays out and draws text on a canvas, following the flags of the platform's DrawText family. The
 * text is split into lines at CR, LF or CRLF, and '&' prefixes are turned into underline offsets.
 * Lines are wrapped between words if asked, then each is placed by the alignment flags, shortened
 * with an ellipsis if asked, and painted. TextLayout carries the font metrics, tab width and
 * format through every step. ExtTextOut and the metric queries answer from the same canvas and the
 * window system's text engine.
 */
#include "platform/ui/draw_text.h"

#include <algorithm>
#include <vector>

#include "platform/ui/text_fit.h"
#include "platform/ui/window_system.h"

namespace {

// One line as it is shown: prefixes taken out, the bytes where underlined characters start.
struct Line {
    // Underlines are byte offsets into Text, the text with prefixes taken out, not offsets into
    // the source string.
    std::string Text;
    std::vector<std::size_t> Underlines;
};

// Steps past one UTF-8 character by skipping continuation bytes (10xxxxxx). For "é" (two bytes),
// NextChar from 0 gives 2; at the end it gives s.size().
std::size_t NextChar(std::string_view s, std::size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

// Everything DrawText needs to know about the canvas's font and the format.
class TextLayout {
  public:
    // A tab stop is tabLength average character widths apart, 8 when none is given. For example,
    // length 0 with AveCharWidth 7 gives 56 pixels. Without DT_EXPANDTABS, tabWidth_ stays 0.
    TextLayout(TCanvas& canvas, UINT format, int tabLength) : canvas_(canvas), format_(format) {
        auto& engine = platform::ui::CurrentWindowSystem().Text();
        metrics_ = engine.Metrics(canvas.Font()->Spec());
        if ((format & DT_EXPANDTABS) != 0)
            tabWidth_ = std::max(1, (tabLength > 0 ? tabLength : 8) * std::max(1, metrics_.AveCharWidth));
    }

    bool Has(UINT flag) const { return (format_ & flag) != 0; }
    int LineHeight() const {
        return metrics_.Height + (Has(DT_EXTERNALLEADING) ? metrics_.ExternalLeading : 0);
    }
    const platform::ui::FontMetrics& Metrics() const { return metrics_; }

    // Width of text from the line's start, tab stops counted from there.
    int Advance(std::string_view text) const {
        // Without tab expansion, the whole text is measured in one call.
        if (tabWidth_ == 0)
            return canvas_.TextWidth(text);
        int x = 0;
        for (std::size_t start = 0;;) {
            const std::size_t tab = text.find('\t', start);
            x += canvas_.TextWidth(text.substr(start, tab == std::string_view::npos ? tab : tab - start));
            if (tab == std::string_view::npos)
                return x;
            // A tab moves x to the next stop strictly beyond it. With stops 56 apart, text
            // measuring 30 jumps to 56, and text measuring exactly 56 jumps to 112.
            x = (x / tabWidth_ + 1) * tabWidth_;
            start = tab + 1;
        }
    }

    // Draws one line's text from (x, y) within clip, tabs expanded.
    void DrawRuns(const std::string& text, int x, int y, const TRect& clip) const {
        // Each run between tabs is drawn at x plus the advance of everything before it, so the
        // drawn stops match what Advance measured. Without tabs, the whole line is one run.
        for (std::size_t start = 0;;) {
            const std::size_t tab = tabWidth_ == 0 ? std::string::npos : text.find('\t', start);
            const std::string_view run =
                std::string_view(text).substr(start, tab == std::string::npos ? tab : tab - start);
            canvas_.TextRect(clip, x + Advance(std::string_view(text).substr(0, start)), y, run);
            if (tab == std::string::npos)
                return;
            start = tab + 1;
        }
    }

  private:
    TCanvas& canvas_;
    UINT format_;
    platform::ui::FontMetrics metrics_;
    int tabWidth_ = 0;  // 0: tabs are characters like any other
};

// CRLF is one break, and a lone CR or LF each end a line. A trailing break leaves an empty last
// line, and empty text gives one empty line. With DT_SINGLELINE the text stays whole, breaks and
// all.
std::vector<std::string_view> SplitLines(std::string_view text, bool single) {
    std::vector<std::string_view> lines;
    if (single)
        return {text};
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

// "&x" underlines x, "&&" shows one '&', a lone '&' at the end shows nothing.
Line TakePrefixes(std::string_view text, bool process) {
    Line line;
    if (!process) {
        line.Text = text;
        return line;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            line.Text += text[i];
            continue;
        }
        // Worked example: "&File && Exit&" gives the text "File & Exit" with an underline at
        // offset 0. The doubled '&' stays as one '&', and the final lone '&' is dropped.
        if (i + 1 < text.size() && text[i + 1] == '&') {
            line.Text += '&';
            ++i;
        } else if (i + 1 < text.size()) {
            line.Underlines.push_back(line.Text.size());
        }
    }
    return line;
}

// Keeps only the underlines inside [from, to), rebased to the piece's start.
Line Slice(const Line& line, std::size_t from, std::size_t to) {
    Line part{line.Text.substr(from, to - from), {}};
    for (std::size_t u : line.Underlines)
        if (u >= from && u < to)
            part.Underlines.push_back(u - from);
    return part;
}

// The longest run of whole characters from `from` that fits width; at least one character.
std::size_t FitChars(const TextLayout& layout, const std::string& text, std::size_t from, std::size_t to,
                     int width) {
    // Starts with one whole character so every piece makes progress, then adds characters while
    // the width measured from `from` stays within width. The result never passes `to`.
    std::size_t end = NextChar(text, from);
    for (std::size_t next = end; next < to; end = next) {
        next = NextChar(text, end);
        if (layout.Advance(std::string_view(text).substr(from, next - from)) > width)
            break;
    }
    return std::min(end, to);
}

// Breaks a line between words so that each piece fits width; the blanks at a break go. A word
// wider than the line stands alone (broken between characters with DT_EDITCONTROL).
std::vector<Line> WrapWords(const TextLayout& layout, const Line& line, int width) {
    // Each pass grows the piece word by word while the text from start to the word's end measures
    // within width. If "one two" fits but "one two three" does not, the piece is "one two" and the
    // next begins at "three".
    const std::string& s = line.Text;
    std::vector<Line> out;
    std::size_t start = 0;
    do {
        std::size_t end = std::string::npos;
        for (std::size_t pos = start; pos < s.size();) {
            std::size_t wordEnd = s.find_first_not_of(' ', pos);
            wordEnd = wordEnd == std::string::npos ? s.size() : s.find(' ', wordEnd);
            wordEnd = wordEnd == std::string::npos ? s.size() : wordEnd;
            if (layout.Advance(std::string_view(s).substr(start, wordEnd - start)) <= width) {
                end = pos = wordEnd;
                continue;
            }
            if (end == std::string::npos)  // the first word alone is too wide
                end = layout.Has(DT_EDITCONTROL) ? FitChars(layout, s, start, wordEnd, width) : wordEnd;
            break;
        }
        // No word was looked at, as on an empty line, so the rest (possibly empty) is one piece;
        // the do-while always yields at least one.
        if (end == std::string::npos)
            end = s.size();
        out.push_back(Slice(line, start, end));
        // Blanks at the break are skipped so the next piece starts at a word; trailing blanks end
        // the loop.
        start = s.find_first_not_of(' ', end);
        start = start == std::string::npos ? s.size() : start;
    } while (start < s.size());
    return out;
}

// Cuts the end of a line that is too wide and puts "..." there.
void EndEllipsis(const TextLayout& layout, Line& line, int width) {
    // The cut is measured with Advance, so tabs count as they are drawn. Underlines at or past the
    // cut go, since their characters are gone.
    if (layout.Advance(line.Text) <= width)
        return;
    const std::size_t keep =
        EllipsisCut(line.Text, width, [&](std::string_view text) { return layout.Advance(text); });
    line.Text = line.Text.substr(0, keep) + std::string(kEllipsisText);
    std::erase_if(line.Underlines, [keep](std::size_t u) { return u >= keep; });
}

// Word wrapping happens only for multi-line text, and DT_NOPREFIX keeps every '&' as typed.
std::vector<Line> LayOut(const TextLayout& layout, std::string_view text, int width) {
    std::vector<Line> lines;
    for (std::string_view each : SplitLines(text, layout.Has(DT_SINGLELINE))) {
        Line line = TakePrefixes(each, !layout.Has(DT_NOPREFIX));
        if (layout.Has(DT_WORDBREAK) && !layout.Has(DT_SINGLELINE)) {
            for (Line& piece : WrapWords(layout, line, width)) lines.push_back(std::move(piece));
        } else {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

// Saves the brush's settings on construction and puts them back on destruction, so a helper can
// change style or color and leave the canvas as it found it. Copying is deleted so the brush is
// restored once.
class ScopedBrush {
  public:
    explicit ScopedBrush(TBrush& brush) : brush_(brush) { saved_.Assign(brush); }
    ~ScopedBrush() { brush_.Assign(saved_); }
    ScopedBrush(const ScopedBrush&) = delete;
    ScopedBrush& operator=(const ScopedBrush&) = delete;

  private:
    TBrush& brush_;
    TBrush saved_;
};

void FillWith(TCanvas& canvas, const TRect& rect, TColor color) {
    ScopedBrush keep(*canvas.Brush());
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(color);
    canvas.FillRect(rect);
}

// Draws one laid-out line with its cell's top-left at (x, y), within clip.
void DrawLine(TCanvas& canvas, const TextLayout& layout, const Line& line, TPoint at, const TRect& clip) {
    // The background fills only the line's own cell, clipped. The text is then drawn with a clear
    // brush so TextRect paints no second background.
    const int width = layout.Advance(line.Text);
    const TRect cell = Bounds(at.X, at.Y, width, layout.LineHeight());
    const bool opaque = canvas.Brush()->Style() != bsClear;
    // DT_PREFIXONLY skips the text and draws only the underlines, while DT_HIDEPREFIX draws the
    // text without them.
    if (!layout.Has(DT_PREFIXONLY)) {
        if (opaque)
            canvas.FillRect(IntersectRect(cell, clip));
        ScopedBrush keep(*canvas.Brush());
        canvas.Brush()->SetStyle(bsClear);
        layout.DrawRuns(line.Text, at.X, at.Y, clip);
    }
    if (layout.Has(DT_HIDEPREFIX))
        return;
    // Each underline lies one pixel below the baseline, is one pixel high and spans its
    // character's width, in the font's color.
    const int underlineY = at.Y + layout.Metrics().Ascent + 1;
    for (std::size_t u : line.Underlines) {
        const int left = at.X + layout.Advance(std::string_view(line.Text).substr(0, u));
        const int right =
            at.X + layout.Advance(std::string_view(line.Text).substr(0, NextChar(line.Text, u)));
        FillWith(canvas, IntersectRect(Rect(left, underlineY, right, underlineY + 1), clip),
                 canvas.Font()->Color());
    }
}

int LineLeft(const TextLayout& layout, const TRect& area, int width) {
    if (layout.Has(DT_CENTER))
        return area.Left + (area.Width() - width) / 2;
    if (layout.Has(DT_RIGHT))
        return area.Right - width;
    return area.Left;
}

// Vertical placement applies only to single-line text; multi-line text always starts at the area's
// top.
int FirstLineTop(const TextLayout& layout, const TRect& area, int textHeight) {
    if (!layout.Has(DT_SINGLELINE))
        return area.Top;
    if (layout.Has(DT_VCENTER))
        return area.Top + (area.Height() - textHeight) / 2;
    if (layout.Has(DT_BOTTOM))
        return area.Bottom - textHeight;
    return area.Top;
}

// Far enough around the text that nothing is cut: what DT_NOCLIP means.
TRect Unclipped(const TRect& area, int lineHeight, int lines) {
    // A margin of 1 << 20 pixels on every side, so no drawn text reaches the clip's edges.
    constexpr int kFar = 1 << 20;
    return {area.Left - kFar, area.Top - kFar, area.Right + kFar, area.Top + lineHeight * lines + kFar};
}

}  // namespace

int DrawTextEx(HDC dc, std::string_view text, int count, TRect* rect, UINT format, DRAWTEXTPARAMS* params) {
    if (dc == nullptr || rect == nullptr)
        return 0;
    // A negative count, or a count past the end, keeps the whole text.
    if (count >= 0 && static_cast<std::size_t>(count) < text.size())
        text = text.substr(0, static_cast<std::size_t>(count));
    int tabLength = params != nullptr ? params->iTabLength : 0;
    // With DT_TABSTOP, bits 8 to 15 give the tab length: DT_TABSTOP | DT_EXPANDTABS | (4 << 8)
    // means stops 4 average characters apart.
    if ((format & DT_TABSTOP) != 0) {
        tabLength = static_cast<int>((format >> 8) & 0xFF);
        format &= ~0xFF00u;  // those bits held the tab length, not flags
    }
    const int leftMargin = params != nullptr ? params->iLeftMargin : 0;
    const int rightMargin = params != nullptr ? params->iRightMargin : 0;
    // The length reported is in bytes, after the count is applied.
    if (params != nullptr)
        params->uiLengthDrawn = static_cast<UINT>(text.size());

    TextLayout layout(*dc, format, tabLength);
    // Margins narrow the area sideways only.
    const TRect area{rect->Left + leftMargin, rect->Top, rect->Right - rightMargin, rect->Bottom};
    std::vector<Line> lines = LayOut(layout, text, area.Width());
    const int lineHeight = layout.LineHeight();
    const int textHeight = lineHeight * static_cast<int>(lines.size());
    // Measures without drawing: Right becomes the widest line plus both margins, and Bottom
    // becomes the text's height. Wrapping used the width the caller gave.
    if (layout.Has(DT_CALCRECT)) {
        int widest = 0;
        for (const Line& line : lines) widest = std::max(widest, layout.Advance(line.Text));
        rect->Right = rect->Left + leftMargin + widest + rightMargin;
        rect->Bottom = rect->Top + textHeight;
        return textHeight;
    }
    const bool ellipsis = layout.Has(DT_END_ELLIPSIS) || layout.Has(DT_WORD_ELLIPSIS);
    const int top = FirstLineTop(layout, area, textHeight);
    // Without DT_NOCLIP, drawing is clipped to the caller's rect, margins included.
    const TRect clip =
        layout.Has(DT_NOCLIP) ? Unclipped(area, lineHeight, static_cast<int>(lines.size())) : *rect;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The ellipsis is applied per line before alignment, so a centered or right-aligned line
        // is placed by its shortened width.
        if (ellipsis)
            EndEllipsis(layout, lines[i], area.Width());
        const TPoint at{LineLeft(layout, area, layout.Advance(lines[i].Text)),
                        top + lineHeight * static_cast<int>(i)};
        DrawLine(*dc, layout, lines[i], at, clip);
    }
    // For single-line text placed by DT_VCENTER or DT_BOTTOM, the height counts from the rect's
    // top. For example, a rect 40 high holding text 16 high, centered, gives top 12 and returns
    // 28.
    const bool placed = layout.Has(DT_SINGLELINE) && (layout.Has(DT_VCENTER) || layout.Has(DT_BOTTOM));
    return placed ? top - rect->Top + textHeight : textHeight;
}

int DrawText(HDC dc, std::string_view text, int count, TRect* rect, UINT format) {
    return DrawTextEx(dc, text, count, rect, format, nullptr);
}

// ETO_OPAQUE fills the given rect with the brush color first.
bool ExtTextOut(HDC dc, int x, int y, UINT options, const TRect* rect, std::string_view text, const int* dx) {
    if (dc == nullptr)
        return false;
    if (rect != nullptr && (options & ETO_OPAQUE) != 0)
        FillWith(*dc, *rect, dc->Brush()->Color());
    std::vector<int> lefts;  // where each character starts
    int width = 0;
    // lefts[n] is where the nth UTF-8 character starts. With dx {10, 12}, "ab" at x = 5 gives
    // lefts 5 and 15 and a width of 22.
    for (std::size_t i = 0; i < text.size(); i = NextChar(text, i)) {
        lefts.push_back(x + width);
        width += dx != nullptr ? dx[lefts.size() - 1] : dc->TextWidth(text.substr(i, NextChar(text, i) - i));
    }
    const int height = dc->TextHeight(text);
    const TRect cell = Bounds(x, y, width, height);
    // Without ETO_CLIPPED, nothing cuts the text.
    const TRect clip = rect != nullptr && (options & ETO_CLIPPED) != 0 ? *rect : Unclipped(cell, height, 1);
    if (dc->Brush()->Style() != bsClear)
        dc->FillRect(IntersectRect(cell, clip));
    ScopedBrush keep(*dc->Brush());
    dc->Brush()->SetStyle(bsClear);
    // Without dx the text is drawn in one call; with dx each character is drawn at its own left.
    if (dx == nullptr) {
        dc->TextRect(clip, x, y, text);
        return true;
    }
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); i = NextChar(text, i), ++n)
        dc->TextRect(clip, lefts[n], y, text.substr(i, NextChar(text, i) - i));
    return true;
}

bool GetTextExtentPoint32(HDC dc, std::string_view text, TSize* size) {
    if (dc == nullptr || size == nullptr)
        return false;
    *size = dc->TextExtent(text);
    return true;
}

// Only the fields set below carry values, since the rest are zeroed. Weight is 700 for bold and
// 400 otherwise.
bool GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
    if (dc == nullptr || metrics == nullptr)
        return false;
    const platform::ui::FontSpec& font = dc->Font()->Spec();
    const platform::ui::FontMetrics m = platform::ui::CurrentWindowSystem().Text().Metrics(font);
    *metrics = TEXTMETRIC{};
    metrics->tmHeight = m.Height;
    metrics->tmAscent = m.Ascent;
    metrics->tmDescent = m.Descent;
    metrics->tmInternalLeading = m.InternalLeading;
    metrics->tmExternalLeading = m.ExternalLeading;
    metrics->tmAveCharWidth = m.AveCharWidth;
    metrics->tmMaxCharWidth = m.MaxCharWidth;
    metrics->tmWeight = font.Style.Contains(fsBold) ? 700 : 400;
    metrics->tmItalic = font.Style.Contains(fsItalic) ? 1 : 0;
    metrics->tmUnderlined = font.Style.Contains(fsUnderline) ? 1 : 0;
    metrics->tmStruckOut = font.Style.Contains(fsStrikeOut) ? 1 : 0;
    return true;
}

UINT GetOutlineTextMetrics(HDC dc, UINT size, OUTLINETEXTMETRIC* metrics) {
    // The caller's buffer must hold at least this many bytes. This size is written into the record
    // and returned, and 0 is returned on any failure.
    constexpr UINT recordSize = 212;
    if (metrics == nullptr || size < recordSize || !GetTextMetrics(dc, &metrics->otmTextMetrics))
        return 0;
    const platform::ui::FontMetrics m =
        platform::ui::CurrentWindowSystem().Text().Metrics(dc->Font()->Spec());
    metrics->otmSize = recordSize;
    metrics->otmsCharSlopeRise = m.SlopeRise;
    metrics->otmsCharSlopeRun = m.SlopeRun;
    return recordSize;
}
