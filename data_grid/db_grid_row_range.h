#pragma once
// Keyboard and mouse: a Shift range of rows. Where the range began (its anchor), the anchor's record
// number in the order shown and whether its row was selected before; steps through the records
// select the rows passed and give up the row left when a step goes back toward the anchor. The grid
// owns one and reaches it from its navigation, key, mouse and row files.
#include <string>

class TCustomDBGridEh;

class TGridRowRangeEh {
  public:
    explicit TGridRowRangeEh(TCustomDBGridEh& Grid) : grid_(Grid) {}
    // One record per step; with multi-select the rows passed join the selection and a step back
    // toward where the range began gives up the row it leaves.
    void StepRows(bool MaySelect, int Distance, bool ToEnd);
    // The current record becomes where the range begins.
    void SetAnchor();
    // The records may have moved (a sort, an insertion, a deletion): the anchor's record number is
    // read again at the next step.
    void MarkRecordsMoved() { anchorRecNoStale_ = true; }

    // Ctrl held or gxoClearSelectionEh off: the rows passed change their selected state.
    bool ToggleSelection = false;
    // Whether the anchor's row was selected before the range began.
    bool AnchorWasSelected = false;

  private:
    void RereadAnchorRecNo();
    int SideOfAnchor() const;

    TCustomDBGridEh& grid_;
    std::string anchor_;
    // The anchor's record number, 0 when the dataset gives none.
    int anchorRecNo_ = 0;
    bool anchorRecNoStale_ = false;
};
