/*
 * Loading reads the data files one after another, and each loader checks its file's shape before
 * storing it in the SampleData being built. The small readers at the top (member, textMember,
 * colour, list) report a problem by throwing DataFault, which ends the whole load at the first
 * fault. SampleData::load turns that into an error text and an empty result, so a caller never
 * receives half-loaded data. Overrides of configuration items are applied last, over the checked
 * items.
 */
#include "sampleserver/SampleData.h"

#include <fstream>
#include <set>
#include <sstream>

#include "sampleserver/PasswordCipher.h"

namespace sampleserver {

using nlohmann::json;

namespace {

// A fault in one data file; caught in load() and turned into its error text.
struct DataFault {
    std::string text;
};

// Being noreturn, it lets callers use a value straight after the check that would have failed, as
// readJson does with *text.
[[noreturn]] void fault(const std::string& file, const std::string& what) {
    throw DataFault{file + ": " + what};
}

std::optional<std::string> readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // An error in the middle of reading counts as unreadable, so a truncated text is not passed on
    // to the parser.
    if (in.bad())
        return std::nullopt;
    return text.str();
}

// With optional set, a file that cannot be read becomes an empty object, and the loader then falls
// back to its defaults. A file that can be read but holds broken JSON is a fault either way.
json readJson(const std::filesystem::path& folder, const std::string& file, bool optional = false) {
    auto text = readText(folder / file);
    if (!text) {
        if (optional)
            return json::object();
        fault(file, "cannot be read");
    }
    json parsed = json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded())
        fault(file, "is not valid JSON");
    return parsed;
}

// Returns a reference into object, so object must outlive its use. A key whose value is null
// counts as present; checking the type is left to the caller.
const json& member(const json& object, const char* key, const std::string& file) {
    if (!object.is_object() || !object.contains(key))
        fault(file, std::string("lacks ") + key);
    return object.at(key);
}

std::string textMember(const json& object, const char* key, const std::string& file) {
    const json& value = member(object, key, file);
    if (!value.is_string())
        fault(file, std::string(key) + " must be a text");
    return value.get<std::string>();
}

Rgb colour(const json& object, const char* key, const std::string& file) {
    auto rgb = Rgb::fromText(textMember(object, key, file));
    if (!rgb)
        fault(file, std::string(key) + " must be a colour \"#rrggbb\"");
    return *rgb;
}

// Hands back the same reference it was given, so the check can be wrapped around a loop or an
// assignment. An empty list passes.
const json& list(const json& value, const std::string& file, const char* what) {
    if (!value.is_array())
        fault(file, std::string(what) + " must be a list");
    for (const auto& element : value)
        if (!element.is_object())
            fault(file, std::string(what) + " must hold objects only");
    return value;
}

// The text form of an identifier as the client shows it: a text as it is, a number in decimal.
std::string idText(const json& value) {
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number_integer())
        return std::to_string(value.get<int64_t>());
    return {};
}

// V may have any JSON type, but it must exist, because SampleData::config reads it without looking
// for it first.
void loadConfig(SampleData& data, const json& file) {
    for (const auto& item : list(file, "config.json", "the file")) {
        textMember(item, "K", "config.json");
        member(item, "V", "config.json");
    }
    data.configItems = file;
}

void loadFunctions(SampleData& data, const json& file) {
    const char* name = "functions.json";
    std::set<std::string> ids;
    for (const auto& point : list(file, name, "the file")) {
        textMember(point, "Code", name);
        textMember(point, "Name", name);
        member(point, "Order", name);
        std::string id = idText(member(point, "ID", name));
        // Identifiers are compared in text form, so 7 and "7" are duplicates. An empty text means
        // the value was neither a text nor an integer, or was an empty text.
        if (id.empty() || !ids.insert(id).second)
            fault(name, "every ID must be a number or text, and unique");
    }
    // Parents are checked in a second pass because a child may stand before its parent in the
    // file. ParentID 0 marks a point without a parent, and needs no entry of its own.
    for (const auto& point : file) {
        std::string parent = idText(member(point, "ParentID", name));
        if (parent != "0" && !ids.count(parent))
            fault(name, "ParentID " + parent + " names no function point");
    }
    data.functionPoints = file;
}

