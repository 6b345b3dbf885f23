// The importers' shared walk over the grid's selection: which columns take values and which
// records receive the source's rows, with the grid's data position kept and the dataset's
// controls disabled while the walk moves through the records.
#include "data_grid/grid_import.h"

#include "data_controls/library_texts.h"
#include "data_grid/bookmark_list.h"
#include "data_grid/column.h"
#include "data_grid/grid_data_link.h"
#include "data_grid/grid_export_position.h"
#include "data_grid/grid_selection.h"
#include "platform/db/controls_disabled_scope.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_stream.h"
#include "platform/ui/dialogs.h"

namespace {

bool Editing(const TDataSet& DataSet) {
    return DataSet.State() == dsEdit || DataSet.State() == dsInsert;
}

}  // namespace

// Runs Walk; a walk that stops, ended by the user, by a malformed source or by a record the
// dataset refuses, drops the record it was writing, so that neither returning to the saved position
// nor closing the dataset later posts half a row. The rows before it stay as written.
void TDBGridEhImport::CancelOwnRowOnFailure(TDataSet& DataSet, const std::function<void()>& Walk) {
    try {
        Walk();
    } catch (...) {
        // Without openedRecord_ nothing is cancelled; once set, it stays set for the whole import,
        // so whichever record is open at the failure is cancelled.
        if (openedRecord_ && Editing(DataSet))
            DataSet.Cancel();
        throw;
    }
}

void TDBGridEhImport::ImportFile(const std::string& FileName, bool ImportAll) {
    TFileStream file(FileName, fmOpenRead);
    ImportStream(file, ImportAll);
}

void TDBGridEhImport::ImportStream(TStream& AStream, bool ImportAll) {
    Stream = &AStream;
    EndOfSource = false;
    TDataSet* dataSet = Grid()->DataLink()->Active() ? Grid()->DataLink()->DataSet() : nullptr;
    if (dataSet == nullptr)
        return;
    // ImportAll clears the selection and moves to the first record and the first visible column
    // before the kind is read.
    if (ImportAll) {
        Grid()->Selection()->Reset();
        dataSet->First();
        if (!Grid()->VisibleColumns().empty())
            Grid()->SelectColumnByIndex(0);
    }
    const int kind = Grid()->Selection()->Kind();
    // At the end of the records, new rows are appended instead of inserted before the current one.
    AppendMode = dataSet->Eof();
    // A dataset already inserting sends every kind of selection to InsertImportedRows.
    const bool inserting = dataSet->State() == dsInsert;
    openedRecord_ = false;
    const auto walk = [&] {
        CancelOwnRowOnFailure(*dataSet, [&] { ImportSelection(*dataSet, kind, inserting); });
    };
    // An inserting dataset runs the walk with its controls disabled, undoing that right after;
    // otherwise the walk runs inside a TGridDataPositionEh over the data link.
    if (inserting) {
        auto controls = ControlsDisabledScope(*dataSet);
        walk();
        controls.UndoNow();
    } else {
        TGridDataPositionEh(*Grid()->DataLink()).Run(walk);
    }
    // Reached only when the walk ends without an exception.
    ReadTrailer();
}

void TDBGridEhImport::AddVisibleColumns(int From, int To) {
    TDBGridColumnsEh& columns = *Grid()->Columns();
    // From is clamped to 0 and To to the last column: From -1 and To 10 over three columns take
    // indices 0 to 2, skipping hidden ones.
    for (int i = std::max(From, 0); i <= To && i < columns.Count(); ++i) {
        TColumnEh* column = columns.ColumnAt(i);
        if (column != nullptr && column->Visible())
            ImportColumns.Add(column);
    }
}

void TDBGridEhImport::ImportSelection(TDataSet& DataSet, int Kind, bool Inserting) {
    // Each kind first fills ImportColumns, then ReadPrefix reads the start of the source before
    // any row is walked.
    ImportColumns.Clear();
    TDBGridEhSelection& selection = *Grid()->Selection();
    switch (Kind) {
        case gskNoneEh:
            return ImportFromCurrent(DataSet, Inserting);
        case gskRowsEh:
            AddVisibleColumns(0, Grid()->Columns()->Count() - 1);
            ReadPrefix();
            return Inserting ? InsertImportedRows(ImportColumns) : ImportRows(DataSet);
        case gskRectangleEh:
            AddVisibleColumns(selection.Rect().LeftColIndex(), selection.Rect().RightColIndex());
            ReadPrefix();
            return Inserting ? InsertImportedRows(ImportColumns) : ImportRectangle(DataSet);
        case gskColumnsEh:
            for (int i = 0; i < selection.Columns().Count(); ++i)
                if (TColumnEh* column = selection.Columns().Items(i))
                    ImportColumns.Add(column);
            ReadPrefix();
            return Inserting ? InsertImportedRows(ImportColumns) : ImportFromFirst(DataSet);
        default:
            AddVisibleColumns(0, Grid()->Columns()->Count() - 1);
            ReadPrefix();
            return Inserting ? InsertImportedRows(ImportColumns) : ImportFromFirst(DataSet);
    }
}

