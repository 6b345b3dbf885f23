#pragma once
// The "id" of a JSON-RPC request.
#include <string>

// 32 upper-case hexadecimal digits of a new GUID.
std::string NewRequestId();
