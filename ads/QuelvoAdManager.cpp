/*
 * Fetches the feed once per ad kind, fills lists of pictures, links and counts that are matched by
 * position, and drives the banner and the interstitial from them. Fetches, downloads and the
 * banner's clock are routines that can interleave at their waits, so a download picks its list
 * only after its last wait. A picture passes a size and memory check, becomes a decode job keyed
 * by its link, and ends as a texture in the slot of its feed position. The showing code takes the
 * slots as they are, filled or still null.
 */
#include "ads/QuelvoAdManager.h"

#include <algorithm>

#include "ads/ad_feed.h"
#include "ads/ad_mediation.h"
#include "ads/ad_services.h"
#include "platform/core/engine.h"
#include "platform/image/picture.h"
#include "platform/image/picture_fit.h"
#include "platform/net/http_client.h"
#include "platform/ui/image.h"

namespace pellora {

namespace {

// Brings `index` back into a list of `size` entries (a later fetch may have shortened it).
int wrapped(int& index, std::size_t size) {
    // An empty list gives 0, which is still no valid position, so callers read through at() or
    // test for empty first. The caller's own index changes too: 5 in a list of 3 becomes 2.
    if (size == 0) return index = 0;
    const int n = static_cast<int>(size);
    index %= n;
    // The remainder keeps the sign of the index: -1 % 3 is -1, and adding 3 gives 2.
    if (index < 0) index += n;
    return index;
}

// Out of range yields a default value, a null texture or the number 0, which is how a count list
// shorter than the picture list stays readable.
template <class T>
T at(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : T{};
}

// A null texture is assigned like any other, so a slot still waiting for its download replaces the
// previous picture instead of leaving it under the new index.
void setPicture(pl::GameObject* object, const QuelvoAdManager::TexturePtr& texture) {
    if (!object) return;
    if (pl::RawImage* raw = object->getComponent<pl::RawImage>()) raw->texture = texture;
}

}  // namespace

void QuelvoAdManager::onFirstEnabled() {
    log("xxx AdsManager start()");
    // The mediation may be absent, so each later use of appM tests it first.
    appM = getComponent<AdMediation>();
    startRoutine(CheckInterstitial());
    startRoutine(CheckBanner());
    startRoutine(BannerKontrolTime());
}

// ----- feed

pl::Routine QuelvoAdManager::CheckBanner() {
    return CheckFeed(true);
}

pl::Routine QuelvoAdManager::CheckInterstitial() {
    return CheckFeed(false);
}

// Requests the feed, parses one side of it, replaces that side's lists and starts one download per
// picture. The early returns come before any member is changed, so after a failure the old lists
// stay and BannerKontrolTime tries again while the side's flag is false.
pl::Routine QuelvoAdManager::CheckFeed(bool banner) {
    pl::HttpClient* http = httpClient(engine());
    if (!http) co_return;
    const std::string url = adFeedUrl(engine());
    std::shared_ptr<pl::HttpRequest> request = http->getText(url);
    co_await pl::until_done(request);
    const pl::HttpResult& result = request->result();
    if (result.outcome != pl::HttpOutcome::Ok) co_return;  // transport failure
    // The status is not examined: an error page lacks this app's member.
    std::optional<AdFeedSide> side =
        parseAdFeed(result.body, appPackageId(engine()),
                    banner ? AdFeedKind::Banner : AdFeedKind::Gecis, &engine().log());
    if (!side) co_return;
    // Must be set before the downloads below start, since DownloadImage resolves relative picture
    // links against it.
    feedUrl_ = url;

    const std::vector<std::string> img = std::move(side->pictures);
    const int pictures = static_cast<int>(img.size());
    if (banner) {
        isBannerLoaded = true;
        // Every slot is made now, as null, so that downloads may finish in any order and each
        // still finds its position. A repeated fetch drops this side's earlier textures here.
        AdBannerTextures.assign(img.size(), nullptr);
        AdBannerUrls = std::move(side->links);
        bannerRefreshSecond = std::move(side->counts);
        bannerRandom = side->random;
    } else {
        isGecisLoaded = true;
        AdGecisTextures.assign(img.size(), nullptr);
        AdGecisUrls = std::move(side->links);
        gecisRefreshSayisi = std::move(side->counts);
        gecisRandom = side->random;
    }
    for (int i = 0; i < pictures; ++i) {
        if (banner)
            startRoutine(DownloadBannerImage(img[static_cast<std::size_t>(i)], i));
        else
            startRoutine(DownloadGecisImage(img[static_cast<std::size_t>(i)], i));
    }
    // Only random mode picks a new starting position. Otherwise the index carries over from the
    // previous feed and is wrapped when it is next used.
    if (banner && bannerRandom == 1)
        aktifBannerIndex = random().range(0, static_cast<int>(AdBannerTextures.size()));
    if (!banner && gecisRandom == 1)
        aktifGecisIndex = random().range(0, static_cast<int>(AdGecisTextures.size()));
}

pl::Routine QuelvoAdManager::DownloadBannerImage(std::string MediaUrl, int index) {
    return DownloadImage(true, std::move(MediaUrl), index);
}

pl::Routine QuelvoAdManager::DownloadGecisImage(std::string MediaUrl, int index) {
    return DownloadImage(false, std::move(MediaUrl), index);
}

// MediaUrl is taken by value because the routine outlives the call that started it: the list in
// CheckFeed is gone once that routine ends, and a reference would dangle after the first wait.
pl::Routine QuelvoAdManager::DownloadImage(bool banner, std::string MediaUrl, int index) {
    pl::HttpClient* http = httpClient(engine());
    const std::string url = resolveFeedLink(feedUrl_, MediaUrl);
    if (!http || url.empty()) co_return;
    std::shared_ptr<pl::HttpRequest> request = http->getBytes(url);
    co_await pl::until_done(request);
    if (!request->result().ok()) co_return;  // the slot stays empty
    TexturePtr texture = knownPicture(url);
    if (!texture) {
        // Handing a file over takes this thread milliseconds (a browser's decoder more for a
        // larger file), and a feed's pictures tend to come in the same frame: one a frame.
        co_await pl::until([this] { return work_.lastStartFrame != time().frameCount(); });
        // Claims this frame, since the other waiting downloads test the same field. The picture is
        // then looked up again because another routine may have finished it during the wait.
        work_.lastStartFrame = time().frameCount();
        texture = knownPicture(url);
    }
    if (!texture) {
        std::shared_ptr<pl::PictureDecoder::Job> job = startDecoding(url, request->result().body);
        request.reset();  // the job holds the bytes now
        if (!job) co_return;
        co_await pl::until_done(job);
        texture = pictureFrom(url, *job);
        if (!texture) co_return;
    }
    // Into the list current now: a fetch that completed meanwhile may have replaced it.
    std::vector<TexturePtr>& list = banner ? AdBannerTextures : AdGecisTextures;
    // A newer feed may list fewer pictures; one whose position no longer exists is dropped.
    if (index < 0 || index >= static_cast<int>(list.size())) co_return;
    // No wait lies between taking the texture from the job and listing it here. Another routine
    // waiting on the same job therefore finds it through knownPicture when its turn comes.
    list[static_cast<std::size_t>(index)] = std::move(texture);
}

// A 1080 x 2400 screen allows sides up to 4800 and 5,184,000 pixels. For 320 x 480 the full-HD
// floor applies: sides up to 1920 and 2,073,600 pixels. The 64-bit operands keep the products from
// overflowing, and a screen side of 0 counts as 1.
pl::PictureLimits adPictureLimits(int screenWidth, int screenHeight) {
    const std::int64_t w = std::max(screenWidth, 1), h = std::max(screenHeight, 1);
    pl::PictureLimits limits;
    limits.maxWidth = limits.maxHeight =
        static_cast<int>(std::max<std::int64_t>(2 * std::max(w, h), 1920));
    limits.maxPixels = std::max<std::int64_t>(2 * w * h, 1920 * 1080);
    return limits;
}

// Matches on the texture's name, which pictureFrom sets to the resolved link. Callers must pass
// the link in that same resolved form or sharing stops working.
QuelvoAdManager::TexturePtr QuelvoAdManager::knownPicture(const std::string& url) const {
    for (const auto* list : {&AdBannerTextures, &AdGecisTextures})
        for (const TexturePtr& t : *list)
            if (t && t->name == url) return t;
    return nullptr;
}

std::int64_t QuelvoAdManager::pictureBytes() const {
    std::int64_t bytes = 0;
    std::vector<const pl::Texture*> seen;
    for (const auto* list : {&AdBannerTextures, &AdGecisTextures})
        for (const TexturePtr& t : *list) {
            // Slots may share one texture, so pointers are compared: a 1000 x 500 picture listed
            // twice adds 2,000,000 bytes once.
            if (!t || std::find(seen.begin(), seen.end(), t.get()) != seen.end()) continue;
            seen.push_back(t.get());
            // Counted whether or not the CPU copy went: the GPU holds the same bytes.
            bytes += static_cast<std::int64_t>(t->width()) * t->height() * 4;
        }
    // Running jobs count with their final size, so several downloads arriving together cannot each
    // pass the limit on the same free space.
    for (const auto& [url, d] : work_.decoding)
        bytes += d.bytes;
    return bytes;
}

std::shared_ptr<pl::PictureDecoder::Job> QuelvoAdManager::startDecoding(const std::string& url,
                                                                        const std::string& body) {
    // The entry stays until pictureFrom removes it, so a second listing of the link joins the job
    // without being charged again.
    if (auto it = work_.decoding.find(url); it != work_.decoding.end()) return it->second.job;
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(body.data()),
                                              body.size());
    pl::PictureSize size;
    if (!pl::readPictureSize(bytes, size)) {
        log("qv: picture " + url + " not used: not a picture");
        return nullptr;
    }
    const int sw = engine().screen().width, sh = engine().screen().height;
    const pl::PictureLimits limits = adPictureLimits(sw, sh);
    if (!limits.allows(size.width, size.height)) {
        log("qv: picture " + url + " not used: too large: " + std::to_string(size.width) + " x " +
            std::to_string(size.height) + " for a " + std::to_string(sw) + " x " +
            std::to_string(sh) + " screen");
        return nullptr;
    }
    // The charge is for the size after shrinking to the screen, not for the size in the file.
    const pl::PictureSize fitted = pl::fittedSize(size.width, size.height, sw, sh);
    const std::int64_t need = static_cast<std::int64_t>(fitted.width) * fitted.height * 4;
    // On a 1080 x 2400 screen this is 31,104,000 bytes, logged as 29 MB. A full-screen picture
    // needs 10,368,000, so three just fit and a fourth is refused.
    const std::int64_t cap = std::int64_t{kAdPictureScreenfuls} * sw * sh * 4;
    if (pictureBytes() + need > cap) {
        log("qv: picture " + url + " not used: the ad pictures would take more than " +
            std::to_string(cap >> 20) + " MB");
        return nullptr;
    }
    if (!work_.decoder) work_.decoder = std::make_unique<pl::PictureDecoder>();
    // The bytes so far are only a view into the response body, which the caller releases after
    // this call. This copy lives on in the job's entry and later in the texture's remake function.
    auto file = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    auto job = work_.decoder->decode(*file, limits, sw, sh);
    work_.decoding[url] = {job, need, std::move(file), limits, sw, sh};
    return job;
}

