/*
 * Parses a settings file once, in the constructor, into an ordered list of sections, each holding
 * an ordered list of key/value entries. Every later read walks those lists. The constructor reads
 * the file, runs the decoder if one is given, and hands the text to Parse. Parse splits the text
 * into lines and passes each trimmed line to ParseLine. Lookups go through FindSection and
 * FindEntry, which take the first match ignoring case, so later duplicate sections or keys are
 * stored but never found by name.
 */
#include "platform/rtl/inifile.h"

#include <algorithm>

#include "platform/os/settings_file.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace {

std::string StripQuotes(std::string v) {
    // Only a matching pair counts: 'x' becomes x, while 'x" or a lone quote stays as it is.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::string StripLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return line;
}

}  // namespace

TIniFile::TIniFile(std::string fileName, TTextDecoder decode) : fileName_(std::move(fileName)) {
    try {
        if (auto text = ReadSettingsFile(fileName_))
            Parse(decode ? decode(std::move(*text)) : *text);
    } catch (const ESettingsFileError& e) {
        // A refused or unreadable file leaves sections_ empty, so every read gives its default;
        // the message is kept for Problem.
        problem_ = e.Message;
    }
}

void TIniFile::Parse(std::string_view text) {
    bool first = true;
    for (std::size_t pos = 0; pos < text.size();) {
        // The last line may lack a newline: find then gives npos, which is clamped to the text
        // size, and pos steps past the end so the loop stops.
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        std::string line = StripLineEnd(std::string(text.substr(pos, end - pos)));
        pos = end + 1;
        if (first && line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);  // a UTF-8 byte-order mark
        first = false;
        ParseLine(Trim(line));
    }
}

void TIniFile::ParseLine(const std::string& t) {
    if (t.empty() || t[0] == ';')
        return;
    if (t[0] == '[') {
        auto close = t.find(']');
        sections_.push_back(
            {Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1)), {}});
        return;
    }
    // Key lines before the first section header are dropped.
    if (sections_.empty())
        return;
    auto eq = t.find('=');
    if (eq == std::string::npos)
        return;
    std::string key = Trim(t.substr(0, eq));
    std::string value = StripQuotes(Trim(t.substr(eq + 1)));
    // The cut comes after quote stripping, so the limit applies to the unquoted text.
    value.resize(Utf8Left(value, MaxValueLength).size());  // characters, never half of one
    // A line such as "=x" has an empty key and is dropped, while an empty value is kept.
    if (key.empty())
        return;
    sections_.back().entries.push_back({std::move(key), std::move(value)});
}

const TIniFile::Section* TIniFile::FindSection(std::string_view name) const {
    for (const auto& s : sections_)
        if (AnsiSameText(s.name, name))
            return &s;
    return nullptr;
}

const TIniFile::Entry* TIniFile::FindEntry(std::string_view section, std::string_view key) const {
    // Like the system's reader: the first section of that name, the first key of that name in it.
    const Section* s = FindSection(section);
    if (!s)
        return nullptr;
    for (const auto& e : s->entries)
        if (AnsiSameText(e.key, key))
            return &e;
    return nullptr;
}

bool TIniFile::SectionExists(std::string_view section) const {
    return FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
    return FindEntry(section, key) != nullptr;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    const Entry* e = FindEntry(section, key);
    return e ? e->value : std::string(def);
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t def) const {
    const Entry* e = FindEntry(section, key);
    return e ? StrToIntDef(e->value, def) : def;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    const Entry* e = FindEntry(section, key);
    if (!e)
        return def;
    std::int32_t n;
    if (TryStrToInt(e->value, n))
        return n != 0;
    if (SameText(e->value, "true"))
        return true;
    if (SameText(e->value, "false"))
        return false;
    return def;
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
    std::vector<std::string> keys;
    if (const Section* s = FindSection(section))
        for (const auto& e : s->entries) keys.push_back(e.key);
    return keys;
}
