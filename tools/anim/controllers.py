"""The character animator controllers: the player's, the NPCs' and the ragdoll get-up's.

Imported by gen_clips.py, which writes them next to the clips. The parameter names and kinds are
the contract with the character code, which writes them every step; the state names "Grounded",
"RopeDrag" and "Fail" on the base layer are read back by it.

State hooks are attached by tag through STATE_HOOKS, once their types are registered: a hook type
that the registry does not know is an error when the controller loads.
"""

CLIPS = "anim/clips/humanoid/"

# Tag -> hook type names for the states carrying that tag; tags without an entry carry no hook. The
# player's states fire its weapon controller, the NPCs' states the combat brain's weapon controller.
STATE_HOOKS = {"Shoot": ["DunorGame.Character.ShootingAssistant"],
               "Melee": ["DunorGame.Character.MeleeHitAssistant"],
               "NPCShoot": ["DunorGame.Enemy.NPCShootingAssistant"],
               "NPCMelee": ["DunorGame.Enemy.NPCMeleeHitAssistant"]}

# Ground speeds (m/s) of the locomotion clips, by the "Forward" value that plays each alone. The
# player's stick gives 0.8 at a run and 1 at a sprint (the walk button halves the move: 0.4); the
# NPC brain sends its walk (0.5), run (1) and flight (2.5) speeds.
PLAYER_GAITS = [("Walk", 0.4), ("Run", 0.8), ("Sprint", 1.0)]
NPC_GAITS = [("Walk", 0.5), ("Run", 1.0), ("Sprint", 2.5)]

# Weapon kinds by "RangedWeaponType" value ranges: Pistol 0, Revolver 1, Shotgun 2, SemiRiffle 3,
# AssaultRifle 4, Launcher 5, Lasergun 6, RocketLauncher 7, Minigun 8.
WEAPON_GROUPS = [("Pistol", 0, 1), ("Shotgun", 2, 2), ("Rifle", 3, 4), ("Heavy", 5, 7), ("Minigun", 8, 8)]
RELOADS = {"Pistol", "Shotgun", "Rifle", "Heavy"}

# "Melee" values and their clips.
MELEE = [("PunchLeft1", 0), ("PunchLeft2", 1), ("PunchLeft3", 2), ("PunchRight1", 3), ("PunchRight2", 4),
         ("PunchRight3", 5), ("PunchRight4", 6), ("StabRight1", 20), ("StabRight2", 21), ("StabRight3", 22),
         ("DoubleArmHit1", 30), ("DoubleArmHit2", 31), ("DoubleArmHit3", 32), ("BattleAxeHit1", 40),
         ("BattleAxeHit2", 41), ("LowKickLeft1", 100), ("LowKickRight1", 101), ("HighKickLeft1", 102),
         ("HighKickRight1", 103), ("HighKickRight2", 104), ("HighKick360Right1", 105), ("GroundSmash", 125)]

# "VehicleType": None -1, Car 0, Any 1, Motorbike 2, Bicycle 3, Tank 4, Copter 5, Boat 6, Plane 7, Mech 8.
SEATS = {"SitDrive": (0, 1, 4, 5, 6, 7, 8), "SitMoto": (2,), "SitBike": (3,)}


def p(name, kind, default=None):
    out = {"name": name, "type": kind}
    if default is not None:
        out["default"] = default
    return out


PLAYER_PARAMETERS = [
    p("Forward", "Float"), p("Turn", "Float"), p("Crouch", "Bool"), p("OnGround", "Bool", True),
    p("Jump", "Float"), p("JumpLeg", "Float"), p("Strafe", "Bool"), p("StrafeDir", "Float"), p("Sprint", "Bool"),
    p("Reset", "Trigger"), p("Die", "Trigger"), p("ClimbLow", "Trigger"), p("ClimbMedium", "Trigger"),
    p("ClimbHigh", "Trigger"), p("DoMelee", "Bool"), p("Melee", "Int", -2), p("MeleeWeaponType", "Int"),
    p("MeleeWeaponAttackSpeed", "Float", 1), p("RangedWeaponType", "Int", -1), p("RangedWeaponShoot", "Bool"),
    p("RangedWeaponRecharge", "Bool"), p("GetIn", "Trigger"), p("GetOut", "Trigger"), p("JumpOut", "Bool"),
    p("ForceGet", "Bool"), p("VehicleType", "Int", -1), p("CharacterLeftFromVehicle", "Bool"),
    p("StartInCar", "Trigger"), p("DeadInCar", "Bool"), p("IsMoving", "Bool"), p("NearWall", "Bool"),
    p("IsOnWater", "Bool"), p("ShootRopeFly", "Trigger"), p("ShootRopeDrag", "Trigger"), p("RopeFail", "Trigger"),
    p("Flying", "Bool"), p("UseSuperheroLandings", "Bool"), p("Gliding", "Bool"), p("IsFlying", "Bool"),
    p("GroundedSpeedMultiplier", "Float", 1), p("DoSmash", "Bool"), p("ShootSpeed", "Float", 1),
]