QuelvoAdManager::TexturePtr QuelvoAdManager::pictureFrom(const std::string& url,
                                                         pl::PictureDecoder::Job& job) {
    if (TexturePtr t = knownPicture(url)) return t;
    // Comparing the job as well as the link keeps a late waiter from removing the entry of a newer
    // job for the same link.
    auto it = work_.decoding.find(url);
    if (it == work_.decoding.end() || it->second.job.get() != &job)
        return nullptr;  // another took it
    const Decoding done = std::move(it->second);
    // Removed on failure as well: the reserved bytes become free, the other waiters find no entry
    // and log nothing, and a later fetch can try the link again.
    work_.decoding.erase(it);
    if (!job.picture().valid()) {
        log("qv: picture " + url + " not used: " + job.error());
        return nullptr;
    }
    auto texture = pl::Texture::fromPicture(std::move(job.picture()));
    texture->name = url;
    texture->setGpuOnly(true);
    // The function holds the file and the original limits and fit by value, so a remake repeats
    // the first decode and does not depend on this component or the current screen size.
    texture->setRemake(
        [file = done.file, limits = done.limits, w = done.fitWidth, h = done.fitHeight] {
            return pl::decodeFittedPicture(*file, limits, w, h);
        });
    return texture;
}

// Looks every 10 seconds for a side whose feed has not been read and fetches it again. Once both
// flags are set, the loop only wakes and checks.
pl::Routine QuelvoAdManager::BannerKontrolTime() {
    for (;;) {
        if (!isBannerLoaded) startRoutine(CheckBanner());
        if (!isGecisLoaded) startRoutine(CheckInterstitial());
        co_await pl::wait_seconds(10);
    }
}

