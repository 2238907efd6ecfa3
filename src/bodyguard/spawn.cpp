#include "bodyguard/spawn.h"

#include "bodyguard/ped_models.h"
#include "runtime/natives.h"
#include "runtime/script_host.h"
#include "runtime/script_state.h"

namespace {
constexpr std::int32_t bodyguardPedType = 26;
}  // namespace

Ped createBodyguardPed(Hash model, float x, float y, float z) {
    return natives::createPed(bodyguardPedType, model, x, y, z, 0.0f, 1, 0);
}

// Every step reads the model hash and the new ped back from the state record, as the later
// menus do.
bool spawnBodyguard() {
    ScriptState& s = scriptState;
    const PedModel& model = pedModelCatalogue[s.spawnPage * spawnColumns + s.spawnColumn];
    s.modelHash = natives::hashKey(model.modelName);

    const Ped player = natives::playerPed();
    const Vector3 at = natives::offsetFromEntity(player, 0.0f, 5.0f, 0.0f);
    const std::int32_t playerIndex = natives::playerIndex();
    s.playerGroup = natives::playerGroupOf(playerIndex);

    if (natives::modelExists(s.modelHash) == 0) return false;
    if (natives::modelIsValid(s.modelHash) == 0) return false;

    // no time limit: a model that never loads keeps the menu waiting, undrawn
    natives::requestModel(s.modelHash);
    while (natives::modelLoaded(s.modelHash) == 0)
        scriptWait(0);

    s.currentBodyguard = createBodyguardPed(s.modelHash, at.x, at.y, at.z);
    const Hash playerRelationship = natives::hashKey("PLAYER");
    natives::setRelationshipGroup(s.currentBodyguard, playerRelationship);
    natives::setGroupMember(s.currentBodyguard, s.playerGroup);
    natives::setNeverLeavesGroup(s.currentBodyguard, 1);
    natives::newPedSetupFloatInt(s.currentBodyguard, 5000.0f, 0);
    natives::newPedSetupInt(s.currentBodyguard, 1);

    scriptWait(0);
    scriptWait(100);
    natives::releaseModel(s.modelHash);
    return true;
}
