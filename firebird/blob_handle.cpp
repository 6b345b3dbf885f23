/*
 * Owns one blob handle: Open or Create fills it through its address, and Close releases and zeroes
 * it, as the destructor and move assignment do for whatever is still open.
 */
#include "firebird/blob_handle.h"

#include <utility>

#include "firebird/status_vector.h"

TBlobHandle::~TBlobHandle() {
    // Left open only by a failed read or write: that failure is the one the caller hears of.
    Close();
}

TBlobHandle::TBlobHandle(TBlobHandle&& other) noexcept
    : library_(other.library_), handle_(std::exchange(other.handle_, 0)) {}

TBlobHandle& TBlobHandle::operator=(TBlobHandle&& other) noexcept {
    // Without this guard a self-move would close the handle it then keeps.
    if (this != &other) {
        Close();
        library_ = other.library_;
        handle_ = std::exchange(other.handle_, 0);
    }
    return *this;
}

ISC_STATUS TBlobHandle::Open(isc_db_handle* database, isc_tr_handle* transaction, ISC_QUAD* id) {
    return library_->isc_open_blob2(StatusVector(), database, transaction, &handle_, id, 0, nullptr);
}

ISC_STATUS TBlobHandle::Create(isc_db_handle* database, isc_tr_handle* transaction, ISC_QUAD* id) {
    return library_->isc_create_blob2(StatusVector(), database, transaction, &handle_, id, 0, nullptr);
}

ISC_STATUS TBlobHandle::Close() {
    if (handle_ == 0)
        return 0;
    const ISC_STATUS status = library_->isc_close_blob(StatusVector(), &handle_);
    // Zeroed whatever the status, so a later Close or the destructor never closes it twice.
    handle_ = 0;
    return status;
}