NPC_PARAMETERS = [
    p("Forward", "Float"), p("Turn", "Float"), p("OnGround", "Bool", True), p("Strafe", "Bool"),
    p("StrafeDir", "Float"), p("IsMoving", "Bool"), p("DoMelee", "Bool"), p("Melee", "Int", -2),
    p("MeleeWeaponType", "Int"), p("RangedWeaponType", "Int", -1), p("RangedWeaponShoot", "Bool"),
    p("RangedWeaponRecharge", "Bool"), p("ForceGet", "Bool"), p("DeadInCar", "Bool"), p("VehicleType", "Int", -1),
    p("StartInCar", "Trigger"), p("DoSmash", "Bool"), p("Walk", "Bool"), p("ShootSpeed", "Float", 1),
]


# ---- Building blocks ----

def c(parameter, mode=None, threshold=None):
    out = {"parameter": parameter}
    if mode:
        out["mode"] = mode
    if threshold is not None:
        out["threshold"] = threshold
    return out


def to(state, *conds, duration=0.2, exit_time=None, **extra):
    t = {"to": state, "duration": duration}
    if exit_time is not None:
        t["hasExitTime"] = True
        t["exitTime"] = exit_time
    if conds:
        t["conditions"] = list(conds)
    t.update(extra)
    return t


def state(name, motion=None, transitions=(), tag="", **extra):
    s = {"name": name}
    if motion is not None:
        s["motion"] = motion
    if tag:
        s["tag"] = tag
        hooks = STATE_HOOKS.get(tag)
        if hooks:
            s["hooks"] = [{"type": h, "fields": {}} for h in hooks]
    s.update({k: v for k, v in extra.items() if v != ""})
    if transitions:
        s["transitions"] = list(transitions)
    return s


def clip(name):
    return CLIPS + name + ".json"


def tree1d(parameter, children):
    return {"type": "Simple1D", "parameter": parameter,
            "children": [{"motion": m if isinstance(m, dict) else clip(m), "threshold": t} for m, t in children]}


def tree2d(kind, x, y, children):
    return {"type": kind, "parameter": x, "parameterY": y,
            "children": [{"motion": clip(m), "position": list(pos)} for m, pos in children]}


def in_range(parameter, lo, hi):
    return [c(parameter, "Greater", lo - 0.5), c(parameter, "Less", hi + 0.5)]


def out_of_range(target, parameter, lo, hi, duration=0.2):
    return [to(target, c(parameter, "Less", lo - 0.5), duration=duration),
            to(target, c(parameter, "Greater", hi + 0.5), duration=duration)]


# Leaving a one-shot state: back on the feet, or falling when the ground went away meanwhile.
def back_to_feet(exit_time, grounded="Grounded", fall="Airborne.Fall", duration=0.2):
    return [to(grounded, c("OnGround"), exit_time=exit_time, duration=duration),
            to(fall, c("OnGround", "IfNot"), exit_time=exit_time, duration=duration)]


def standing(gaits):
    """Idle with turns on the spot, then the gaits by "Forward"; every clip carries root motion."""
    turn = tree1d("Turn", [("IdleTurnLeft", -1.5), ("Idle", 0), ("IdleTurnRight", 1.5)])
    return tree1d("Forward", [(turn, 0)] + gaits)


def melee_states(hook_tag, grounded, fall, melee_speed):
    """One state per blow; the blow plays at "MeleeWeaponAttackSpeed" where the controller has it."""
    states, any_state = [], []
    for name, value in MELEE:
        if name == "GroundSmash":  # the smash state outside the machine, also reached by "DoSmash"
            any_state.append(to("GroundSmash", c("DoMelee"), c("Melee", "Equals", value), c("OnGround"),
                                duration=0.1, canTransitionToSelf=False))
            continue
        states.append(state(name, clip(name), back_to_feet(0.9, grounded, fall), tag=hook_tag,
                            speedParameter="MeleeWeaponAttackSpeed" if melee_speed else ""))
        any_state.append(to("Melee." + name, c("DoMelee"), c("Melee", "Equals", value), c("OnGround"),
                            duration=0.1, canTransitionToSelf=False))
    states.append(state("FightIdle", clip("FightIdle"), [to(grounded, c("DoMelee", "IfNot"), duration=0.3)]))
    any_state.append(to("Melee.FightIdle", c("DoMelee"), c("Melee", "Equals", -1), c("OnGround"),
                        duration=0.2, canTransitionToSelf=False))
    return {"name": "Melee", "defaultState": "FightIdle", "states": states}, any_state


