#pragma once
// The grid's option sets: what it shows and lets the user do (Options) and its extra behaviours
// (ExtOptions), so that the parts that read them need not include the whole grid.
#include "platform/rtl/set.h"

enum TDBGridEhOption {
    gdoEditingEh,
    gdoAlwaysShowEditorEh,
    gdoTitlesEh,
    gdoIndicatorEh,
    gdoColumnResizeEh,
    gdoColLinesEh,
    gdoRowLinesEh,
    gdoTabsEh,
    gdoRowSelectEh,
    gdoAlwaysShowSelectionEh,
    gdoConfirmDeleteEh,
    gdoCancelOnExitEh,
    gdoMultiSelectEh
};
using TDBGridEhOptions = TSet<TDBGridEhOption>;

enum TDBGridEhExtOption {
    gxoFixed3DEh,
    gxoFrozen3DEh,
    gxoFooter3DEh,
    gxoData3DEh,
    gxoResizeWholeRightPartEh,
    gxoHighlightFocusEh,
    gxoClearSelectionEh,
    gxoFitRowHeightToTextEh,
    gxoAutoSortMarkingEh,
    gxoMultiSortMarkingEh,
    gxoEnterAsTabEh,
    gxoTraceColSizingEh,
    gxoIncSearchEh,
    gxoPreferIncSearchEh,
    gxoRowHighlightEh,
    gxoDblClickOptimizeColWidthEh,
    gxoDialogFindEh,
    gxoRecordMovingEh
};
using TDBGridEhExtOptions = TSet<TDBGridEhExtOption>;
