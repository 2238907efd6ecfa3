     304 ms  frame 19      screen  # TOLVERANDISKEM | > SPAWN | WEAPONS | APPEARANCE | FORMATION | MISC | DELETE | DISMISS ALL
     912 ms  frame 57      call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
     912 ms  frame 57      screen  # SPAWN BODYGUARD   1 / 69 | > MICHAEL | FRANKLIN | TREVOR | BOAR | CHIMP | COW | COYOTE | DEER | FISH | HEN
    1408 ms  frame 88      call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    1408 ms  frame 88      screen  > FRANKLIN
    1712 ms  frame 107     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    1712 ms  frame 107     screen  > TREVOR
    2208 ms  frame 138     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    2208 ms  frame 138     call    model_request(0x9B810FA2)
    2208 ms  frame 138     screen  nothing drawn
    2256 ms  frame 141     call    ped_create(26, 0x9B810FA2, 100, -195, 30, 0, 1, 0) = 256
    2256 ms  frame 141     call    ped_relationship_group(256, 0x6F0783F5)
    2256 ms  frame 141     call    group_add_member(256, 1)
    2256 ms  frame 141     call    ped_never_leaves_group(256, 1)
    2256 ms  frame 141     call    ped_setup_float_int(256, 5000, 0)
    2256 ms  frame 141     call    ped_setup_int(256, 1)
    2256 ms  frame 141     world   the menus act on ped 256, marked >
    2256 ms  frame 141     world   members: 256
    2256 ms  frame 141     world   + ped 256 player_two: group 1, vulnerable, no blip; look: default, no props; weapons: none
    2384 ms  frame 149     call    model_release(0x9B810FA2)
    2384 ms  frame 149     screen  # SPAWN BODYGUARD   1 / 69 | MICHAEL | FRANKLIN | > TREVOR | BOAR | CHIMP | COW | COYOTE | DEER | FISH | HEN
    2912 ms  frame 182     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    2912 ms  frame 182     screen  # TOLVERANDISKEM | > SPAWN | WEAPONS | APPEARANCE | FORMATION | MISC | DELETE | DISMISS ALL
    3408 ms  frame 213     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    3408 ms  frame 213     screen  > WEAPONS
    3904 ms  frame 244     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    3904 ms  frame 244     screen  # BODYGUARD WEAPONS | > REMOVE ALL WEAPONS | MELEE WEAPONS | THROWN WEAPONS | PISTOLS | SMG | SHOTGUNS | ASSAULT RIFLES | SNIPER RIFLES | LIGHT MACHINE GUNS | HEAVY WEAPONS | MISC WEAPONS
    4400 ms  frame 275     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    4400 ms  frame 275     screen  > MELEE WEAPONS
    4704 ms  frame 294     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    4704 ms  frame 294     screen  > THROWN WEAPONS
    5008 ms  frame 313     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    5008 ms  frame 313     screen  > PISTOLS
    5504 ms  frame 344     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    5504 ms  frame 344     screen  # PISTOLS | > PISTOL | COMBAT PISTOL | AP PISTOL | STUN GUN | PISTOL .50 | SNS PISTOL | HEAVY PISTOL | VINTAGE PISTOL | FLARE GUN
    6000 ms  frame 375     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    6000 ms  frame 375     call    weapon_give(256, 0x1B06D571, 1, false)
    6000 ms  frame 375     world   ped 256 weapons: +PISTOL
    6608 ms  frame 413     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    6608 ms  frame 413     screen  # BODYGUARD WEAPONS | REMOVE ALL WEAPONS | MELEE WEAPONS | THROWN WEAPONS | > PISTOLS | SMG | SHOTGUNS | ASSAULT RIFLES | SNIPER RIFLES | LIGHT MACHINE GUNS | HEAVY WEAPONS | MISC WEAPONS
    7008 ms  frame 438     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    7008 ms  frame 438     screen  # TOLVERANDISKEM | SPAWN | > WEAPONS | APPEARANCE | FORMATION | MISC | DELETE | DISMISS ALL
    7504 ms  frame 469     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    7504 ms  frame 469     screen  nothing drawn
trace: 98438 events, sha256 6e4778c1149607626fb78db021daaf09ea920cacfa78fca4b189d3370fe31990
