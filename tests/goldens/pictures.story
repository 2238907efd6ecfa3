       0 ms  frame 0       screen  # TOLVERANDISKEM | > SPAWN | WEAPONS | APPEARANCE | FORMATION | MISC | DELETE | DISMISS ALL
     512 ms  frame 32      call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
     512 ms  frame 32      screen  # SPAWN BODYGUARD   1 / 69 | > MICHAEL | FRANKLIN | TREVOR | BOAR | CHIMP | COW | COYOTE | DEER | FISH | HEN
     912 ms  frame 57      call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
     912 ms  frame 57      screen  > FRANKLIN
    1104 ms  frame 69      call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    1104 ms  frame 69      screen  > TREVOR
    1712 ms  frame 107     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    1712 ms  frame 107     screen  # TOLVERANDISKEM | > SPAWN | WEAPONS | APPEARANCE | FORMATION | MISC | DELETE | DISMISS ALL
    2112 ms  frame 132     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    2112 ms  frame 132     screen  > WEAPONS
    2512 ms  frame 157     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    2512 ms  frame 157     screen  # BODYGUARD WEAPONS | > REMOVE ALL WEAPONS | MELEE WEAPONS | THROWN WEAPONS | PISTOLS | SMG | SHOTGUNS | ASSAULT RIFLES | SNIPER RIFLES | LIGHT MACHINE GUNS | HEAVY WEAPONS | MISC WEAPONS
    2912 ms  frame 182     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    2912 ms  frame 182     screen  > MELEE WEAPONS
    3312 ms  frame 207     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    3312 ms  frame 207     screen  > THROWN WEAPONS
    3712 ms  frame 232     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    3712 ms  frame 232     screen  > PISTOLS
    4112 ms  frame 257     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    4112 ms  frame 257     screen  # PISTOLS | > PISTOL | COMBAT PISTOL | AP PISTOL | STUN GUN | PISTOL .50 | SNS PISTOL | HEAVY PISTOL | VINTAGE PISTOL | FLARE GUN
    4512 ms  frame 282     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    4512 ms  frame 282     screen  > COMBAT PISTOL
    4912 ms  frame 307     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    4912 ms  frame 307     screen  > AP PISTOL
trace: 76190 events, sha256 9177b2a4cd82f76b26ff69394b9f2a18ce3f6f059a12167efc62fd2880729547
