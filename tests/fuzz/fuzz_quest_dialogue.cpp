// Feeds arbitrary bytes to the quest and dialogue readers and walks what they built: bad data logs and
// leaves defaults, never crashes.
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzInput.h"
#include "level/Dialogue.h"
#include "level/Quest.h"
#include "platform/log/Log.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = fuzz::QuietText(data, size);
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_discarded()) {
        Quest quest = Quest::FromJson("fuzz", doc, "fuzz.json");
        (void)quest.GetRewards();
        (void)quest.HasObjective("fuzz");
        Dialogue dialogue = Dialogue::FromJson(doc, "fuzz.json");
        Dialogue copy = dialogue;
        if (const DialogueNode* root = copy.GetRootNode())
            (void)copy.FindNode(root->name);
    }
    Log::ResetForTests();
    return 0;
}
