#pragma once
// A client call that must end whatever the server does (ending a transaction while a connection
// closes): when it has not returned within its bound, the client's side of the connections it
// waits on is dropped, which ends it with a failure.
#include <ibase.h>

#include <chrono>
#include <functional>
#include <vector>

class TFIBDatabase;

// Long enough for any answer of a server that is working, however busy.
inline constexpr std::chrono::seconds kServerAnswerBound{10};

ISC_STATUS CallWithinBound(const std::vector<TFIBDatabase*>& connections,
                           const std::function<ISC_STATUS()>& call,
                           std::chrono::milliseconds bound = kServerAnswerBound);