// ----- choosing

void QuelvoAdManager::GecisIndexBelirle() {
    // Any value but 1 means in turn: with 3 links, index 2 is followed by 0. Without links the
    // index stays where it is.
    if (gecisRandom == 1)
        aktifGecisIndex = random().range(0, static_cast<int>(AdGecisTextures.size()));
    else if (!AdGecisUrls.empty())
        aktifGecisIndex = (aktifGecisIndex + 1) % static_cast<int>(AdGecisUrls.size());
}

void QuelvoAdManager::BannerIndexBelirle() {
    if (bannerRandom == 1)
        aktifBannerIndex = random().range(0, static_cast<int>(AdBannerTextures.size()));
    else if (!AdBannerUrls.empty())
        aktifBannerIndex = (aktifBannerIndex + 1) % static_cast<int>(AdBannerUrls.size());
}

// ----- interstitial

bool QuelvoAdManager::IsLoadedInterstitial() const {
    // The slots exist as soon as the feed is read, so this can be true before any picture has
    // arrived.
    return !AdGecisTextures.empty();
}

void QuelvoAdManager::LoadInterstitial() {
    startRoutine(CheckInterstitial());
}

void QuelvoAdManager::ShowInterstitial() {
    if (appM) appM->BannerReklamGizle("");
    if (AdGecisTextures.empty()) {
        startRoutine(CheckInterstitial());
        return;
    }
    wrapped(aktifGecisIndex, AdGecisTextures.size());
    // With a count of 2, two showings raise the counter to 2, and the third call resets it and
    // moves on before filling the canvas. A missing count reads as 0, so the index then moves at
    // every call.
    if (gecisReklamSayisi >= at(gecisRefreshSayisi, aktifGecisIndex)) {
        gecisReklamSayisi = 0;
        GecisIndexBelirle();
    }
    GecisReklamDoldurAc();
    ++gecisReklamSayisi;
    OyunPauseEt();
}

