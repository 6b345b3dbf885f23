/*
 * Tests how the kiosk's settings file becomes a TKioskSettings value and how the main window
 * applies it. The value parsers (colour, hash stripping, user-group ids) are called directly.
 * KioskSettingsTest writes an ini file into its own temporary folder and reads it through
 * ReadKioskSettings with no window at all. KioskTest cases build the form through the fixture,
 * then inspect the API client's base URL, the return timer, the background picture, the message
 * boxes and the log file. Encode produces the same text in other encodings, and ReadLog reads the
 * log that the fixture's working folder receives.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "api_client/api_client.h"
#include "app/kiosk_settings.h"
#include "app/settings_text.h"
#include "app/settings_values.h"
#include "kiosk_fixture.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/inifile.h"
#include "tests/support/locale_scope.h"
#include "tests/support/temp_dir.h"

namespace {

using json = nlohmann::ordered_json;

// UTF-8 text in another encoding, by the system's own converter.
std::string Encode(const std::string& utf8, const char* encoding) {
    // The target encoding comes first and the source second; iconv_open returns (iconv_t)-1 when
    // the system has no such converter, so the test fails loudly instead of comparing garbage.
    iconv_t cd = iconv_open(encoding, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("no converter to ") + encoding);
    // Four output bytes per input byte plus four is more than any of the encodings used here
    // needs; UTF-8 never grows by more than two bytes per byte into UTF-16. A copy is made because
    // iconv advances a non-const pointer.
    std::string in = utf8, out(4 * utf8.size() + 4, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    // A single call converts the whole text; it returns (size_t)-1 when a character has no form in
    // the target or the buffer runs out.
    const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // The converter is closed before the check so it is released on the throwing path too.
    if (done == static_cast<std::size_t>(-1))
        throw std::runtime_error(std::string("not convertible to ") + encoding);
    // outLeft is the unused tail of the buffer; cutting it leaves exactly the converted bytes,
    // with no byte-order mark, which the callers prepend themselves.
    out.resize(out.size() - outLeft);
    return out;
}

// The fixture makes the temporary folder the current one, so the log file named here ends up
// inside it. The file is read as raw bytes.
std::string ReadLog(const std::filesystem::path& folder) {
    std::ifstream log(folder / "app_applog.log", std::ios::binary);
    return {std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
}

// The six hex digits are read as RRGGBB and stored with red in the low byte: "#FF0000" gives
// 0x000000FF and "abcdef" gives 0x00EFCDAB. Leading '#' signs are dropped ("##0000FF" works). Any
// length other than six after that gives 0xFF000009.
TEST(SettingsValues, ParseHtmlColor) {
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"#FF0000", 0x000000FF},  {"00FF00", 0x0000FF00},  {"#00FF00", 0x0000FF00},
        {"##0000FF", 0x00FF0000}, {"#0F0", 0xFF000009},    {"", 0xFF000009},
        {"#", 0xFF000009},        {"1234567", 0xFF000009}, {"abcdef", 0x00EFCDAB},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(ParseHtmlColor(text), expected) << text;
    // Six characters pass the length rule, so the text reaches the integer conversion and fails
    // there rather than falling back to the default.
    EXPECT_THROW(ParseHtmlColor("ЖЖЖЖЖЖ"), EConvertError);  // six characters, none hexadecimal
    try {
        ParseHtmlColor("GG0000");
        FAIL();
    } catch (const EConvertError& e) {
        // The message shows the digits already reordered into BBGGRR with a '$' hex prefix,
        // "GG0000" becoming "$000000GG", so this is the text handed to the integer conversion.
        EXPECT_EQ(e.Message, "'$000000GG' is not a valid integer value");
    }
}

// Only a leading '#' is stripped, and every '#' goes once the text starts with one: "#a#b" gives
// "ab" while "a#b" is unchanged.
TEST(SettingsValues, StripHashAndGroupIds) {
    EXPECT_EQ(StripHash("#a#b"), "ab");
    EXPECT_EQ(StripHash("a#b"), "a#b");
    EXPECT_EQ(StripHash(""), "");
    // Several bracketed groups are merged into one list: "[1,2],[3]" gives "[1,2,3]". An empty
    // setting becomes "[]", which parses to an empty array.
    EXPECT_EQ(UserGroupIdsText("[1,2],[3]"), "[1,2,3]");
    EXPECT_EQ(UserGroupIdsText(""), "[]");
    EXPECT_EQ(ParseUserGroupIds("[1, 2,3]"), json({1, 2, 3}));
    EXPECT_EQ(ParseUserGroupIds("[/* none */]"), json::array());  // read leniently
    // Text the JSON reader cannot take gives JSON null instead of throwing; this is the value
    // later sent for the ids.
    EXPECT_TRUE(ParseUserGroupIds("[1,,{]").is_null());
}

