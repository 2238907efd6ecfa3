/*
 * Answers the calls a script makes into the host game. findNative looks a native up in a table
 * sorted and checked at compile time, and the function in its row reads the arguments by index
 * from the Call, works on the Game and may set a result. Text keeps state between calls: settings
 * gather in textStyle, a begin opens textCommand, strings add to it, and a draw or line count
 * closes it and resets the style. Peds and blips live in the world's maps under handles from one
 * shared counter.
 */
#include "game/natives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "game/game.h"

namespace emu {

namespace {

// ---- screen and text

void screenSize(Game& game, const Call& call) {
    *call.out(0) = game.drawing.width;
    *call.out(1) = game.drawing.height;
}

void textFont(Game& game, const Call& call) {
    game.textStyle.font = call.i(0);
}
// Only the second argument is kept; the first is not read.
void textScale(Game& game, const Call& call) {
    game.textStyle.scale = call.f(1);
}
void textColour(Game& game, const Call& call) {
    game.textStyle.colour = Rgba{call.i(0), call.i(1), call.i(2), call.i(3)};
}
void textCentre(Game& game, const Call& call) {
    game.textStyle.centre = call.i(0) != 0;
}
// The loop copies every argument by index, so its bound has to match the five letters of the
// signature in the table.
void textShadow(Game& game, const Call& call) {
    for (std::size_t n = 0; n < 5; ++n)
        game.textStyle.shadow[n] = call.i(n);
}
void textEdge(Game& game, const Call& call) {
    for (std::size_t n = 0; n < 5; ++n)
        game.textStyle.edge[n] = call.i(n);
}

// Both begins come here. Neither fault stops the text: a begin inside an open one is noted, then
// takes over, and what was gathered so far is dropped.
void beginText(Game& game, TextCommand::Kind kind, const Call& call) {
    TextCommand& command = game.textCommand;
    if (command.kind != TextCommand::Kind::none) game.fault("a text was begun inside another");
    command.kind = kind;
    command.text.clear();
    if (std::string_view(call.s(0)) != "STRING") game.fault("a text of an unknown form was begun");
}

void textBegin(Game& game, const Call& call) {
    beginText(game, TextCommand::Kind::draw, call);
}
void lineCountBegin(Game& game, const Call& call) {
    beginText(game, TextCommand::Kind::lineCount, call);
}

void textAddString(Game& game, const Call& call) {
    if (game.textCommand.kind == TextCommand::Kind::none)
        game.fault("a string was added to no text");
    // Pieces join up, so one text can come in several calls. The next begin clears whatever is
    // left here.
    game.textCommand.text += call.s(0);
}

// The host game forgets the text settings once a text is drawn or measured.
bool endText(Game& game, TextCommand::Kind kind, const char* what) {
    // The command is closed even when the kind doesn't match, so the next begin is not reported as
    // nested too. A text_draw after line_count_begin, for example, notes one fault, returns false
    // and leaves no text open.
    TextCommand& command = game.textCommand;
    const bool begun = command.kind == kind;
    if (!begun) game.fault(std::string(what) + " without its begin");
    command.kind = TextCommand::Kind::none;
    return begun;
}

// The style is copied as it stands at the draw, so settings may come before or after the begin,
// but must come before this call. The reset runs even when nothing is drawn.
void textDraw(Game& game, const Call& call) {
    if (endText(game, TextCommand::Kind::draw, "text_draw")) {
        Draw& d = game.drawing.draws.emplace_back(Draw{Draw::Kind::text, {}, {}});
        d.text.style = game.textStyle;
        d.text.x = call.f(0);
        d.text.y = call.f(1);
        d.text.text = game.textCommand.text;
    }
    game.textStyle = TextStyle{};
}

// Every text the menus draw fits on one line.
void lineCount(Game& game, const Call& call) {
    // The result is set only when the matching begin came first.
    if (endText(game, TextCommand::Kind::lineCount, "line_count"))
        call.returns(game.answers.lineCount.value_or(1));
    game.textStyle = TextStyle{};
}

// The height of one line of text as a fraction of the screen: 0.05 at scale 1, linear in the
// scale, so a scale-0.35 line is 12.6 pixels high on a 720-line screen.
void charHeight(Game& game, const Call& call) {
    // A height set in the answers wins whatever the scale. The second argument is not read.
    call.returns(game.answers.characterHeight.value_or(0.05f * call.f(0)));
}

// Draws are kept in call order, and menuLines depends on it: it takes a rectangle to belong to the
// text drawn just before.
void drawRect(Game& game, const Call& call) {
    Draw& d = game.drawing.draws.emplace_back(Draw{Draw::Kind::rect, {}, {}});
    d.rect = RectDraw{call.f(0), call.f(1), call.f(2), call.f(3),
                      Rgba{call.i(4), call.i(5), call.i(6), call.i(7)}};
}

// Does nothing, but has a row in the table so that findNative knows the call.
void frontendSound(Game& /*game*/, const Call& /*call*/) {}

// ---- the player and the ped models

void hashKeyOf(Game& /*game*/, const Call& call) {
    call.returns(hashKey(call.s(0)));
}

void playerPed(Game& game, const Call& call) {
    call.returns(game.world.player.ped);
}

// The offset turns with the entity: at heading 90 its +y points along the world's -x.
void offsetPosition(Game& game, const Call& call) {
    Vec3 at;
    float heading = 0;
    // For an entity the world can't place, no result is set.
    if (!game.world.placement(call.i(0), at, heading)) return;
    constexpr double degree = 3.14159265358979323846 / 180.0;
    const double c = std::cos(heading * degree), s = std::sin(heading * degree);
    // The offset is turned about the vertical axis only, so z is just added. With the entity at 0,
    // 0 and heading 90, c is 0 and s is 1, so an offset of 0, 2 lands at -2, 0. The sums are done
    // in double and narrowed to float at the end.
    const double x = call.f(1), y = call.f(2), z = call.f(3);
    call.returns(static_cast<float>(at.x + x * c - y * s), static_cast<float>(at.y + x * s + y * c),
                 static_cast<float>(at.z + z));
}

void playerIndex(Game& game, const Call& call) {
    call.returns(game.world.player.index);
}

// Any other player has no group here.
void playerGroup(Game& game, const Call& call) {
    if (call.i(0) == game.world.player.index) call.returns(game.world.playerGroup);
}

// A flaky host game says no at every third model check, whatever the model.
bool checkPasses(Game& game, bool truth) {
    if (!game.answers.flakyModelChecks) return truth;
    // The && stops first when truth is false, so the counter moves only for checks that would have
    // passed. Counting those from 0, numbers 2, 5 and 8 are answered no. model_exists and
    // model_is_valid share the counter; model_loaded does not use it.
    return truth && game.world.modelChecks++ % 3 != 2;
}

void modelExists(Game& game, const Call& call) {
    call.returns(std::int32_t{checkPasses(game, game.world.model(call.u(0)) != nullptr)});
}

void modelIsValid(Game& game, const Call& call) {
    const Model* m = game.world.model(call.u(0));
    // A model can be in the world and still not be valid: model_exists then says yes and this says
    // no.
    call.returns(std::int32_t{checkPasses(game, m != nullptr && m->valid)});
}

void modelRequest(Game& game, const Call& call) {
    Model* m = game.world.model(call.u(0));
    // Only an idle model starts to load, so a script may repeat the request every frame without
    // pushing readyFrame back. Requested at frame 100 with modelLoadFrames at 5, a model is ready
    // from frame 105.
    if (m == nullptr || !m->valid || m->state != Model::State::idle) return;
    m->state = Model::State::loading;
    m->readyFrame = game.frame + game.world.modelLoadFrames;
}

void modelLoaded(Game& game, const Call& call) {
    Model* m = game.world.model(call.u(0));
    if (m == nullptr) return;
    // The step from loading to loaded is taken here, when the script asks, and not as frames pass.
    // pedCreate looks only at the state, so it makes no ped of a model whose frame has come until
    // this has been called. A model marked neverLoads stays in loading.
    if (m->state == Model::State::loading && !m->neverLoads && game.frame >= m->readyFrame)
        m->state = Model::State::loaded;
    call.returns(std::int32_t{m->state == Model::State::loaded});
}

// The peds made of the model stay; only a new ped would need it loaded again.
void modelRelease(Game& game, const Call& call) {
    // A release while the model is still loading also makes it idle, so the next request starts
    // the wait afresh.
    if (Model* m = game.world.model(call.u(0))) m->state = Model::State::idle;
}

// ---- peds

Ped* pedOf(Game& game, std::int32_t handle) {
    // The map owns the ped, so the pointer is good only until that ped is erased. Callers use it
    // at once and treat null as nothing to do.
    const auto at = game.world.peds.find(handle);
    return at != game.world.peds.end() ? &at->second : nullptr;
}

// A model that hasn't loaded makes no ped, and the handle is 0.
void pedCreate(Game& game, const Call& call) {
    // Tested before the model, so the forced answer comes back even for a model that isn't loaded,
    // and no handle is used up.
    if (game.answers.createdPed) return call.returns(*game.answers.createdPed);
    World& world = game.world;
    const Model* m = world.model(call.u(1));
    if (m == nullptr || m->state != Model::State::loaded) return;
    // Blips take their handles from the same counter, which these natives only raise, so a deleted
    // ped's number is not given out again.
    const std::int32_t handle = world.nextHandle++;
    Ped& p = world.peds[handle];
    p.type = call.i(0);
    p.model = call.u(1);
    p.position = Vec3{call.f(2), call.f(3), call.f(4)};
    p.heading = call.f(5);
    call.returns(handle);
}

// Deleting writes 0 back through the address; a handle the world doesn't know is left alone.
void pedDelete(Game& game, const Call& call) {
    std::int32_t* handle = call.out(0);
    // After a delete that worked, the caller's variable holds 0 and no longer names the old ped.
    if (game.world.peds.erase(*handle) != 0) *handle = 0;
}

void pedRelationship(Game& game, const Call& call) {
    if (Ped* p = pedOf(game, call.i(0))) p->relationship = call.u(1);
}

void pedNeverLeavesGroup(Game& game, const Call& call) {
    if (Ped* p = pedOf(game, call.i(0))) p->neverLeavesGroup = call.i(1) != 0;
}

void pedSetupFloatInt(Game& game, const Call& call) {
    if (Ped* p = pedOf(game, call.i(0))) {
        p->setupFloat = call.f(1);
        p->setupFloatInt = call.i(2);
    }
}

void pedSetupInt(Game& game, const Call& call) {
    if (Ped* p = pedOf(game, call.i(0))) p->setupInt = call.i(1);
}

void entityInvincible(Game& game, const Call& call) {
    // Read with b because the table gives this argument the letter b; pedNeverLeavesGroup has an i
    // there and compares it with 0. Keep the reader and the letter in step.
    if (Ped* p = pedOf(game, call.i(0))) p->invincible = call.b(1);
}

// ---- weapons

void weaponsRemoveAll(Game& game, const Call& call) {
    if (Ped* p = pedOf(game, call.i(0))) p->weapons.clear();
}

void weaponGive(Game& game, const Call& call) {
    Ped* p = pedOf(game, call.i(0));
    if (p == nullptr) return;
    // A weapon already held is topped up instead of listed twice.
    const auto held = std::find_if(p->weapons.begin(), p->weapons.end(),
                                   [&](const Weapon& w) { return w.hash == call.u(1); });
    Weapon& w = held != p->weapons.end() ? *held : p->weapons.emplace_back(Weapon{call.u(1)});
    // Giving 30 to a weapon that has 100 leaves 130. Once equipped is set, a later give without
    // the flag does not clear it.
    w.ammo += call.i(2);
    w.equipped = w.equipped || call.b(3);
}

// ---- appearance: a random look is the next roll of the world, so runs repeat exactly

void pedDefaultVariation(Game& game, const Call& call) {
    if (Ped* p = pedOf(game, call.i(0))) p->variation = 0;
}

void pedRandomVariation(Game& game, const Call& call) {
    // The counter is raised before use and shared with the props: with rolls at 4, this gives 5
    // and a pedRandomProps call next gives 6. A ped the world doesn't know uses up no roll.
    if (Ped* p = pedOf(game, call.i(0))) p->variation = ++game.world.rolls;
}

void pedClearProps(Game& game, const Call& call) {
    if (Ped* p = pedOf(game, call.i(0))) p->props = 0;
}

void pedRandomProps(Game& game, const Call& call) {
    if (Ped* p = pedOf(game, call.i(0))) p->props = ++game.world.rolls;
}

// ---- groups

void groupAddMember(Game& game, const Call& call) {
    Ped* p = pedOf(game, call.i(0));
    // A group the world doesn't have is ignored, and the ped keeps the group it was in.
    if (p != nullptr && game.world.groups.count(call.i(1)) != 0) p->group = call.i(1);
}

void groupFormation(Game& game, const Call& call) {
    const auto at = game.world.groups.find(call.i(0));
    if (at != game.world.groups.end()) at->second.formation = call.i(1);
}

void groupDismiss(Game& game, const Call& call) {
    const std::int32_t group = call.i(0);
    // A ped's group of 0 stands for none, so there is nobody to dismiss. Otherwise the members are
    // set to 0, while the group itself stays in the world with its formation and can take members
    // again.
    if (group == 0) return;
    for (auto& [handle, ped] : game.world.peds)
        if (ped.group == group) ped.group = 0;
}

// ---- blips

void blipAddForEntity(Game& game, const Call& call) {
    // As in pedCreate, the forced answer comes before any check and makes nothing. Otherwise the
    // entity has to be a ped in the world's map, or no result is set.
    if (game.answers.addedBlip) return call.returns(*game.answers.addedBlip);
    if (pedOf(game, call.i(0)) == nullptr) return;
    World& world = game.world;
    const std::int32_t handle = world.nextHandle++;
    world.blips[handle] = MapBlip{call.i(0), 0};
    call.returns(handle);
}

void blipSetting(Game& game, const Call& call) {
    const auto at = game.world.blips.find(call.i(0));
    if (at != game.world.blips.end()) at->second.setting = call.i(1);
}

// Like deleting a ped: 0 is written back only for a blip the world knows.
void blipRemove(Game& game, const Call& call) {
    std::int32_t* handle = call.out(0);
    if (game.world.blips.erase(*handle) != 0) *handle = 0;
}

// Each row holds the hash, the name, a letter for each argument, the result's letter, the role and
// the function; n goes with functions that set no result. Rows are grouped by subject for the
// reader and sorted below, so a new one can go anywhere.
constexpr auto table = [] {
    std::array natives{
        NativeInfo{0x888D57E407E63624, "screen_size", "oo", 'n', Role::draws, screenSize},
        NativeInfo{0x66E0276CC5F6B9DA, "text_font", "i", 'n', Role::draws, textFont},
        NativeInfo{0x07C837F9A01C34C9, "text_scale", "ff", 'n', Role::draws, textScale},
        NativeInfo{0xBE6B23FFA53FB442, "text_colour", "iiii", 'n', Role::draws, textColour},
        NativeInfo{0xC02F4DBFB51D988B, "text_centre", "i", 'n', Role::draws, textCentre},
        NativeInfo{0x465C84BC39F1C351, "text_shadow", "iiiii", 'n', Role::draws, textShadow},
        NativeInfo{0x441603240D202FA6, "text_edge", "iiiii", 'n', Role::draws, textEdge},
        NativeInfo{0x25FBB336DF1804CB, "text_begin", "s", 'n', Role::draws, textBegin},
        NativeInfo{0x6C188BE134E074AA, "text_add_string", "s", 'n', Role::draws, textAddString},
        NativeInfo{0xCD015E5BB0D96A57, "text_draw", "ff", 'n', Role::draws, textDraw},
        NativeInfo{0x521FB041D93DD0E4, "line_count_begin", "s", 'n', Role::draws, lineCountBegin},
        NativeInfo{0x9040DFB09BE75706, "line_count", "ff", 'i', Role::draws, lineCount},
        NativeInfo{0xDB88A37483346780, "char_height", "fi", 'f', Role::draws, charHeight},
        NativeInfo{0x3A618A217E5154F0, "draw_rect", "ffffiiii", 'n', Role::draws, drawRect},
        NativeInfo{0x67C540AA08E4A6F5, "frontend_sound", "issi", 'n', Role::sounds, frontendSound},
        NativeInfo{0xD24D37CC275948CC, "hash_key", "s", 'u', Role::asks, hashKeyOf},
        NativeInfo{0xD80958FC74E988A6, "player_ped", "", 'i', Role::asks, playerPed},
        NativeInfo{0x1899F328B0E12848, "entity_offset_position", "ifff", 'v', Role::asks,
                   offsetPosition},
        NativeInfo{0x4F8644AF03D0E0D6, "player_index", "", 'i', Role::asks, playerIndex},
        NativeInfo{0x0D127585F77030AF, "player_group", "i", 'i', Role::asks, playerGroup},
        NativeInfo{0x35B9E0803292B641, "model_exists", "u", 'i', Role::asks, modelExists},
        NativeInfo{0xC0296A2EDF545E92, "model_is_valid", "u", 'i', Role::asks, modelIsValid},
        NativeInfo{0x963D27A58DF860AC, "model_request", "u", 'n', Role::acts, modelRequest},
        NativeInfo{0x98A4EB5D89A0C952, "model_loaded", "u", 'i', Role::asks, modelLoaded},
        NativeInfo{0xE532F5D78798DAAB, "model_release", "u", 'n', Role::acts, modelRelease},
        NativeInfo{0xD49F9B0955C367DE, "ped_create", "iuffffii", 'i', Role::acts, pedCreate},
        NativeInfo{0x9614299DCB53E54B, "ped_delete", "o", 'n', Role::acts, pedDelete},
        NativeInfo{0xC80A74AC829DDD92, "ped_relationship_group", "iu", 'n', Role::acts,
                   pedRelationship},
        NativeInfo{0x3DBFC55D5C9BB447, "ped_never_leaves_group", "ii", 'n', Role::acts,
                   pedNeverLeavesGroup},
        NativeInfo{0x7BF835BB9E2698C8, "ped_setup_float_int", "ifi", 'n', Role::acts,
                   pedSetupFloatInt},
        NativeInfo{0x971D38760FBC02EF, "ped_setup_int", "ii", 'n', Role::acts, pedSetupInt},
        NativeInfo{0x3882114BDE571AD4, "entity_invincible", "ib", 'n', Role::acts,
                   entityInvincible},
        NativeInfo{0xF25DF915FA38C5F3, "weapons_remove_all", "ib", 'n', Role::acts,
                   weaponsRemoveAll},
        NativeInfo{0xB282DC6EBD803C75, "weapon_give", "iuib", 'n', Role::acts, weaponGive},
        NativeInfo{0x45EEE61580806D63, "ped_default_variation", "i", 'n', Role::acts,
                   pedDefaultVariation},
        NativeInfo{0xC8A9481A01E63C28, "ped_random_variation", "ii", 'n', Role::acts,
                   pedRandomVariation},
        NativeInfo{0xCD8A7537A9B52F06, "ped_clear_props", "i", 'n', Role::acts, pedClearProps},
        NativeInfo{0xC44AA05345C992C6, "ped_random_props", "i", 'n', Role::acts, pedRandomProps},
        NativeInfo{0x9F3480FE65DB31B5, "group_add_member", "ii", 'n', Role::acts, groupAddMember},
        NativeInfo{0xCE2F5FC3AF7E8C1E, "group_formation", "ii", 'n', Role::acts, groupFormation},
        NativeInfo{0x8EB2F69076AF7053, "group_dismiss", "i", 'n', Role::acts, groupDismiss},
        NativeInfo{0x5CDE92C702A8FCE7, "blip_add_for_entity", "i", 'i', Role::acts,
                   blipAddForEntity},
        NativeInfo{0x6F6F290102C02AB4, "blip_setting", "ii", 'n', Role::acts, blipSetting},
        NativeInfo{0x86A652570E5F25DD, "blip_remove", "o", 'n', Role::acts, blipRemove},
    };
    // The search by hash works by halving and needs this order.
    std::sort(natives.begin(), natives.end(),
              [](const NativeInfo& a, const NativeInfo& b) { return a.hash < b.hash; });
    return natives;
}();

// Checked as the table is compiled: a hash names one native, and every signature letter is one
// the host knows how to check and trace.
constexpr bool hashesUnique() {
    // Equal hashes end up side by side once sorted, so comparing neighbours is enough.
    for (std::size_t i = 1; i < table.size(); ++i)
        if (table[i - 1].hash == table[i].hash) return false;
    return true;
}
static_assert(hashesUnique(), "two natives share a hash");

constexpr bool signaturesKnown() {
    for (const NativeInfo& n : table) {
        // Arguments and results are checked against separate alphabets, so a letter allowed in one
        // place may be refused in the other.
        for (const char* c = n.args; *c != '\0'; ++c)
            if (argKinds.find(*c) == std::string_view::npos) return false;
        if (resultKinds.find(n.result) == std::string_view::npos) return false;
    }
    return true;
}
static_assert(signaturesKnown(), "a signature letter outside the known alphabet");

}  // namespace

const NativeInfo* findNative(std::uint64_t hash) {
    const auto at =
        std::lower_bound(table.begin(), table.end(), hash,
                         [](const NativeInfo& n, std::uint64_t h) { return n.hash < h; });
    // lower_bound gives the first row whose hash is not below the one asked for, which may be
    // another native's or the end, so both are ruled out before the row is returned.
    return at != table.end() && at->hash == hash ? &*at : nullptr;
}

// Goes row by row, since the table is ordered by hash and not by name. The name must match
// exactly. The row belongs to the constant table, so the pointer stays good for the whole run.
const NativeInfo* findNative(std::string_view name) {
    for (const NativeInfo& n : table)
        if (name == n.name) return &n;
    return nullptr;
}

}  // namespace emu