void QuelvoAdManager::GecisReklamDoldurAc() {
    if (appM) appM->gecisReklamiAcikMi = true;
    pl::GameObject* canvas = ObjeBul("AdsCanvas");
    if (!canvas) return;
    canvas->setActive(true);
    // The reference and the flag work as a pair: onFrame reads a set flag with an empty reference
    // as a canvas that went with its scene.
    shownInterstitial_ = canvas;
    interstitialShown_ = true;
    pl::GameObject* first = canvas->child(0);
    pl::GameObject* picture = first ? first->child(0) : nullptr;
    setPicture(picture, at(AdGecisTextures, wrapped(aktifGecisIndex, AdGecisTextures.size())));
}

void QuelvoAdManager::CloseInterstitial() {
    // Both are cleared on a regular close, so that onFrame does not take it for a lost canvas.
    interstitialShown_ = false;
    shownInterstitial_.reset();
    OyunPlayEt();
    if (appM) appM->BannerReklamGoster();
    if (pl::GameObject* canvas = ObjeBul("AdsCanvas")) canvas->setActive(false);
    if (appM) appM->gecisReklamiAcikMi = false;
}

// The interstitial's close control lives on its canvas in the scene. When the scene is reloaded
// while it is up, nothing could close it any more and the game would stay paused: the game goes
// on as if it had been closed.
void QuelvoAdManager::onFrame() {
    if (!interstitialShown_ || shownInterstitial_) return;
    // Cleared first, so the game is resumed once per lost interstitial and not on every frame.
    interstitialShown_ = false;
    log("xxx QuelvoAdManager: the interstitial went with its scene; the game goes on");
    OyunPlayEt();
    if (appM) appM->gecisReklamiAcikMi = false;
}

