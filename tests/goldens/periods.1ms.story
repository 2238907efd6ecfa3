       0 ms  frame 0       screen  # TOLVERANDISKEM | > SPAWN | WEAPONS | APPEARANCE | FORMATION | MISC | DELETE | DISMISS ALL
     170 ms  frame 170     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
     170 ms  frame 170     screen  > DISMISS ALL
     340 ms  frame 340     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
     340 ms  frame 340     call    group_dismiss(0)
     560 ms  frame 560     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
     560 ms  frame 560     screen  > SPAWN
     730 ms  frame 730     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
     730 ms  frame 730     screen  # SPAWN BODYGUARD   1 / 69 | > MICHAEL | FRANKLIN | TREVOR | BOAR | CHIMP | COW | COYOTE | DEER | FISH | HEN
     900 ms  frame 900     call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
     900 ms  frame 900     screen  > FRANKLIN
    1020 ms  frame 1020    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    1020 ms  frame 1020    screen  > MICHAEL
    1140 ms  frame 1140    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    1140 ms  frame 1140    screen  # SPAWN BODYGUARD   2 / 69 | > CAT | HAWK | CORMORANT | CROW | DOLPHIN | HUMPBACK | WHALE | PIGEON | SEAGULL | SHARKHAMMER
    1360 ms  frame 1360    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    1360 ms  frame 1360    screen  # SPAWN BODYGUARD   1 / 69 | > MICHAEL | FRANKLIN | TREVOR | BOAR | CHIMP | COW | COYOTE | DEER | FISH | HEN
    1580 ms  frame 1580    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    1580 ms  frame 1580    call    model_request(0x0D7114C9)
    1580 ms  frame 1580    screen  nothing drawn
    1583 ms  frame 1583    call    ped_create(26, 0x0D7114C9, 100, -195, 30, 0, 1, 0) = 256
    1583 ms  frame 1583    call    ped_relationship_group(256, 0x6F0783F5)
    1583 ms  frame 1583    call    group_add_member(256, 1)
    1583 ms  frame 1583    call    ped_never_leaves_group(256, 1)
    1583 ms  frame 1583    call    ped_setup_float_int(256, 5000, 0)
    1583 ms  frame 1583    call    ped_setup_int(256, 1)
    1583 ms  frame 1583    world   the menus act on ped 256, marked >
    1583 ms  frame 1583    world   members: 256
    1583 ms  frame 1583    world   + ped 256 player_zero: group 1, vulnerable, no blip; look: default, no props; weapons: none
    1684 ms  frame 1684    call    model_release(0x0D7114C9)
    1684 ms  frame 1684    screen  # SPAWN BODYGUARD   1 / 69 | > MICHAEL | FRANKLIN | TREVOR | BOAR | CHIMP | COW | COYOTE | DEER | FISH | HEN
    1920 ms  frame 1920    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    1920 ms  frame 1920    screen  # TOLVERANDISKEM | > SPAWN | WEAPONS | APPEARANCE | FORMATION | MISC | DELETE | DISMISS ALL
    2140 ms  frame 2140    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    2140 ms  frame 2140    screen  nothing drawn
    4141 ms  frame 4141    screen  # TOLVERANDISKEM | > SPAWN | WEAPONS | APPEARANCE | FORMATION | MISC | DELETE | DISMISS ALL
    4310 ms  frame 4310    call    frontend_sound(-1, "NAV_UP_DOWN", "HUD_FRONTEND_DEFAULT_SOUNDSET", 0)
    4310 ms  frame 4310    screen  nothing drawn
trace: 454185 events, sha256 66d3f43f5f179e55c1c28a007ce3644546b98444857b9f1ee1f11cdb0cfb32a6