// The settings read from a file alone: no window is made.
class KioskSettingsTest : public ::testing::Test {
  protected:
    // The settings file: "[options]" and the given lines.
    TIniFile File(const std::string& lines) const {
        // Binary mode keeps the CR LF line ends exactly as written. The file is rewritten on every
        // call, so each case starts from only its own lines.
        std::ofstream((dir_ / "kiosk.ini").string(), std::ios::binary) << "[options]\r\n" << lines;
        return TIniFile((dir_ / "kiosk.ini").string());
    }
    // The one-argument ReadKioskSettings returns a fresh value; the overloads used further down
    // fill a given value or report warnings.
    TKioskSettings Read(const std::string& lines) const { return ReadKioskSettings(File(lines)); }

    testsupport::TempDir dir_{"kiosk_settings"};
};

TEST_F(KioskSettingsTest, MissingFileOrKeysGiveTheDefaults) {
    // A file that does not exist reads like an empty [options] section: every field keeps its
    // default.
    const TKioskSettings fromMissingFile = ReadKioskSettings(TIniFile((dir_ / "none.ini").string()));
    const TKioskSettings fromEmptySection = Read("");
    for (const TKioskSettings& s : {fromMissingFile, fromEmptySection}) {
        EXPECT_EQ(s.Splash, "");
        EXPECT_EQ(s.UserId, -1);
        EXPECT_EQ(s.Password, "");
        EXPECT_EQ(s.Host, "");
        EXPECT_EQ(s.ClinicId, 0);
        EXPECT_EQ(s.InfoPosition, 0);
        // An empty group-id setting is stored as text that parses to an empty array, not to null.
        EXPECT_EQ(ParseUserGroupIds(s.CheckUserGroupIds), json::array());
        EXPECT_FALSE(s.CheckTime || s.CheckLab || s.CheckDocument || s.CheckSocialStatus ||
                     s.CheckBirthplaces || s.CheckRoom || s.CheckOkato || s.CheckSmo || s.CheckEnp ||
                     s.CheckOmsNumber || s.CheckAreaMo);
        EXPECT_EQ(s.CheckVisitAfter, 0);
        EXPECT_EQ(s.CheckRegion, 0);
        EXPECT_EQ(s.MessageTemplate, "Пройдите в кабинет {room}");
        EXPECT_EQ(s.TimeTemplate, "dddd dd.mm.yyyy hh:mm");
        EXPECT_EQ(s.TimeX, 10);
        EXPECT_EQ(s.TimeY, 180);
        EXPECT_EQ(s.ReturnInterval, 10000u);
        EXPECT_EQ(s.TimeFontName, "Verdana");
        EXPECT_EQ(s.TimeFontSize, 16);
        EXPECT_EQ(s.TimeFontColor, 0x000000FFu);
    }
    // Beyond the listed fields, the two results must match in every compared member.
    EXPECT_EQ(fromMissingFile, fromEmptySection);
}

