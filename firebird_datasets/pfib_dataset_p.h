#pragma once
// TpFIBDataSet's private state: what its filter, generated statements, locking, formats, container
// link and record counts keep. Only the dataset's own files (pfib_dataset*.cpp) include this.
#include <map>
#include <memory>
#include <string>

#include "firebird_datasets/pfib_dataset.h"

// What the repository reads from and gives to the dataset.
class TpFIBDataSet::TRepositoryLink : public IFIBRepositoryDataSet {
  public:
    explicit TRepositoryLink(TpFIBDataSet& dataSet) : dataSet_(dataSet) {}
    TFIBCustomDataSet& RepositoryDataSet() override { return dataSet_; }
    int RepositoryId() const override;
    TAutoUpdateOptions& RepositoryUpdateOptions() override { return dataSet_.AutoUpdateOptions(); }
    std::string RepositoryDescription() const override;
    void SetRepositoryDescription(const std::string& text) override;

  private:
    TpFIBDataSet& dataSet_;
};

struct TpFIBDataSet::TPrivate {
    explicit TPrivate(TpFIBDataSet& dataSet)
        : autoUpdateOptions_(std::make_unique<TAutoUpdateOptions>(&dataSet)),
          defaultFormats_(std::make_unique<TFormatFields>(&dataSet)),
          repositoryLink_(dataSet) {}

    TSortedList hiddenRecords_;
    bool hiddenListedByText_ = true;
    TFilterVerdicts verdicts_;
    std::unique_ptr<TAutoUpdateOptions> autoUpdateOptions_;
    TUpdateKinds allowedUpdateKinds_{ukModify, ukInsert, ukDelete};
    std::map<std::string, TField*> fieldNameCache_;  // by upper-cased name
    std::string generatedTexts_[4];                  // the texts last written, by kind
    std::string openedSelect_;                       // the select text of the last open
    TRecordBuffer applyingRecord_ = nullptr;         // the record ApplyUpdates is sending
    struct THandedRecord {
        TRecordBuffer Buffer = nullptr;
        TUpdateKind Kind = ukModify;
    } handedRecord_;                 // the record an update handler is running for
    int applyDepth_ = 0;             // ApplyUpdates calls under way, nested ones too
    bool postingInsertion_ = false;  // the post under way inserts
    TParams providerParams_;
    TObjectPtr<TFIBQuery> lockQuery_ = MakeComponent<TFIBQuery>(nullptr);
    TObjectPtr<TFIBQuery> countQuery_ = MakeComponent<TFIBQuery>(nullptr);
    std::unique_ptr<TFormatFields> defaultFormats_;
    std::unique_ptr<TStringList> receiveEvents_ = std::make_unique<TStringList>();
    TRepositoryLink repositoryLink_;
    TDataSetsContainer* container_ = nullptr;
    int knownRecordCount_ = 0;
    bool insertionPosting_ = false;
    bool linksPending_ = false;  // the select was prepared again: the parameter links are read anew
    int dataSetId_ = 0;
    std::string description_;
    int appliedDataSetId_ = 0;
    bool rawRecNo_ = false;  // record numbers count hidden records too
    // The visible-record count and the fetched count and filter it was worked out for.
    int visibleCount_ = 0;
    int visibleCountFetched_ = -1;
    bool visibleCountFiltered_ = false;
};
