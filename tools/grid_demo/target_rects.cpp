/*
 * Writes a text snapshot of where the grid demo's targets sit on screen, one line per target.
 * TTargetRectWriter polls on a timer, builds the text with TargetRectsText and rewrites its file
 * only when the text has changed. Each line gives a kind and name, then screen x, y, width and
 * height, and some add a tab and the text shown there. Rows are read by stepping the grid's data
 * link through its records and putting it back, and calendar days are found by hit tests along two
 * lines across the calendar.
 */
#include "tools/grid_demo/target_rects.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "data_controls/db_check_box.h"
#include "data_controls/db_combo_box.h"
#include "data_controls/db_edit.h"
#include "data_controls/edit_button_control.h"
#include "data_controls/popup_calendar.h"
#include "data_grid/column.h"
#include "data_grid/columns.h"
#include "data_grid/db_grid.h"
#include "data_grid/find_dialog.h"
#include "data_grid/grid_inplace_edit.h"
#include "data_grid/popup_data_grid.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/os/replacing_file.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/application.h"
#include "platform/ui/month_calendar.h"
#include "platform/ui/push_button.h"
#include "platform/ui/speed_button.h"
#include "tools/grid_demo/grid_demo_form.h"
#include "tools/popup_edits_demo/popup_edits.h"