// Every key lands in its own member: a file that sets each one away from its default.
TEST_F(KioskSettingsTest, EveryKeyReachesItsOwnMember) {
    // Every key is set away from its default, so a key wired to the wrong member makes the
    // comparison below fail.
    const TKioskSettings s = Read(
        "splash=/pictures/a.jpg\r\nuser=12\r\npassword=pw\r\nhost=mis.example:8443\r\nclinic_id=3\r\n"
        "info_position=2\r\ncheckUserGroupIds=4, 5\r\ncheckTime=1\r\ncheckLab=True\r\ncheckVisitAfter=7\r\n"
        "checkDocument=1\r\ncheckSocialStatus=1\r\ncheckBirthplaces=1\r\ncheckRegion=77\r\ncheckRoom=1\r\n"
        "checkOkato=1\r\ncheckSmo=1\r\ncheckEnp=1\r\ncheckOmsNumber=1\r\ncheckAreaMo=1\r\n"
        "messageTemplate=Кабинет {room}\r\ntimeTemplate=hh:nn\r\ntimeX=25\r\ntimeY=30\r\nmessageTimeout=4\r\n"
        "timeFontName=Arial\r\ntimeFontSize=20\r\ntimeFontColor=#00FF00\r\n");
    TKioskSettings expected;
    expected.Splash = "/pictures/a.jpg";
    expected.UserId = 12;
    expected.Password = "pw";
    expected.Host = "mis.example:8443";
    expected.ClinicId = 3;
    expected.InfoPosition = 2;
    // The raw "4, 5" is stored wrapped in brackets rather than parsed, and is only read as JSON
    // when sent.
    expected.CheckUserGroupIds = "[4, 5]";
    expected.CheckTime = expected.CheckLab = expected.CheckDocument = expected.CheckSocialStatus = true;
    expected.CheckBirthplaces = expected.CheckRoom = expected.CheckOkato = expected.CheckSmo = true;
    expected.CheckEnp = expected.CheckOmsNumber = expected.CheckAreaMo = true;
    expected.CheckVisitAfter = 7;
    expected.CheckRegion = 77;
    expected.MessageTemplate = "Кабинет {room}";
    expected.TimeTemplate = "hh:nn";
    expected.TimeX = 25;
    expected.TimeY = 30;
    // messageTimeout is in seconds and ReturnInterval in milliseconds: 4 becomes 4000.
    expected.ReturnInterval = 4000;
    expected.TimeFontName = "Arial";
    expected.TimeFontSize = 20;
    // "#00FF00" keeps green in the middle byte, giving 0x0000FF00.
    expected.TimeFontColor = 0x0000FF00;
    EXPECT_EQ(s, expected);
}

// Each case reads a file of one line and checks only the member it concerns. Flags are true for
// any nonzero number (-1 included) or the word True in any case, and false for other words.
// Integers accept 0x and $ hex prefixes after leading blanks. Quotes around a password are removed
// while the blanks inside stay.
TEST_F(KioskSettingsTest, ValueRules) {
    const struct {
        const char* line;
        std::function<void(const TKioskSettings&)> check;
    } cases[] = {
        {"timeFontColor=00FF00", [](const auto& s) { EXPECT_EQ(s.TimeFontColor, 0x0000FF00u); }},
        {"timeFontColor=#00FF00", [](const auto& s) { EXPECT_EQ(s.TimeFontColor, 0x0000FF00u); }},
        {"timeFontColor=#0F0", [](const auto& s) { EXPECT_EQ(s.TimeFontColor, 0xFF000009u); }},
        {"timeFontColor=", [](const auto& s) { EXPECT_EQ(s.TimeFontColor, 0xFF000009u); }},
        {"checkTime=1", [](const auto& s) { EXPECT_TRUE(s.CheckTime); }},
        {"checkTime=-1", [](const auto& s) { EXPECT_TRUE(s.CheckTime); }},
        {"checkTime=TRUE", [](const auto& s) { EXPECT_TRUE(s.CheckTime); }},
        {"checkTime=yes", [](const auto& s) { EXPECT_FALSE(s.CheckTime); }},
        {"checkTime=", [](const auto& s) { EXPECT_FALSE(s.CheckTime); }},
        {"user=0x10", [](const auto& s) { EXPECT_EQ(s.UserId, 16); }},
        {"user=abc", [](const auto& s) { EXPECT_EQ(s.UserId, -1); }},
        {"user=  $1F", [](const auto& s) { EXPECT_EQ(s.UserId, 31); }},
        {"checkUserGroupIds=[1,2],[3]",
         [](const auto& s) {
             EXPECT_EQ(ParseUserGroupIds(s.CheckUserGroupIds), json({1, 2, 3}));
         }},
        {"checkUserGroupIds=",
         [](const auto& s) { EXPECT_EQ(ParseUserGroupIds(s.CheckUserGroupIds), json::array()); }},
        {"checkUserGroupIds=1, 2, 3",
         [](const auto& s) {
             EXPECT_EQ(ParseUserGroupIds(s.CheckUserGroupIds), json({1, 2, 3}));
         }},
        {"checkUserGroupIds=1,,{",
         [](const auto& s) { EXPECT_TRUE(ParseUserGroupIds(s.CheckUserGroupIds).is_null()); }},
        {"messageTimeout=0", [](const auto& s) { EXPECT_EQ(s.ReturnInterval, 0u); }},
        {"messageTimeout=3", [](const auto& s) { EXPECT_EQ(s.ReturnInterval, 3000u); }},
        // A negative time counts as 0 (never fires); one past the timer's range is capped, not wrapped.
        {"messageTimeout=-5", [](const auto& s) { EXPECT_EQ(s.ReturnInterval, 0u); }},
        {"messageTimeout=5000000", [](const auto& s) { EXPECT_EQ(s.ReturnInterval, UINT32_MAX); }},
        {"messageTemplate=", [](const auto& s) { EXPECT_EQ(s.MessageTemplate, ""); }},
        {"password=\"  s p  \"", [](const auto& s) { EXPECT_EQ(s.Password, "  s p  "); }},
        {"splash=   ", [](const auto& s) { EXPECT_EQ(s.Splash, ""); }},
    };
    // SCOPED_TRACE tags any failing expectation with the line that was read.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        c.check(Read(std::string(c.line) + "\r\n"));
    }
}

