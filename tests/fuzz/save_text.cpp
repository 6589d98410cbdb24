// Fuzzes the whole-save text a player pastes or drops on the window: any text goes through
// the check the settings screen runs, once as it is and once with a matching checksum line
// added (so the fuzzer reaches the header, key, record and option lines behind it). A text
// that is refused changes nothing; one that loads replaces the save, and every record then
// loads in range, as at the next start.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "SaveFuzz.h"
#include "persistence/SaveExport.h"

namespace {

void Import(std::string_view text) {
    using namespace bm;
    MemoryStore store;
    store.SetString(KEY_STATISTICS, "untouched");
    auto session = fuzz::Launch(store);
    const SaveCheck check = CheckSaveText(text);
    if (!check.save) {
        fuzz::Check(!check.message.empty());
        fuzz::Check(session->store().GetString(KEY_STATISTICS) == "untouched");
        return;
    }
    const ImportResult result = ReplaceSave(*session, *check.save);
    fuzz::Check(result.ok);
    fuzz::CheckPlayer(session->state);
    fuzz::CheckStatistics(session->stats);
    auto next = fuzz::Launch(fuzz::StoreOf(*session));
    fuzz::CheckPlayer(next->state);
    fuzz::CheckStatistics(next->stats);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Import(text);
    Import(std::string(text) + "check " + bm::codecs::Md5Hex(text) + "\n");
    return 0;
}
