    1133 ms  frame 49      screen  # TOLVERANDISKEM | > SPAWN | WEAPONS | APPEARANCE | FORMATION | MISC | DELETE | DISMISS ALL
    1966 ms  frame 99      call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    1966 ms  frame 99      screen  # SPAWN BODYGUARD   1 / 69 | > MICHAEL | FRANKLIN | TREVOR | BOAR | CHIMP | COW | COYOTE | DEER | FISH | HEN
    2683 ms  frame 142     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    2683 ms  frame 142     screen  > HEN
    3150 ms  frame 170     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    3150 ms  frame 170     call    model_request(0x6AF51FAF)
    3150 ms  frame 170     screen  nothing drawn
    3199 ms  frame 173     call    ped_create(26, 0x6AF51FAF, 100, -195, 30, 0, 1, 0) = 256
    3199 ms  frame 173     call    ped_relationship_group(256, 0x6F0783F5)
    3199 ms  frame 173     call    group_add_member(256, 1)
    3199 ms  frame 173     call    ped_never_leaves_group(256, 1)
    3199 ms  frame 173     call    ped_setup_float_int(256, 5000, 0)
    3199 ms  frame 173     call    ped_setup_int(256, 1)
    3199 ms  frame 173     world   the menus act on ped 256, marked >
    3199 ms  frame 173     world   members: 256
    3199 ms  frame 173     world   + ped 256 a_c_hen: group 1, vulnerable, no blip; look: default, no props; weapons: none
    3316 ms  frame 180     call    model_release(0x6AF51FAF)
    3316 ms  frame 180     screen  # SPAWN BODYGUARD   1 / 69 | MICHAEL | FRANKLIN | TREVOR | BOAR | CHIMP | COW | COYOTE | DEER | FISH | > HEN
    4549 ms  frame 254     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    4549 ms  frame 254     screen  # TOLVERANDISKEM | > SPAWN | WEAPONS | APPEARANCE | FORMATION | MISC | DELETE | DISMISS ALL
    5166 ms  frame 291     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    5166 ms  frame 291     screen  > WEAPONS
    5683 ms  frame 322     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    5683 ms  frame 322     screen  # BODYGUARD WEAPONS | > REMOVE ALL WEAPONS | MELEE WEAPONS | THROWN WEAPONS | PISTOLS | SMG | SHOTGUNS | ASSAULT RIFLES | SNIPER RIFLES | LIGHT MACHINE GUNS | HEAVY WEAPONS | MISC WEAPONS
    6283 ms  frame 358     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    6283 ms  frame 358     screen  > MELEE WEAPONS
    6749 ms  frame 386     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    6749 ms  frame 386     screen  > THROWN WEAPONS
    7199 ms  frame 413     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    7199 ms  frame 413     screen  > PISTOLS
    7649 ms  frame 440     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    7649 ms  frame 440     screen  # PISTOLS | > PISTOL | COMBAT PISTOL | AP PISTOL | STUN GUN | PISTOL .50 | SNS PISTOL | HEAVY PISTOL | VINTAGE PISTOL | FLARE GUN
    8266 ms  frame 477     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    8266 ms  frame 477     call    weapon_give(256, 0x1B06D571, 1, false)
    8266 ms  frame 477     world   ped 256 weapons: +PISTOL
    8866 ms  frame 513     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    8866 ms  frame 513     screen  # BODYGUARD WEAPONS | REMOVE ALL WEAPONS | MELEE WEAPONS | THROWN WEAPONS | > PISTOLS | SMG | SHOTGUNS | ASSAULT RIFLES | SNIPER RIFLES | LIGHT MACHINE GUNS | HEAVY WEAPONS | MISC WEAPONS
    9416 ms  frame 546     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    9416 ms  frame 546     screen  # TOLVERANDISKEM | SPAWN | > WEAPONS | APPEARANCE | FORMATION | MISC | DELETE | DISMISS ALL
    9966 ms  frame 579     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    9966 ms  frame 579     screen  nothing drawn
trace: 117656 events, sha256 7554c6a0d538a20d02f2c6934c95917df7e663c02b29f8347f7e5311f4000c1f
