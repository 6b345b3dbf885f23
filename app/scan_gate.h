#pragma once
// Which key presses reach the scan box. A scan is the scanner's keys up to its Enter. When the box
// is emptied, and the keys queued for it dropped, while a scan's keys are still arriving (the return
// to idle does so), the rest of that scan is dropped as well, up to its Enter: its tail alone would
// read as a number nobody scanned. A scanner set to send no Enter ends its scans by the pause after
// them, so that its next scan is not taken for the rest of a cut one.
#include "platform/ui/types.h"

class TScanGate {
  public:
    // Keys of one scan come milliseconds apart; after a pause this long the scan is over.
    static constexpr DWORD kScanPause = 1000;

    // Takes note of a key pressed at `time` (the tick count of its message); false when the
    // key belongs to a cut scan and is to be dropped. Keys dropped from the queue are noted too.
    bool Key(WORD key, DWORD time);
    // The scan box was emptied at `now`: a scan under way is cut.
    void Cut(DWORD now);

  private:
    bool UnderWay(DWORD time) const { return open_ && time - lastKey_ <= kScanPause; }

    bool open_ = false;  // keys of a scan came since the last Enter
    DWORD lastKey_ = 0;
    bool dropping_ = false;  // the rest of a cut scan is being dropped
};