namespace grid_demo {

namespace {

// How often the writer rebuilds the snapshot.
constexpr unsigned kRefreshInterval = 50;  // ms

// Only the top-left corner is mapped to the screen, because width and height do not change. For
// example, client {10, 20, 110, 40} on a control whose client origin is at (300, 200) writes " 310
// 220 100 20".
void PutRect(std::ostream& out, const TControl& control, const TRect& client) {
    const TPoint at = control.ClientToScreen({client.Left, client.Top});
    out << ' ' << at.X << ' ' << at.Y << ' ' << client.Width() << ' ' << client.Height();
}

// A missing or hidden target writes no line at all.
bool Shown(const TControl* control) {
    return control != nullptr && control->IsShowing();
}

TColumnEh* ColumnAt(TCustomDBGridEh& grid, int dataCol) {
    return grid.Columns()->ColumnAt(dataCol);
}

// Titles, filter cells and, where the grid has a footer, the first footer row's cells and texts.
void PutTitlesAndFilters(std::ostream& out, TCustomDBGridEh& grid) {
    // Grid row 0 is the title row, the filter row lies just above the first data row, and the
    // first footer row follows the data rows. DataColToGridCol skips any leading non-data columns.
    for (int c = 0; c < grid.Columns()->Count(); ++c) {
        const std::string& field = ColumnAt(grid, c)->FieldName();
        const int gridCol = grid.DataColToGridCol(c);
        out << "title " << field;
        PutRect(out, grid, grid.CellRect(gridCol, 0));
        out << "\nfilter " << field;
        PutRect(out, grid, grid.CellRect(gridCol, grid.TopDataOffset() - 1));
        if (grid.FooterRowCount() > 0) {
            out << "\nfooter " << field;
            PutRect(out, grid, grid.CellRect(gridCol, grid.RowCount() - grid.FooterRowCount()));
            out << '\t' << grid.GetFooterText(c, 0);
        }
        out << '\n';
    }
}

const char* StateName(TDataSetState state) {
    switch (state) {
        case dsBrowse:
            return "browse";
        case dsEdit:
            return "edit";
        case dsInsert:
            return "insert";
        default:
            return "other";
    }
}

// The shown records, through the grid's own window on the dataset.
void PutRows(std::ostream& out, TCustomDBGridEh& grid) {
    TGridDataLinkEh* link = grid.DataLink();
    if (link == nullptr || !link->Active())
        return;
    TDataSet* dataSet = link->DataSet();
    // The loop moves the link through each record in the grid's window. Restoring the active
    // record afterwards leaves the link where the grid had it, so "current" below reads the
    // dataset's own record.
    const int saved = link->ActiveRecord();
    std::ostringstream rows;
    std::ostringstream cells;
    // This counts the records buffered in the grid's window, not all the records in the dataset.
    for (int r = 0; r < link->RecordCount(); ++r) {
        link->SetActiveRecord(r);
        const std::string id = dataSet->FieldByName("ID")->AsString();
        rows << ' ' << id;
        for (int c = 0; c < grid.Columns()->Count(); ++c) {
            TColumnEh* column = ColumnAt(grid, c);
            cells << "cell " << id << ' ' << column->FieldName();
            PutRect(cells, grid, grid.CellRect(grid.DataColToGridCol(c), grid.TopDataOffset() + r));
            cells << '\t' << column->CellDisplayText() << '\n';
        }
    }
    link->SetActiveRecord(saved);
    out << "state " << StateName(dataSet->State()) << "\ncurrent " << dataSet->FieldByName("ID")->AsString()
        << "\nrows" << rows.str() << '\n'
        << cells.str();
}

// Days of the previous and next month count here so that spans stay unbroken, but PutCalendarDays
// writes only MCHT_CALENDARDATE hits.
bool IsDayHit(UINT hit) {
    return hit == MCHT_CALENDARDATE || hit == MCHT_CALENDARDATEPREV || hit == MCHT_CALENDARDATENEXT;
}

// The stretches [start, end) of a line through the calendar that each show one day, found by asking
// the calendar what lies under the line's points.
template <typename PointAt>
std::vector<std::pair<int, int>> DaySpans(const TPopupMonthCalendarEh& calendar, int length,
                                          PointAt pointAt) {
    std::vector<std::pair<int, int>> spans;
    // -1 means no day lay under the previous point. A new span starts whenever the date changes,
    // so two adjacent days with no gap still split. For example, day A under points 2..5 and day B
    // under 6..8 give the spans (2,6) and (6,9).
    TDateTime shown = -1;
    for (int i = 0; i < length; ++i) {
        SYSTEMTIME st;
        if (!IsDayHit(calendar.CalendarHitTest(pointAt(i), &st))) {
            shown = -1;
            continue;
        }
        const TDateTime date = SystemTimeToDate(st);
        if (date != shown)
            spans.emplace_back(i, i);
        spans.back().second = i + 1;
        shown = date;
    }
    return spans;
}

// Each day's cell of the shown month: the calendar's rows down its middle crossed with its columns
// along its first row (a hit test per line's point, not per point of the calendar: the writer runs
// on a timer beside the user's input).
void PutCalendarDays(std::ostream& out, TPopupMonthCalendarEh& calendar) {
    // The rows are probed down the vertical middle of the calendar.
    const auto rows = DaySpans(calendar, calendar.ClientHeight(), [&](int y) {
        return TPoint{calendar.ClientWidth() / 2, y};
    });
    if (rows.empty())
        return;
    // The columns are probed across the middle of the first row. For example, a first row spanning
    // (40,58) probes y = 49.
    const int firstRowMiddle = (rows.front().first + rows.front().second) / 2;
    const auto columns = DaySpans(calendar, calendar.ClientWidth(), [&](int x) {
        return TPoint{x, firstRowMiddle};
    });
    for (const auto& [top, bottom] : rows)
        for (const auto& [left, right] : columns) {
            SYSTEMTIME st;
            // The centre of each row-column crossing is tested again. Crossings that fall on a gap
            // or on another month's day are skipped.
            if (calendar.CalendarHitTest({(left + right) / 2, (top + bottom) / 2}, &st) != MCHT_CALENDARDATE)
                continue;
            out << "day " << FormatDateTime("yyyy-mm-dd", SystemTimeToDate(st));
            PutRect(out, calendar, {left, top, right, bottom});
            out << '\n';
        }
}

void PutEditor(std::ostream& out, TCustomDBGridEh& grid) {
    auto* editor = dynamic_cast<TDBGridInplaceEdit*>(grid.InplaceEditor());
    if (!Shown(editor))
        return;
    // Only the first button control of the editor is reported.
    if (!editor->ButtonControls().empty()) {
        TEditButtonControlEh* button = editor->ButtonControls().front().EditButtonControl;
        if (Shown(button)) {
            out << "button";
            PutRect(out, *button, button->ClientRect());
            out << '\n';
        }
    }
    if (TPopupMonthCalendarEh* calendar = editor->CalendarDropDown(); Shown(calendar))
        PutCalendarDays(out, *calendar);
    if (TPopupDataGridEh* list = editor->DataList(); Shown(list)) {
        out << "list";
        PutRect(out, *list, list->ClientRect());
        out << '\n';
        if (TSizeGripEh* grip = list->SizeGrip(); Shown(grip)) {
            out << "grip";
            PutRect(out, *grip, grip->ClientRect());
            out << '\n';
        }
    }
}

// The find dialog while it shows: its rectangle with its pattern, whether its last search found, and
// its find button.
void PutFindDialog(std::ostream& out) {
    // The find dialog is looked for among the application's components, and each dialog that is
    // showing writes its lines.
    for (int i = 0; i < Application->ComponentCount(); ++i) {
        auto* dialog = dynamic_cast<TDBGridEhFindDlg*>(Application->Components(i));
        if (!Shown(dialog))
            continue;
        out << "find";
        PutRect(out, *dialog, dialog->ClientRect());
        // FirstTry is taken as "no search has found yet", so it prints 0 while it holds.
        out << '\t' << dialog->cbText->Text() << "\nfound " << (dialog->FirstTry() ? 0 : 1) << '\n';
        out << "find next";
        PutRect(out, *dialog->bFind, dialog->bFind->ClientRect());
        out << '\n';
    }
}

void PutControls(std::ostream& out, TGridDemoForm& form) {
    // The fixed names are the tokens a reader of the file uses to find each edit control and
    // button.
    const std::pair<const char*, TControl*> controls[] = {
        {"NOTE", form.NoteEdit},       {"ROOM", form.RoomCombo},      {"PAID", form.PaidCheck},
        {"VISIT_DATE", form.DateEdit}, {"EXPORT", form.ExportButton}, {"CLOSE", form.CloseButton},
    };
    for (const auto& [name, control] : controls) {
        out << "control " << name;
        PutRect(out, *control, control->ClientRect());
        out << '\n';
    }
}

}  // namespace

std::string TargetRectsText(TGridDemoForm& form) {
    std::ostringstream out;
    // An empty text tells Refresh to write nothing, so while the form is hidden the file keeps its
    // last snapshot.
    if (!Shown(&form))
        return "";
    PutRows(out, *form.Grid);
    PutTitlesAndFilters(out, *form.Grid);
    PutEditor(out, *form.Grid);
    PutControls(out, form);
    PutFindDialog(out);
    return out.str();
}

// The timer runs from construction on, so Refresh fires every kRefreshInterval ms with the
// application's message loop.
TTargetRectWriter::TTargetRectWriter(TGridDemoForm& form, std::string path)
    : form_(form), path_(std::move(path)), timer_(MakeComponent<TTimer>(nullptr)) {
    timer_->SetInterval(kRefreshInterval);
    timer_->OnTimer = [this](TObject*) { Refresh(); };
    timer_->SetEnabled(true);
}

void TTargetRectWriter::Refresh() {
    const std::string text = TargetRectsText(form_);
    // written_ holds the last text written, so an unchanged snapshot leaves the file as it is.
    if (text.empty() || text == written_)
        return;
    ReplaceFileContents(path_, text);
    written_ = text;
}

}  // namespace grid_demo
