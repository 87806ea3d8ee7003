/*
 * Looks its key up in Awake and not again, so a later language change does not reach a label that
 * is already filled.
 */
#include "ui/TextKey.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneNode.h"
#include "platform/widgets/Text.h"
#include "ui/UiTexts.h"

namespace rg {

void TextKey::Awake() {
  const std::string* text = UiTexts::Find(key);
  auto* label = Node().GetComponent<Text>();
  if (!text || !label) {
    Log::Error(Log::Cat("TextKey on '", Node().Path(),
                        "': ", !text ? "no text has the key '" + key + "'" : std::string("no Text on the node")));
    return;
  }
  label->SetText(*text);
}

}  // namespace rg