// A flag written as a fraction is read with C's "." under every locale the process may have.
TEST_F(KioskSettingsTest, FractionalFlagsReadAlikeUnderEveryLocale) {
    // LocaleScope switches the process locale for one round only; with a comma-decimal locale,
    // "0.5" must still be read as one half, which is nonzero and so true, while "0.0" is false.
    for (const char* locale : testsupport::kNumberLocales) {
        testsupport::LocaleScope scope(locale);
        EXPECT_TRUE(Read("checkTime=0.5\r\n").CheckTime) << locale;
        EXPECT_FALSE(Read("checkTime=0.0\r\n").CheckTime) << locale;
    }
}

// The colour is read last: its failure leaves every other value read, and the colour black.
TEST_F(KioskSettingsTest, BadClockColourRaisesWithTheOtherValuesRead) {
    // The ini object is built once and read twice below, so both reads see the same file.
    const TIniFile ini = File(
        "host=example.org\r\ntimeX=25\r\nmessageTimeout=3\r\ntimeFontSize=30\r\n"
        "timeFontColor=GG0000\r\n");
    // A default-built value is filled in place, so whatever was read before the throw stays
    // visible after it.
    TKioskSettings s;
    try {
        // The filling overload writes each member as it goes; the colour comes last, so the host,
        // position, timeout and font size are already set when it throws.
        ReadKioskSettings(ini, s);
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'$000000GG' is not a valid integer value");
    }
    EXPECT_EQ(s.Host, "example.org");
    EXPECT_EQ(s.TimeX, 25);
    EXPECT_EQ(s.ReturnInterval, 3000u);
    EXPECT_EQ(s.TimeFontSize, 30);
    // The colour is left at 0 rather than the default 0x000000FF, so a failed parse does not
    // restore the default.
    EXPECT_EQ(s.TimeFontColor, 0u);
    // The returning overload yields no value at all when the colour fails; it throws the same
    // exception type.
    EXPECT_THROW(ReadKioskSettings(ini), EConvertError);
}

// The file as Windows editors save it, each with CR LF: the same settings from every encoding.
TEST_F(KioskSettingsTest, EveryEncodingOfWindowsEditorsGivesTheSameSettings) {
    // Every character here has a code page 1251 form, which Encode needs, or it would throw before
    // the test starts.
    const std::string text =
        "[options]\r\nhost=mis.example\r\nclinic_id=3\r\n"
        "messageTemplate=Пройдите в кабинет № {room}, подъём «Б»\r\ntimeFontName=Verdana\r\n";
    // The same text five ways: plain UTF-8, with a byte-order mark, UTF-16 in both byte orders
    // with their marks, and code page 1251 with no mark.
    const std::pair<const char*, std::string> files[] = {
        {"UTF-8", text},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + text},
        {"UTF-16 LE with a byte-order mark", "\xFF\xFE" + Encode(text, "UTF-16LE")},
        {"UTF-16 BE with a byte-order mark", "\xFE\xFF" + Encode(text, "UTF-16BE")},
        {"code page 1251", Encode(text, "WINDOWS-1251")},
    };
    TKioskSettings expected;
    expected.Host = "mis.example";
    expected.ClinicId = 3;
    expected.MessageTemplate = "Пройдите в кабинет № {room}, подъём «Б»";
    // Only the three keys differ from the defaults; the colour is set to the default value so the
    // comparison covers the whole value.
    expected.TimeFontColor = 0x000000FF;
    for (const auto& [encoding, bytes] : files) {
        // Each round overwrites the file in binary mode, so one round's bytes never mix into the
        // next.
        std::ofstream(dir_ / "kiosk.ini", std::ios::binary) << bytes;
        // SettingsTextAsUtf8 is given to TIniFile as the function that turns the file's bytes into
        // UTF-8 before the keys are parsed.
        EXPECT_EQ(ReadKioskSettings(TIniFile((dir_ / "kiosk.ini").string(), SettingsTextAsUtf8)), expected)
            << encoding;
    }
}

