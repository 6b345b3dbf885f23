/*
 * Picks, for each described character set, the converter that carries text between the engine's
 * bytes and the program's UTF-8. Converters are made on first request and cached in made_, a
 * failed lookup included. SetConnectionCharSet must run before For, because For lets a NONE column
 * take the connection's set when that set needs converting.
 */
#include "firebird/text_converters.h"

#include <string>

#include "firebird/fib_errors.h"

namespace {

bool PassesUtf8(int charSet) {
    return charSet == csNone || charSet == csUtf8 || charSet == csUnicodeFss;
}

[[noreturn]] void RaiseUnconvertible(int charSet, std::string_view what) {
    throw EFIBClientError(fceInvalidDataConversion, nullptr,
                          std::string(what) + ": character set " + CharSetName(charSet) +
                              " cannot be converted to or from the program's UTF-8 text; connect with "
                              "lc_ctype=UTF8 to have the engine convert it.");
}

}  // namespace

void TTextConverters::SetConnectionCharSet(std::string_view lcCtype) {
    const TCharSetInfo* set = FindCharSet(lcCtype);
    // Cleared first, so a raise below leaves no earlier connection's set in force.
    connectionCharSet_ = -1;
    if (set && set->id != csOctets && !PassesUtf8(set->id) && !Made(set->id))
        RaiseUnconvertible(set->id, "lc_ctype=" + std::string(lcCtype));
    connectionCharSet_ = set ? set->id : -1;
}

const TTextConverter* TTextConverters::Made(int charSet) {
    auto found = made_.find(charSet);
    if (found == made_.end()) {
        const TCharSetInfo* set = CharSetById(charSet);
        // A null result is stored too, so a set iconv doesn't know is looked up once, and For
        // raises on each later request without trying again.
        found = made_.emplace(charSet, set ? TTextConverter::ForCharSet(*set) : nullptr).first;
    }
    return found->second.get();
}

const TTextConverter& TTextConverters::For(int charSet, std::string_view what) {
    if (charSet < 0 || charSet == csOctets)
        return TTextConverter::Bytes();
    if (charSet == csNone && connectionCharSet_ > csOctets && !PassesUtf8(connectionCharSet_))
        charSet = connectionCharSet_;
    if (PassesUtf8(charSet))
        return TTextConverter::Utf8();
    const TTextConverter* converter = Made(charSet);
    if (!converter)
        RaiseUnconvertible(charSet, what);
    return *converter;
}
