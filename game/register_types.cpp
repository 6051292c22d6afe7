/*
 * Builds the game's full list of behaviours in the registry it is given. Most types are added here
 * directly, grouped by area, while the garage, localization and promotion areas each add their own
 * through a function called at the end. Nothing is created or started here.
 */
#include "game/register_types.hpp"

#include "engine/core/type_registry.hpp"
#include "game/arsenal/bullet.hpp"
#include "game/arsenal/destroy_all.hpp"
#include "game/arsenal/game_ui.hpp"
#include "game/arsenal/gun.hpp"
#include "game/arsenal/magazine_indicator.hpp"
#include "game/arsenal/protect.hpp"
#include "game/arsenal/protect_skill.hpp"
#include "game/arsenal/spawn_markers.hpp"
#include "game/boss/boss_bite.hpp"
#include "game/boss/boss_brain.hpp"
#include "game/boss/boss_health.hpp"
#include "game/boss/boss_projectiles.hpp"
#include "game/boss/boss_theme.hpp"
#include "game/enemies/biting_fish.hpp"
#include "game/enemies/enemy_health.hpp"
#include "game/enemies/pirates.hpp"
#include "game/enemies/puffers.hpp"
#include "game/enemies/rammers_and_mines.hpp"
#include "game/enemies/sharks.hpp"
#include "game/garage/garage_types.hpp"
#include "game/localization/localization_types.hpp"
#include "game/menus/dynamic_resolution.hpp"
#include "game/menus/main_menu.hpp"
#include "game/menus/sound_switch.hpp"
#include "game/promo/promo_types.hpp"
#include "game/run/continue_offer.hpp"
#include "game/run/fades.hpp"
#include "game/run/money_meneger.hpp"
#include "game/run/parallax.hpp"
#include "game/run/pause.hpp"
#include "game/run/pickup_movers.hpp"
#include "game/run/player.hpp"
#include "game/run/player_tag.hpp"
#include "game/run/score_meneger.hpp"
#include "game/run/spawner.hpp"
#include "game/run/speed_controler.hpp"
#include "game/run/touch.hpp"

namespace game {

// A new behaviour needs its header included above and a line in its group, or a line in its area's
// own function where there is one.
void registerTypes(engine::TypeRegistry& types) {
    // run core
    types.add<Speed>();
    types.add<BulletScript>();
    // MoneyMeneger looks for this component on whatever it touches to tell a coin from other
    // objects.
    types.add<Money_Skript>();
    types.add<Health_skript>();
    types.add<Parallax>();
    types.add<Wreckage>();
    types.add<SpeedControler>();
    types.add<ScoreMeneger>();
    types.add<MoneyMeneger>();
    types.add<Player>();
    types.add<Touch>();
    types.add<TouchControl>();
    types.add<Player_Tag>();
    types.add<Spawner>();
    // radar_script fades its caption and marker through the transition components on those
    // objects, so the two types work as a pair.
    types.add<transition>();
    types.add<radar_script>();
    // ImageTimer finds Resume by type when it starts and ends a revive by calling its MengerPause,
    // which leaves the revived run paused.
    types.add<Resume>();
    types.add<Restart>();
    types.add<ImageTimer>();
    // Carries no fields or methods for scenes to bind; the advert itself is requested by
    // ImageTimer.
    types.add<Advertising>();
    // arsenal
    types.add<Gun>();
    types.add<Point>();
    types.add<PointBullet>();
    types.add<Destroy>();
    types.add<Bullet>();
    // Also looked up by type from ImageTimer, which calls its SomeFunction during a revive.
    types.add<DestroyAll>();
    types.add<SwitchImage>();
    types.add<Protect_Skill>();
    types.add<GameUi>();
    types.add<Protect>();
    // enemies
    types.add<Enemy>();
    // A separate type from Health_skript in the run core, and likewise Bullet from BulletScript;
    // the near names are not interchangeable.
    types.add<Health>();
    types.add<Fish_speed>();
    types.add<Gren>();
    types.add<Fugu_Move>();
    types.add<Trigger_speed>();
    types.add<EnemyFugu>();
    types.add<HoTtriggeer>();
    types.add<FuguBullet>();
    types.add<Fugu_Up_down>();
    types.add<Speed_Pirate>();
    types.add<Pirate_Move>();
    types.add<TriggerAttack>();
    types.add<Pirate_Boom>();
    types.add<PirateShoot>();
    types.add<TriggerShootPorat>();
    types.add<Hammerhead_speed>();
    types.add<Hammerhead_Up_down>();
    types.add<Trigger_Hammerhead_shark>();
    types.add<Shoot_Whale_Shark>();
    types.add<Trigger_Shoot_whale_shark>();
    types.add<Fish_kus>();
    types.add<Angler_skript>();
    types.add<Shark_Defold>();
    types.add<Attack>();
    types.add<Attack_Angler>();
    types.add<shark_attack>();
    types.add<Trigger>();
    types.add<Trigger_Angler>();
    types.add<Trigger_attack_shark>();
    // boss
    types.add<Boss_Enemy>();
    types.add<HealthBarBeheviar>();
    types.add<Sliderman>();
    types.add<Bullet_Boss_SPeed>();
    types.add<Bullet_Ultra>();
    types.add<Bullet_Instant>();
    types.add<Ultra_bullet_instant>();
    types.add<SpeedHorizontsl>();
    types.add<Megolodn_Mein_Skript>();
    types.add<Move_Megolodon>();
    types.add<Megolodon_Attack>();
    types.add<Attack_Fawer>();
    types.add<BossTheme>();
    // menus
    types.add<Mein_Menu>();
    types.add<Back_To_Manu>();
    // Audio and ButtonClip share no handle: they meet only in the stored sound setting, which one
    // obeys and the other flips.
    types.add<Audio>();
    types.add<AudioMeneger>();
    types.add<ButtonClip>();
    types.add<DynamicResolution>();
    // garage
    registerGarageTypes(types);
    // localization
    MyGame::Localization::registerLocalizationTypes(types);
    // promotion
    registerPromoTypes(types);
}

} // namespace game
