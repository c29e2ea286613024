#include "ads/AdsManager.h"

namespace pellora {

void AdsManager::GecisReklamGoster() {
    log("ads: interstitial requested");
}

void AdsManager::OdulluReklamGoster() {
    log("ads: rewarded ad requested; none is ready");
}

bool AdsManager::SetTotalOdulluReklamDurumu() const {
    return false;
}

const pl::OperationTable& AdsManager::operations() const {
    static const pl::OperationTable table{
        pl::op("GecisReklamGoster", &AdsManager::GecisReklamGoster),
        pl::op("OdulluReklamGoster", &AdsManager::OdulluReklamGoster)};
    return table;
}

}  // namespace pellora