bool QuelvoAdManager::IsInterstitialOpen() const {
    const pl::GameObject* canvas = ObjeBul("AdsCanvas");
    return canvas && canvas->activeSelf();
}

// ----- banner

bool QuelvoAdManager::IsLoadedBanner() const {
    return !AdBannerTextures.empty();
}

void QuelvoAdManager::LoadBanner() {
    startRoutine(CheckBanner());
}

// Follows the first child three levels down from the tagged canvas. Reordering those children in
// the scene would point the banner at another object.
pl::GameObject* QuelvoAdManager::bannerPictureObject() const {
    pl::GameObject* canvas = engine().findWithTag("bannerCanvas");
    pl::GameObject* a = canvas ? canvas->child(0) : nullptr;
    pl::GameObject* b = a ? a->child(0) : nullptr;
    return b ? b->child(0) : nullptr;
}

void QuelvoAdManager::ShowBanner() {
    log("xxx QuelvoAdManager ShowBanner()");
    if (AdBannerTextures.empty()) {
        log("xxx QuelvoAdManager ShowBanner() - AdBannerTextures.Count == 0");
        startRoutine(CheckBanner());
        return;
    }
    log("xxx QuelvoAdManager ShowBanner() - AdBannerTextures.Count > 0");
    bannerTime = 0;
    if (pl::GameObject* picture = bannerPictureObject()) {
        picture->setActive(true);
        setPicture(picture,
                   at(AdBannerTextures, wrapped(aktifBannerIndex, AdBannerTextures.size())));
    }
    // One ticker per component: a new showing starts the count afresh.
    if (ticker_ != 0) stopRoutine(ticker_);
    // The id is kept so that the next showing can stop this ticker; two running at once would
    // count bannerTime twice as fast.
    ticker_ = startRoutine(Zaman());
}

void QuelvoAdManager::HideBanner() {
    log("xxx QuelvoAdManager HideBanner()");
    // Only the picture is hidden. The ticker runs on, so the banner index can keep moving until
    // ShowBanner starts a new count.
    if (pl::GameObject* picture = bannerPictureObject()) picture->setActive(false);
}

pl::Routine QuelvoAdManager::Zaman() {
    for (;;) {
        // Ticks before the first wait, so bannerTime is already 1 when the routine first pauses.
        TimeCount();
        co_await pl::wait_seconds(1);
    }
}

void QuelvoAdManager::TimeCount() {
    ++bannerTime;
    const int stay = at(bannerRefreshSecond, wrapped(aktifBannerIndex, bannerRefreshSecond.size()));
    // A stay of 5 moves on at the tick that brings bannerTime to 6; a stay of 0 moves on at every
    // tick.
    if (bannerTime > stay) SonrakiBannereGec();
}

