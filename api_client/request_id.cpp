/*
 * Makes each JSON-RPC request id from a newly created GUID.
 */
#include "api_client/request_id.h"

#include "platform/os/guid.h"

std::string NewRequestId() {
    return GUIDToHex(CreateGUID());
}
