// Copy puts four formats in one offer: text, CSV and RTF each with the zero that ends them in
// the format (the text target, whose length the X selection carries, without it), and "VCLDBIF".
// Paste prefers "VCLDBIF" and takes any text otherwise.
#include "data_grid/grid_clipboard.h"

#include "data_controls/memory_stream_eh.h"
#include "data_grid/grid_data_link.h"
#include "data_grid/grid_export.h"
#include "data_grid/grid_import.h"
#include "data_grid/grid_selection.h"
#include "platform/db/dataset.h"
#include "platform/ui/clipboard.h"

namespace {

// Takes every byte the stream holds from its start, whatever its position, so the position an
// export or the trailing zero leaves behind does not matter.
std::string StreamBytes(TMemoryStream& Stream) {
    return std::string(static_cast<const char*>(Stream.Memory()), static_cast<std::size_t>(Stream.Size()));
}

// One stream serves all four exports, so it is emptied first and each format carries only its own
// export; the zero, when asked for, is one byte written after it.
void PutExport(IGridEditActionsHostEh* Grid, TMemoryStreamEh& Stream, const TDBGridEhExportClass& Class,
               const std::string& Format, bool WholeGrid, bool WithZero) {
    Stream.Clear();
    ExportGridToStream(Class, Grid->ExportHost(), Stream, WholeGrid);
    if (WithZero) {
        const char zero = '\0';
        Stream.WriteBuffer(&zero, 1);
    }
    PutStreamToClipboard(Format, Stream);
}

// Keeps the clipboard open and the dataset's controls disabled for its lifetime.
class TOpenClipboard {
  public:
    // The clipboard is opened here and closed only in the destructor, so every format the copy
    // puts goes into one offer; a null dataset, as for an inactive link, leaves the controls
    // alone.
    explicit TOpenClipboard(TDataSet* DataSet) : dataSet_(DataSet) {
        Clipboard()->Open();
        if (dataSet_ != nullptr)
            dataSet_->DisableControls();
    }
    // Undoes the constructor in reverse order, also when an export throws.
    ~TOpenClipboard() {
        if (dataSet_ != nullptr)
            dataSet_->EnableControls();
        Clipboard()->Close();
    }
    // Not copyable: a copy would enable the controls and close the clipboard a second time.
    TOpenClipboard(const TOpenClipboard&) = delete;
    TOpenClipboard& operator=(const TOpenClipboard&) = delete;

  private:
    TDataSet* dataSet_;
};

TDataSet* GridDataSet(IGridEditActionsHostEh* Grid) {
    return Grid->DataLink()->Active() ? Grid->DataLink()->DataSet() : nullptr;
}

}  // namespace

void PutStreamToClipboard(const std::string& Format, TMemoryStream& Stream) {
    Clipboard()->SetFormat(Format, StreamBytes(Stream));
}

// Writes at the stream's current position; GridPasteFromClipboard rewinds the stream before it
// imports.
void ClipboardToStream(const std::string& Format, TMemoryStream& Stream) {
    if (!Clipboard()->HasFormat(Format))
        return;
    const std::string bytes = Clipboard()->GetFormat(Format);
    Stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

// The four exports go into the same stream in this order, each replacing the last in the stream
// but not on the clipboard.
void GridCopyToClipboard(IGridEditActionsHostEh* Grid, bool WholeGrid) {
    TOpenClipboard open(GridDataSet(Grid));
    TMemoryStreamEh stream;
    stream.SetHalfMemoryDelta(0x10000);
    PutExport(Grid, stream, ExportClass<TDBGridEhExportAsText>(), CF_TEXT_FORMAT, WholeGrid, false);
    PutExport(Grid, stream, ExportClass<TDBGridEhExportAsCSV>(), "Csv", WholeGrid, true);
    PutExport(Grid, stream, ExportClass<TDBGridEhExportAsRTF>(), "Rich Text Format", WholeGrid, true);
    PutExport(Grid, stream, ExportClass<TDBGridEhExportAsVCLDBIF>(), "VCLDBIF", WholeGrid, false);
}

// The copy is made before the delete asks its question, so a cancelled cut still leaves the
// selection on the clipboard.
void GridCutToClipboard(IGridEditActionsHostEh* Grid, bool WholeGrid) {
    GridCopyToClipboard(Grid, WholeGrid);
    GridDeleteSelection(Grid, WholeGrid);
}

// The grid's own format wins when both are offered; with neither, nothing is imported.
void GridPasteFromClipboard(IGridEditActionsHostEh* Grid, bool WholeGrid) {
    TMemoryStream stream;
    TDBGridEhImportClass importClass;
    if (Clipboard()->HasFormat("VCLDBIF")) {
        ClipboardToStream("VCLDBIF", stream);
        importClass = ImportClass<TDBGridEhImportAsVCLDBIF>();
    } else if (Clipboard()->HasText()) {
        // Whatever text another program offers.
        const std::string text = Clipboard()->AsText();
        stream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
        importClass = ImportClass<TDBGridEhImportAsText>();
    } else {
        return;
    }
    // Both branches leave the position at the end of what they wrote, and the import reads from
    // the start.
    stream.SetPosition(0);
    ImportGridFromStream(importClass, Grid->ImportHost(), stream, WholeGrid);
}

// Checks only that the grid allows the action, not that anything is selected or that a dataset is
// open.
bool TDBGridEhClipboardActions::ActionPossible(IGridEditActionsHostEh* Grid, TDBGridEhEditAction Action) {
    return Grid != nullptr && Grid->EditActions().Contains(Action);
}

// Every action here passes WholeGrid false, so each one acts on the grid's current selection.
void TDBGridEhClipboardActions::RunAction(IGridEditActionsHostEh* Grid, TDBGridEhEditAction Action) {
    switch (Action) {
        case geaCopyEh:
            return GridCopyToClipboard(Grid, false);
        case geaCutEh:
            return GridCutToClipboard(Grid, false);
        case geaPasteEh:
            return GridPasteFromClipboard(Grid, false);
        case geaDeleteEh:
            return GridDeleteSelection(Grid, false);
        case geaSelectAllEh:
            return Grid->Selection()->SelectWholeGrid();
    }
}
