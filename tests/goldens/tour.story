     512 ms  frame 32      screen  # TOLVERANDISKEM | > SPAWN | WEAPONS | APPEARANCE | FORMATION | MISC | DELETE | DISMISS ALL
    1008 ms  frame 63      call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    1008 ms  frame 63      screen  > DISMISS ALL
    1408 ms  frame 88      call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    1408 ms  frame 88      call    group_dismiss(0)
    1808 ms  frame 113     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    1808 ms  frame 113     screen  > SPAWN
    2208 ms  frame 138     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    2208 ms  frame 138     screen  # SPAWN BODYGUARD   1 / 69 | > MICHAEL | FRANKLIN | TREVOR | BOAR | CHIMP | COW | COYOTE | DEER | FISH | HEN
    2608 ms  frame 163     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    2608 ms  frame 163     screen  # SPAWN BODYGUARD   69 / 69 | > GUNVEND | HIPPIE | IMPORAGE | JUSTIN | MANI | MILITARYBUM | PAPARAZZI | PARTY | POGO | PRISONER
    2912 ms  frame 182     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    2912 ms  frame 182     screen  # SPAWN BODYGUARD   68 / 69 | > TRAMP | ABNER | ANTONB | BABYD | BAYGOR | BURGERDRUG | CHIP | CYCLIST | FIBMUGGER | GUIDO
    3200 ms  frame 200     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    3200 ms  frame 200     screen  # SPAWN BODYGUARD   67 / 69 | > JEWELTHIEF | MARKFOST | PARTYTARGET | PROLSEC | PROMOURN | RIVALPAP | SPYACTOR | WILLYFIST | FINGURU | TAPHILLBILLY
    3504 ms  frame 219     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    3504 ms  frame 219     screen  # SPAWN BODYGUARD   66 / 69 | > SPYACTRESS | ALDINAPOLI | BANKMAN | BIKEHIRE | FIBARCHITECT | FILMDIRECTOR | GLENSTANK | GRIFF | JESUS | JEWELSEC
    3808 ms  frame 238     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    3808 ms  frame 238     screen  # SPAWN BODYGUARD   65 / 69 | > PROLHOST | BIKERCHIC | COMJANE | CORPSE | CORPSE | HOTPOSH | JEWELASS | MISTRESS | POPPYMICH | PRINCESS
    4112 ms  frame 257     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    4112 ms  frame 257     screen  # SPAWN BODYGUARD   64 / 69 | > USCG | VALET | WAITER | WINCLEAN | XMECH | XMECH | CORPSE | MIRANDA | PROMOURN | MOVIESTAR
    4400 ms  frame 275     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    4400 ms  frame 275     screen  # SPAWN BODYGUARD   63 / 69 | > PESTCONT | PILOT | PRISMUSCL | PRISONER | RANGER | ROBBER | SHERIFF | SHOP_MASK | STRVEND | SWAT
    4704 ms  frame 294     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    4704 ms  frame 294     screen  # SPAWN BODYGUARD   62 / 69 | > DWSERVICE | FACTORY | FIREMAN | GARBAGE | GRIP | HWAYCOP | MARINE | MARINE | MARINE | MIME
    5008 ms  frame 313     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    5008 ms  frame 313     screen  > MIME
    5264 ms  frame 329     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    5264 ms  frame 329     screen  > MARINE
    5504 ms  frame 344     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    5504 ms  frame 344     screen  > MARINE
    5760 ms  frame 360     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    5760 ms  frame 360     screen  > MARINE
    6000 ms  frame 375     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    6000 ms  frame 375     call    model_request(0x65793043)
    6000 ms  frame 375     screen  nothing drawn
    6048 ms  frame 378     call    ped_create(26, 0x65793043, 100, -195, 30, 0, 1, 0) = 256
    6048 ms  frame 378     call    ped_relationship_group(256, 0x6F0783F5)
    6048 ms  frame 378     call    group_add_member(256, 1)
    6048 ms  frame 378     call    ped_never_leaves_group(256, 1)
    6048 ms  frame 378     call    ped_setup_float_int(256, 5000, 0)
    6048 ms  frame 378     call    ped_setup_int(256, 1)
    6048 ms  frame 378     world   the menus act on ped 256, marked >
    6048 ms  frame 378     world   members: 256
    6048 ms  frame 378     world   + ped 256 s_m_y_marine_01: group 1, vulnerable, no blip; look: default, no props; weapons: none
    6176 ms  frame 386     call    model_release(0x65793043)
    6176 ms  frame 386     screen  # SPAWN BODYGUARD   62 / 69 | DWSERVICE | FACTORY | FIREMAN | GARBAGE | GRIP | HWAYCOP | > MARINE | MARINE | MARINE | MIME
    6608 ms  frame 413     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    6608 ms  frame 413     screen  # TOLVERANDISKEM | > SPAWN | WEAPONS | APPEARANCE | FORMATION | MISC | DELETE | DISMISS ALL
    7008 ms  frame 438     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    7008 ms  frame 438     screen  > WEAPONS
    7408 ms  frame 463     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    7408 ms  frame 463     screen  # BODYGUARD WEAPONS | > REMOVE ALL WEAPONS | MELEE WEAPONS | THROWN WEAPONS | PISTOLS | SMG | SHOTGUNS | ASSAULT RIFLES | SNIPER RIFLES | LIGHT MACHINE GUNS | HEAVY WEAPONS | MISC WEAPONS
    7808 ms  frame 488     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    7808 ms  frame 488     call    weapons_remove_all(256, true)
    8208 ms  frame 513     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    8208 ms  frame 513     screen  > MELEE WEAPONS
    8608 ms  frame 538     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    8608 ms  frame 538     screen  # MELEE WEAPONS | > KNIFE | NIGHTSTICK | HAMMER | BAT | GOLFCLUB | CROWBAR | ANTIQUE CAVALRY DAGGER | HATCHET | BROKEN BOTTLE
    9008 ms  frame 563     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    9008 ms  frame 563     screen  > NIGHTSTICK
    9264 ms  frame 579     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    9264 ms  frame 579     screen  > HAMMER
    9504 ms  frame 594     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    9504 ms  frame 594     screen  > BAT
    9760 ms  frame 610     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    9760 ms  frame 610     screen  > GOLFCLUB
   10000 ms  frame 625     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   10000 ms  frame 625     screen  > CROWBAR
   10256 ms  frame 641     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   10256 ms  frame 641     screen  > ANTIQUE CAVALRY DAGGER
   10512 ms  frame 657     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   10512 ms  frame 657     screen  > HATCHET
   10752 ms  frame 672     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   10752 ms  frame 672     call    weapon_give(256, 0xF9DCBF2D, 1, false)
   10752 ms  frame 672     world   ped 256 weapons: +HATCHET
   11152 ms  frame 697     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   11152 ms  frame 697     screen  # BODYGUARD WEAPONS | REMOVE ALL WEAPONS | > MELEE WEAPONS | THROWN WEAPONS | PISTOLS | SMG | SHOTGUNS | ASSAULT RIFLES | SNIPER RIFLES | LIGHT MACHINE GUNS | HEAVY WEAPONS | MISC WEAPONS
   11552 ms  frame 722     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   11552 ms  frame 722     screen  > THROWN WEAPONS
   11952 ms  frame 747     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   11952 ms  frame 747     screen  # THROWN WEAPONS | > STICKY BOMB | GRENADE | TEAR GAS | MOLOTOV | PROXIMITY MINE | SNOWBALL
   12352 ms  frame 772     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   12352 ms  frame 772     screen  > GRENADE
   12608 ms  frame 788     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   12608 ms  frame 788     call    weapon_give(256, 0x93E220BD, 1, false)
   12608 ms  frame 788     world   ped 256 weapons: +GRENADE
   13008 ms  frame 813     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   13008 ms  frame 813     screen  # BODYGUARD WEAPONS | REMOVE ALL WEAPONS | MELEE WEAPONS | > THROWN WEAPONS | PISTOLS | SMG | SHOTGUNS | ASSAULT RIFLES | SNIPER RIFLES | LIGHT MACHINE GUNS | HEAVY WEAPONS | MISC WEAPONS
   13408 ms  frame 838     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   13408 ms  frame 838     screen  > PISTOLS
   13808 ms  frame 863     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   13808 ms  frame 863     screen  # PISTOLS | > PISTOL | COMBAT PISTOL | AP PISTOL | STUN GUN | PISTOL .50 | SNS PISTOL | HEAVY PISTOL | VINTAGE PISTOL | FLARE GUN
   14208 ms  frame 888     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   14208 ms  frame 888     call    weapon_give(256, 0x1B06D571, 1, false)
   14208 ms  frame 888     world   ped 256 weapons: +PISTOL
   14608 ms  frame 913     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   14608 ms  frame 913     screen  # BODYGUARD WEAPONS | REMOVE ALL WEAPONS | MELEE WEAPONS | THROWN WEAPONS | > PISTOLS | SMG | SHOTGUNS | ASSAULT RIFLES | SNIPER RIFLES | LIGHT MACHINE GUNS | HEAVY WEAPONS | MISC WEAPONS
   15008 ms  frame 938     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   15008 ms  frame 938     screen  > SMG
   15408 ms  frame 963     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   15408 ms  frame 963     screen  # SMG | > MICRO SMG | SMG | ASSAULT SMG | GUSENBERG SWEEPER
   15808 ms  frame 988     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   15808 ms  frame 988     screen  > SMG
   16064 ms  frame 1004    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   16064 ms  frame 1004    call    weapon_give(256, 0x2BE6766B, 1, false)
   16064 ms  frame 1004    world   ped 256 weapons: +SMG
   16464 ms  frame 1029    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   16464 ms  frame 1029    screen  # BODYGUARD WEAPONS | REMOVE ALL WEAPONS | MELEE WEAPONS | THROWN WEAPONS | PISTOLS | > SMG | SHOTGUNS | ASSAULT RIFLES | SNIPER RIFLES | LIGHT MACHINE GUNS | HEAVY WEAPONS | MISC WEAPONS
   16864 ms  frame 1054    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   16864 ms  frame 1054    screen  > SHOTGUNS
   17264 ms  frame 1079    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   17264 ms  frame 1079    screen  # SHOTGUNS | > PUMP SHOTGUN | SAWNED-OFF SHOTGUN | ASSAULT SHOTGUN | BULLPUP SHOTGUN | MUSKET | HEAVY SHOTGUN
   17664 ms  frame 1104    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   17664 ms  frame 1104    call    weapon_give(256, 0x1D073A89, 1, false)
   17664 ms  frame 1104    world   ped 256 weapons: +PUMP SHOTGUN
   18064 ms  frame 1129    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   18064 ms  frame 1129    screen  # BODYGUARD WEAPONS | REMOVE ALL WEAPONS | MELEE WEAPONS | THROWN WEAPONS | PISTOLS | SMG | > SHOTGUNS | ASSAULT RIFLES | SNIPER RIFLES | LIGHT MACHINE GUNS | HEAVY WEAPONS | MISC WEAPONS
   18464 ms  frame 1154    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   18464 ms  frame 1154    screen  > ASSAULT RIFLES
   18864 ms  frame 1179    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   18864 ms  frame 1179    screen  # ASSAULT RIFLES | > ASSAULT RIFLE | CARBINE RIFLE | ADVANCED RIFLE | SPECIAL CARBINE | BULLPUP RIFLE
   19264 ms  frame 1204    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   19264 ms  frame 1204    screen  > CARBINE RIFLE
   19504 ms  frame 1219    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   19504 ms  frame 1219    call    weapon_give(256, 0x83BF0278, 1, false)
   19504 ms  frame 1219    world   ped 256 weapons: +CARBINE RIFLE
   19904 ms  frame 1244    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   19904 ms  frame 1244    screen  # BODYGUARD WEAPONS | REMOVE ALL WEAPONS | MELEE WEAPONS | THROWN WEAPONS | PISTOLS | SMG | SHOTGUNS | > ASSAULT RIFLES | SNIPER RIFLES | LIGHT MACHINE GUNS | HEAVY WEAPONS | MISC WEAPONS
   20304 ms  frame 1269    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   20304 ms  frame 1269    screen  > SNIPER RIFLES
   20704 ms  frame 1294    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   20704 ms  frame 1294    screen  # SNIPER RIFLES | > SNIPER RIFLE | HEAVY SNIPER | MARKSMAN RIFLE
   21104 ms  frame 1319    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   21104 ms  frame 1319    screen  > HEAVY SNIPER
   21360 ms  frame 1335    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   21360 ms  frame 1335    call    weapon_give(256, 0x0C472FE2, 1, false)
   21360 ms  frame 1335    world   ped 256 weapons: +HEAVY SNIPER
   21760 ms  frame 1360    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   21760 ms  frame 1360    screen  # BODYGUARD WEAPONS | REMOVE ALL WEAPONS | MELEE WEAPONS | THROWN WEAPONS | PISTOLS | SMG | SHOTGUNS | ASSAULT RIFLES | > SNIPER RIFLES | LIGHT MACHINE GUNS | HEAVY WEAPONS | MISC WEAPONS
   22160 ms  frame 1385    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   22160 ms  frame 1385    screen  > LIGHT MACHINE GUNS
   22560 ms  frame 1410    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   22560 ms  frame 1410    screen  # LIGHT MACHINE GUNS | > MG | COMBAT MG
   22960 ms  frame 1435    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   22960 ms  frame 1435    screen  > COMBAT MG
   23200 ms  frame 1450    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   23200 ms  frame 1450    call    weapon_give(256, 0x7FD62962, 1, false)
   23200 ms  frame 1450    world   ped 256 weapons: +COMBAT MG
   23600 ms  frame 1475    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   23600 ms  frame 1475    screen  # BODYGUARD WEAPONS | REMOVE ALL WEAPONS | MELEE WEAPONS | THROWN WEAPONS | PISTOLS | SMG | SHOTGUNS | ASSAULT RIFLES | SNIPER RIFLES | > LIGHT MACHINE GUNS | HEAVY WEAPONS | MISC WEAPONS
   24000 ms  frame 1500    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   24000 ms  frame 1500    screen  > HEAVY WEAPONS
   24400 ms  frame 1525    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   24400 ms  frame 1525    screen  # HEAVY WEAPONS | > RPG | GRENADE LAUNCHER | MINIGUN | FIREWORK LAUNCHER | RAIL GUN | HOMING LAUNCHER
   24800 ms  frame 1550    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   24800 ms  frame 1550    screen  > GRENADE LAUNCHER
   25056 ms  frame 1566    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   25056 ms  frame 1566    screen  > MINIGUN
   25312 ms  frame 1582    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   25312 ms  frame 1582    screen  > FIREWORK LAUNCHER
   25552 ms  frame 1597    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   25552 ms  frame 1597    screen  > RAIL GUN
   25808 ms  frame 1613    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   25808 ms  frame 1613    call    weapon_give(256, 0x6D544C99, 1, false)
   25808 ms  frame 1613    world   ped 256 weapons: +RAIL GUN
   26208 ms  frame 1638    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   26208 ms  frame 1638    screen  # BODYGUARD WEAPONS | REMOVE ALL WEAPONS | MELEE WEAPONS | THROWN WEAPONS | PISTOLS | SMG | SHOTGUNS | ASSAULT RIFLES | SNIPER RIFLES | LIGHT MACHINE GUNS | > HEAVY WEAPONS | MISC WEAPONS
   26608 ms  frame 1663    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   26608 ms  frame 1663    screen  > MISC WEAPONS
   27008 ms  frame 1688    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   27008 ms  frame 1688    screen  # MISC WEAPONS | > FIRE EXTINGUISHER | JERRY CAN | DIGISCANNER | BRIEFCASE | BALL | BZ GAS
   27408 ms  frame 1713    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   27408 ms  frame 1713    call    weapon_give(256, 0x060EC506, 1, false)
   27408 ms  frame 1713    world   ped 256 weapons: +FIRE EXTINGUISHER
   27808 ms  frame 1738    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   27808 ms  frame 1738    screen  # BODYGUARD WEAPONS | REMOVE ALL WEAPONS | MELEE WEAPONS | THROWN WEAPONS | PISTOLS | SMG | SHOTGUNS | ASSAULT RIFLES | SNIPER RIFLES | LIGHT MACHINE GUNS | HEAVY WEAPONS | > MISC WEAPONS
   28208 ms  frame 1763    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   28208 ms  frame 1763    screen  # TOLVERANDISKEM | SPAWN | > WEAPONS | APPEARANCE | FORMATION | MISC | DELETE | DISMISS ALL
   28608 ms  frame 1788    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   28608 ms  frame 1788    screen  > SPAWN
   29008 ms  frame 1813    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   29008 ms  frame 1813    screen  # SPAWN BODYGUARD   62 / 69 | DWSERVICE | FACTORY | FIREMAN | GARBAGE | GRIP | HWAYCOP | > MARINE | MARINE | MARINE | MIME
   29408 ms  frame 1838    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   29408 ms  frame 1838    screen  > MARINE
   29664 ms  frame 1854    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   29664 ms  frame 1854    call    model_request(0x58D696FE)
   29664 ms  frame 1854    screen  nothing drawn
   29712 ms  frame 1857    call    ped_create(26, 0x58D696FE, 100, -195, 30, 0, 1, 0) = 257
   29712 ms  frame 1857    call    ped_relationship_group(257, 0x6F0783F5)
   29712 ms  frame 1857    call    group_add_member(257, 1)
   29712 ms  frame 1857    call    ped_never_leaves_group(257, 1)
   29712 ms  frame 1857    call    ped_setup_float_int(257, 5000, 0)
   29712 ms  frame 1857    call    ped_setup_int(257, 1)
   29712 ms  frame 1857    world   the menus act on ped 257, marked >
   29712 ms  frame 1857    world   members: 256, 257
   29712 ms  frame 1857    world   + ped 257 s_m_y_marine_02: group 1, vulnerable, no blip; look: default, no props; weapons: none
   29840 ms  frame 1865    call    model_release(0x58D696FE)
   29840 ms  frame 1865    screen  # SPAWN BODYGUARD   62 / 69 | DWSERVICE | FACTORY | FIREMAN | GARBAGE | GRIP | HWAYCOP | MARINE | > MARINE | MARINE | MIME
   30256 ms  frame 1891    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   30256 ms  frame 1891    screen  # TOLVERANDISKEM | > SPAWN | WEAPONS | APPEARANCE | FORMATION | MISC | DELETE | DISMISS ALL
   30656 ms  frame 1916    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   30656 ms  frame 1916    screen  > DISMISS ALL
   31056 ms  frame 1941    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   31056 ms  frame 1941    screen  > DELETE
   31456 ms  frame 1966    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   31456 ms  frame 1966    call    ped_delete(&257->0)
   31456 ms  frame 1966    world   the menus act on no ped until the next spawn
   31456 ms  frame 1966    world   members: 256
   31456 ms  frame 1966    world   - ped 257 s_m_y_marine_02
   31856 ms  frame 1991    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   31856 ms  frame 1991    screen  > DISMISS ALL
   32256 ms  frame 2016    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   32256 ms  frame 2016    screen  > SPAWN
   32656 ms  frame 2041    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   32656 ms  frame 2041    screen  # SPAWN BODYGUARD   62 / 69 | DWSERVICE | FACTORY | FIREMAN | GARBAGE | GRIP | HWAYCOP | MARINE | > MARINE | MARINE | MIME
   33056 ms  frame 2066    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   33056 ms  frame 2066    screen  > MARINE
   33312 ms  frame 2082    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   33312 ms  frame 2082    call    model_request(0x72C0CAD2)
   33312 ms  frame 2082    screen  nothing drawn
   33360 ms  frame 2085    call    ped_create(26, 0x72C0CAD2, 100, -195, 30, 0, 1, 0) = 258
   33360 ms  frame 2085    call    ped_relationship_group(258, 0x6F0783F5)
   33360 ms  frame 2085    call    group_add_member(258, 1)
   33360 ms  frame 2085    call    ped_never_leaves_group(258, 1)
   33360 ms  frame 2085    call    ped_setup_float_int(258, 5000, 0)
   33360 ms  frame 2085    call    ped_setup_int(258, 1)
   33360 ms  frame 2085    world   the menus act on ped 258, marked >
   33360 ms  frame 2085    world   members: 256, 258
   33360 ms  frame 2085    world   + ped 258 s_m_y_marine_03: group 1, vulnerable, no blip; look: default, no props; weapons: none
   33488 ms  frame 2093    call    model_release(0x72C0CAD2)
   33488 ms  frame 2093    screen  # SPAWN BODYGUARD   62 / 69 | DWSERVICE | FACTORY | FIREMAN | GARBAGE | GRIP | HWAYCOP | MARINE | MARINE | > MARINE | MIME
   33904 ms  frame 2119    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   33904 ms  frame 2119    screen  # TOLVERANDISKEM | > SPAWN | WEAPONS | APPEARANCE | FORMATION | MISC | DELETE | DISMISS ALL
   34304 ms  frame 2144    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   34304 ms  frame 2144    screen  > WEAPONS
   34704 ms  frame 2169    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   34704 ms  frame 2169    screen  # BODYGUARD WEAPONS | REMOVE ALL WEAPONS | MELEE WEAPONS | THROWN WEAPONS | PISTOLS | SMG | SHOTGUNS | ASSAULT RIFLES | SNIPER RIFLES | LIGHT MACHINE GUNS | HEAVY WEAPONS | > MISC WEAPONS
   35104 ms  frame 2194    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   35104 ms  frame 2194    screen  > HEAVY WEAPONS
   35504 ms  frame 2219    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   35504 ms  frame 2219    screen  > LIGHT MACHINE GUNS
   35904 ms  frame 2244    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   35904 ms  frame 2244    screen  > SNIPER RIFLES
   36304 ms  frame 2269    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   36304 ms  frame 2269    screen  > ASSAULT RIFLES
   36704 ms  frame 2294    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   36704 ms  frame 2294    screen  # ASSAULT RIFLES | ASSAULT RIFLE | > CARBINE RIFLE | ADVANCED RIFLE | SPECIAL CARBINE | BULLPUP RIFLE
   37104 ms  frame 2319    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   37104 ms  frame 2319    call    weapon_give(258, 0x83BF0278, 1, false)
   37104 ms  frame 2319    world   ped 258 weapons: +CARBINE RIFLE
   37504 ms  frame 2344    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   37504 ms  frame 2344    screen  # BODYGUARD WEAPONS | REMOVE ALL WEAPONS | MELEE WEAPONS | THROWN WEAPONS | PISTOLS | SMG | SHOTGUNS | > ASSAULT RIFLES | SNIPER RIFLES | LIGHT MACHINE GUNS | HEAVY WEAPONS | MISC WEAPONS
   37904 ms  frame 2369    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   37904 ms  frame 2369    screen  # TOLVERANDISKEM | SPAWN | > WEAPONS | APPEARANCE | FORMATION | MISC | DELETE | DISMISS ALL
   38304 ms  frame 2394    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   38304 ms  frame 2394    screen  > APPEARANCE
   38704 ms  frame 2419    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   38704 ms  frame 2419    screen  # BODYGUARD APPEARANCE | > DEFAULT VARIATION | RANDOM HAT/GLASSES | RANDOM VARIATION | REMOVE HAT/GLASSES
   39104 ms  frame 2444    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   39104 ms  frame 2444    screen  > RANDOM HAT/GLASSES
   39504 ms  frame 2469    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   39504 ms  frame 2469    screen  > RANDOM VARIATION
   39904 ms  frame 2494    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   39904 ms  frame 2494    call    ped_random_variation(258, 1)
   39904 ms  frame 2494    world   ped 258: default -> variation 1
   40304 ms  frame 2519    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   40304 ms  frame 2519    call    ped_random_variation(258, 1)
   40304 ms  frame 2519    world   ped 258: variation 1 -> variation 2
   40704 ms  frame 2544    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   40704 ms  frame 2544    screen  > RANDOM HAT/GLASSES
   41104 ms  frame 2569    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   41104 ms  frame 2569    call    ped_random_props(258)
   41104 ms  frame 2569    world   ped 258: no props -> props 3
   41504 ms  frame 2594    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   41504 ms  frame 2594    screen  # TOLVERANDISKEM | SPAWN | WEAPONS | > APPEARANCE | FORMATION | MISC | DELETE | DISMISS ALL
   41904 ms  frame 2619    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   41904 ms  frame 2619    screen  > FORMATION
   42304 ms  frame 2644    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   42304 ms  frame 2644    screen  # BODYGUARD FORMATIONS | > NO FORMATION | 1 | 2 | 3
   42704 ms  frame 2669    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   42704 ms  frame 2669    screen  > 1
   43104 ms  frame 2694    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   43104 ms  frame 2694    call    group_formation(1, 1)
   43104 ms  frame 2694    world   player ped 128, group 1, formation 1
   43504 ms  frame 2719    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   43504 ms  frame 2719    screen  # TOLVERANDISKEM | SPAWN | WEAPONS | APPEARANCE | > FORMATION | MISC | DELETE | DISMISS ALL
   43904 ms  frame 2744    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   43904 ms  frame 2744    screen  > MISC
   44304 ms  frame 2769    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   44304 ms  frame 2769    screen  # MISC OPTIONS | > SET INVINCIBLE | SET VULNERABLE | ADD BLIP | REMOVE BLIP
   44704 ms  frame 2794    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   44704 ms  frame 2794    call    entity_invincible(258, true)
   44704 ms  frame 2794    world   ped 258: vulnerable -> invincible
   45104 ms  frame 2819    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   45104 ms  frame 2819    screen  > SET VULNERABLE
   45504 ms  frame 2844    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   45504 ms  frame 2844    screen  > ADD BLIP
   45904 ms  frame 2869    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   45904 ms  frame 2869    call    blip_add_for_entity(258) = 259
   45904 ms  frame 2869    call    blip_setting(259, 1)
   45904 ms  frame 2869    world   ped 258: no blip -> blip 259
   46304 ms  frame 2894    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   46304 ms  frame 2894    screen  > REMOVE BLIP
   46704 ms  frame 2919    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   46704 ms  frame 2919    call    blip_remove(&259->0)
   46704 ms  frame 2919    world   ped 258: blip 259 -> no blip
   47104 ms  frame 2944    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   47104 ms  frame 2944    screen  > ADD BLIP
   47504 ms  frame 2969    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   47504 ms  frame 2969    call    blip_add_for_entity(258) = 260
   47504 ms  frame 2969    call    blip_setting(260, 1)
   47504 ms  frame 2969    world   ped 258: no blip -> blip 260
   47904 ms  frame 2994    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   47904 ms  frame 2994    screen  # TOLVERANDISKEM | SPAWN | WEAPONS | APPEARANCE | FORMATION | > MISC | DELETE | DISMISS ALL
   48112 ms  frame 3007    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   48112 ms  frame 3007    screen  nothing drawn
   51104 ms  frame 3194    screen  # TOLVERANDISKEM | SPAWN | WEAPONS | APPEARANCE | FORMATION | > MISC | DELETE | DISMISS ALL
   51904 ms  frame 3244    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
   51904 ms  frame 3244    screen  nothing drawn
trace: 562150 events, sha256 c510ba3c70fa13fe2a3f0a122e1ce08ce02d441ff2fb3268fde95e320cb418d5