// The decoder called directly on raw bytes, outside any ini file, covering the odd edge of each
// encoding it detects.
TEST(SettingsText, OddBytesOfEachEncoding) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"plain ASCII", "plain ASCII"},
        // UTF-16: a pair of surrogates is one character; a lone one, or an odd last byte, is U+FFFD.
        {std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\U0001F600"},
        {std::string("\xFE\xFF\xD8\x3D\xDE\x00", 6), "\U0001F600"},
        {std::string("\xFF\xFE\x3D\xD8\x41\x00", 6), "\uFFFDA"},
        {std::string("\xFF\xFE\x00\xDE", 4), "\uFFFD"},
        {std::string("\xFF\xFE\x41\x00\x42", 5), "A\uFFFD"},
        // One byte that is not UTF-8 makes the whole file code page 1251; its unassigned 0x98 is U+FFFD.
        {"\xD0\x9F\xC0", "РџА"},
        {"\x98\xB9", "\uFFFD№"},
        // A byte-order mark names UTF-8, whatever follows.
        {"\xEF\xBB\xBF\xC0", "\xC0"},
    };
    // Streaming the bytes on failure shows the input that was misdecoded.
    for (const auto& [bytes, utf8] : cases) EXPECT_EQ(SettingsTextAsUtf8(bytes), utf8) << bytes;
}