void QuelvoAdManager::SonrakiBannereGec() {
    bannerTime = 0;
    BannerIndexBelirle();
    // The rotation repaints the object the mediation refers to, while ShowBanner finds its object
    // through the canvas tag. Without a mediation only the index advances.
    if (appM)
        setPicture(appM->bannerAdsImgObj.get(),
                   at(AdBannerTextures, wrapped(aktifBannerIndex, AdBannerTextures.size())));
}

int QuelvoAdManager::bannerTickerCount() const {
    // The id outlives a routine that was stopped, so a nonzero value alone does not prove that the
    // ticker runs.
    return ticker_ != 0 && isRoutineRunning(ticker_) ? 1 : 0;
}

// ----- links, pause, search, listener

void QuelvoAdManager::openLink(const std::vector<std::string>& links, int& index) {
    // Tested before wrapping, because the 0 that wrapped() gives for an empty list would be read
    // out of bounds.
    if (links.empty()) return;
    openAdLink(engine(), "qv", links[static_cast<std::size_t>(wrapped(index, links.size()))]);
}

void QuelvoAdManager::OpenBannerUrl() {
    openLink(AdBannerUrls, aktifBannerIndex);
}

void QuelvoAdManager::OpenGecisUrl() {
    openLink(AdGecisUrls, aktifGecisIndex);
}

void QuelvoAdManager::OyunPauseEt() {
    engine().time().setTimeScale(0);
}

void QuelvoAdManager::OyunPlayEt() {
    // Sets the scale to 1 whatever it was before the pause.
    engine().time().setTimeScale(1);
}

pl::GameObject* QuelvoAdManager::ObjeBul(std::string objeAd) const {
    return findInActiveScene(engine(), objeAd);
}

pl::GameObject* QuelvoAdManager::ObjeBul2(const std::string& objeAd, pl::GameObject* go) const {
    return findDescendantNamed(go, objeAd);
}

void QuelvoAdManager::BannerHandleAdOpened() {
    log("Quelvo banner açıldı...");
}

void QuelvoAdManager::BannerHandleAdClosed() {
    log("Quelvo banner kapatıldı...");
}

const pl::OperationTable& QuelvoAdManager::operations() const {
    // Built on the first call and shared by all instances, as it holds member pointers and no
    // object. The methods listed take no arguments.
    static const pl::OperationTable table{
        pl::op("ShowBanner", &QuelvoAdManager::ShowBanner),
        pl::op("HideBanner", &QuelvoAdManager::HideBanner),
        pl::op("LoadBanner", &QuelvoAdManager::LoadBanner),
        pl::op("ShowInterstitial", &QuelvoAdManager::ShowInterstitial),
        pl::op("LoadInterstitial", &QuelvoAdManager::LoadInterstitial),
        pl::op("CloseInterstitial", &QuelvoAdManager::CloseInterstitial),
        pl::op("OpenBannerUrl", &QuelvoAdManager::OpenBannerUrl),
        pl::op("OpenGecisUrl", &QuelvoAdManager::OpenGecisUrl),
        pl::op("OyunPauseEt", &QuelvoAdManager::OyunPauseEt),
        pl::op("OyunPlayEt", &QuelvoAdManager::OyunPlayEt),
        pl::op("GecisIndexBelirle", &QuelvoAdManager::GecisIndexBelirle),
        pl::op("BannerIndexBelirle", &QuelvoAdManager::BannerIndexBelirle),
        pl::op("GecisReklamDoldurAc", &QuelvoAdManager::GecisReklamDoldurAc),
        pl::op("SonrakiBannereGec", &QuelvoAdManager::SonrakiBannereGec),
        pl::op("BannerHandleAdOpened", &QuelvoAdManager::BannerHandleAdOpened),
        pl::op("BannerHandleAdClosed", &QuelvoAdManager::BannerHandleAdClosed),
    };
    return table;
}

void QuelvoAdManager::remapRefs(const pl::RefRemap& remap) {
    remap(appM);
}

}  // namespace pellora
