// The library's texts: each one as the user reads it, byte for byte (the grid's tests check that
// the grid shows these entries), and the not-found message keeps the quotes around the searched text.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "data_controls/library_texts.h"
#include "platform/rtl/format.h"

namespace {

TEST(LibraryTexts, EachTextReadsAsTheUserSeesIt) {
    struct Case {
        std::string_view text;
        std::string_view shown;
    };
    const Case cases[] = {
        {SClearSelectedCells, "Очистить выделенные ячейки?"},
        {SInvalidTextFormat, "Неверный формат текста"},
        {SInvalidVCLDBIFFormat, "Неверный формат VCLDBIF"},
        {SErrorDuringInsertValue, "Ошибка при вставки значения:"},
        {SIgnoreError, "Игнорировать ошибку?"},
        {SSearchStringNotFound, "Строка \"%s\" не найдена."},
        {SFilterEmptyValues, "(Пустые)"},
        {SFilterNotEmptyValues, "(Не пустые)"},
        {SFilterAllValues, "(Все)"},
        {SFilterClear, "(Очистить фильтр)"},
        {SFilterSortDescending, "(Сортировка по убыванию)"},
        {SFilterSortAscending, "(Сортировка по возрастанию)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.shown);
}

TEST(LibraryTexts, SearchStringNotFoundQuotesTheText) {
    EXPECT_EQ(Format(SSearchStringNotFound, {std::string("Иванов")}), "Строка \"Иванов\" не найдена.");
}

}  // namespace
