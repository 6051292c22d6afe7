/*
 * Holds the text that playCue and stopCue search the world for, one constant per sound. A text
 * that matches no object is skipped without a message, so a wrong spelling here shows up only as
 * silence.
 */
#pragma once
// Sound cue names: scene objects with one audio source, found by exact name.
namespace game::cue {
inline constexpr const char* Clik = "Clik";
inline constexpr const char* Move = "Move";
inline constexpr const char* HitPlayer = "HitPlayer";
inline constexpr const char* Ykys = "Ykys";
inline constexpr const char* PickUp = "PickUp";
inline constexpr const char* Death = "Death";
inline constexpr const char* Vustrel = "Vustrel";
inline constexpr const char* EmptyClick = "EmptyClick"; // the fire button pressed with an empty magazine
inline constexpr const char* Boommm = "Boommm";
inline constexpr const char* BulDead = "BulDead";
inline constexpr const char* Stolknovenie = "Stolknovenie";
inline constexpr const char* DeadFish = "DeadFish";
// The lookup uses the text, which starts with a small r, unlike the constant.
inline constexpr const char* Razdvoenie = "razdvoenie";
inline constexpr const char* SmollVustrelElectro = "Smoll_vustrel_electro";
// The text is spelled differently from the constant; changing either to match must leave the text
// equal to the object's name.
inline constexpr const char* SoundNakopleniyaEnergii = "Sound_Nakopleniz_energii";
inline constexpr const char* VistrelVodyanoiBomb = "Vistrel_vodyanoi_bomb";
inline constexpr const char* VistrelElectro = "Vistrel_electro";
inline constexpr const char* StadiyaBossElectro = "Stadiya_boss_electro";
inline constexpr const char* Lift = "Lift";
inline constexpr const char* Lock = "Lock";
inline constexpr const char* TriggerLock = "TriggerLock";
} // namespace game::cue
