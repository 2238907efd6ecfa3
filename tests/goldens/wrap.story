     512 ms  frame 32      screen  # TOLVERANDISKEM | > SPAWN | WEAPONS | APPEARANCE | FORMATION | MISC | DELETE | DISMISS ALL
    1008 ms  frame 63      call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    1008 ms  frame 63      screen  > WEAPONS
    1168 ms  frame 73      call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    1168 ms  frame 73      screen  > APPEARANCE
    1328 ms  frame 83      call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    1328 ms  frame 83      screen  > FORMATION
    1488 ms  frame 93      call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    1488 ms  frame 93      screen  > MISC
    1808 ms  frame 113     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    1808 ms  frame 113     screen  > FORMATION
    1968 ms  frame 123     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    1968 ms  frame 123     screen  > APPEARANCE
    2128 ms  frame 133     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    2128 ms  frame 133     screen  > WEAPONS
    2288 ms  frame 143     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    2288 ms  frame 143     screen  > SPAWN
    2608 ms  frame 163     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    2608 ms  frame 163     screen  # SPAWN BODYGUARD   1 / 69 | > MICHAEL | FRANKLIN | TREVOR | BOAR | CHIMP | COW | COYOTE | DEER | FISH | HEN
    3008 ms  frame 188     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    3008 ms  frame 188     screen  > FRANKLIN
    3312 ms  frame 207     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    3312 ms  frame 207     call    model_request(0x9B22DBAF)
    3312 ms  frame 207     screen  nothing drawn
    3376 ms  frame 211     call    ped_create(26, 0x9B22DBAF, 100, -195, 30, 0, 1, 0) = 256
    3376 ms  frame 211     call    ped_relationship_group(256, 0x6F0783F5)
    3376 ms  frame 211     call    group_add_member(256, 1)
    3376 ms  frame 211     call    ped_never_leaves_group(256, 1)
    3376 ms  frame 211     call    ped_setup_float_int(256, 5000, 0)
    3376 ms  frame 211     call    ped_setup_int(256, 1)
    3376 ms  frame 211     world   the menus act on ped 256, marked >
    3376 ms  frame 211     world   members: 256
    3376 ms  frame 211     world   + ped 256 player_one: group 1, vulnerable, no blip; look: default, no props; weapons: none
    3504 ms  frame 219     call    model_release(0x9B22DBAF)
    3504 ms  frame 219     screen  # SPAWN BODYGUARD   1 / 69 | MICHAEL | > FRANKLIN | TREVOR | BOAR | CHIMP | COW | COYOTE | DEER | FISH | HEN
    3712 ms  frame 232     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    3712 ms  frame 232     call    model_request(0x9B22DBAF)
    3712 ms  frame 232     screen  nothing drawn
    3776 ms  frame 236     call    ped_create(26, 0x9B22DBAF, 100, -195, 30, 0, 1, 0) = 257
    3776 ms  frame 236     call    ped_relationship_group(257, 0x6F0783F5)
    3776 ms  frame 236     call    group_add_member(257, 1)
    3776 ms  frame 236     call    ped_never_leaves_group(257, 1)
    3776 ms  frame 236     call    ped_setup_float_int(257, 5000, 0)
    3776 ms  frame 236     call    ped_setup_int(257, 1)
    3776 ms  frame 236     world   the menus act on ped 257, marked >
    3776 ms  frame 236     world   members: 256, 257
    3776 ms  frame 236     world   + ped 257 player_one: group 1, vulnerable, no blip; look: default, no props; weapons: none
    3904 ms  frame 244     call    model_release(0x9B22DBAF)
    3904 ms  frame 244     screen  # SPAWN BODYGUARD   1 / 69 | MICHAEL | > FRANKLIN | TREVOR | BOAR | CHIMP | COW | COYOTE | DEER | FISH | HEN
    4112 ms  frame 257     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    4112 ms  frame 257     call    model_request(0x9B22DBAF)
    4112 ms  frame 257     screen  nothing drawn
    4176 ms  frame 261     call    ped_create(26, 0x9B22DBAF, 100, -195, 30, 0, 1, 0) = 258
    4176 ms  frame 261     call    ped_relationship_group(258, 0x6F0783F5)
    4176 ms  frame 261     call    group_add_member(258, 1)
    4176 ms  frame 261     call    ped_never_leaves_group(258, 1)
    4176 ms  frame 261     call    ped_setup_float_int(258, 5000, 0)
    4176 ms  frame 261     call    ped_setup_int(258, 1)
    4176 ms  frame 261     world   the menus act on ped 258, marked >
    4176 ms  frame 261     world   members: 256, 257, 258
    4176 ms  frame 261     world   + ped 258 player_one: group 1, vulnerable, no blip; look: default, no props; weapons: none
    4304 ms  frame 269     call    model_release(0x9B22DBAF)
    4304 ms  frame 269     screen  # SPAWN BODYGUARD   1 / 69 | MICHAEL | > FRANKLIN | TREVOR | BOAR | CHIMP | COW | COYOTE | DEER | FISH | HEN
    4704 ms  frame 294     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    4704 ms  frame 294     screen  # SPAWN BODYGUARD   2 / 69 | CAT | > HAWK | CORMORANT | CROW | DOLPHIN | HUMPBACK | WHALE | PIGEON | SEAGULL | SHARKHAMMER
    5008 ms  frame 313     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    5008 ms  frame 313     call    model_request(0xAAB71F62)
    5008 ms  frame 313     screen  nothing drawn
    5072 ms  frame 317     call    ped_create(26, 0xAAB71F62, 100, -195, 30, 0, 1, 0) = 259
    5072 ms  frame 317     call    ped_relationship_group(259, 0x6F0783F5)
    5072 ms  frame 317     call    group_add_member(259, 1)
    5072 ms  frame 317     call    ped_never_leaves_group(259, 1)
    5072 ms  frame 317     call    ped_setup_float_int(259, 5000, 0)
    5072 ms  frame 317     call    ped_setup_int(259, 1)
    5072 ms  frame 317     world   the menus act on ped 259, marked >
    5072 ms  frame 317     world   members: 256, 257, 258, 259
    5072 ms  frame 317     world   + ped 259 a_c_chickenhawk: group 1, vulnerable, no blip; look: default, no props; weapons: none
    5200 ms  frame 325     call    model_release(0xAAB71F62)
    5200 ms  frame 325     screen  # SPAWN BODYGUARD   2 / 69 | CAT | > HAWK | CORMORANT | CROW | DOLPHIN | HUMPBACK | WHALE | PIGEON | SEAGULL | SHARKHAMMER
    5600 ms  frame 350     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    5600 ms  frame 350     screen  # TOLVERANDISKEM | > SPAWN | WEAPONS | APPEARANCE | FORMATION | MISC | DELETE | DISMISS ALL
    6000 ms  frame 375     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    6000 ms  frame 375     screen  nothing drawn
    8304 ms  frame 519     screen  # TOLVERANDISKEM | > SPAWN | WEAPONS | APPEARANCE | FORMATION | MISC | DELETE | DISMISS ALL
    8800 ms  frame 550     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    8800 ms  frame 550     screen  nothing drawn
trace: 66664 events, sha256 7332c71d53d6dcd86aa5df6006cd175565ff8c37a49810e8d72d80cd2cae82e2
