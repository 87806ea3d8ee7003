/*
 * Makes the UI components known to the shared type registry by name, each with the fields that
 * data can set and the checks on them, then lists the methods that buttons may call by name. The
 * strings are the contract with the level data: a C++ member can be renamed while its string
 * stays, but a changed string no longer matches data written with the old one. A new component, or
 * a member that data should set, needs an entry here.
 */
#include "ui/UiTypes.h"

#include <functional>
#include <string>

#include "platform/codec/TypeRegistry.h"
#include "platform/widgets/UiCall.h"
#include "platform/widgets/WidgetsTypes.h"
#include "ui/AutoGridLayout.h"
#include "ui/ButtonMenuLevel.h"
#include "ui/ControllerMenuLevels.h"
#include "ui/ControllerRestart.h"
#include "ui/ControllerUI.h"
#include "ui/DebugOnly.h"
#include "ui/FeedbackSounds.h"
#include "ui/FirstPlayHint.h"
#include "ui/InteractButtonView.h"
#include "ui/PauseWhileShown.h"
#include "ui/PointViewCameraResult.h"
#include "ui/RefusedTapLine.h"
#include "ui/ReleaseMarkers.h"
#include "ui/SplashScreenLevel.h"
#include "ui/StageBurst.h"
#include "ui/TextKey.h"
#include "ui/TextTask.h"
#include "ui/ViewComplete.h"

