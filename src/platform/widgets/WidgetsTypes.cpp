/*
 * Ties the names used in data to the widgets' enum values and member fields. Enum names go into
 * EnumTable, then each component is described to the one shared TypeRegistry by a chain of calls,
 * where a Range belongs to the field named just before it. The strings are separate from the C++
 * names: renaming a member leaves the data readable, but changing a string does not.
 */
#include "platform/widgets/WidgetsTypes.h"

#include "platform/codec/EnumTable.h"
#include "platform/codec/TypeRegistry.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/EventTrigger.h"
#include "platform/widgets/GridLayout.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Joystick.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"

namespace rg {

// A field added to a widget stays out of the registry until it is listed here, and a new value of
// these enums has no name until it is added to its table.
void RegisterWidgetsTypes() {
  EnumTable::Register<TextAlignment>(
      {{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}});
  EnumTable::Register<EventTriggerType>({{"PointerDown", EventTriggerType::PointerDown},
                                         {"PointerUp", EventTriggerType::PointerUp},
                                         {"PointerClick", EventTriggerType::PointerClick},
                                         {"Drag", EventTriggerType::Drag}});
  EnumTable::Register<ImageShape>({{"Rect", ImageShape::Rect}, {"Ellipse", ImageShape::Ellipse}});

  auto& registry = TypeRegistry::Instance();
  // The limits of sortingOrder are those of a signed 16-bit integer.
  registry.Component<Canvas>("Canvas")
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Range(-32768, 32767);
  registry.Component<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("anchoredPosition", &RectTransform::anchoredPosition);
  registry.Component<Graphic>("Graphic")
      .Field("color", &Graphic::color)
      .Field("raycastTarget", &Graphic::raycastTarget);
  // Base names the class whose fields, color and raycastTarget, Image has by inheritance, so they
  // are not listed again.
  registry.Component<Image>("Image").Base<Graphic>().Field("texture", &Image::texture).Field("shape", &Image::shape);
  // Text's constructor turns raycastTarget off, so a label that should take part in raycasts has
  // to set it. The default fontSize of 40 lies within the range, which leaves out 0.
  registry.Component<Text>("Text")
      .Base<Graphic>()
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Range(1, 1000)
      .Field("bold", &Text::bold)
      .Field("richText", &Text::richText)
      .Field("alignment", &Text::alignment);
  // Only onClickCalls is described to the registry; callbacks that code adds through onClick are
  // not among these fields.
  registry.Component<Button>("Button")
      .Field("onClickCalls", &Button::onClickCalls)
      .Field("interactable", &Button::interactable)
      .Field("targetGraphic", &Button::targetGraphic);
  registry.Component<EventTrigger>("EventTrigger").Field("triggers", &EventTrigger::triggers);
  registry.Component<Joystick>("Joystick")
      .Field("handle", &Joystick::handle)
      .Field("handleRange", &Joystick::handleRange)
      .Range(0, 10)
      .Field("ring", &Joystick::ring);
  // On an AutoGridLayout the cellSize given here is overwritten at layout as soon as the grid has
  // children and a rectangle.
  registry.Component<GridLayout>("GridLayout")
      .Field("cellSize", &GridLayout::cellSize)
      .Field("spacing", &GridLayout::spacing)
      .Field("padding", &GridLayout::padding);
}

}  // namespace rg
