// Scenario pieces the browser cases share, in the player's scenario language.

// Settings every run gets: the networks' test ads close by themselves, as on the tour.
export const kQuickAds = ['adAutoCloseSeconds=1.5'];

// Past the launch screens to the play screen with the first fish on the placement plane (its
// in-house interstitial closed when one shows).
export const toPlayScreen = `wait 4.5
tap StartButton
wait 2.5
tap FishesButton
wait 0.6
tap FishButton0
wait 2
call @QuelvoAdManager QuelvoAdManager.CloseInterstitial
wait 1.5
`;

// The fish dropped and roaming with its jewels out.
export const dropAndRoam = `tap BirakButton
wait 0.5
tap AnimButtonTemplate
wait 2
`;

// A line the test waits for, and then the page idles while the test acts on it (the case ends
// the page; the long wait only bounds a forgotten page).
export function mark(label) {
  return `call @ViewProbe ViewProbe.Check "active ${label} 1"\nexpect-log "probe: ok active ${label} 1"\n`;
}
export function markLine(label) { return `probe: ok active ${label} 1`; }
export const idle = 'wait 600\nquit\n';

// The one-time coin bonus on a fresh store: 250 points saved and shown.
export const earnBonus = `wait 4.5
tap StartButton
wait 2.5
expect-text CoinText "0"
tap BonusCoinButton
wait 5
expect-pref toplamPuan 250
expect-text CoinText "250"
quit
`;
