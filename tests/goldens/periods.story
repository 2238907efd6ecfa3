       0 ms  frame 0       screen  # TOLVERANDISKEM | > SPAWN | WEAPONS | APPEARANCE | FORMATION | MISC | DELETE | DISMISS ALL
     176 ms  frame 11      call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
     176 ms  frame 11      screen  > DISMISS ALL
     352 ms  frame 22      call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
     352 ms  frame 22      call    group_dismiss(0)
     560 ms  frame 35      call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
     560 ms  frame 35      screen  > SPAWN
     736 ms  frame 46      call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
     736 ms  frame 46      screen  # SPAWN BODYGUARD   1 / 69 | > MICHAEL | FRANKLIN | TREVOR | BOAR | CHIMP | COW | COYOTE | DEER | FISH | HEN
     912 ms  frame 57      call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
     912 ms  frame 57      screen  > FRANKLIN
    1024 ms  frame 64      call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    1024 ms  frame 64      screen  > MICHAEL
    1152 ms  frame 72      call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    1152 ms  frame 72      screen  # SPAWN BODYGUARD   2 / 69 | > CAT | HAWK | CORMORANT | CROW | DOLPHIN | HUMPBACK | WHALE | PIGEON | SEAGULL | SHARKHAMMER
    1360 ms  frame 85      call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    1360 ms  frame 85      screen  # SPAWN BODYGUARD   1 / 69 | > MICHAEL | FRANKLIN | TREVOR | BOAR | CHIMP | COW | COYOTE | DEER | FISH | HEN
    1584 ms  frame 99      call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    1584 ms  frame 99      call    model_request(0x0D7114C9)
    1584 ms  frame 99      screen  nothing drawn
    1632 ms  frame 102     call    ped_create(26, 0x0D7114C9, 100, -195, 30, 0, 1, 0) = 256
    1632 ms  frame 102     call    ped_relationship_group(256, 0x6F0783F5)
    1632 ms  frame 102     call    group_add_member(256, 1)
    1632 ms  frame 102     call    ped_never_leaves_group(256, 1)
    1632 ms  frame 102     call    ped_setup_float_int(256, 5000, 0)
    1632 ms  frame 102     call    ped_setup_int(256, 1)
    1632 ms  frame 102     world   the menus act on ped 256, marked >
    1632 ms  frame 102     world   members: 256
    1632 ms  frame 102     world   + ped 256 player_zero: group 1, vulnerable, no blip; look: default, no props; weapons: none
    1760 ms  frame 110     call    model_release(0x0D7114C9)
    1760 ms  frame 110     screen  # SPAWN BODYGUARD   1 / 69 | > MICHAEL | FRANKLIN | TREVOR | BOAR | CHIMP | COW | COYOTE | DEER | FISH | HEN
    1968 ms  frame 123     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    1968 ms  frame 123     screen  # TOLVERANDISKEM | > SPAWN | WEAPONS | APPEARANCE | FORMATION | MISC | DELETE | DISMISS ALL
    2176 ms  frame 136     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    2176 ms  frame 136     screen  nothing drawn
    4192 ms  frame 262     screen  # TOLVERANDISKEM | > SPAWN | WEAPONS | APPEARANCE | FORMATION | MISC | DELETE | DISMISS ALL
    4352 ms  frame 272     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    4352 ms  frame 272     screen  nothing drawn
trace: 27834 events, sha256 aeef8558dc48ce857deed5897320e65c23a8d223303ef9bacb8af2d8666fea44
