// UserDefaultKeys: the names under which the client keeps what its screens share in the
// user-defaults store. A screen names a key from here instead of spelling it, so that the writer
// and every reader of a value agree on one name.
//
// The client's own keys are written only by the client (core::ClientKeys keeps the server's
// configuration off them); the configuration keys are written from the server's configuration
// at start-up and read by the screens.
#pragma once

namespace core::keys {

// The server host the requests go to.
inline constexpr const char* Server = "Server";
// The session token of the signed-in user (see core::Session).
inline constexpr const char* SessionToken = "iPlanetDirectoryPro";

// The signed-in user, stored at sign-in: the holder's number, the system user id, the card
// account, the functions the user may reach, the name and the phone number.
inline constexpr const char* Sno = "snoKey";
inline constexpr const char* UserId = "UserIdKey";
inline constexpr const char* Account = "accountKey";
inline constexpr const char* AccessFunctions = "AccessFunctionKey";
inline constexpr const char* UserName = "userName";
inline constexpr const char* Phone = "phoneKey";

// Start-up marks: the first start done, whether the update page was left for later, whether a
// newer version is offered, the welcome picture's file and the banner pictures' files.
inline constexpr const char* FirstStart = "firstStart";
inline constexpr const char* ViewWill = "viewWill";
inline constexpr const char* NewVersion = "new";
inline constexpr const char* WelcomeImageUrl = "welcomeImageUrl";
inline constexpr const char* BannerImages = "MyImgageUrlNumber";

// The message poll's read marks: the highest card message and personal message seen.
inline constexpr const char* CardMessageMark = "flag";
inline constexpr const char* MyNewsMark = "MyNewsRead";

// Hand-overs between screens: the parameters of the function point opened last, the code of
// the fee list and of the OA category chosen, the holder number looked up, the history days.
inline constexpr const char* ParAs = "ParAsKey";
inline constexpr const char* FeeJudgeCode = "FeeJudgeCode";
inline constexpr const char* OAJudgeCode = "OAJudgeCode";
inline constexpr const char* QuerySno = "querysnoKey";
inline constexpr const char* BeginDate = "beginDate";
inline constexpr const char* EndDate = "endDate";

// The server's configuration the client reads: the offered version, whether the update is
// mandatory, its remark, the function-list version, the school code and name, the home's look.
inline constexpr const char* Version = "Vesion";
inline constexpr const char* IsMustUpgrade = "IsMustUpgrade";
inline constexpr const char* Remark = "Remark";
inline constexpr const char* FunctionListVersion = "FunVesion";
inline constexpr const char* SchoolCode = "SchCode";
inline constexpr const char* SchoolName = "SchName";
inline constexpr const char* FirstPage = "FirstPage";

}  // namespace core::keys
