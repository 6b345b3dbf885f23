/*
 * Keeps registry-like keys and typed values in one text file per root key, in the given directory.
 * Every call loads the whole tree from that file into Key nodes; readers search it and drop it,
 * while each change goes through Modify, which takes the in-process mutex and an exclusive lock
 * file, loads, applies the change to the tree and saves it all back. Names of keys and values
 * match without regard to ASCII case. The file is a sequence of "[path]" lines, each followed by
 * its value lines as "name"=type:data, with %XX escapes keeping every entry on one line.
 */
#include "platform/os/registry_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "platform/os/os_error.h"
#include "platform/os/paths.h"
#include "platform/os/replacing_file.h"
#include "platform/os/settings_file.h"

// One key: its children and its values, both in insertion order, which is the order the file is
// written in.
struct RegistryStore::Key {
    std::string name;
    std::vector<Key> keys;
    std::vector<std::pair<std::string, RegistryValue>> values;
};

namespace {

// Case is folded for ASCII letters only: "Run" matches "RUN", but bytes outside a..z must be
// equal.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos)
            end = path.size();
        // Empty segments are skipped, so a path with leading, doubled or trailing backslashes
        // splits like "a\b", and an empty path gives no parts, which stands for the root.
        if (end > start)
            parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

const char* RootName(HKEY root) {
    switch (root) {
        case HKEY_CLASSES_ROOT:
            return "HKEY_CLASSES_ROOT";
        case HKEY_CURRENT_USER:
            return "HKEY_CURRENT_USER";
        case HKEY_LOCAL_MACHINE:
            return "HKEY_LOCAL_MACHINE";
        case HKEY_USERS:
            return "HKEY_USERS";
        case HKEY_CURRENT_CONFIG:
            return "HKEY_CURRENT_CONFIG";
        default:
            // An unknown root yields null, which FileName turns into an exception.
            return nullptr;
    }
}

// Control characters, "%" and the quote are written as %XX so that every entry stays on one line.
std::string Encode(std::string_view s) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || c == '%' || c == '"' || u == 0x7F) {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

bool Decode(std::string_view s, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        // The escape needs two more characters after the %; a % among the last two characters
        // fails.
        if (i + 2 >= s.size())
            return false;
        int v = 0;
        for (int k = 1; k <= 2; ++k) {
            const char c = s[i + static_cast<std::size_t>(k)];
            // Only uppercase hex, as Encode writes it, is accepted; any other character drives v
            // negative: "%4G" gives 4*16-1000.
            v = v * 16 + (c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1000);
        }
        if (v < 0)
            return false;
        out += static_cast<char>(v);
        i += 2;
    }
    return true;
}

template <typename K>
K* FindChild(K& key, std::string_view name) {
    for (auto& child : key.keys)
        if (SameName(child.name, name))
            return &child;
    return nullptr;
}

template <typename K>
K* FindKey(K& root, std::string_view path) {
    K* key = &root;
    for (const std::string& part : SplitPath(path)) {
        key = FindChild(*key, part);
        if (!key)
            return nullptr;
    }
    return key;
}

template <typename K>
K& CreatePath(K& root, const std::vector<std::string>& parts) {
    K* key = &root;
    for (const std::string& part : parts) {
        K* child = FindChild(*key, part);
        if (!child) {
            // The new key keeps the name as given; a later match in another case reuses it instead
            // of adding a twin.
            key->keys.push_back(K{part, {}, {}});
            child = &key->keys.back();
        }
        key = child;
    }
    return *key;
}

template <typename K>
void WriteKey(std::ostream& out, const K& key, const std::string& path) {
    // A root without values writes no header; its values, when there are some, go under "[]",
    // which reads back as the root.
    if (!path.empty() || !key.values.empty())
        out << '[' << Encode(path) << "]\n";
    for (const auto& [name, value] : key.values) {
        out << '"' << Encode(name) << "\"=";
        switch (value.type) {
            case TRegDataType::rdString:
                out << "str:" << Encode(value.text);
                break;
            case TRegDataType::rdExpandString:
                out << "expand:" << Encode(value.text);
                break;
            case TRegDataType::rdInteger:
                out << "int:" << value.integer;
                break;
            default:
                out << "none:";
                break;
        }
        out << '\n';
    }
    // Children are written depth-first after their parent's values, each under its full
    // backslash-joined path, so reading in order recreates the tree.
    for (const K& child : key.keys)
        WriteKey(out, child, path.empty() ? child.name : path + "\\" + child.name);
}

