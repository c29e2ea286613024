#pragma once
// Names and tags of the play screen's objects that other builders look up. The play screen
// (buildPlayScreen) makes every object below; the builders that run after it find them by name
// with engine.findAny and wire their own components onto them.
//
// Left for the view controls (buildViewControls) to wire:
//   "Main Camera"      tagged "MainCamera", with a Camera, looking 30 degrees down from the
//                      origin; the gyroscope view may re-parent and turn it.
//   "CameraBackground" an empty root object for the camera-feed background.
//   "Joystick"         under the game panel: an Image with a child "Knob" (Image) and a
//                      VirtualJoystick, read by the placement plane every frame; hidden until
//                      a creature is dropped.
//   "BuyutButton", "KucultButton"  enlarge and shrink buttons (no click binding yet), hidden
//                      until a creature is dropped.
//   "TakePhotoButton"  the photo button (no click binding yet), hidden until a drop.
// Left for the app shell (finishAppShell): the object tagged "sceneObj" carries an AdsManager
// added here, which the play screen's references point to; do not add a second one.

namespace pellora::play {

// Tags.
inline constexpr const char* kSceneObjTag = "sceneObj";
inline constexpr const char* kSelectPlaneTag = "selectPlane";
inline constexpr const char* kJewelTag = "jewel";
inline constexpr const char* kRayPlaneTag = "rayplane";
inline constexpr const char* kGamePanelTag = "gamePanel";
inline constexpr const char* kUcanBtnTag = "ucanBtn";
inline constexpr const char* kMainCameraTag = "MainCamera";

// Placeholders other builders wire.
inline constexpr const char* kMainCamera = "Main Camera";
inline constexpr const char* kCameraBackground = "CameraBackground";
inline constexpr const char* kJoystick = "Joystick";
inline constexpr const char* kJoystickKnob = "Knob";
inline constexpr const char* kBuyutButton = "BuyutButton";
inline constexpr const char* kKucultButton = "KucultButton";
inline constexpr const char* kTakePhotoButton = "TakePhotoButton";

// The 3D world.
inline constexpr const char* kSceneObj = "PlayScene";       // tagged "sceneObj"
inline constexpr const char* kSelectPlane = "SelectPlane";  // tagged "selectPlane"
inline constexpr const char* kRayPlane = "RayPlane";        // tagged "rayplane"
inline constexpr const char* kKup = "kup";                  // lead marker; child 0 "KupMarker"
inline constexpr const char* kOk = "ok";                    // tapped-target marker
inline constexpr const char* kJewelSound = "JewelSound";    // jewelCollectSoundAudio
inline constexpr const char* kWorldTemplates = "WorldTemplates";  // hidden holder
inline constexpr const char* kJewelTemplate = "JewelTemplate";
inline constexpr const char* kShockWaveTemplate = "ShockWaveTemplate";
inline constexpr const char* kBallTemplate = "BallTemplate";  // Kuvvet: thrown by "BallButton"
inline constexpr const char* kGround = "Ground";  // trigger over the tap surface, tagged "ground"
inline constexpr const char* kGroundTag = "ground";
inline constexpr const char* kBalloon = "Balloon";    // drifts about (TweenFly)
inline constexpr const char* kFreeFish = "FreeFish";  // swims round the viewer (Fish)
// Each creature is named after its catalogue entry ("Clownfish", "Dog"); its child 0 "Model"
// carries the Animator, HayvanSesCal and an AudioSource, and the stand-in body below it.
inline constexpr const char* kCreatureModel = "Model";

// The user interface, under "bodyPanel" when the app shell made one (else under a canvas of
// the play screen's own, "PlayCanvas").
inline constexpr const char* kPlayCanvas = "PlayCanvas";
inline constexpr const char* kPlayRoot = "PlayScreen";
inline constexpr const char* kCoinBar = "CoinBar";        // the points bar, over every panel
inline constexpr const char* kCoinText = "CoinText";      // the point total (TxtCoinObj)
inline constexpr const char* kCoinTarget = "CoinTarget";  // where bonus coins fly
// Panels, in PanelManager order.
inline constexpr const char* kGamePanel = "GamePanel";          // 0, tagged "gamePanel"
inline constexpr const char* kMainMenuPanel = "MainMenuPanel";  // 1
inline constexpr const char* kAnimalPanel = "AnimalPanel";      // 2
inline constexpr const char* kFishPanel = "FishPanel";          // 3
inline constexpr const char* kBonusPanel = "BonusPanel";        // 4
// Game panel controls.
inline constexpr const char* kBirakButton = "BirakButton";  // drop (selectPlaceBtnObj)
inline constexpr const char* kGeriButton = "GeriButton";    // back to the main menu
inline constexpr const char* kHeightSlider = "HeightSlider";
inline constexpr const char* kSolAcilirPanel = "SolAcilirPanel";
inline constexpr const char* kSolMenuButton = "SolMenuButton";
inline constexpr const char* kResetButton = "ResetButton";
inline constexpr const char* kMagnetButton = "MagnetButton";
inline constexpr const char* kMagnetOffButton = "MagnetOffButton";
inline constexpr const char* kBallButton = "BallButton";              // a ball above the creature
inline constexpr const char* kEatButton = "EatButton";                // AnimParameterTrue("eat")
inline constexpr const char* kStopEatingButton = "StopEatingButton";  // AnimParameterFalse("eat")
inline constexpr const char* kAltAcilirPanel = "AltAcilirPanel";
inline constexpr const char* kAltMenuButton = "AltMenuButton";
inline constexpr const char* kAnimButtonPanel = "AnimButtonPanel";  // the animation button
inline constexpr const char* kUcanButton = "UcanButton";            // tagged "ucanBtn"
// Main menu.
inline constexpr const char* kAnimalsButton = "AnimalsButton";
inline constexpr const char* kFishesButton = "FishesButton";
inline constexpr const char* kPuanPanel = "PuanPanel";  // the points panel with the bonus
inline constexpr const char* kTempCoinText = "TempCoinText";
inline constexpr const char* kTempCoinImage = "TempCoinImage";
inline constexpr const char* kBonusCoinButton = "BonusCoinButton";
inline constexpr const char* kWinPanel = "WinPanel";
inline constexpr const char* kPendingPoints = "PendingPoints";
inline constexpr const char* kGetCoinButton = "GetCoinButton";
inline constexpr const char* kGetCoinX2Button = "GetCoinX2Button";
// Grid panels: buttons "AnimalButton0".."AnimalButton38" and "FishButton0".."FishButton47";
// each with child 0 "Picture", child 1 the lock overlay "AnimalLock<k>" / "FishLock<k>" (its
// child 0 "PriceTag" holds the text "AnimalPrice<k>" / "FishPrice<k>") and child 2 "Name".
inline constexpr const char* kAnimalGrid = "AnimalGrid";
inline constexpr const char* kFishGrid = "FishGrid";
inline constexpr const char* kAnimalButtonPrefix = "AnimalButton";
inline constexpr const char* kFishButtonPrefix = "FishButton";
// Unlock panels: "<Animal|Fish>UnlockPanel" with "...UnlockPrice", "...UnlockPointsButton",
// "...UnlockAdButton", "...UnlockAlert" and "...UnlockCloseButton".
inline constexpr const char* kAnimalUnlockPanel = "AnimalUnlockPanel";
inline constexpr const char* kFishUnlockPanel = "FishUnlockPanel";
// Bonus panel.
inline constexpr const char* kBonusUcanButton = "BonusUcanButton";
inline constexpr const char* kBonusSagButton = "BonusSagButton";
inline constexpr const char* kBonusSolButton = "BonusSolButton";
inline constexpr const char* kBonusCloseButton = "BonusCloseButton";
// Templates of the user interface (hidden holder "PlayTemplates").
inline constexpr const char* kCoinTemplate = "CoinTemplate";
inline constexpr const char* kAnimButtonTemplate = "AnimButtonTemplate";

}  // namespace pellora::play
