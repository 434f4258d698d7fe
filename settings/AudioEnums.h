#pragma once

// Kinds used by the audio manager and its buttons. Scenes author them by number, so the values
// never change.

// Which mixer group a channel is routed to.
enum class TypeOfAudio { Sound = 0, Music = 1 };

// The menu track, or one of the mission tracks picked at random.
enum class BackGroundType { MenuIntro = 0, Factory = 1 };

// The click sound of a button; also the index of the manager's click clips.
enum class ClickType {
    BackBtn = 0,
    PlayBtn = 1,
    ShopSelect = 2,
    ShopEquip = 3,
    ShopBuy_Video = 4,
    Settings_Pause = 5,
    FreeRewards = 6,
    ShopPanalChanger = 7,
    FooterBtn = 8,
    Error = 9
};
