#include "scenes/ContentValidation.h"

#include "scenes/GameContent.h"

namespace scenes {

void CheckGameContent(engine::content::ContentErrors& errors) {
    GameContent::Load(errors);
}

}  // namespace scenes
