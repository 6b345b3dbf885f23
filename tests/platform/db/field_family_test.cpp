// The field family: the class each type gets, size checks, text parsing and formats, ranges,
// and the values each kind of field keeps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/typed_fields.h"
#include "platform/rtl/database_error.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/memory_stream.h"
#include "tests/support/locale_scope.h"
#include "tests/support/memory_dataset.h"

namespace {

// A dataset of one row with one column "F" of the given type, open and editing.
class OneColumn {
  public:
    // Builds a one-row dataset with a single column F whose value starts null, then opens it and
    // enters edit so each test can write the field at once.
    OneColumn(TFieldType type, int size = 0) {
        ds.SetColumns({"F"});
        ds.SetColumnType(0, type, size);
        ds.AddRow({Variant::Null()});
        ds.Open();
        ds.Edit();
    }
    TField* Field() const { return ds.FieldByName("F"); }
    TMemoryDataSet ds;
};

// Runs action and returns the message of any Exception it throws, or an empty string when nothing
// is thrown; other exception types propagate.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Exception& e) {
        return e.Message;
    }
    return "";
}

TEST(FieldFamily, EachTypeGetsItsClassDataSizeAndAlignment) {
    struct Case {
        TFieldType type;
        int size;
        const char* className;
        int dataSize;
        TAlignment alignment;
    };
    // Data sizes: a string of 10 takes 11, a wide string of 5 takes 6, and var bytes of 4 take 6.
    // Both BCD types take 34 whatever their size, and blob, memo and graphic take 0. A GUID of
    // size 38 takes 39, while one of size 16 takes 16. Numbers align right, everything else left.
    const std::vector<Case> cases = {
        {ftString, 10, "TStringField", 11, taLeftJustify},
        {ftWideString, 5, "TWideStringField", 6, taLeftJustify},
        {ftSmallint, 0, "TSmallintField", 2, taRightJustify},
        {ftInteger, 0, "TIntegerField", 4, taRightJustify},
        {ftWord, 0, "TWordField", 2, taRightJustify},
        {ftAutoInc, 0, "TAutoIncField", 4, taRightJustify},
        {ftLargeint, 0, "TLargeintField", 8, taRightJustify},
        {ftBoolean, 0, "TBooleanField", 2, taLeftJustify},
        {ftFloat, 0, "TFloatField", 8, taRightJustify},
        {ftCurrency, 0, "TCurrencyField", 8, taRightJustify},
        {ftBCD, 2, "TBCDField", 34, taRightJustify},
        {ftFMTBcd, 3, "TFMTBCDField", 34, taRightJustify},
        {ftDate, 0, "TDateField", 4, taLeftJustify},
        {ftTime, 0, "TTimeField", 4, taLeftJustify},
        {ftDateTime, 0, "TDateTimeField", 8, taLeftJustify},
        {ftBytes, 4, "TBytesField", 4, taLeftJustify},
        {ftVarBytes, 4, "TVarBytesField", 6, taLeftJustify},
        {ftBlob, 0, "TBlobField", 0, taLeftJustify},
        {ftMemo, 0, "TMemoField", 0, taLeftJustify},
        {ftGraphic, 0, "TGraphicField", 0, taLeftJustify},
        {ftGuid, 38, "TGuidField", 39, taLeftJustify},
        {ftGuid, 16, "TGuidField", 16, taLeftJustify},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FieldTypeName(c.type));
        OneColumn table(c.type, c.size);
        TField* field = table.Field();
        EXPECT_EQ(field->ClassName(), c.className);
        EXPECT_EQ(field->DataType(), c.type);
        EXPECT_EQ(field->DataSize(), c.dataSize);
        EXPECT_EQ(field->Alignment, c.alignment);
        // GetFieldClass returns the same class the dataset used to make the default field for this
        // type.
        EXPECT_EQ(table.ds.GetFieldClass(c.type).ClassName, std::string(c.className));
    }
}

