#include "player/tour.h"

#include <utility>
#include <vector>

namespace pellora {

namespace {

// One stop of the tour: what to do, then the picture to take.
struct Stop {
    const char* steps;  // scenario lines run before the picture
    const char* shot;   // file name of the picture
};

// The walk through the app. The networks' test ads close by themselves on this run (the tour
// sets "adAutoCloseSeconds"), and the in-house interstitial is closed where one may show, so the
// walk does not depend on which ad the mediation picks.
const Stop kStops[] = {
    {"wait 0.15\n", "01-loading-canvas.png"},
    {"wait 4.5\n", "02-first-opening.png"},
    {"tap StartButton\nwait 2.5\ntap AnimalsButton\nwait 0.6\n", "03-animal-grid.png"},
    {"tap AnimalButton1\nwait 0.6\n", "04-unlock-panel.png"},
    {"tap AnimalUnlockCloseButton\nwait 0.3\ntap AnimalBackButton\nwait 0.3\n"
     "tap FishesButton\nwait 0.6\n",
     "05-fish-grid.png"},
    // Opening a creature asks for an interstitial; an in-house one does not close by itself.
    {"tap FishButton0\nwait 2\ncall @QuelvoAdManager QuelvoAdManager.CloseInterstitial\n"
     "wait 1.5\n",
     "06-creature-placed.png"},
    // Dropped, the creature rests; its animation button starts the roaming animation.
    {"tap BirakButton\nwait 0.5\ntap AnimButtonTemplate\nwait 4\n", "07-roaming-with-jewels.png"},
    {"call SelectPlane SelectPlanePlacer.JewelMagnetAc\nwait 1.5\n", "08-jewel-burst.png"},
    // All the jewels collected bring the win picture; its points are collected first.
    {"tap GetCoinButton\nwait 1.5\ntap TakePhotoButton\nframes 2\n", "09-photo.png"},
    {"wait 2\ncall @QuelvoAdManager QuelvoAdManager.ShowInterstitial\nwait 1\n",
     "10-in-house-interstitial.png"},
    {"tap AdsOpen\nwait 0.3\n", "11-grown-up-gate.png"},
    {"tap ParentalGateClose\nwait 0.3\ntap AdsClose\nwait 0.5\ntap GeriButton\nwait 0.5\n"
     "tap GarageButton\nwait 2\n",
     "12-garage.png"},
};

}  // namespace

std::string tourScenario(const std::string& dir) {
    const std::string d = dir.empty() ? "." : dir;
    std::string s = "# The tour: a walk through the app with a picture at every stop.\n";
    for (const Stop& stop : kStops) {
        s += stop.steps;
        s += "screenshot \"" + d + "/" + stop.shot + "\"\n";
    }
    s += "quit\n";
    return s;
}

std::vector<std::pair<std::string, std::string>> tourSettings() {
    return {{"adAutoCloseSeconds", "1.5"}};
}

}  // namespace pellora