void loadSignTypes(SampleData& data, const json& file) {
    const char* name = "signtypes.json";
    for (const auto& entry : list(file, name, "the file")) {
        SignType type{textMember(entry, "Code", name), textMember(entry, "Name", name),
                      textMember(entry, "account", name)};
        // Only these two profile fields can serve as the account of a sign-in method. Both are
        // among the texts that loadUsers demands of each user.
        if (type.accountField != "sno" && type.accountField != "cardno")
            fault(name, "account must be \"sno\" or \"cardno\"");
        data.signTypes.push_back(std::move(type));
    }
    if (data.signTypes.empty())
        fault(name, "names no sign-in method");
}

void loadPictures(SampleData& data, const json& file) {
    const char* name = "pictures.json";
    data.pictureItems = list(member(file, "answer", name), name, "answer");
    const json& images = member(file, "images", name);
    if (!images.is_object())
        fault(name, "images must be an object");
    for (const auto& [path, drawing] : images.items()) {
        if (path.empty() || path[0] != '/')
            fault(name, "picture paths begin with \"/\"");
        PictureDrawing picture;
        const json& width = member(drawing, "width", name);
        const json& height = member(drawing, "height", name);
        // The type is checked before the conversion, since get<int> would quietly cut a fraction
        // such as 10.5 down to 10.
        if (!width.is_number_integer() || !height.is_number_integer())
            fault(name, "bad size");
        picture.width = width.get<int>();
        picture.height = height.get<int>();
        // The lower bound keeps PngPicture from drawing an empty picture. The upper one limits its
        // pixel buffer to 4096 * 4096 * 3 = 50331648 bytes.
        if (picture.width < 1 || picture.width > 4096 || picture.height < 1 ||
            picture.height > 4096)
            fault(name, "picture sizes lie between 1 and 4096");
        picture.top = colour(drawing, "top", name);
        picture.bottom = colour(drawing, "bottom", name);
        data.pictures[path] = picture;
    }
    // This runs after the images are stored, because it looks each PicPath up among them. The
    // reverse is not required: an image that no item names is accepted.
    for (const auto& item : data.pictureItems) {
        textMember(item, "PicType", name);
        if (!data.pictures.count(textMember(item, "PicPath", name)))
            fault(name, "every PicPath needs its entry under images");
    }
}

void loadUsers(SampleData& data, const json& file) {
    const char* name = "users.json";
    std::set<std::string> snos, cards, ids;
    for (const auto& entry : list(file, name, "the file")) {
        SampleUser user;
        user.profile = member(entry, "profile", name);
        // These members are proved to be texts here, so the uniqueness check below compares real
        // values and not the empty text that SampleUser::text gives for a missing one.
        for (const char* key : {"sno", "cardno", "id", "name", "phone", "myfuncs"})
            textMember(user.profile, key, name);
        if (!snos.insert(user.text("sno")).second || !cards.insert(user.text("cardno")).second ||
            !ids.insert(user.text("id")).second)
            fault(name, "sno, cardno and id must be unique");
        auto password = PasswordHash::fromJson(member(entry, "password", name));
        if (!password)
            fault(name, "password must be {salt, iterations, hash}");
        user.password = *password;
        // A holder without "photo" has none.
        if (entry.contains("photo")) {
            // Once "photo" is present both colours are required, and hasPhoto is set only after
            // they have been read.
            const json& photo = member(entry, "photo", name);
            user.photoBackground = colour(photo, "background", name);
            user.photoFigure = colour(photo, "figure", name);
            user.hasPhoto = true;
        }
        user.card = member(entry, "card", name);
        if (!user.card.is_object())
            fault(name, "card must be an object");
        if (entry.contains("bankPassword")) {
            // A missing bankPassword leaves the optional empty, which is allowed. One that is
            // present but malformed is a fault, so a typing error cannot pass for a user without a
            // bank password.
            user.bankPassword = PasswordHash::fromJson(entry["bankPassword"]);
            if (!user.bankPassword)
                fault(name, "bankPassword must be {salt, iterations, hash}");
        }
        if (entry.contains("eaccounts")) {
            user.eaccounts = list(entry["eaccounts"], name, "eaccounts");
            for (const auto& account : user.eaccounts) {
                textMember(account, "acctype", name);
                textMember(account, "name", name);
                // Amounts are integers in fen, so 12.5 and even 12.0 are refused, as JSON numbers
                // with a decimal point are not integers.
                if (!member(account, "accamt", name).is_number_integer())
                    fault(name, "accamt must be whole fen");
            }
        }
        data.users.push_back(std::move(user));
    }
}

