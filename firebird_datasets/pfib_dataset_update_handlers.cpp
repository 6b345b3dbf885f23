// What OnUpdateRecord and OnUpdateError may do with the record ApplyUpdates hands them: read it and
// correct it through the dataset's fields. Edits, posts and moves would reach another record (the
// current one), so they are refused before they change anything.
#include <algorithm>
#include <string>
#include <vector>

#include "firebird_datasets/pfib_dataset_p.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/value_scope.h"

void TpFIBDataSet::RunUpdateHandler(TUpdateKind kind, TRecordBuffer buffer,
                                    const std::function<void()>& handler) {
    const std::vector<std::byte> before(buffer, buffer + RecordBufferSize());
    // A correction belongs to the record: kept in the cache however the apply goes on.
    const TScopeExit keep([&] {
        if (!std::equal(before.begin(), before.end(), buffer))
            KeepCorrection(buffer);
    });
    const TValueScope handing(d_->handedRecord_, TPrivate::THandedRecord{buffer, kind});
    ReadRecord(buffer, handler);
}

void TpFIBDataSet::KeepCorrection(TRecordBuffer buffer) {
    const int index = RecordIndexOf(buffer);
    WriteRecordToCache(index, buffer);
    // The window may be showing the record.
    for (int i = 0; i < BufferedRecordCount(); ++i) {
        TRecordBuffer shown = Buffer(i);
        if (GetBookmarkFlag(shown) != bfCurrent || RecordIndexOf(shown) != index)
            continue;
        InitRecordBuffer(index, shown, false);
        GetCalcFields(shown);
    }
}

void TpFIBDataSet::RefuseInUpdateHandler(const char* operation) const {
    if (d_->handedRecord_.Buffer != nullptr)
        DatabaseError(std::string(operation) +
                          " is refused in OnUpdateRecord and OnUpdateError: a handler corrects the record "
                          "it is handed by setting the dataset's fields",
                      this);
}

bool TpFIBDataSet::FieldsWritable() const {
    if (TFIBDataSet::FieldsWritable())
        return true;
    const TPrivate::THandedRecord& handed = d_->handedRecord_;
    if (handed.Buffer == nullptr || State() != dsFilter || ActiveRecordBuffer() != handed.Buffer)
        return false;
    // The delete goes out with the fetched key, whatever the record's fields hold.
    if (handed.Kind == ukDelete)
        DatabaseError(
            "The record OnUpdateRecord or OnUpdateError is handed is being deleted: its fields take "
            "no values",
            this);
    return true;
}

void TpFIBDataSet::Post() {
    RefuseInUpdateHandler("Post");
    TFIBDataSet::Post();
}

void TpFIBDataSet::Cancel() {
    RefuseInUpdateHandler("Cancel");
    TFIBDataSet::Cancel();
}

void TpFIBDataSet::CancelUpdates() {
    RefuseInUpdateHandler("CancelUpdates");
    TFIBDataSet::CancelUpdates();
}
