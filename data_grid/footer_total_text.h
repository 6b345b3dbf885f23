#pragma once
// The text of a footer's total: a sum or average written by the kind of the field it sums, a count,
// each through the footer's or the field's display format. The grid's footer cells and the exports
// both write a total here, so that an exported footer reads as the grid shows it.
#include <cstdint>
#include <string>

class TColumnFooterEh;
class TField;

// Value is the total in the sum list's fixed-point form. Field is the summed field (nullptr when the
// dataset has none of that name); a count needs none.
std::string FooterTotalText(const TColumnFooterEh& Footer, const TField* Field, std::int64_t Value);
