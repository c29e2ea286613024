#pragma once
// The in-house cross-promotion ads, on the application object beside the mediation: the feed
// "/quelvoAd.txt" (one member per app package identifier) names the banners and interstitials
// of this app, their links, how long each banner stays and how many showings in a row each
// interstitial gets. This component reads the feed, downloads the pictures, shows, rotates and
// hides the banner (the picture inside "bannerCanvas"), shows and closes the interstitial
// ("AdsCanvas", with the game paused while it is up) and opens the promoted links.
//
// Feed data is outside input: link and refresh lists shorter than the picture list read as
// empty links and 0 seconds, indices wrap into the lists, and only web and store links open.
// Pictures are bounded before a pixel is decoded: a few per kind (ad_feed.h), each at most about
// twice the screen's size (adPictureLimits), all together a few screenfuls
// (kAdPictureScreenfuls). They are decoded on a worker thread, shrunk to fit the screen, shared
// when listed twice, and handed to the GPU without a CPU copy.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/image/picture_decoder.h"
#include "platform/render/texture.h"

namespace pellora {

class AdMediation;

// Decoded ad pictures may take this many screens' worth of RGBA bytes in all.
inline constexpr int kAdPictureScreenfuls = 3;
// The largest ad picture read for a `screenWidth` x `screenHeight` screen: twice its pixels and
// sides twice its longer side, but never less than a full-HD picture.
pl::PictureLimits adPictureLimits(int screenWidth, int screenHeight);

class QuelvoAdManager : public pl::ComponentOf<QuelvoAdManager> {
    PL_COMPONENT("QuelvoAdManager");

  public:
    using TexturePtr = std::shared_ptr<pl::Texture>;

    pl::Ref<AdMediation> appM;
    std::vector<std::string> AdBannerUrls;     // link of each banner
    std::vector<std::string> AdGecisUrls;      // link of each interstitial
    std::vector<TexturePtr> AdBannerTextures;  // picture of each banner; empty until downloaded
    std::vector<TexturePtr> AdGecisTextures;   // picture of each interstitial
    int aktifBannerIndex = 0;                  // the banner now shown
    int aktifGecisIndex = 0;                   // the interstitial now due
    int bannerTime = 0;                        // ticks since the current banner was put up
    int gecisReklamSayisi = 0;                 // showings of the current interstitial in a row
    int bannerRandom = 0;                      // 1: banners at random, else in turn
    int gecisRandom = 0;                       // 1: interstitials at random, else in turn
    std::vector<int> bannerRefreshSecond;      // seconds each banner stays
    std::vector<int> gecisRefreshSayisi;       // showings in a row of each interstitial
    bool isBannerLoaded = false;  // the feed was read with a member for this app (banner side)
    bool isGecisLoaded = false;   // the same, interstitial side

    // Starts both feed fetches and the watchdog.
    void onFirstEnabled() override;
    void onFrame() override;

    bool IsLoadedBanner() const;
    void ShowBanner();
    void HideBanner();
    void LoadBanner();
    bool IsLoadedInterstitial() const;
    void ShowInterstitial();
    void LoadInterstitial();
    void CloseInterstitial();
    // True while the "AdsCanvas" object is itself shown.
    bool IsInterstitialOpen() const;
    void OpenBannerUrl();
    void OpenGecisUrl();
    void OyunPauseEt();
    void OyunPlayEt();

    void GecisIndexBelirle();
    void BannerIndexBelirle();
    void GecisReklamDoldurAc();
    void SonrakiBannereGec();
    pl::GameObject* ObjeBul(std::string objeAd) const;
    pl::GameObject* ObjeBul2(const std::string& objeAd, pl::GameObject* go) const;
    void BannerHandleAdOpened();
    void BannerHandleAdClosed();

    // Banner tickers running (one at most).
    int bannerTickerCount() const;
    // Pictures downloaded and not yet decoded and listed.
    int picturesDecoding() const { return static_cast<int>(work_.decoding.size()); }

    const pl::OperationTable& operations() const override;
    void remapRefs(const pl::RefRemap& remap) override;

  private:
    pl::Routine CheckBanner();
    pl::Routine CheckInterstitial();
    pl::Routine CheckFeed(bool banner);
    pl::Routine DownloadBannerImage(std::string MediaUrl, int index);
    pl::Routine DownloadGecisImage(std::string MediaUrl, int index);
    pl::Routine DownloadImage(bool banner, std::string MediaUrl, int index);
    pl::Routine BannerKontrolTime();
    pl::Routine Zaman();
    void TimeCount();
    // The banner picture object inside "bannerCanvas", or null.
    pl::GameObject* bannerPictureObject() const;
    void openLink(const std::vector<std::string>& links, int& index);
    // The picture already made from `url` and still listed, or null.
    TexturePtr knownPicture(const std::string& url) const;
    // Bytes the listed pictures take (each once) plus those being decoded.
    std::int64_t pictureBytes() const;
    // Starts decoding the picture `url` sent (or joins the job already decoding it). Null, with
    // a log line, when it is refused before decoding: not a picture, too large, over the total.
    std::shared_ptr<pl::PictureDecoder::Job> startDecoding(const std::string& url,
                                                           const std::string& body);
    // The texture of a finished job (made once for all who waited on it), or null (logged once).
    TexturePtr pictureFrom(const std::string& url, pl::PictureDecoder::Job& job);

    pl::RoutineId ticker_ = 0;
    // The interstitial's canvas while it is up; empty once it went with its scene.
    pl::Ref<pl::GameObject> shownInterstitial_;
    bool interstitialShown_ = false;
    std::string feedUrl_;  // where the feed came from, for relative picture links
    struct Decoding {
        std::shared_ptr<pl::PictureDecoder::Job> job;
        std::int64_t bytes = 0;  // RGBA bytes once fitted to the screen
        // The file, kept (a fraction of the decoded size) so that the picture can be decoded
        // again for a renderer that lost it with the GPU context.
        std::shared_ptr<const std::vector<std::uint8_t>> file;
        pl::PictureLimits limits;
        int fitWidth = 0, fitHeight = 0;
    };
    // The decoder (made with the first picture) and the pictures it is decoding, by link: a
    // second listing waits for the same job. A copy of the component starts without either.
    struct PictureWork {
        std::unique_ptr<pl::PictureDecoder> decoder;
        std::map<std::string, Decoding> decoding;
        std::int64_t lastStartFrame = -1;  // one file handed to the decoder a frame
        PictureWork() = default;
        PictureWork(const PictureWork&) {}
        PictureWork& operator=(const PictureWork&) { return *this; }
    };
    PictureWork work_;
};

}  // namespace pellora