// A value its key cannot read gives what the key's rule gives, with a warning naming the key, the
// value and what is used instead; an empty or readable value, none.
TEST_F(KioskSettingsTest, UnreadableValuesAreWarnedOf) {
    // For every unreadable value the fallback is the default of the settings file reader, and each
    // warning names the key, the text in quotes and what replaces it.
    const struct {
        const char* line;
        // An empty warning text means the case expects no warning at all.
        const char* warning;  // empty: none
        std::function<void(const TKioskSettings&)> check;
    } cases[] = {
        {"clinic_id=3 ; our clinic",
         "Setting clinic_id=\"3 ; our clinic\" is not an integer; 0 is used instead",
         [](const auto& s) { EXPECT_EQ(s.ClinicId, 0); }},
        {"user=abc", "Setting user=\"abc\" is not an integer; -1 is used instead",
         [](const auto& s) { EXPECT_EQ(s.UserId, -1); }},
        {"timeX=99999999999", "Setting timeX=\"99999999999\" is not an integer; 10 is used instead",
         [](const auto& s) { EXPECT_EQ(s.TimeX, 10); }},
        {"checkTime=yes",
         "Setting checkTime=\"yes\" is neither a number nor True or False; false is used instead",
         [](const auto& s) { EXPECT_FALSE(s.CheckTime); }},
        {"checkUserGroupIds=1,,{",
         "Setting checkUserGroupIds=\"1,,{\" is not a list of numbers; null is sent instead",
         [](const auto& s) { EXPECT_TRUE(ParseUserGroupIds(s.CheckUserGroupIds).is_null()); }},
        {"timeFontColor=#0F0",
         "Setting timeFontColor=\"#0F0\" is not a colour RRGGBB or #RRGGBB; the caption-text colour is used "
         "instead",
         [](const auto& s) { EXPECT_EQ(s.TimeFontColor, 0xFF000009u); }},
        {"messageTimeout=-5",
         "Setting messageTimeout=\"-5\" is out of the timer's range; 0 is used instead: only OK returns to "
         "idle",
         [](const auto& s) { EXPECT_EQ(s.ReturnInterval, 0u); }},
        {"messageTimeout=5000000",
         "Setting messageTimeout=\"5000000\" is out of the timer's range; 4294967 is used instead",
         [](const auto& s) { EXPECT_EQ(s.ReturnInterval, UINT32_MAX); }},
        {"clinic_id=", "", [](const auto& s) { EXPECT_EQ(s.ClinicId, 0); }},
        {"user= 0x10", "", [](const auto& s) { EXPECT_EQ(s.UserId, 16); }},
        {"checkTime=", "", [](const auto& s) { EXPECT_FALSE(s.CheckTime); }},
        {"checkTime=FALSE", "", [](const auto& s) { EXPECT_FALSE(s.CheckTime); }},
        {"checkUserGroupIds=", "",
         [](const auto& s) { EXPECT_EQ(ParseUserGroupIds(s.CheckUserGroupIds), json::array()); }},
        {"messageTimeout=0", "", [](const auto& s) { EXPECT_EQ(s.ReturnInterval, 0u); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::string> warnings;
        // The callback collects every warning raised while reading, so the count is checked as
        // well as the text.
        c.check(ReadKioskSettings(File(std::string(c.line) + "\r\n"),
                                  [&](const std::string& warning) { warnings.push_back(warning); }));
        // Exactly one warning is expected for a bad value and none for an empty or readable one.
        EXPECT_EQ(warnings, *c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
    }
}

// The window reads the file as Windows saved it, and logs at warn what it could not read or find.
TEST_F(KioskTest, SettingsOfAWindowsKioskAreReadAndWhatCannotBeIsLogged) {
    // UTF-16 LE with its byte-order mark, as Windows saves it; the clinic id carries trailing
    // comment text and the splash path is relative, so both produce warnings.
    std::ofstream(dir() / "kiosk.ini", std::ios::binary)
        << "\xFF\xFE"
        << Encode(
               "[options]\r\nhost=mis.example\r\nclinic_id=3 ; our clinic\r\nsplash=pics\\splash.bmp\r\n"
               "messageTemplate=Кабинет {room}\r\n",
               "UTF-16LE");
    TMainForm* form = CreateForm();
    // The host from the file becomes an https base URL ending in /rest/v2 on the fixture's API
    // client.
    EXPECT_EQ(apiClient().BaseUrl(), "https://mis.example/rest/v2");
    EXPECT_EQ(form->Settings().MessageTemplate, "Кабинет {room}");
    // A width of 1280 means the built-in picture is still in place, since the relative splash path
    // names no file.
    EXPECT_EQ(form->Image1->Picture()->Width(), 1280);  // the built-in picture
    const std::string log = ReadLog(dir());
    // The first entry checks that the warnings are logged at warn level from TMainForm, and the
    // others check each warning's own text.
    for (const char* line :
         {" warn [TMainForm] (", "Setting clinic_id=\"3 ; our clinic\" is not an integer; 0 is used instead",
          "Setting splash=\"pics\\splash.bmp\" names no file; the built-in picture is used instead"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

// A splash file that is there but is no picture: the built-in picture stays, the failure is reported
// as before, and the log says which file and why.
TEST_F(KioskTest, SplashThatCannotBeReadIsLogged) {
    // The file exists and has the right extension, so loading is attempted and fails on its
    // contents.
    const std::string splash = (dir() / "splash.bmp").string();
    std::ofstream(splash, std::ios::binary) << "not a bitmap";
    WriteSettings("splash=" + splash + "\r\n");
    TMainForm* form = CreateForm();
    EXPECT_EQ(form->Image1->Picture()->Width(), 1280);
    // The load failure still shows exactly one message box, while the log gains the detailed line
    // below.
    ASSERT_EQ(ui().System().MessageBoxes().size(), 1u);
    const std::string log = ReadLog(dir());
    EXPECT_NE(log.find("Setting splash=\"" + splash + "\" cannot be read ("), std::string::npos) << log;
    EXPECT_NE(log.find("); the built-in picture is used instead"), std::string::npos) << log;
}

// The window applies what it read: the host to the API client, the time-out to the return timer.
TEST_F(KioskTest, FormAppliesItsSettings) {
    // messageTimeout=3 is three seconds, so the return timer should run every 3000 ms.
    WriteSettings("host=mis.example:8443\r\nmessageTimeout=3\r\ntimeX=40\r\n");
    TMainForm* form = CreateForm();
    EXPECT_EQ(apiClient().BaseUrl(), "https://mis.example:8443/rest/v2");
    EXPECT_EQ(form->ReturnTimer->Interval(), 3000u);
    EXPECT_EQ(form->Settings().TimeX, 40);
    EXPECT_TRUE(ui().System().MessageBoxes().empty());
}

TEST_F(KioskTest, BadClockColourIsReportedAndTheWindowStillComesUp) {
    // A missing splash file raises no message box (see the test below), so the single expected box
    // comes from the colour alone.
    WriteSettings("host=example.org\r\ntimeX=25\r\nmessageTimeout=2\r\ntimeFontColor=GG0000\r\nsplash=" +
                  (dir() / "missing.bmp").string() + "\r\n");
    TMainForm* form = CreateAndShow();
    ASSERT_EQ(ui().System().MessageBoxes().size(), 1u);
    // The message box shows the exception's message with a full stop added at the end.
    EXPECT_EQ(ui().System().MessageBoxes()[0].Text, "'$000000GG' is not a valid integer value.");
    EXPECT_EQ(form->Settings().TimeFontColor, 0u);  // kept black
    EXPECT_EQ(form->Settings().TimeX, 25);          // read before the failure
    EXPECT_EQ(form->Settings().Host, "example.org");
    // What was read before the failure is in force.
    EXPECT_EQ(apiClient().BaseUrl(), "https://example.org/rest/v2");
    // The two-second timeout read before the failure is already applied to the return timer.
    EXPECT_EQ(form->ReturnTimer->Interval(), 2000u);
    // The resize of the placement still puts the tap buttons at the edges.
    EXPECT_EQ(form->btExit2->Left(), 1280 - 41);
}

TEST_F(KioskTest, SplashPictureReplacesTheBackground) {
    // A 2 x 3 BMP written by the platform's own bitmap.
    TBitmap bmp;
    bmp.SetSize(2, 3);
    const std::string splash = (dir() / "splash.bmp").string();
    bmp.SaveToFile(splash);
    WriteSettings("splash=" + splash + "\r\n");
    TMainForm* form = CreateForm();
    EXPECT_EQ(form->Image1->Picture()->Width(), 2);
    EXPECT_EQ(form->Image1->Picture()->Height(), 3);
}

TEST_F(KioskTest, SplashThatNamesNoFileKeepsTheBuiltInPicture) {
    // An all-blank value reads as an empty splash and a path that does not exist names no file;
    // neither case raises a message box.
    for (const char* line : {"splash=   ", "splash=/no/such/picture.jpg"}) {
        SCOPED_TRACE(line);
        WriteSettings(std::string(line) + "\r\n");
        TMainForm* form = CreateForm();
        EXPECT_EQ(form->Image1->Picture()->Width(), 1280);
        EXPECT_TRUE(ui().System().MessageBoxes().empty());
        // Destroying the forms before the next round makes each round build and check a fresh
        // window.
        Application->DestroyForms();
    }
}

TEST_F(KioskTest, SplashWithAnUnknownExtensionKeepsTheBuiltInPicture) {
    const std::string splash = (dir() / "splash.gif").string();
    // The contents look like a GIF header, but the box text shows the extension is rejected before
    // any contents matter.
    std::ofstream(splash) << "GIF89a";
    WriteSettings("splash=" + splash + "\r\n");
    TMainForm* form = CreateForm();
    ASSERT_EQ(ui().System().MessageBoxes().size(), 1u);
    EXPECT_EQ(ui().System().MessageBoxes()[0].Text, "Unknown picture file extension (.gif)");
    EXPECT_EQ(form->Image1->Picture()->Width(), 1280);
}

// Creating the form without showing it already writes the start line to the log file in the
// temporary folder.
TEST_F(KioskTest, StartLineReachesTheLogFile) {
    CreateForm();
    std::ifstream log(dir() / "app_applog.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(" info [TMainForm] ("), std::string::npos) << text;
    EXPECT_NE(text.find(" - Start application"), std::string::npos) << text;
}

}  // namespace