TEST(FieldFamily, ATypeWithoutAClassCannotMakeADefaultField) {
    TMemoryDataSet ds;
    ds.SetColumns({"Cur"});
    ds.SetColumnType(0, ftCursor);
    // ftCursor has no field class, so opening fails with an unknown-type error and the dataset
    // stays closed.
    EXPECT_FALSE(ds.GetFieldClass(ftCursor));
    EXPECT_EQ(ErrorOf([&] { ds.Open(); }), "Field 'Cur' is of an unknown type");
    EXPECT_FALSE(ds.Active());
}

TEST(FieldFamily, SizesTheTypeCannotHaveAreRefused) {
    TComponent owner(nullptr);
    struct Case {
        const char* name;
        TField* field;
        int size;
        bool accepted;
    };
    // Refused sizes throw "Invalid field size". Fixed-width types take only 0, BCD takes 32 but
    // not 33, and a GUID takes 16 or 38 but not 20. Bytes refuse 0, a string takes 0, and a blob
    // takes 100.
    const std::vector<Case> cases = {
        {"string 0", new TStringField(&owner), 0, true},
        {"string negative", new TStringField(&owner), -1, false},
        {"integer 4", new TIntegerField(&owner), 4, false},
        {"integer 0", new TIntegerField(&owner), 0, true},
        {"boolean 1", new TBooleanField(&owner), 1, false},
        {"date 8", new TDateField(&owner), 8, false},
        {"bcd 32", new TBCDField(&owner), 32, true},
        {"bcd 33", new TBCDField(&owner), 33, false},
        {"guid 16", new TGuidField(&owner), 16, true},
        {"guid 38", new TGuidField(&owner), 38, true},
        {"guid 20", new TGuidField(&owner), 20, false},
        {"bytes 0", new TBytesField(&owner), 0, false},
        {"blob 100", new TBlobField(&owner), 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting size, which a refused SetSize must leave unchanged.
        const int before = c.field->Size();
        const std::string error = ErrorOf([&] { c.field->SetSize(c.size); });
        EXPECT_EQ(error, c.accepted ? "" : "Invalid field size");
        EXPECT_EQ(c.field->Size(), c.accepted ? c.size : before);
    }
}

TEST(FieldFamily, TextIsReadAsTheFieldsKindOfValue) {
    struct Case {
        const char* name;
        TFieldType type;
        int size;
        std::string text;
        std::string asString;  // what reads back; ignored when an error is expected
        std::string error;
    };
    // Booleans accept any prefix of True or False in any case. Integer errors give the type's
    // range, while Largeint's parse error names no field.
    const std::vector<Case> cases = {
        {"boolean true prefix", ftBoolean, 0, "tr", "True", ""},
        {"boolean false any case", ftBoolean, 0, "FALSE", "False", ""},
        {"boolean nonsense", ftBoolean, 0, "maybe", "", "'maybe' is not a valid boolean value for field 'F'"},
        {"smallint in range", ftSmallint, 0, "-32768", "-32768", ""},
        {"smallint too big", ftSmallint, 0, "40000", "",
         "40000 is not a valid value for field 'F'. The allowed range is -32768 to 32767"},
        {"word negative", ftWord, 0, "-1", "",
         "-1 is not a valid value for field 'F'. The allowed range is 0 to 65535"},
        {"largeint beyond 32 bits", ftLargeint, 0, "9000000000", "9000000000", ""},
        {"largeint nonsense", ftLargeint, 0, "9x", "", "'9x' is not a valid integer value"},
        {"float", ftFloat, 0, "2.5", "2.5", ""},
        {"float nonsense", ftFloat, 0, "two", "", "'two' is not a valid floating point value for field 'F'"},
        {"bcd keeps four places", ftBCD, 4, "12.3456", "12.3456", ""},
        {"bcd nonsense", ftBCD, 4, "1,2,3", "", "'1,2,3' is not a valid floating point value for field 'F'"},
        {"fmtbcd rounds to its size", ftFMTBcd, 2, "1.005", "1.01", ""},
        {"fmtbcd beyond precision", ftFMTBcd, 2, "1e30", "",
         "1000000000000000000000000000000.00 is not a valid value for field 'F'. The allowed range is  to "},
        {"guid text", ftGuid, 38, "{01234567-89AB-CDEF-0123-456789ABCDEF}",
         "{01234567-89AB-CDEF-0123-456789ABCDEF}", ""},
        {"guid raw", ftGuid, 16, "{01234567-89AB-CDEF-0123-456789ABCDEF}",
         "{01234567-89AB-CDEF-0123-456789ABCDEF}", ""},
        {"guid nonsense", ftGuid, 38, "{0123}", "", "'{0123}' is not a valid GUID value for field 'F'"},
        {"string cut to size", ftString, 3, "abcdef", "abc", ""},
        {"string of no size keeps any length", ftString, 0, std::string(300, 's'), std::string(300, 's'), ""},
        {"bytes padded to size", ftBytes, 4, "ab", std::string("ab\0\0", 4), ""},
        {"var bytes cut to size", ftVarBytes, 2, "abc", "ab", ""},
        {"memo holds any length", ftMemo, 0, std::string(5000, 'm'), std::string(5000, 'm'), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneColumn table(c.type, c.size);
        // The field starts null, so after an error IsNull shows the refused text stored nothing.
        const std::string error = ErrorOf([&] { table.Field()->SetAsString(c.text); });
        EXPECT_EQ(error, c.error);
        if (c.error.empty())
            EXPECT_EQ(table.Field()->AsString(), c.asString);
        else
            EXPECT_TRUE(table.Field()->IsNull());
    }
}

TEST(FieldFamily, EmptyTextClearsEveryKindOfField) {
    // Each type is first given a non-null value, so that clearing to null is observed and not just
    // the starting null.
    for (TFieldType type :
         {ftSmallint, ftInteger, ftLargeint, ftFloat, ftBCD, ftFMTBcd, ftDate, ftDateTime, ftGuid, ftBlob}) {
        SCOPED_TRACE(FieldTypeName(type));
        // A GUID field needs size 38 to take its braced text; the others use the default size.
        OneColumn table(type, type == ftGuid ? 38 : 0);
        const bool dated = type == ftDate || type == ftDateTime;
        table.Field()->SetAsString(type == ftGuid ? "{01234567-89AB-CDEF-0123-456789ABCDEF}"
                                   : dated        ? DateToStr(EncodeDate(2020, 1, 2))
                                                  : "1");
        ASSERT_FALSE(table.Field()->IsNull());
        table.Field()->SetAsString("");
        EXPECT_TRUE(table.Field()->IsNull());
    }
}

TEST(FieldFamily, BooleanTextsComeFromDisplayValues) {
    OneColumn table(ftBoolean);
    auto* field = static_cast<TBooleanField*>(table.Field());
    // Display values are the true text and the false text separated by ';'. Typed text matches
    // them by prefix regardless of case, Cyrillic included, and reads back in the display
    // spelling.
    field->SetDisplayValues("Да;Нет");
    field->SetAsString("да");
    EXPECT_TRUE(field->AsBoolean());
    EXPECT_EQ(field->DisplayText(), "Да");
    field->SetAsString("н");
    EXPECT_FALSE(field->AsBoolean());
    EXPECT_EQ(field->AsString(), "Нет");
    // False reads as integer 0.
    EXPECT_EQ(field->AsInteger(), 0);

    // With only a true text, an empty text means false.
    field->SetDisplayValues("On");
    // With only a true text set, empty text is no longer null; it reads as false and shows as
    // empty.
    field->SetAsString("");
    EXPECT_FALSE(field->IsNull());
    EXPECT_FALSE(field->AsBoolean());
    EXPECT_EQ(field->AsString(), "");
}

TEST(FieldFamily, RangesOfTheirOwnAreChecked) {
    struct Case {
        const char* name;
        TFieldType type;
        std::function<void(TField*)> limit;
        std::function<void(TField*)> write;
        std::string error;
    };
    // Float and Largeint limits appear in the error as set. BCD limits of 10000 and 20000 show as
    // 1 and 2, so a BCD limit is stored at ten thousand times its value.
    const std::vector<Case> cases = {
        {"float above", ftFloat,
         [](TField* f) {
             static_cast<TFloatField*>(f)->MinValue = 0.5;
             static_cast<TFloatField*>(f)->MaxValue = 1.5;
         },
         [](TField* f) { f->SetAsFloat(2.25); },
         "2.25 is not a valid value for field 'F'. The allowed range is 0.5 to 1.5"},
        {"float inside", ftFloat, [](TField* f) { static_cast<TFloatField*>(f)->MaxValue = 1.5; },
         [](TField* f) { f->SetAsFloat(1); }, ""},
        {"bcd below", ftBCD,
         [](TField* f) {
             static_cast<TBCDField*>(f)->MinValue = 10000;
             static_cast<TBCDField*>(f)->MaxValue = 20000;
         },
         [](TField* f) { f->SetAsString("0.5"); },
         "0.5 is not a valid value for field 'F'. The allowed range is 1 to 2"},
        {"largeint above", ftLargeint,
         [](TField* f) {
             static_cast<TLargeintField*>(f)->MinValue = -5;
             static_cast<TLargeintField*>(f)->MaxValue = 5;
         },
         [](TField* f) { f->SetAsLargeInt(6); },
         "6 is not a valid value for field 'F'. The allowed range is -5 to 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneColumn table(c.type);
        c.limit(table.Field());
        EXPECT_EQ(ErrorOf([&] { c.write(table.Field()); }), c.error);
        // A refused write leaves the field null, while an accepted one stores the value.
        EXPECT_EQ(table.Field()->IsNull(), !c.error.empty());
    }
}

TEST(FieldFamily, DisplayAndEditFormatsShapeTheText) {
    struct Case {
        const char* name;
        TFieldType type;
        std::function<void(TField*)> arrange;
        std::string displayText;
        std::string text;
    };
    auto numeric = [](TField* f) { return static_cast<TNumericField*>(f); };
    // DisplayFormat shapes DisplayText and also Text unless EditFormat is set. Currency adds
    // grouping and two places on display, but Text drops the grouping. Precision 3 keeps three
    // significant digits, so 3.14159 shows as 3.14.
    const std::vector<Case> cases = {
        {"integer plain", ftInteger, [](TField* f) { f->SetAsInteger(12345); }, "12345", "12345"},
        {"integer display format", ftInteger,
         [&](TField* f) {
             numeric(f)->DisplayFormat = "#,##0";
             f->SetAsInteger(12345);
         },
         "12,345", "12,345"},
        {"integer edit format", ftInteger,
         [&](TField* f) {
             numeric(f)->DisplayFormat = "#,##0";
             numeric(f)->EditFormat = "0";
             f->SetAsInteger(12345);
         },
         "12,345", "12345"},
        {"float currency", ftFloat,
         [](TField* f) {
             static_cast<TFloatField*>(f)->Currency = true;
             f->SetAsFloat(1234.5);
         },
         "1,234.50", "1234.50"},
        {"float precision", ftFloat,
         [](TField* f) {
             static_cast<TFloatField*>(f)->Precision = 3;
             f->SetAsFloat(3.14159);
         },
         "3.14", "3.14"},
        {"bcd format", ftBCD,
         [&](TField* f) {
             numeric(f)->DisplayFormat = "0.00";
             f->SetAsString("7.125");
         },
         "7.13", "7.13"},
        {"date display format", ftDate,
         [](TField* f) {
             static_cast<TDateTimeField*>(f)->DisplayFormat = "yyyy-mm-dd";
             f->SetAsDateTime(EncodeDate(2024, 2, 29) + 0.75);
         },
         "2024-02-29", "2024-02-29"},
        {"blob", ftBlob, [](TField* f) { f->SetAsString("x"); }, "(BLOB)", "(BLOB)"},
        {"empty memo", ftMemo, [](TField*) {}, "(Memo)", "(Memo)"},
        {"graphic", ftGraphic, [](TField* f) { f->SetAsString("x"); }, "(GRAPHIC)", "(GRAPHIC)"},
        {"bytes", ftBytes, [](TField* f) { f->SetAsString("x"); }, "(BYTES)", "(BYTES)"},
        {"null number", ftFloat, [](TField*) {}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bytes need a positive size, 2 here; other types keep the default.
        OneColumn table(c.type, c.type == ftBytes ? 2 : 0);
        c.arrange(table.Field());
        EXPECT_EQ(table.Field()->DisplayText(), c.displayText);
        EXPECT_EQ(table.Field()->Text(), c.text);
    }
}

// A user types what a field shows: under every locale the edit text of a date is its shown text
// whenever that holds the whole value, and both the shown text and the locale's text read back.
TEST(FieldFamily, DatesReadAsTheyAreShownInEveryLocale) {
    const TDateTime day = EncodeDate(2024, 3, 5);
    const TDateTime moment = day + EncodeTime(10, 30, 0, 0);
    struct Case {
        const char* name;
        TFieldType type;
        const char* format;
        TDateTime value;
        const char* shown;  // nullptr: the locale's own text
        bool editAsShown;
    };
    // shown null means the display text is the locale's own and is not compared. editAsShown false
    // means the display text loses part of the value or cannot be read back, so the edit text is
    // the locale's full text.
    const Case cases[] = {
        {"date as dd.mm.yyyy", ftDate, "dd.mm.yyyy", day, "05.03.2024", true},
        {"date year first", ftDate, "yyyy-mm-dd", day, "2024-03-05", true},
        {"date by the locale", ftDate, "", day, nullptr, true},
        {"minutes shown whole", ftDateTime, "dd.mm.yyyy hh:nn", moment, "05.03.2024 10:30", true},
        // The seconds would be lost on posting: the editor takes the locale's full text instead.
        {"seconds not shown", ftDateTime, "dd.mm.yyyy hh:nn", moment + EncodeTime(0, 0, 7, 0),
         "05.03.2024 10:30", false},
        // Names do not read back.
        {"month names", ftDate, "d mmmm yyyy", day, nullptr, false},
    };
    for (const char* locale : testsupport::kTestLocales) {
        testsupport::LocaleScope scope(locale);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(locale) + ": " + c.name);
            OneColumn table(c.type);
            auto* field = static_cast<TDateTimeField*>(table.Field());
            field->DisplayFormat = c.format;
            field->SetAsDateTime(c.value);
            const std::string localeText = field->AsString();
            if (c.shown != nullptr) {
                EXPECT_EQ(field->DisplayText(), c.shown);
            }
            // The edit text equals the display text exactly when the display text holds the whole
            // value, otherwise the locale's text.
            EXPECT_EQ(field->Text(), c.editAsShown ? field->DisplayText() : localeText);
            // Each of the edit text, display text and locale text is typed back after clearing and
            // must give the exact value. The display text is skipped when it is not meant to be
            // edited.
            for (const std::string& typed : {field->Text(), field->DisplayText(), localeText}) {
                if (typed == field->DisplayText() && !c.editAsShown)
                    continue;
                field->Clear();
                field->SetText(typed);
                EXPECT_EQ(field->AsDateTime(), c.value) << "typed " << typed;
            }
        }
    }
    // Under the C locale, 31 February is refused with the field's date error instead of rolling
    // over.
    testsupport::LocaleScope scope("C");
    OneColumn table(ftDate);
    static_cast<TDateTimeField*>(table.Field())->DisplayFormat = "dd.mm.yyyy";
    EXPECT_EQ(ErrorOf([&] { table.Field()->SetText("31.02.2024"); }),
              "'31.02.2024' is not a valid date and time for field 'F'");
}

// A time stamp under the datasets' default format "dd.mm.yyyy hh:mm AMPM" shows the locale's clock
// (24-hour with no AM/PM under ru_RU and de_DE, 12-hour under en_US and C), and what it shows is
// what a user edits and reads back as the same value.
struct ShownClockCase {
    const char* locale;
    const char* morning;    // at 10:00
    const char* afternoon;  // at 15:30
};

// Parameterised by locale so each one runs, and is skipped when not installed, as a test of its
// own.
class ShownClockTest : public ::testing::TestWithParam<ShownClockCase> {};

TEST_P(ShownClockTest, TimeStampShownInTheLocaleClockReadsBack) {
    const ShownClockCase& c = GetParam();
    if (!testsupport::LocaleInstalled(c.locale))
        GTEST_SKIP() << "no locale " << c.locale << " here";
    testsupport::LocaleScope scope(c.locale);
    const TDateTime day = EncodeDate(2026, 2, 10);
    // One morning and one afternoon time, so a 12-hour clock shows both AM and PM: 15:30 shows as
    // 03:30 PM.
    for (const auto& [value, shown] : {std::pair{day + EncodeTime(10, 0, 0, 0), c.morning},
                                       std::pair{day + EncodeTime(15, 30, 0, 0), c.afternoon}}) {
        SCOPED_TRACE(shown);
        OneColumn table(ftDateTime);
        auto* field = static_cast<TDateTimeField*>(table.Field());
        field->DisplayFormat = "dd.mm.yyyy hh:mm AMPM";
        field->SetAsDateTime(value);
        EXPECT_EQ(field->DisplayText(), shown);
        EXPECT_EQ(field->Text(), shown);
        field->Clear();
        field->SetText(shown);
        EXPECT_EQ(field->AsDateTime(), value);
    }
}

// The name generator turns each locale string into a valid test name.
INSTANTIATE_TEST_SUITE_P(
    Locales, ShownClockTest,
    ::testing::Values(ShownClockCase{"ru_RU.UTF-8", "10.02.2026 10:00", "10.02.2026 15:30"},
                      ShownClockCase{"de_DE.UTF-8", "10.02.2026 10:00", "10.02.2026 15:30"},
                      ShownClockCase{"en_US.UTF-8", "10.02.2026 10:00 AM", "10.02.2026 03:30 PM"},
                      ShownClockCase{"C", "10.02.2026 10:00 AM", "10.02.2026 03:30 PM"}),
    [](const auto& info) { return testsupport::LocaleTestName(info.param.locale); });

TEST(FieldFamily, DateAndTimeFieldsKeepOnlyTheirPart) {
    const TDateTime moment = EncodeDate(2023, 7, 14) + EncodeTime(10, 30, 0, 500);
    struct Case {
        TFieldType type;
        TDateTime stored;
    };
    // The same moment is written to each type. Date keeps only the day, Time only the clock with
    // its 500 ms, and DateTime both.
    for (const Case& c : std::vector<Case>{
             {ftDate, EncodeDate(2023, 7, 14)}, {ftTime, EncodeTime(10, 30, 0, 500)}, {ftDateTime, moment}}) {
        SCOPED_TRACE(FieldTypeName(c.type));
        OneColumn table(c.type);
        table.Field()->SetAsDateTime(moment);
        EXPECT_DOUBLE_EQ(table.Field()->AsDateTime(), c.stored);
    }
}

TEST(FieldFamily, CurrencyAndLargeIntegersPassWithoutLoss) {
    OneColumn bcd(ftBCD, 4);
    // A currency value is an integer at ten thousand per unit, so 123456789012345 is
    // 12345678901.2345 and passes through BCD of 4 places exactly.
    bcd.Field()->SetAsCurrency(123456789012345);  // 12345678901.2345
    EXPECT_EQ(bcd.Field()->AsCurrency(), 123456789012345);
    EXPECT_EQ(bcd.Field()->AsString(), "12345678901.2345");

    OneColumn fmt(ftFMTBcd, 2);
    auto* field = static_cast<TFMTBCDField*>(fmt.Field());
    // -0.5 at size 2 comes back as a negative BCD with 2 places and, written back, shows as -0.50.
    field->SetAsString("-0.5");
    const TBcd value = field->AsBCD();
    EXPECT_TRUE(BcdIsNegative(value));
    EXPECT_EQ(BcdPlaces(value), 2);
    field->SetAsBCD(value);
    EXPECT_EQ(field->AsString(), "-0.50");

    OneColumn large(ftLargeint);
    // A value near the lower end of the 64-bit range reads back unchanged.
    large.Field()->SetAsLargeInt(-9000000000000000000);
    EXPECT_EQ(large.Field()->AsLargeInt(), -9000000000000000000);
}

TEST(FieldFamily, GuidFieldsReadBackTheSameGuid) {
    const std::string text = "{00112233-4455-6677-8899-AABBCCDDEEFF}";
    // Size 38 stores the 38 characters of the braced text and size 16 the raw 16 bytes; both read
    // back as the same text.
    for (int size : {16, 38}) {
        SCOPED_TRACE(size);
        OneColumn table(ftGuid, size);
        auto* field = static_cast<TGuidField*>(table.Field());
        field->SetAsString(text);
        table.ds.Post();
        const Variant stored = table.ds.StoredRow(0)[0];
        EXPECT_EQ(stored.AsString().size(), static_cast<std::size_t>(size));
        EXPECT_EQ(field->AsString(), text);
        EXPECT_EQ(GUIDToString(field->AsGuid()), text);
    }
    // GuidFromBytes and GuidToBytes undo each other on 16 bytes.
    EXPECT_EQ(GuidToBytes(GuidFromBytes(std::string("0123456789abcdef"))), "0123456789abcdef");
}

// A number's characters are those it is shown with: the locale's decimal and group separators,
// and where the group separator is a space, the spaces a user may type for it.
TEST(FieldFamily, ValidCharactersFollowTheKindOfValue) {
    struct Case {
        const char* locale;
        TFieldType type;
        std::u32string valid;
        std::u32string invalid;
    };
    // C accepts both '.' and ',' for floats and BCD, but no space. ru_RU takes ',' along with
    // space, no-break space and narrow no-break space, but not '.' or the thin space. de_DE takes
    // ',' and '.' but no space.
    for (const Case& c : std::vector<Case>{{"C", ftInteger, U"+-09", U"a.E \u00A0"},
                                           {"C", ftFloat, U"+-09Ee.,", U"a \u00A0\u202F"},
                                           {"C", ftBCD, U"+-09.,", U"aE "},
                                           {"C", ftString, U"a.E -\u00E9\u202F", U""},
                                           {"ru_RU.UTF-8", ftFloat, U"+-09Ee, \u00A0\u202F", U"a.\u2009"},
                                           {"ru_RU.UTF-8", ftBCD, U"09, \u00A0\u202F", U"a.E"},
                                           {"de_DE.UTF-8", ftFloat, U"09,.", U" \u00A0\u202F"}}) {
        SCOPED_TRACE(std::string(c.locale) + " " + FieldTypeName(c.type));
        testsupport::LocaleScope scope(c.locale);
        // String fields need a size, 5 here; the numeric types keep the default.
        OneColumn table(c.type, c.type == ftString ? 5 : 0);
        for (char32_t ch : c.valid)
            EXPECT_TRUE(table.Field()->IsValidCharacter(ch)) << std::hex << static_cast<std::uint32_t>(ch);
        for (char32_t ch : c.invalid)
            EXPECT_FALSE(table.Field()->IsValidCharacter(ch)) << std::hex << static_cast<std::uint32_t>(ch);
    }
}

TEST(FieldFamily, BlobsGoThroughTheDataSetsStreams) {
    OneColumn table(ftBlob);
    auto* blob = static_cast<TBlobField*>(table.Field());
    EXPECT_EQ(blob->BlobType(), ftBlob);
    EXPECT_FALSE(blob->Modified);

    TMemoryStream source;
    const std::string content("a\0b", 3);
    source.Write(content.data(), 3);
    // Loading from a stream marks the blob modified, and the content keeps its zero byte, so its
    // size is 3.
    blob->LoadFromStream(source);
    EXPECT_TRUE(blob->Modified);
    EXPECT_EQ(blob->BlobSize(), 3);
    table.ds.Post();
    EXPECT_EQ(table.ds.StoredRow(0)[0].AsString(), content);

    TMemoryStream copy;
    // SaveToStream writes out the same three bytes that were posted.
    blob->SaveToStream(copy);
    EXPECT_EQ(std::string(static_cast<const char*>(copy.Memory()), 3), content);

    // A blob stream opened with bmRead refuses writes with EDatabaseError.
    auto reading = table.ds.CreateBlobStream(blob, bmRead);
    EXPECT_EQ(reading->Size(), 3);
    EXPECT_THROW(reading->Write("x", 1), EDatabaseError);
}

TEST(FieldFamily, PersistentFieldsMustHaveTheirColumnsType) {
    struct Case {
        const char* name;
        std::function<TField*(TComponent*)> make;
        std::string error;
    };
    // A persistent field must fit its column's type, or opening fails with a mismatch naming the
    // expected and actual types and the dataset stays closed.
    const std::vector<Case> cases = {
        {"integer over text", [](TComponent* o) { return new TIntegerField(o); },
         "Type mismatch for field 'Name', expecting: Integer actual: String"},
        {"date over text", [](TComponent* o) { return new TDateField(o); },
         "Type mismatch for field 'Name', expecting: Date actual: String"},
        {"text over text", [](TComponent* o) { return new TStringField(o); }, ""},
        {"large integer over text", [](TComponent* o) { return new TLargeintField(o); },
         "Type mismatch for field 'Name', expecting: Largeint actual: String"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoryDataSet ds;
        ds.SetColumns({"Name"});
        ds.SetColumnType(0, ftString, 10);
        TField* field = c.make(&ds);
        field->FieldName = "Name";
        field->SetDataSet(&ds);
        EXPECT_EQ(ErrorOf([&] { ds.Open(); }), c.error);
        EXPECT_EQ(ds.Active(), c.error.empty());
    }
}

TEST(FieldFamily, FieldsOfTheSameKindOfValueFitEachOthersColumns) {
    struct Case {
        const char* name;
        TFieldType column;
        std::function<TField*(TComponent*)> make;
        bool fits;
    };
    // The fitting cases are smallint over integer, integer over autoinc, float over currency,
    // date-time over date, string over fixed char and blob over memo. Integer does not fit a large
    // integer column, nor float a BCD column.
    const std::vector<Case> cases = {
        {"smallint over integer", ftInteger, [](TComponent* o) { return new TSmallintField(o); }, true},
        {"integer over autoinc", ftAutoInc, [](TComponent* o) { return new TIntegerField(o); }, true},
        {"float over currency", ftCurrency, [](TComponent* o) { return new TFloatField(o); }, true},
        {"date-time over date", ftDate, [](TComponent* o) { return new TDateTimeField(o); }, true},
        {"text over fixed text", ftFixedChar, [](TComponent* o) { return new TStringField(o); }, true},
        {"blob over memo", ftMemo, [](TComponent* o) { return new TBlobField(o); }, true},
        {"integer over large integer", ftLargeint, [](TComponent* o) { return new TIntegerField(o); }, false},
        {"float over bcd", ftBCD, [](TComponent* o) { return new TFloatField(o); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoryDataSet ds;
        ds.SetColumns({"V"});
        // Fixed char needs a size, 5 here.
        ds.SetColumnType(0, c.column, c.column == ftFixedChar ? 5 : 0);
        TField* field = c.make(&ds);
        field->FieldName = "V";
        field->SetDataSet(&ds);
        const std::string error = ErrorOf([&] { ds.Open(); });
        EXPECT_EQ(error.empty(), c.fits) << error;
    }
}

TEST(FieldFamily, APersistentFieldWithoutAColumnIsNotFound) {
    TMemoryDataSet ds;
    ds.SetColumns({"Name"});
    // A persistent field naming a column the dataset lacks makes Open fail with "not found".
    auto* field = new TStringField(&ds);
    field->FieldName = "Missing";
    field->SetDataSet(&ds);
    EXPECT_EQ(ErrorOf([&] { ds.Open(); }), "Field 'Missing' not found");
}

}  // namespace
