/*
 * Wires the two buttons of a confirmation dialog and flips the dialog on each Escape press,
 * reading its present state from the object itself.
 */
#include "meta/ExitMenuHandler.h"

#include "common/GameDataHandler.h"
#include "common/UiUtil.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

void ExitMenuHandler::Start() {
    if (ExitYesBtn)
        ExitYesBtn->onClick.AddListener(this, [] {
            if (GameDataHandler* store = GameDataHandler::instance.get()) store->ExitGame();
        });
    if (ExitNoBtn) ExitNoBtn->onClick.AddListener(this, [this] { SetExitDialog(false); });
}

void ExitMenuHandler::Update() {
    // Only the press itself counts, so holding the key does not flicker the dialog.
    if (ExitDialogBase && engine::Input::GetKeyDown(engine::KeyCode::Escape))
        SetExitDialog(!ExitDialogBase->activeSelf());
}

void ExitMenuHandler::SetExitDialog(bool Value) {
    UiUtil::Show(ExitDialogBase, Value);
}