def upper_body_layer(shoot_tag):
    """Aiming, shooting and reloading on the spine, chest, arms and head; legs stay with the base layer."""
    states = [state("Empty")]
    for group, lo, hi in WEAPON_GROUPS:
        kind = in_range("RangedWeaponType", lo, hi)
        reload = group in RELOADS
        aim_out = [to("Empty", c("Strafe", "IfNot"), c("RangedWeaponShoot", "IfNot"),
                      c("RangedWeaponRecharge", "IfNot"), duration=0.25)]
        aim_out += out_of_range("Empty", "RangedWeaponType", lo, hi, duration=0.2)
        aim_t = [to("Shoot" + group, c("RangedWeaponShoot"), duration=0.05)]
        if reload:
            aim_t.append(to("Reload" + group, c("RangedWeaponRecharge"), duration=0.15))
        states.append(state("Aim" + group, clip("Aim" + group), aim_t + aim_out))
        shoot_t = []
        if reload:
            shoot_t.append(to("Reload" + group, c("RangedWeaponRecharge"), duration=0.15))
        shoot_t.append(to("Aim" + group, c("RangedWeaponShoot", "IfNot"), duration=0.1))
        shoot_t += out_of_range("Empty", "RangedWeaponType", lo, hi, duration=0.2)
        states.append(state("Shoot" + group, clip("Shoot" + group), shoot_t, tag=shoot_tag,
                            speedParameter="ShootSpeed"))
        if reload:
            states.append(state("Reload" + group, clip("Reload" + group), [
                to("Aim" + group, c("RangedWeaponRecharge", "IfNot"), c("Strafe"), duration=0.2),
                to("Empty", c("RangedWeaponRecharge", "IfNot"), c("Strafe", "IfNot"), duration=0.3)]))
        # From the empty state: aim, fire from the hip, or reload while walking.
        states[0].setdefault("transitions", []).extend([
            to("Aim" + group, c("Strafe"), *kind, duration=0.2),
            to("Shoot" + group, c("RangedWeaponShoot"), *kind, duration=0.1)]
            + ([to("Reload" + group, c("RangedWeaponRecharge"), *kind, duration=0.2)] if reload else []))
    return {"name": "UpperBody", "weight": 1, "blending": "Override", "mask": ["spine"], "ikPass": False,
            "defaultState": "Empty", "states": states}


def seated_states(grounded, with_exits):
    """The seats by "VehicleType", entered at once by "StartInCar" (dead or alive)."""
    states = []
    for seat, kinds in SEATS.items():
        exits = []
        if with_exits:
            exits = vehicle_exits(seat, kinds, grounded)
        states.append(state(seat, clip(seat), exits))
    states.append(state("DeadInCar", clip("DeadInCar")))
    any_state = [to("Vehicle.DeadInCar", c("StartInCar"), c("DeadInCar"), duration=0, canTransitionToSelf=False)]
    for seat, kinds in SEATS.items():
        for k in kinds:
            any_state.append(to("Vehicle." + seat, c("StartInCar"), c("VehicleType", "Equals", k), duration=0))
    return states, any_state


ENTRIES = {0: None, 2: "GetInMoto", 3: "GetInBike", 4: "GetInTank", 5: "GetInHeli", 8: "GetInMech"}
EXITS = {0: None, 2: "GetOutMoto", 3: "GetOutBike", 4: "GetOutTank", 5: "GetOutHeli", 8: "GetOutMech"}
JUMPS = {0: "JumpOutCar", 1: "JumpOutCar", 2: "JumpOutMoto", 3: "JumpOutMoto", 5: "JumpOutHeli"}


def seat_of(kind):
    return next(s for s, kinds in SEATS.items() if kind in kinds)


