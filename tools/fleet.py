"""The nine submarines of the garage, as one table.

Entry 0 is the starter every player owns; each later one costs more and is
better overall, but trades something away (a faster gun with a smaller
magazine, more hearts on a slower hull...), so none is a straight upgrade of
the one before by every figure. tools/make_fleet.py builds the run scene's
nine submarine sets from this table and tools/make_shop.py the shop's panels
and prices; both import FLEET.

Columns of `Submarine` (FLEET[i].index == i):
  index     the catalogue entry, 0..8 (the order of the shop and of the run
            scene's sets)
  name      the name the shop shows in English (short)
  name_ru   the same in Russian, the fish or beast it is named after as a
            Russian player knows it
  sprite    the hull's picture, a path under assets/sprites: player/sub_<i>.svg
  size      the picture's size in world units [width, height] (1 unit =
            100 px at the reference screen); its viewBox has these proportions
  collider  the hit box [width, height] and its offset [x, y] from the
            hull's centre; never longer than 1.3 along the lanes, the length
            the wave maker leaves free between hazards
  hearts    hearts the hull starts with and can hold (Player.health and
            numOfHearts; repair kits still only fill up to five)
  speed     lane speed, world units a second (Player.speed; a step is 1.5)
  fire      seconds between shots (Gun.startTime)
  magazine  cartridges, full at the start (Gun.fullAmmo and currentAmmo);
            at most 5, what the indicator shows
  bubble    seconds the bubble stays up (Protect_Skill.Timer)
  skill_step  how much each tick of the skill ring's countdown shortens the
            next (GameUi.decreaseTime): the larger, the sooner the bubble is
            ready again; `recharge` gives the countdown in seconds
  price     coins in the shop; 0 for the starter, which is owned from the start
"""
from dataclasses import dataclass
import struct


@dataclass(frozen=True)
class Submarine:
    index: int
    name: str
    name_ru: str
    sprite: str
    size: tuple
    collider: tuple
    offset: tuple
    hearts: int
    speed: float
    fire: float
    magazine: int
    bubble: float
    skill_step: float
    price: int

    @property
    def recharge(self):
        """Seconds from the bubble's end until it is ready again."""
        return recharge_seconds(self.skill_step)

    @property
    def ring_min_time(self):
        """GameUi.minTime: below the last interval of the countdown, so the
        ring always runs down to empty (at or above it the ring would stop
        short and the bubble never come back)."""
        return min(-5.0, round(RING_START - 100 * self.skill_step - 1.0, 2))


RING_START = 2.0  # the countdown's first interval, and what the ring resets it to


def _f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def recharge_seconds(step, start=RING_START, frame=1 / 60):
    """The ring's countdown at 60 frames a second, stepped as GameUi steps it
    (32-bit floats): 101 ticks of 0.01, each after the current interval, the
    interval shrinking by `step` after each tick."""
    progress, interval, wait, frames = _f32(1.0), _f32(start), _f32(0.0), 0
    step, frame = _f32(step), _f32(frame)
    while progress > 0:
        frames += 1
        if wait > 0:
            wait = _f32(wait - frame)
            continue
        wait = interval
        interval = _f32(interval - step)
        progress = _f32(progress - _f32(0.01))
    return frames * float(frame)


def _sub(index, name, name_ru, size, collider, offset, hearts, speed, fire, magazine, bubble, skill_step, price):
    return Submarine(index, name, name_ru, f"player/sub_{index}.svg", size, collider, offset,
                     hearts, speed, fire, magazine, bubble, skill_step, price)


FLEET = [
    #    name         name_ru       size          collider     offset        hearts speed fire  mag bubble step   price
    _sub(0, "Minnow",    "Гольян",    (1.6, 0.9),  (1.3, 0.55), (0.05, -0.1),  5,   18, 0.25,  5,  4.0, 0.060,     0),
    _sub(1, "Perch",     "Окунь",     (1.5, 0.85), (1.2, 0.5),  (0.05, -0.08), 5,   20, 0.22,  4,  4.5, 0.060,   750),
    _sub(2, "Grouper",   "Групер",    (1.7, 1.0),  (1.3, 0.6),  (0.0, -0.1),   6,   16, 0.25,  5,  4.5, 0.065,  1600),
    _sub(3, "Barracuda", "Барракуда", (1.75, 0.8), (1.3, 0.45), (0.05, -0.06), 5,   22, 0.18,  4,  4.5, 0.065,  2800),
    _sub(4, "Manta",     "Манта",     (1.7, 0.85), (1.25, 0.5), (0.0, -0.08),  6,   19, 0.22,  4,  5.5, 0.070,  4500),
    _sub(5, "Narwhal",   "Нарвал",    (1.8, 0.9),  (1.3, 0.5),  (0.05, -0.08), 6,   21, 0.16,  3,  5.0, 0.075,  7000),
    _sub(6, "Marlin",    "Марлин",    (1.8, 0.8),  (1.3, 0.45), (0.05, -0.05), 5,   24, 0.14,  4,  5.5, 0.080, 10500),
    _sub(7, "Orca",      "Косатка",   (1.8, 1.0),  (1.3, 0.6),  (0.0, -0.1),   7,   18, 0.18,  5,  6.0, 0.080, 15000),
    _sub(8, "Leviathan", "Левиафан",  (1.8, 0.95), (1.3, 0.55), (0.0, -0.1),   7,   22, 0.15,  4,  7.0, 0.090, 21000),
]
