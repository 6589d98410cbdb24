/*
 * Routes the game's calls to a backend service, depending on the provider the constructor picks
 * and on whether the player is signed in. A request for a screen made while signed out is noted in
 * a pending member and starts an interactive sign-in. The answer arrives in ProcessAuthentication,
 * which serves what is noted and clears it. Reports of scores and achievements do not wait: signed
 * out, they are dropped.
 */
#include "persistence/SocialAPI.h"

#include <string_view>

#include "model/Session.h"

namespace bm {

namespace {

// A string shorter than the prefix is compared whole and simply does not match.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

// Null arguments are replaced by do-nothing objects, so the other methods use backend_ without a
// null test.
SocialAPI::SocialAPI(std::unique_ptr<GamesService> backend, std::unique_ptr<InstallerQuery> installer)
    : backend_(backend ? std::move(backend) : std::make_unique<NullGamesService>()),
      installer_(installer ? std::move(installer) : std::make_unique<NoInstallerQuery>()) {
    const std::optional<std::string> package = installer_->GetInstallerPackage();
    if (!package) return;
    // Here only the provider is set; no silent sign-in is started, so the first sign-in comes from
    // a request to show something.
    if (StartsWith(*package, "com.amazon")) {
        provider_ = Provider::AMAZON;
    } else if (*package == "com.android.vending" || StartsWith(*package, "com.google.")) {
        // Set before the sign-in starts, so a backend that answers at once sees its provider.
        provider_ = Provider::GOOGLE;
        backend_->Activate();
        // The callback holds this object's address, so it may run only while the object lives.
        backend_->Authenticate(false, [this](bool ok) { ProcessAuthentication(ok); });
    }
}

SocialAPI::~SocialAPI() = default;

bool SocialAPI::IsSignedIn() const { return provider_ != Provider::UNKNOWN && backend_->IsSignedIn(); }

void SocialAPI::StartInteractiveSignIn() {
    backend_->Authenticate(true, [this](bool ok) { ProcessAuthentication(ok); });
}

// One answer serves everything that is pending. A rejected sign-in is reported only for the
// leaderboards, and only if a dialog is wired.
void SocialAPI::ProcessAuthentication(bool success) {
    if (success) {
        if (showAchievements) backend_->ShowAchievementsScreen();
        if (showLeaderboards) backend_->ShowLeaderboardsScreen();
        if (showLeaderboardId) ShowLeaderboardNow(*showLeaderboardId);
        if (requestLoadData) LoadData(loadSlotNum, onLoaded, false);
    } else if (showLeaderboards && openMessageDialog) {
        openMessageDialog(NOT_SIGNED_IN_TITLE, NOT_SIGNED_IN_TEXT, NOT_SIGNED_IN_BUTTON);
    }
    // Cleared after a failure too, or a later sign-in would open a screen the player asked for
    // long before.
    showLeaderboardId.reset();
    showAchievements = false;
    showLeaderboards = false;
    requestLoadData = false;
}

void SocialAPI::ShowAchievements() {
    if (provider_ == Provider::UNKNOWN) return;
    if (IsSignedIn()) {
        backend_->ShowAchievementsScreen();
        return;
    }
    // Noted before the sign-in starts, because a backend may answer within the call.
    showAchievements = true;
    StartInteractiveSignIn();
}

void SocialAPI::ShowLeaderboards() {
    if (provider_ == Provider::UNKNOWN) return;
    if (!IsSignedIn()) {
        showLeaderboards = true;
        StartInteractiveSignIn();
        return;
    }
    if (provider_ != Provider::IOS) backend_->ShowLeaderboardsScreen();
}

void SocialAPI::ShowLeaderboard(const std::string& id) {
    if (provider_ == Provider::UNKNOWN) return;
    if (IsSignedIn()) {
        ShowLeaderboardNow(id);
        return;
    }
    showLeaderboardId = id;
    StartInteractiveSignIn();
}

void SocialAPI::ShowLeaderboardNow(const std::string& id) {
    // A single board is opened only for the Google provider; for others the request ends here
    // without a message.
    if (provider_ == Provider::GOOGLE) backend_->ShowLeaderboardScreen(id);
}

// Without a percentage the achievement counts as complete.
void SocialAPI::ReportAchievement(const std::string& id) { ReportAchievement(id, 100.0); }

void SocialAPI::ReportAchievement(const std::string& id, double percent) {
    // Nothing is queued, so a report made while signed out is not sent later.
    if (provider_ == Provider::UNKNOWN || provider_ == Provider::IOS || !IsSignedIn()) return;
    backend_->ReportAchievement(id, percent);
}

void SocialAPI::ReportScore(const std::string& leaderboardId, int64_t score) {
    if (provider_ == Provider::UNKNOWN || !IsSignedIn()) return;
    backend_->ReportScore(leaderboardId, score);
}

void SocialAPI::SaveData(int slotNum, const std::string& data) {
    (void)slotNum;
    (void)data;
    // Without a transport the text goes nowhere; a service that stores it would write the
    // saved game SAVE_FILENAME here once signed in.
    if (!IsSignedIn()) return;
}

void SocialAPI::LoadData(int slotNum, LoadedCallback loaded, bool forced) {
    (void)forced;
    // There is room for one request: a newer one replaces the slot and callback of an older one
    // still waiting.
    loadSlotNum = slotNum;
    onLoaded = std::move(loaded);
    if (!IsSignedIn()) {
        requestLoadData = true;
        return;
    }
    // Signed in: with no stored copy there is nothing to deliver and no callback is made.
}

SocialAPI* FindSocialAPI(Session& session) { return dynamic_cast<SocialAPI*>(&session.games()); }

}  // namespace bm