namespace rg {

void RegisterUiTypes() {
  RegisterWidgetsTypes();  // AutoGridLayout takes GridLayout's fields
  auto& registry = TypeRegistry::Instance();
  // Neither field has a check, since both may be absent: TextTask tests each reference before
  // using it and simply shows no progress line.
  registry.Component<TextTask>("TextTask")
      .Field("progressText", &TextTask::progressText)
      .Field("progressPanel", &TextTask::progressPanel);
  // Has no fields to set; the entry is there so that data can name the component.
  registry.Component<DebugOnly>("DebugOnly");
  registry.Component<RefusedTapLine>("RefusedTapLine")
      .Field("line", &RefusedTapLine::line)
      .Field("label", &RefusedTapLine::label)
      .Field("background", &RefusedTapLine::background);
  registry.Component<FirstPlayHint>("FirstPlayHint")
      .Field("hand", &FirstPlayHint::hand)
      .Field("stick", &FirstPlayHint::stick)
      .Field("button", &FirstPlayHint::button);
  registry.Component<TextKey>("TextKey").Field("key", &TextKey::key);
  registry.Component<InteractButtonView>("InteractButtonView")
      .Field("caption", &InteractButtonView::caption)
      .Field("face", &InteractButtonView::face)
      .Field("colorArmed", &InteractButtonView::colorArmed)
      .Field("colorIdle", &InteractButtonView::colorIdle)
      .Field("colorPressed", &InteractButtonView::colorPressed);
  // A Required check stands right after the field it guards, and its message tells the level's
  // author what to set. textTask, pauseButton and pauseOverlay have none, so leaving them out
  // raises no complaint from this entry.
  registry.Component<ControllerUI>("ControllerUI")
      .Field("textTask", &ControllerUI::textTask)
      .Field("controllerSwipe", &ControllerUI::controllerSwipe)
      .Check(
          Required(&ControllerUI::controllerSwipe, "the HUD needs the swipe area: set it to \"@id:ControllerSwipe\""))
      .Field("canvasMenuPrefab", &ControllerUI::canvasMenuPrefab)
      .Check(Required(&ControllerUI::canvasMenuPrefab, "the HUD needs its menu overlay: set it to a template path"))
      .Field("openMenu", &ControllerUI::openMenu)
      .Check(
          Required(&ControllerUI::openMenu, "the HUD needs the button that opens the menu: set it to \"@id:Button\""))
      .Field("coinsText", &ControllerUI::coinsText)
      .Check(Required(&ControllerUI::coinsText, "the HUD needs the label of the coins: set it to \"@id:Text\""))
      .Field("pauseButton", &ControllerUI::pauseButton)
      .Field("pauseOverlay", &ControllerUI::pauseOverlay);
  registry.Component<PauseWhileShown>("PauseWhileShown");
  // Only the banner and its sound are required. The time, stars and coins fields carry no check,
  // so a completion view may be described without them.
  registry.Component<ViewComplete>("ViewComplete")
      .Field("great", &ViewComplete::great)
      .Check(Required(&ViewComplete::great, "the completion view needs its banner: set it to \"@id\""))
      .Field("levelActiveObjects", &ViewComplete::levelActiveObjects)
      .Field("joystick", &ViewComplete::joystick)
      .Field("audioClip", &ViewComplete::audioClip)
      .Check(Required(&ViewComplete::audioClip, "the completion view needs its sound: set it to a clip path"))
      .Field("timeText", &ViewComplete::timeText)
      .Field("stars", &ViewComplete::stars)
      .Field("starsRow", &ViewComplete::starsRow)
      .Field("starColor", &ViewComplete::starColor)
      .Field("starEmptyColor", &ViewComplete::starEmptyColor)
      .Field("coinsEarnedText", &ViewComplete::coinsEarnedText)
      .Field("coinsTotalText", &ViewComplete::coinsTotalText)
      .Field("coinsClip", &ViewComplete::coinsClip)
      .Field("countUpDelay", &ViewComplete::countUpDelay)
      .Field("countUpSeconds", &ViewComplete::countUpSeconds);
  registry.Component<PointViewCameraResult>("PointViewCameraResult")
      .Base<PointViewCamera>()
      .Field("camera", &PointViewCameraResult::camera)
      .Field("controllerMoveCamera", &PointViewCameraResult::controllerMoveCamera)
      .Field("result", &PointViewCameraResult::result)
      .Check(Required(&PointViewCameraResult::result,
                      "the finish viewpoint needs the result it frames: set it to \"@id\" of the box or the dish"))
      .Field("resultOffset", &PointViewCameraResult::resultOffset)
      .Field("resultRadius", &PointViewCameraResult::resultRadius)
      .Check([](const PointViewCameraResult& p) {
        // An empty string means the value passed; anything else is the message to report. A radius
        // of 0.2 passes, while 0 and -1 fail.
        return p.resultRadius > 0 ? std::string() : "resultRadius must be above 0: the size of the result to frame";
      })
      .Field("viewportCenter", &PointViewCameraResult::viewportCenter)
      .Field("viewportSize", &PointViewCameraResult::viewportSize)
      .Check([](const PointViewCameraResult& p) {
        // Each side must lie above 0 and at most 1: {1, 1} passes as the whole screen, while {0.5,
        // 0} and {1.2, 0.5} fail. Both sides are tested together, so the message does not say
        // which one is wrong.
        const Vec2 s = p.viewportSize;
        return s.x > 0 && s.y > 0 && s.x <= 1 && s.y <= 1
                   ? std::string()
                   : "viewportSize must be fractions of the screen, above 0 and at most 1";
      });
  // None of the clips is required, so an entry that leaves some of them out passes here.
  registry.Component<FeedbackSounds>("FeedbackSounds")
      .Field("grabClip", &FeedbackSounds::grabClip)
      .Field("releaseClip", &FeedbackSounds::releaseClip)
      .Field("stageDoneClip", &FeedbackSounds::stageDoneClip)
      .Field("coinsClip", &FeedbackSounds::coinsClip)
      .Field("clickClip", &FeedbackSounds::clickClip);
  // StageBurst::Play returns silently when the template is missing, so this check is what makes
  // the lack known.
  registry.Component<StageBurst>("StageBurst")
      .Field("burst", &StageBurst::burst)
      .Check(Required(&StageBurst::burst, "the stage burst needs its particles: set it to a template path"));
  // ReleaseMarkers::Start lays no markers without the template and reports nothing, hence the
  // check.
  registry.Component<ReleaseMarkers>("ReleaseMarkers")
      .Field("marker", &ReleaseMarkers::marker)
      .Check(Required(&ReleaseMarkers::marker, "the release markers need their look: set it to a template path"));
  // True unless the data says otherwise. With false, the node stays on after its opening fade.
  registry.Component<SplashScreenLevel>("SplashScreenLevel")
      .Field("isDeactivateInStart", &SplashScreenLevel::isDeactivateInStart);
  // The underscore in "_splashScreenLevel" belongs to the name used in data. ControllerMenuLevels
  // has a similar field without it, so the two spellings are not interchangeable.
  registry.Component<ControllerRestart>("ControllerRestart")
      .Field("groupButtons", &ControllerRestart::groupButtons)
      .Field("fps", &ControllerRestart::fps)
      .Field("_splashScreenLevel", &ControllerRestart::splashScreenLevel_);
  registry.Component<ButtonMenuLevel>("ButtonMenuLevel")
      .Field("textNumLevel", &ButtonMenuLevel::textNumLevel)
      .Field("textNameLevel", &ButtonMenuLevel::textNameLevel)
      .Field("textStars", &ButtonMenuLevel::textStars)
      .Field("finishedMark", &ButtonMenuLevel::finishedMark)
      .Field("currentMark", &ButtonMenuLevel::currentMark)
      .Field("face", &ButtonMenuLevel::face)
      .Field("finishedColor", &ButtonMenuLevel::finishedColor);
  registry.Component<ControllerMenuLevels>("ControllerMenuLevels")
      .Field("splashScreenLevel", &ControllerMenuLevels::splashScreenLevel);
  // Base<GridLayout> relies on the widget types registered at the top of this function. Each Range
  // follows the field it bounds, so keep the pairs together when adding or moving fields.
  registry.Component<AutoGridLayout>("AutoGridLayout")
      .Base<GridLayout>()
      .Field("m_IsColumn", &AutoGridLayout::m_IsColumn)
      .Field("m_Column", &AutoGridLayout::m_Column)
      .Range(1, 64)
      .Field("m_Row", &AutoGridLayout::m_Row)
      .Range(1, 64);

  // What buttons of the level data may call.
  UiMethods::Register<ControllerMenuLevels>("Close", &ControllerMenuLevels::Close);
  // The compiler checks the member pointer but not the string. Renaming a method fails the build
  // here, while changing its string goes unnoticed until a button asks for the old name.
  UiMethods::Register<ControllerRestart>("ReloadScene", &ControllerRestart::ReloadScene);
  UiMethods::Register<ControllerRestart>("NextScene", &ControllerRestart::NextScene);
  UiMethods::Register<ControllerRestart>("LoadMenu", &ControllerRestart::LoadMenu);
  UiMethods::Register<ControllerRestart>("NextStage", &ControllerRestart::NextStage);
  UiMethods::Register<ControllerRestart>("LastStage", &ControllerRestart::LastStage);
  // These need a ControllerUI entry above as well as their own line: the entry lets data create
  // the component, the line lets a button call it.
  UiMethods::Register<ControllerUI>("OpenMenu", &ControllerUI::OpenMenu);
  UiMethods::Register<ControllerUI>("Pause", &ControllerUI::Pause);
  UiMethods::Register<ControllerUI>("Resume", &ControllerUI::Resume);
}

}  // namespace rg