// No selection: the current column rightwards, the current record downwards, and whatever the
// records cannot hold appended when the grid allows it.
void TDBGridEhImport::ImportFromCurrent(TDataSet& DataSet, bool Inserting) {
    std::vector<TColumnEh*>& visible = Grid()->VisibleColumns();
    // SelectedColumnIndex is clamped to 0; columns from it to the last visible one take values.
    for (std::size_t i = std::max(Grid()->SelectedColumnIndex(), 0); i < visible.size(); ++i)
        if (TColumnEh* column = visible[i])
            ImportColumns.Add(column);
    ReadPrefix();
    if (Inserting)
        return InsertImportedRows(ImportColumns);
    while (!DataSet.Eof() && !EndOfSource) {
        ReadRow(ImportColumns);
        DataSet.Next();
    }
    // Rows left over are appended only when the grid allows it; otherwise they stay unread.
    if (!EndOfSource && Grid()->AppendAllowed()) {
        AppendMode = true;
        InsertImportedRows(ImportColumns);
    }
}

void TDBGridEhImport::ImportRows(TDataSet& DataSet) {
    TBookmarkListEh& rows = *Grid()->SelectedRows();
    // Rows go in the bookmark list's order; EndOfSource is not checked here, so what a row read
    // past the source's end writes is left to ReadRow.
    for (int i = 0; i < rows.Count(); ++i) {
        DataSet.GotoBookmark(rows.ItemAt(i));
        ReadRow(ImportColumns);
    }
}

void TDBGridEhImport::ImportRectangle(TDataSet& DataSet) {
    TDBGridEhSelectionRect& rect = Grid()->Selection()->Rect();
    rect.ForEachRow(DataSet, [this] { ReadRow(ImportColumns); });
}

void TDBGridEhImport::ImportFromFirst(TDataSet& DataSet) {
    DataSet.First();
    while (!DataSet.Eof()) {
        ReadRow(ImportColumns);
        DataSet.Next();
    }
}

void TDBGridEhImport::InsertImportedRows(TColumnsEhList& Columns) {
    TDataSet& dataSet = *Grid()->DataLink()->DataSet();
    while (!EndOfSource) {
        if (AppendMode)
            dataSet.Append();
        else
            dataSet.Insert();
        // Set before ReadRow, so a failure inside the row cancels this record.
        openedRecord_ = true;
        ReadRow(Columns);
        dataSet.Post();
        // Moves past the posted record so the next insert comes after it, which keeps the source's
        // order.
        if (!AppendMode)
            dataSet.Next();
    }
}

void TDBGridEhImport::ReadRow(TColumnsEhList& Columns) {
    for (int i = 0; i < Columns.Count(); ++i) ReadCell(Columns.ColumnAt(i));
}

bool TDBGridEhImport::BeginTargetEdit(TField& Target) {
    TDataSet* dataSet = Target.DataSet();
    if (dataSet == nullptr)
        return false;
    // Edit is called only on a modifiable dataset that is not already open for writing; a record
    // already open is written to even when CanModify is false.
    if (dataSet->CanModify() && !Editing(*dataSet)) {
        dataSet->Edit();
        openedRecord_ = true;
    }
    return Editing(*dataSet);
}

void TDBGridEhImport::GuardedWrite(const std::function<void()>& Write) {
    try {
        Write();
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& error) {
        // Any other Exception raises the question unless all errors are ignored; after any answer
        // but No, the walk goes on to the next cell.
        if (!IgnoreAllErrors)
            AskAboutError(error.Message);
    }
}

void TDBGridEhImport::AskAboutError(const std::string& Message) {
    const std::string text =
        std::string(SErrorDuringInsertValue) + "\n" + Message + "\n\n" + std::string(SIgnoreError);
    // No ends the import with EAbort; All also silences every later error.
    switch (MessageBox(text, "Error", MB_YESNOALL | MB_ICONERROR)) {
        case IDNO:
            throw EAbort();
        case IDALL:
            IgnoreAllErrors = true;
            break;
        default:
            break;
    }
}

void ImportGridFromStream(const TDBGridEhImportClass& ImportClass, IGridImportHostEh* Grid, TStream& Stream,
                          bool ImportAll) {
    // The unique_ptr also frees the importer when ImportStream throws.
    std::unique_ptr<TDBGridEhImport> importer = ImportClass();
    importer->SetGrid(Grid);
    importer->ImportStream(Stream, ImportAll);
}
