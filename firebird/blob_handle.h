#pragma once
// A server blob handle, closed once: by Close, or else quietly when the handle object goes. It moves
// but does not copy, so no two objects ever close the same blob.
#include <ibase.h>

#include "firebird/client_library.h"

class TBlobHandle {
  public:
    explicit TBlobHandle(IIBClientLibrary& library) : library_(&library) {}
    ~TBlobHandle();
    TBlobHandle(TBlobHandle&& other) noexcept;
    TBlobHandle& operator=(TBlobHandle&& other) noexcept;
    TBlobHandle(const TBlobHandle&) = delete;
    TBlobHandle& operator=(const TBlobHandle&) = delete;

    // isc_open_blob2 of an existing blob, for reading.
    ISC_STATUS Open(isc_db_handle* database, isc_tr_handle* transaction, ISC_QUAD* id);
    // isc_create_blob2 of a new blob, whose id the server writes to `id`.
    ISC_STATUS Create(isc_db_handle* database, isc_tr_handle* transaction, ISC_QUAD* id);
    // The address the client calls on the blob take.
    isc_blob_handle* Address() { return &handle_; }
    // isc_close_blob; the handle is 0 afterwards whatever the server said.
    ISC_STATUS Close();

  private:
    IIBClientLibrary* library_;
    isc_blob_handle handle_ = 0;
};
