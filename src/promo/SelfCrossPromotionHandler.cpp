#include "promo/SelfCrossPromotionHandler.h"

#include <memory>
#include <utility>

#include "platform/Engine.h"
#include "platform/ProcessWide.h"
#include "platform/Sprite.h"
#include "platform/StorePages.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

bool SelfCrossPromotionHandler::_updatesChecked = false;

namespace {

ProcessWide::Registration resetPromo(&SelfCrossPromotionHandler::ResetState);

}  // namespace

void SelfCrossPromotionHandler::ResetState() { _updatesChecked = false; }

void SelfCrossPromotionHandler::Info(const std::string& line) {
    if (logOn) engine().log().Info(line);
}

// --- First frame -------------------------------------------------------------------------

void SelfCrossPromotionHandler::Start() {
    if (configFileUrl.empty()) return;  // no promotion configured: nothing shows, nothing is fetched
    PromoFileStore& files = engine().promoFiles();
    if (files.settingsFileExists()) {
        loadConfig();
        if (_currentDesc) {
            StartRoutine(updateUI(false));
        } else {
            checkForUpdates();  // the broken cache is out of the way: fetch a sound one
        }
    } else {
        checkForUpdates();
    }
    Info("SelfCrossPromo: data path: " + files.settingsFilePath().string());
}

// --- The descriptor ----------------------------------------------------------------------

std::optional<CrossPromoDescriptor> SelfCrossPromotionHandler::parseResponse(std::string_view json, const std::string& source) {
    return CrossPromoDescriptor::Parse(json, platformSuffix, source, engine().log());
}

void SelfCrossPromotionHandler::loadConfig() {
    PromoFileStore& files = engine().promoFiles();
    std::optional<std::string> text = files.ReadSettingsFile();
    _currentDesc = text ? parseResponse(*text, files.settingsFilePath().string()) : std::nullopt;
    // Kept, a file that does not parse would leave the window empty for good.
    if (!_currentDesc) files.MoveSettingsFileAside();
}

void SelfCrossPromotionHandler::checkForUpdates() {
    _updatesChecked = true;
    StartRoutine(DownloadJsonDescriptor());
}

TimedRoutine SelfCrossPromotionHandler::DownloadJsonDescriptor() {
    WebLimits limits = engine().web().defaults();
    limits.maxBytes = kMaxDescriptorBytes;
    WebResponse response = co_await engine().web().Fetch(configFileUrl, limits);
    if (!response.ok) {
        engine().log().Error("SelfCrossPromo: WWW error: " + response.error);
        co_return;
    }
    Info("SelfCrossPromo: Descriptor downloaded");
    co_await StartRoutine(updateMoreAppsPage(std::move(response.body)));
}

TimedRoutine SelfCrossPromotionHandler::updateMoreAppsPage(std::string responseJson) {
    PromoFileStore& files = engine().promoFiles();
    std::optional<CrossPromoDescriptor> desc = parseResponse(responseJson, "the downloaded descriptor");
    if (!desc) {
        engine().log().Error("SelfCrossPromo: Error parsing downloaded descriptor file");
        co_return;
    }
    bool forceReplace = false;
    if (files.settingsFileExists() && _currentDesc) {
        if (desc->Version <= _currentDesc->Version) {
            Info("SelfCrossPromo: Downloaded version is not new.");
            co_return;
        }
        for (int i = desc->AppsCount; i < _currentDesc->AppsCount; ++i) {
            if (files.imageFileExists(i)) files.DeleteImage(i);
        }
        forceReplace = true;
    } else {
        Info("SelfCrossPromo: First time file load");
    }
    // The record of icons starts afresh before the new text is stored, so that a crash before
    // the icons are in leaves them to be fetched at the next start.
    files.BeginVersion(desc->Version);
    std::string failure = files.WriteSettingsFile(responseJson);
    if (!failure.empty()) engine().log().Error("SelfCrossPromo: the descriptor was not stored (" + failure + ")");
    _currentDesc = std::move(desc);
    co_await StartRoutine(updateUI(forceReplace));
}

// --- The window --------------------------------------------------------------------------

