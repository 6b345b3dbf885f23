#pragma once
// A connection's text converters, one per character set, each made on first use and kept while
// the connection's database component lives. The connection's lc_ctype decides what a NONE column
// holds: text of that set when the library converts it, the program's UTF-8 bytes otherwise.
#include <map>
#include <memory>
#include <string_view>

#include "firebird/text_converter.h"

class TTextConverters {
  public:
    // Checked before connecting: an lc_ctype naming a set the library can't convert raises an
    // EFIBClientError naming it. A name the engine doesn't know is left to the engine to refuse.
    void SetConnectionCharSet(std::string_view lcCtype);
    // The converter of a described character set (-1: not text). A set the library can't convert
    // raises an EFIBClientError naming the set and what holds it ("Column NOTE").
    const TTextConverter& For(int charSet, std::string_view what);

  private:
    const TTextConverter* Made(int charSet);

    int connectionCharSet_ = -1;
    std::map<int, std::unique_ptr<TTextConverter>> made_;
};