bool ParseValue(std::string_view line, std::string& name, RegistryValue& value) {
    if (line.size() < 2 || line[0] != '"')
        return false;
    // The name ends at the first quote followed by "=": Encode writes a quote in a name as %22, so
    // none can come earlier.
    const std::size_t close = line.find("\"=", 1);
    if (close == std::string_view::npos || !Decode(line.substr(1, close - 1), name))
        return false;
    std::string_view rest = line.substr(close + 2);
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos)
        return false;
    const std::string_view type = rest.substr(0, colon), data = rest.substr(colon + 1);
    if (type == "str" || type == "expand") {
        value.type = type == "str" ? TRegDataType::rdString : TRegDataType::rdExpandString;
        return Decode(data, value.text);
    }
    if (type == "int") {
        value.type = TRegDataType::rdInteger;
        try {
            std::size_t used = 0;
            // stoll throws on text that is no number or overflows long long; used must cover all
            // of data and the value must fit 32 bits, so "12x" and "4294967296" both fail.
            const long long v = std::stoll(std::string(data), &used);
            if (used != data.size() || v < INT32_MIN || v > INT32_MAX)
                return false;
            value.integer = static_cast<std::int32_t>(v);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    // A none value must carry no data, as WriteKey writes nothing after "none:".
    return type == "none" && data.empty();
}

// A file closes with EndLine, which its first line announces, so that one cut at the end of a line
// is told from a whole one. Files written before have neither and are read as they are; a file of
// either kind must end with a line end, as every line of this store does.
constexpr std::string_view EndLine = "; end";
constexpr std::string_view EndAnnounced = " (ends with \"; end\")";

std::string HeaderLine(const char* rootName) {
    return std::string("; registry ") + rootName + std::string(EndAnnounced);
}

[[noreturn]] void RaiseDamaged(const std::string& fileName, int lineNo) {
    throw ERegistryException("Registry file " + fileName + " is damaged at line " + std::to_string(lineNo));
}

template <typename K>
bool ParseLine(const std::string& line, K& tree, K*& current) {
    if (line[0] == '[' && line.back() == ']') {
        std::string path;
        if (!Decode(std::string_view(line).substr(1, line.size() - 2), path))
            return false;
        // A key header creates its whole path, and the value lines that follow go to that key.
        current = &CreatePath(tree, SplitPath(path));
        return true;
    }
    std::string name;
    RegistryValue value;
    if (!ParseValue(line, name, value))
        return false;
    current->values.emplace_back(std::move(name), std::move(value));
    return true;
}

template <typename K>
void ParseFile(const std::string& fileName, std::string_view text, K& tree) {
    // Only a first line that ends with the announcement makes EndLine required; a file without it
    // is read with no end check.
    const bool endAnnounced = text.substr(0, text.find('\n')).ends_with(EndAnnounced);
    bool ended = false;
    K* current = &tree;
    int lineNo = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t lineEnd = text.find('\n', pos);
        ++lineNo;
        if (lineEnd == std::string_view::npos)
            RaiseDamaged(fileName, lineNo);  // cut in the middle of its last line
        std::string line(text.substr(pos, lineEnd - pos));
        pos = lineEnd + 1;
        // A trailing CR is dropped, so lines ended with CRLF parse the same.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Past the end line only empty lines may follow.
        if (ended && !line.empty())
            RaiseDamaged(fileName, lineNo);
        if (endAnnounced && line == EndLine)
            ended = true;
        // Lines starting with ';', the header and the end line among them, are skipped.
        if (!line.empty() && line[0] != ';' && !ParseLine(line, tree, current))
            RaiseDamaged(fileName, lineNo);
    }
    // An announced file whose end line never came was cut at a line end.
    if (endAnnounced && !ended)
        throw ERegistryException("Registry file " + fileName + " is cut off: its last line, \"" +
                                 std::string(EndLine) + "\", is missing");
}

// An exclusive lock on a file beside the root file, for the read-change-write of one update.
class FileLock {
  public:
    explicit FileLock(const std::string& fileName) {
        fd_ = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0)
            throw ERegistryException("Cannot open registry lock " + fileName + ": " + std::strerror(errno));
        // flock is retried only when a signal interrupted it.
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    // Closing the descriptor releases the flock, so the lock lasts as long as this object.
    ~FileLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    int fd_ = -1;
};

}  // namespace

RegistryStore::RegistryStore(std::string directory) : directory_(std::move(directory)) {}

std::string RegistryStore::Directory() const {
    std::lock_guard lock(mutex_);
    return directory_;
}

void RegistryStore::SetDirectory(std::string directory) {
    std::lock_guard lock(mutex_);
    directory_ = std::move(directory);
}

std::string RegistryStore::FileName(HKEY root) const {
    const char* name = RootName(root);
    if (!name)
        throw ERegistryException("Unknown registry root key " + std::to_string(root));
    std::lock_guard lock(mutex_);
    return directory_ + "/" + name + ".reg";
}

RegistryStore::Key RegistryStore::Load(HKEY root) const {
    const std::string fileName = FileName(root);
    std::optional<std::string> text;
    try {
        text = ReadSettingsFile(fileName);
    } catch (const ESettingsFileError& e) {
        // A file that is there but cannot be read is no empty root: the next write would replace it.
        throw ERegistryException("Cannot read registry file " + fileName + ": " + e.Message);
    }
    Key tree;
    // No text gives an empty tree: the root then has no keys or values.
    if (text)
        ParseFile(fileName, *text, tree);
    return tree;
}

