#pragma once
// TLabel: text on its parent's background. With AutoSize it takes the size of its text (with
// WordWrap or an ellipsis only its height follows, the width stays); with Transparent the parent
// shows through. With EllipsisPosition a line wider than the label ends in "..." where it fits.
// Only the part of the caption the label has room for is measured and drawn (text_room.h).
#include <limits>

#include "platform/rtl/alignment.h"
#include "platform/ui/graphic_control.h"
#include "platform/ui/text_room.h"

class TWinControl;

enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TEllipsisPosition { epNone, epEndEllipsis };

class TLabel : public TGraphicControl {
  public:
    explicit TLabel(TComponent* AOwner);
    std::string ClassName() const override { return "TLabel"; }

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout value);
    TEllipsisPosition EllipsisPosition() const { return ellipsis_; }
    void SetEllipsisPosition(TEllipsisPosition value);

    // Accelerators: with ShowAccelChar an '&' underlines the next letter and Alt with that letter
    // focuses FocusControl.
    bool ShowAccelChar = false;
    TWinControl* FocusControl = nullptr;
    void Dispatch(TMessage& Message) override;

    // The room the label gives its caption in its font: its own width and height where they are
    // fixed, the largest monitor's where they follow the text.
    TTextRoom TextRoom();

  protected:
    void Paint() override;
    void AdjustSize() override;

  private:
    TTextRoom TextRoom(TCanvas& canvas) const;
    std::vector<std::string> Lines(TCanvas& canvas, int width) const;
    void DrawLine(TCanvas& canvas, const TRect& client, int x, int y, const std::string& line) const;
    // The line as it shows, without its accelerator marks.
    std::string ShownText(const std::string& line) const;
    bool autoSize_ = true;
    bool wordWrap_ = false;
    bool transparent_ = false;
    TAlignment alignment_ = taLeftJustify;
    TTextLayout layout_ = tlTop;
    TEllipsisPosition ellipsis_ = epNone;
};

// The line as far as it fits width with "..." after it; the line itself when it fits.
std::string ShortenedToFit(TCanvas& canvas, const std::string& line, int width);

// Splits text into lines that fit width, breaking at blanks (a word wider than the width stands
// alone on its line); line breaks in the text always break. Stops after mostLines lines.
std::vector<std::string> WrapText(TCanvas& canvas, const std::string& text, int width,
                                  std::size_t mostLines = std::numeric_limits<std::size_t>::max());