def vehicle_exits(seat, kinds, grounded):
    out = []
    for k in kinds:
        is_k = c("VehicleType", "Equals", k)
        if k in JUMPS:
            out.append(to("Vehicle." + JUMPS[k], c("GetOut"), is_k, c("JumpOut"), duration=0.1))
        out.append(to(grounded, c("GetOut"), is_k, c("ForceGet"), duration=0))
        if k == 0:
            out.append(to("Vehicle.GetOutCarLeft", c("GetOut"), is_k, c("CharacterLeftFromVehicle"), duration=0.1))
            out.append(to("Vehicle.GetOutCarRight", c("GetOut"), is_k, duration=0.1))
        elif k in EXITS:
            out.append(to("Vehicle." + EXITS[k], c("GetOut"), is_k, duration=0.1))
        else:  # no clip of its own: the car's door on the character's side
            out.append(to("Vehicle.GetOutCarLeft", c("GetOut"), is_k, duration=0.1))
    return out


def vehicle_machine(grounded):
    seats, any_state = seated_states(grounded, with_exits=True)
    states = list(seats)
    done = set()
    for k in range(0, 9):
        seat = "Vehicle." + seat_of(k)
        if k == 0:
            clips = ["GetInCarLeft", "GetInCarRight", "GetOutCarLeft", "GetOutCarRight"]
        else:
            clips = [ENTRIES.get(k) or "GetInCarLeft", EXITS.get(k) or "GetOutCarLeft"]
        for name in clips + [JUMPS.get(k)]:
            if not name or name in done:
                continue
            done.add(name)
            if name.startswith("GetIn"):
                states.append(state(name, clip(name), [to(seat, exit_time=0.95, duration=0.1)]))
            else:
                states.append(state(name, clip(name), back_to_feet(0.95, grounded, duration=0.15)))
        is_k = c("VehicleType", "Equals", k)
        any_state.append(to(seat, c("GetIn"), is_k, c("ForceGet"), duration=0, canTransitionToSelf=False))
        if k == 0:
            any_state.append(to("Vehicle.GetInCarLeft", c("GetIn"), is_k, c("CharacterLeftFromVehicle"),
                                duration=0.1, canTransitionToSelf=False))
            any_state.append(to("Vehicle.GetInCarRight", c("GetIn"), is_k, duration=0.1, canTransitionToSelf=False))
        else:
            any_state.append(to("Vehicle." + (ENTRIES.get(k) or "GetInCarLeft"), c("GetIn"), is_k, duration=0.1,
                                canTransitionToSelf=False))
    return {"name": "Vehicle", "defaultState": "SitDrive", "states": states}, any_state


# ---- The player ----