void RegistryStore::Save(HKEY root, const Key& tree) const {
    const std::string fileName = FileName(root);
    std::ostringstream out;
    out << HeaderLine(RootName(root)) << '\n';
    WriteKey(out, tree, "");
    out << EndLine << '\n';
    const std::string text = out.str();
    // The size is checked before writing, so a tree too big to store raises without
    // ReplaceFileContents being called.
    if (text.size() > MaxSettingsFileSize)
        throw ERegistryException("Registry file " + fileName + " would be larger than " +
                                 std::to_string(MaxSettingsFileSize) + " bytes");
    try {
        ReplaceFileContents(fileName, text, 0600);
    } catch (const EOSError& e) {
        throw ERegistryException("Cannot write registry file " + fileName + ": " +
                                 std::strerror(e.ErrorCode));
    }
}

template <typename Change>
auto RegistryStore::Modify(HKEY root, Change change) {
    // The mutex serializes threads of this process; the lock file below serializes processes, and
    // it is taken before Load so that no other writer's save can fall between this load and this
    // save.
    std::lock_guard lock(mutex_);
    const std::string fileName = FileName(root);
    std::error_code ec;
    // The directory is made first, since the lock file lies in it.
    std::filesystem::create_directories(std::filesystem::path(fileName).parent_path(), ec);
    if (ec)
        throw ERegistryException("Cannot create registry directory for " + fileName + ": " + ec.message());
    FileLock fileLock(fileName + ".lock");
    Key tree = Load(root);
    // The change's result is returned only after Save returns.
    auto result = change(tree);
    Save(root, tree);
    return result;
}

bool RegistryStore::KeyExists(HKEY root, std::string_view path) const {
    std::lock_guard lock(mutex_);
    Key tree = Load(root);
    return FindKey(tree, path) != nullptr;
}

std::vector<std::string> RegistryStore::SubKeyNames(HKEY root, std::string_view path) const {
    std::lock_guard lock(mutex_);
    Key tree = Load(root);
    std::vector<std::string> names;
    if (const Key* key = FindKey(tree, path))
        for (const Key& child : key->keys) names.push_back(child.name);
    return names;
}

std::vector<std::string> RegistryStore::ValueNames(HKEY root, std::string_view path) const {
    std::lock_guard lock(mutex_);
    Key tree = Load(root);
    std::vector<std::string> names;
    if (const Key* key = FindKey(tree, path))
        for (const auto& value : key->values) names.push_back(value.first);
    return names;
}

std::optional<RegistryValue> RegistryStore::ReadValue(HKEY root, std::string_view path,
                                                      std::string_view name) const {
    std::lock_guard lock(mutex_);
    Key tree = Load(root);
    // The first value whose name matches wins; WriteValue never adds a second match.
    if (const Key* key = FindKey(tree, path))
        for (const auto& value : key->values)
            if (SameName(value.first, name))
                return value.second;
    return std::nullopt;
}

void RegistryStore::CreateKey(HKEY root, std::string_view path) {
    Modify(root, [&](Key& tree) {
        CreatePath(tree, SplitPath(path));
        return true;
    });
}

void RegistryStore::WriteValue(HKEY root, std::string_view path, std::string_view name,
                               const RegistryValue& value) {
    Modify(root, [&](Key& tree) {
        // Writing a value creates any missing keys of its path.
        Key& key = CreatePath(tree, SplitPath(path));
        for (auto& existing : key.values) {
            if (SameName(existing.first, name)) {
                existing.second = value;
                return true;
            }
        }
        // A new name is added at the end, keeping the order of earlier values.
        key.values.emplace_back(std::string(name), value);
        return true;
    });
}

bool RegistryStore::DeleteValue(HKEY root, std::string_view path, std::string_view name) {
    return Modify(root, [&](Key& tree) {
        Key* key = FindKey(tree, path);
        if (!key)
            return false;
        for (auto it = key->values.begin(); it != key->values.end(); ++it) {
            if (SameName(it->first, name)) {
                key->values.erase(it);
                return true;
            }
        }
        return false;
    });
}

bool RegistryStore::DeleteKey(HKEY root, std::string_view path) {
    std::vector<std::string> parts = SplitPath(path);
    // An empty path names the root, which cannot be deleted: false, and the file is not touched.
    if (parts.empty())
        return false;
    const std::string last = parts.back();
    parts.pop_back();
    return Modify(root, [&](Key& tree) {
        Key* parent = &tree;
        for (const std::string& part : parts) {
            parent = FindChild(*parent, part);
            if (!parent)
                return false;
        }
        for (auto it = parent->keys.begin(); it != parent->keys.end(); ++it) {
            if (SameName(it->name, last)) {
                // Erasing the child drops its whole subtree with it.
                parent->keys.erase(it);
                return true;
            }
        }
        return false;
    });
}

std::string DefaultRegistryDirectory() {
    return UserConfigDir() + "/clinic-kiosk/registry";
}

RegistryStore& DefaultRegistryStore() {
    // Made on first use, with the directory of that moment; SetRegistryDirectory changes it
    // afterwards.
    static RegistryStore store(DefaultRegistryDirectory());
    return store;
}

void SetRegistryDirectory(std::string directory) {
    DefaultRegistryStore().SetDirectory(std::move(directory));
}