TimedRoutine SelfCrossPromotionHandler::updateUI(bool forceReplace) {
    if (!_currentDesc) {
        engine().log().Error("SelfCrossPromo: desciptor is NULL");
        co_return;
    }
    PromoFileStore& files = engine().promoFiles();
    // One download after another, never in parallel.
    for (int i = 0; i < _currentDesc->AppsCount; ++i) {
        if (files.HasIconFor(i, _currentDesc->Version) && !forceReplace) continue;
        RoutineWithData<bool> download(*this, [this, i](RoutineWithData<bool>::Result result) { return downloadImage(i, result); });
        co_await download.handle;
        if (!download.result().value_or(false)) engine().log().Error("SelfCrossPromo: Failded to load image");
    }

    const std::vector<AppItem>& items = _currentDesc->Items;
    if (items.empty()) {
        // A descriptor without apps: the window has nothing to show.
        id.clear();
        if (PromoImage) PromoImage->enabled = false;
        if (PlayBtn) PlayBtn->RemoveAllListeners();
        if (OkBtn) OkBtn->RemoveAllListeners();
    } else {
        // The pick comes when the descriptor and icons have arrived, a moment the network
        // decides: it draws from a stream of its own, so the game plays the same without it.
        randomNumberofApps = engine().random("promo").Range(0, static_cast<int>(items.size()));
        const std::string chosen = items[static_cast<std::size_t>(randomNumberofApps)].Id;
        // The game never shows its own icon; a missing or refused picture shows nothing. The
        // window changes in one step once the picture is decoded, so that an icon never shows
        // with another app's link.
        std::shared_ptr<const Sprite> icon;
        if (PromoImage && chosen != engine().application().identifier()) {
            const int index = randomNumberofApps;
            if (std::optional<std::string> bytes = files.ReadImage(index)) {
                icon = co_await engine().pictures().Decode(std::make_shared<const std::string>(std::move(*bytes)),
                                                           files.imagePath(index).string());
                // Kept, a cached icon that the decoder refuses would be decoded again at every
                // start; aside, it is fetched again at the next.
                if (!icon) files.MoveImageAside(index);
            }
        }
        id = chosen;
        if (PromoImage) {
            PromoImage->sprite = icon;
            PromoImage->enabled = icon != nullptr;
        }
        SetActions(PlayBtn, id);
        SetActions(OkBtn, id);
    }
    SetActiveIfPresent(crossPromoWindow, !id.empty());
    if (!forceReplace && !_updatesChecked) checkForUpdates();
}

TimedRoutine SelfCrossPromotionHandler::downloadImage(int index, RoutineWithData<bool>::Result result) {
    *result = false;
    if (!_currentDesc || index < 0 || index >= static_cast<int>(_currentDesc->Items.size())) co_return;
    WebLimits limits = engine().web().defaults();
    limits.maxBytes = kMaxIconBytes;
    WebResponse response = co_await engine().web().Fetch(_currentDesc->Items[static_cast<std::size_t>(index)].IconUrl, limits);
    if (!response.ok) {
        engine().log().Error("SelfCrossPromo: WWW error: " + response.error);
        co_return;
    }
    // Only a picture the game can show replaces the icon on disk; the decoder's error line names
    // the app. It is decoded off the main thread, like every picture.
    auto body = std::make_shared<const std::string>(std::move(response.body));
    if (!co_await engine().pictures().Decode(body, "the icon of app " + std::to_string(index))) co_return;
    PromoFileStore& files = engine().promoFiles();
    std::string failure = files.WriteImage(index, *body);
    if (!failure.empty()) {
        engine().log().Error("SelfCrossPromo: icon " + std::to_string(index) + " was not stored (" + failure + ")");
        co_return;
    }
    files.RecordIcon(index);
    *result = true;
}

std::string SelfCrossPromotionHandler::StorePage(const std::string& appId) const {
    return StorePages::AppDetails(storeAddress, appId);
}

std::function<void()> SelfCrossPromotionHandler::getBtnAction(const std::string& appId) {
    return [page = StorePage(appId)] { Engine::Current().urlOpener().Open(page); };
}

// One action a button: a click opens the page of the app on show, never of the ones before.
void SelfCrossPromotionHandler::SetActions(Button* button, const std::string& appId) {
    if (!button) return;
    button->RemoveAllListeners();
    button->AddListener(getBtnAction(appId));
}
