// The games-service front: finds out which store installed the game and so which service to
// use, signs the player in, shows the service's screens, reports achievements and scores, and
// takes the per-class cloud slot text. It is itself a GamesService (the one the session hands
// to the game), passing calls on to a backend service only when one is in use.
//
// The desktop has no installer and no service: the provider stays UNKNOWN and every call is a
// quiet no-op. A real service plugs in as the backend; an installer answer picks it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/GamesService.h"

namespace bm {

// Asks the host system which store installed the game.
class InstallerQuery {
public:
    // The host-side helper class and its operation, on systems that have them.
    static constexpr const char* HELPER_CLASS = "com.quillfen.javautils.InstallerHelper";
    static constexpr const char* HELPER_OPERATION = "getInstallerPackage";
    virtual ~InstallerQuery() = default;
    // The installer's package name, or none.
    virtual std::optional<std::string> GetInstallerPackage() = 0;
};

// The desktop's answer: nothing installed the game.
class NoInstallerQuery : public InstallerQuery {
public:
    std::optional<std::string> GetInstallerPackage() override { return std::nullopt; }
};

class SocialAPI : public GamesService {
public:
    // UNKNOWN 0 (no games service), IOS 1, GOOGLE 2, AMAZON 3.
    using Provider = GamesProvider;

    // The name reserved for the saved game that would hold the cloud copy.
    static constexpr const char* SAVE_FILENAME = "GameProgress";
    static constexpr const char* NOT_SIGNED_IN_TITLE = "Not Signed In";
    static constexpr const char* NOT_SIGNED_IN_TEXT = "Cannot show Leaderboards as signin was rejected";
    static constexpr const char* NOT_SIGNED_IN_BUTTON = "OK";

    // Creation: picks the provider from the installer's answer and, for the Google service,
    // activates the backend and starts a silent sign-in.
    SocialAPI(std::unique_ptr<GamesService> backend, std::unique_ptr<InstallerQuery> installer);
    ~SocialAPI() override;

    Provider provider() const override { return provider_; }

    // Pending work for the next sign-in result.
    bool showAchievements = false;
    bool showLeaderboards = false;
    std::optional<std::string> showLeaderboardId;
    bool requestLoadData = false;
    // Hears a loaded cloud slot text.
    using LoadedCallback = std::function<void(const std::string& data)>;
    // The last load request.
    int loadSlotNum = 0;
    LoadedCallback onLoaded;

    // Opens the main dialog with a title, a description and one centred button (the scene
    // wires it to the game's popup dialog).
    std::function<void(const std::string& title, const std::string& description, const std::string& button)>
        openMessageDialog;

    // Continues whatever waited for a sign-in, then clears every pending flag.
    void ProcessAuthentication(bool success);
    void ShowAchievements();
    void ShowLeaderboards();
    void ShowLeaderboard(const std::string& id);
    void ShowLeaderboardNow(const std::string& id);
    void ReportAchievement(const std::string& id);
    // Hands a cloud slot text on: tests the sign-in and goes no further (no copy is stored).
    void SaveData(int slotNum, const std::string& data);
    // Requests a slot text, to be handed to onLoaded. Signed out, the request waits for the next
    // sign-in; signed in, no copy exists to deliver.
    void LoadData(int slotNum, LoadedCallback loaded, bool forced);

    // GamesService, as the game sees it.
    bool IsAvailable() const override { return provider_ != Provider::UNKNOWN; }
    bool IsSignedIn() const override;
    void ReportAchievement(const std::string& id, double percent) override;
    void ReportScore(const std::string& leaderboardId, int64_t score) override;
    void ShowAchievementsScreen() override { ShowAchievements(); }
    void ShowLeaderboardsScreen() override { ShowLeaderboards(); }
    void ShowLeaderboardScreen(const std::string& id) override { ShowLeaderboard(id); }

    GamesService& backend() { return *backend_; }

private:
    void StartInteractiveSignIn();

    std::unique_ptr<GamesService> backend_;
    std::unique_ptr<InstallerQuery> installer_;
    Provider provider_ = Provider::UNKNOWN;
};

class Session;

// The front the session's games service is, or null when the session has a bare service (the
// in-memory sessions of tests). Screens and the game controller reach it this way.
SocialAPI* FindSocialAPI(Session& session);

}  // namespace bm