def player_controller():
    grounded_out = [
        to("Airborne.Jump", c("OnGround", "IfNot"), c("Jump", "Greater", 1), duration=0.1),
        # A short step down is no fall: the ground stick closes it before the body picks up speed.
        to("Airborne.Fall", c("OnGround", "IfNot"), c("Jump", "Less", -2), duration=0.2),
    ]
    grounded = state("Grounded", standing(PLAYER_GAITS), [
        to("Crouched", c("Crouch"), duration=0.25),
        to("Strafing", c("Strafe"), duration=0.2),
    ] + grounded_out, speedParameter="GroundedSpeedMultiplier")
    crouched = state("Crouched", tree1d("Forward", [("CrouchIdle", 0), ("CrouchWalk", 0.8)]), [
        to("Grounded", c("Crouch", "IfNot"), duration=0.25)] + grounded_out[1:],
        speedParameter="GroundedSpeedMultiplier")
    strafing = state("Strafing", tree2d("SimpleDirectional2D", "StrafeDir", "Forward", [
        ("Idle", (0, 0)), ("Walk", (0, 0.8)), ("WalkBack", (0, -0.8)), ("StrafeLeft", (-0.8, 0)),
        ("StrafeRight", (0.8, 0))]), [
        to("Crouched", c("Crouch"), duration=0.25),
        to("Grounded", c("Strafe", "IfNot"), duration=0.2)] + grounded_out[1:],
        speedParameter="GroundedSpeedMultiplier")

    landing = [to("Airborne.LandHeavy", c("OnGround"), c("UseSuperheroLandings"), c("Jump", "Less", -5),
                  duration=0.05),
               to("Airborne.Land", c("OnGround"), duration=0.05)]
    to_climb = to("WallClimb", c("NearWall"), c("OnGround", "IfNot"), duration=0.15)
    airborne = {"name": "Airborne", "defaultState": "Fall", "states": [
        # "JumpLeg" is + with the left foot ahead at take-off, - with the right.
        state("Jump", tree1d("JumpLeg", [("JumpUpRightLeg", -1), ("JumpUp", 1)]),
              [to_climb, to("Fall", c("Jump", "Less", 0), duration=0.3)] + landing),
        state("Fall", clip("Fall"), [to_climb, to("Glide", c("Gliding"), duration=0.4)] + landing),
        state("Glide", clip("Glide"), [to_climb, to("Fall", c("Gliding", "IfNot"), c("OnGround", "IfNot"),
                                                    duration=0.3)] + landing),
        state("Land", clip("Land"), [to("Grounded", c("IsMoving"), duration=0.2),
                                     to("Grounded", exit_time=0.8, duration=0.15)]),
        state("LandHeavy", clip("LandHeavy"), [to("Grounded", exit_time=0.85, duration=0.2)]),
    ]}
    # The stick climbs: up and down by "Forward", sideways by "StrafeDir"; the body's speed comes from
    # these clips' root motion.
    climb = state("WallClimb", tree2d("SimpleDirectional2D", "StrafeDir", "Forward", [
        ("WallHang", (0, 0)), ("WallClimb", (0, 0.8)), ("WallClimbDown", (0, -0.8)), ("WallClimbLeft", (-0.8, 0)),
        ("WallClimbRight", (0.8, 0))]), [
        to("Grounded", c("NearWall", "IfNot"), c("OnGround"), duration=0.2),
        to("Airborne.Fall", c("NearWall", "IfNot"), c("OnGround", "IfNot"), duration=0.2)])

    vaults = [state(n, clip(n), back_to_feet(0.95, duration=0.15)) for n in ("ClimbLow", "ClimbMedium", "ClimbHigh")]

    rope = [
        state("RopeFly", clip("RopeFly"), [
            to("WallClimb", c("NearWall"), duration=0.15),
            to("Grounded", c("Flying", "IfNot"), c("OnGround"), duration=0.2),
            to("Airborne.Fall", c("Flying", "IfNot"), c("OnGround", "IfNot"), duration=0.25)]),
        state("RopeDrag", clip("RopeDrag"), back_to_feet(0.9)),
        state("Fail", clip("RopeFail"), back_to_feet(0.9)),
    ]
    swim = state("Swim", tree1d("Forward", [("SwimIdle", 0), ("Swim", 0.8)]), [
        to("Grounded", c("IsOnWater", "IfNot"), c("OnGround"), duration=0.3),
        to("Airborne.Fall", c("IsOnWater", "IfNot"), c("OnGround", "IfNot"), duration=0.3)])
    fly = state("SuperFly", tree1d("Forward", [("FlyBackward", -0.8), ("FlyIdle", 0), ("FlyForward", 0.8),
                                               ("Fly", 1.0)]), [
        to("Grounded", c("IsFlying", "IfNot"), c("OnGround"), duration=0.3),
        to("Airborne.Fall", c("IsFlying", "IfNot"), c("OnGround", "IfNot"), duration=0.3)])
    smash = state("GroundSmash", clip("GroundSmash"), back_to_feet(0.95))
    death = state("Death", clip("Death"), [to("Grounded", c("Reset"), duration=0.3)])

    melee, melee_any = melee_states("Melee", "Grounded", "Airborne.Fall", melee_speed=True)
    vehicle, vehicle_any = vehicle_machine("Grounded")

    any_state = [
        to("Death", c("Die"), duration=0.15, canTransitionToSelf=False),
        to("RopeFly", c("ShootRopeFly"), duration=0.1),
        to("RopeDrag", c("ShootRopeDrag"), duration=0.1, canTransitionToSelf=False),
        to("Fail", c("RopeFail"), duration=0.1, canTransitionToSelf=False),
        to("ClimbLow", c("ClimbLow"), duration=0.1, canTransitionToSelf=False),
        to("ClimbMedium", c("ClimbMedium"), duration=0.1, canTransitionToSelf=False),
        to("ClimbHigh", c("ClimbHigh"), duration=0.1, canTransitionToSelf=False),
        to("SuperFly", c("IsFlying"), duration=0.3, canTransitionToSelf=False),
        to("Swim", c("IsOnWater"), c("IsFlying", "IfNot"), duration=0.3, canTransitionToSelf=False),
        to("GroundSmash", c("DoSmash"), c("OnGround"), duration=0.1, canTransitionToSelf=False),
    ] + vehicle_any + melee_any
    return {
        "name": "HumanoidPlayer",
        "parameters": PLAYER_PARAMETERS,
        "layers": [
            {"name": "Base Layer", "defaultState": "Grounded",
             "states": [grounded, crouched, strafing, climb] + vaults + rope + [swim, fly, smash, death],
             "stateMachines": [airborne, melee, vehicle],
             "anyState": any_state},
            upper_body_layer("Shoot"),
        ],
    }