void loadMessages(SampleData& data, const json& file) {
    const char* name = "messages.json";
    data.cardMessages = list(member(file, "CardMsg", name), name, "CardMsg");
    data.personalMessages = list(member(file, "MyMsg", name), name, "MyMsg");
    for (const auto& message : data.cardMessages) {
        member(message, "ID", name);
        textMember(message, "Sno", name);
    }
    for (const auto& message : data.personalMessages) {
        member(message, "ID", name);
        // Receivers goes through list as well, so its elements must be objects and not bare
        // numbers or texts.
        list(member(message, "Receivers", name), name, "Receivers");
    }
}

void loadSettings(SampleData& data, const json& file) {
    const char* name = "server.json";
    if (!file.is_object())
        fault(name, "must be an object");
    // The default is set first and replaced only if the file names a key, so a missing
    // server.json, read as an empty object, still leaves a key. Whichever key results is then
    // checked.
    data.passwordKey = PasswordCipher::kDefaultKey;
    if (file.contains("passwordKey"))
        data.passwordKey = textMember(file, "passwordKey", name);
    // The key itself is never part of a message.
    if (!PasswordCipher::isUsableKey(data.passwordKey))
        fault(name, "passwordKey must be 8 ASCII characters that DES accepts");
}

}  // namespace

// Gives the empty text for a member that is missing or not a text, so callers cannot tell these
// from a member that is really empty.
std::string SampleUser::text(const char* key) const {
    auto it = profile.find(key);
    return it != profile.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The first item with this key wins. A text comes back without quotes, null and an unknown key as
// the empty text, and other values as JSON: the number 5 gives "5" and true gives "true".
std::string SampleData::config(const std::string& key) const {
    for (const auto& item : configItems) {
        if (item.value("K", std::string()) != key)
            continue;
        const json& value = item["V"];
        if (value.is_string())
            return value.get<std::string>();
        return value.is_null() ? std::string() : value.dump();
    }
    return {};
}

std::optional<SampleData> SampleData::load(
    const std::filesystem::path& folder,
    const std::vector<std::pair<std::string, std::string>>& overrides, std::string& error) {
    // Built locally and returned only at the end, so a failure discards whatever was loaded before
    // it. The error text is written on failure alone.
    SampleData data;
    data.folder = folder;
    try {
        loadConfig(data, readJson(folder, "config.json"));
        loadFunctions(data, readJson(folder, "functions.json"));
        loadSignTypes(data, readJson(folder, "signtypes.json"));
        loadPictures(data, readJson(folder, "pictures.json"));
        loadUsers(data, readJson(folder, "users.json"));
        loadMessages(data, readJson(folder, "messages.json"));
        loadSettings(data, readJson(folder, "server.json", /*optional=*/true));
        auto page = readText(folder / "update.html");
        if (!page)
            fault("update.html", "cannot be read");
        data.updatePage = std::move(*page);
    } catch (const DataFault& f) {
        error = f.text;
        // Only data faults and JSON library errors become an error text; other exceptions, such as
        // running out of memory, pass to the caller.
        return std::nullopt;
    } catch (const json::exception& e) {
        error = std::string("data: ") + e.what();
        return std::nullopt;
    }
    // An override replaces the value in each item with its key, or adds a new item when there is
    // none. The value becomes a text even where the file held a number, and of two overrides for
    // one key the later wins.
    for (const auto& [key, value] : overrides) {
        bool replaced = false;
        for (auto& item : data.configItems) {
            if (item["K"] == key) {
                item["V"] = value;
                replaced = true;
            }
        }
        if (!replaced)
            data.configItems.push_back({{"K", key}, {"V", value}});
    }
    return data;
}

}  // namespace sampleserver
