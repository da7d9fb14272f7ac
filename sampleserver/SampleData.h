// SampleData: the sample school as read from the data folder at start-up.
//
// The folder holds JSON files: config.json (the configuration items {K, V}), functions.json
// (the function tree, as the client receives it), signtypes.json (the sign-in methods and the
// user field each one signs in by), pictures.json (the picture answer and how to draw each
// picture), users.json (user profiles, password digests, photo colours and card accounts),
// messages.json (card messages by holder number, personal messages by receiver), update.html
// (the update page) and server.json (the server's own settings: the password key). Everything
// is checked when it is read; the result is immutable and shared by every request.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "sampleserver/PasswordHash.h"
#include "sampleserver/PngPicture.h"

namespace sampleserver {

struct SignType {
    std::string code;
    std::string name;
    std::string accountField;  // "sno" or "cardno": the profile member the account must equal
};

struct PictureDrawing {
    int width = 0;
    int height = 0;
    Rgb top;
    Rgb bottom;
};

struct SampleUser {
    nlohmann::json profile;  // sno, cardno, id, name, phone, myfuncs: texts
    PasswordHash password;
    bool hasPhoto = false;  // a holder without a photo has its photo request refused
    Rgb photoBackground;
    Rgb photoFigure;
    nlohmann::json card;                       // the card-account object, as the client receives it
    std::optional<PasswordHash> bankPassword;  // of the bank card that tops the card up
    // The card's electronic accounts as the client receives them ({acctype, name, accamt...}),
    // at the start; a top-up changes the running copy kept by the card routes.
    nlohmann::json eaccounts = nlohmann::json::array();

    std::string text(const char* member) const;  // a profile member as text, "" when absent
};

struct SampleData {
    nlohmann::json configItems = nlohmann::json::array();  // [{K, V}] in file order
    nlohmann::json functionPoints = nlohmann::json::array();
    std::vector<SignType> signTypes;
    nlohmann::json pictureItems = nlohmann::json::array();  // [{PicType, PicPath}]
    std::map<std::string, PictureDrawing> pictures;         // by PicPath
    std::vector<SampleUser> users;
    nlohmann::json cardMessages = nlohmann::json::array();      // CardMsg elements with Sno
    nlohmann::json personalMessages = nlohmann::json::array();  // MyMsg elements with Receivers
    std::string updatePage;
    std::string passwordKey;
    std::filesystem::path folder;  // the data folder, for the families' own data files

    // The value of a configuration item as text ("" when there is none).
    std::string config(const std::string& key) const;

    // Reads and checks the folder, then applies `overrides` (K=V pairs replacing or adding
    // configuration items). On failure returns nullopt with `error` naming the file and fault.
    static std::optional<SampleData> load(
        const std::filesystem::path& folder,
        const std::vector<std::pair<std::string, std::string>>& overrides, std::string& error);
};

}  // namespace sampleserver