# ---- NPCs ----

def npc_controller():
    """Quiet NPCs walk on "Walk"; the combat brain drives "Forward", "Turn" and the attack parameters."""
    falls = [to("Fall", c("OnGround", "IfNot"), duration=0.2)]
    grounded = state("Grounded", standing(NPC_GAITS), [
        to("Strafing", c("Strafe"), duration=0.2),
        to("Walking", c("Walk"), c("IsMoving", "IfNot"), c("Strafe", "IfNot"), duration=0.25)] + falls)
    # The quiet walk: nothing else moves a quiet NPC, so the walk's root motion carries it. A brain that
    # takes over and moves clears it at once.
    walking = state("Walking", clip("Walk"), [
        to("Grounded", c("Walk", "IfNot"), duration=0.25),
        to("Grounded", c("IsMoving"), duration=0.2),
        to("Strafing", c("Strafe"), duration=0.2)] + falls)
    strafing = state("Strafing", tree2d("SimpleDirectional2D", "StrafeDir", "Forward", [
        ("Idle", (0, 0)), ("Walk", (0, 0.5)), ("WalkBack", (0, -0.5)), ("StrafeLeft", (-0.5, 0)),
        ("StrafeRight", (0.5, 0))]), [to("Grounded", c("Strafe", "IfNot"), duration=0.2)] + falls)
    fall = state("Fall", clip("Fall"), [to("Land", c("OnGround"), duration=0.05)])
    land = state("Land", clip("Land"), [to("Grounded", c("IsMoving"), duration=0.2),
                                        to("Grounded", c("Walk"), duration=0.2),
                                        to("Grounded", exit_time=0.8, duration=0.15)])
    smash = state("GroundSmash", clip("GroundSmash"),
                  [to("Grounded", exit_time=0.95, duration=0.2)])
    melee, melee_any = melee_states("NPCMelee", "Grounded", "Fall", melee_speed=False)
    seats, seat_any = seated_states("Grounded", with_exits=False)
    any_state = [to("GroundSmash", c("DoSmash"), c("OnGround"), duration=0.1, canTransitionToSelf=False)] \
        + seat_any + melee_any
    return {
        "name": "HumanoidNPC",
        "parameters": NPC_PARAMETERS,
        "layers": [
            {"name": "Base Layer", "defaultState": "Grounded",
             "states": [grounded, walking, strafing, fall, land, smash],
             "stateMachines": [melee, {"name": "Vehicle", "defaultState": "SitDrive", "states": seats}],
             "anyState": any_state},
            upper_body_layer("NPCShoot"),
        ],
    }


# ---- Ragdoll get-up ----

def getup_controller():
    """The wake-uper sets one of the two bools as it enables the animator; the clip then plays to its end
    (the hand-back waits for its length) and the bools are cleared half-way, so nothing leaves on them."""
    return {
        "name": "HumanoidGetUp",
        "parameters": [p("GetUpFromBack", "Bool"), p("GetUpFromChest", "Bool")],
        "layers": [{
            "name": "Base Layer", "defaultState": "Lying",
            "states": [
                state("Lying", clip("LyingOnBack"), [
                    to("GetUpFromBack", c("GetUpFromBack"), duration=0),
                    to("GetUpFromChest", c("GetUpFromChest"), duration=0)]),
                state("GetUpFromBack", clip("GetUpFromBack"), [to("Standing", exit_time=1, duration=0.1)]),
                state("GetUpFromChest", clip("GetUpFromChest"), [to("Standing", exit_time=1, duration=0.1)]),
                state("Standing", clip("Idle")),
            ],
        }],
    }


def clips_of(controller):
    """Names of the clips a controller plays."""
    out = []

    def visit(motion):
        if isinstance(motion, str):
            out.append(motion[len(CLIPS):-len(".json")])
        elif isinstance(motion, dict):
            for child in motion["children"]:
                visit(child["motion"])

    def machine(m):
        for s in m.get("states", []):
            if "motion" in s:
                visit(s["motion"])
        for sub in m.get("stateMachines", []):
            machine(sub)

    for layer in controller["layers"]:
        machine(layer)
    return out
