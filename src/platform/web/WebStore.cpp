/*
 * Reads all stored entries into memory once at construction, then answers from memory and sends
 * back only what changed. The setters and DeleteKey update values_ and put the key in dirty_;
 * Commit passes those keys to WriteDirty, which compares each with values_ to decide which entry
 * to set and which to remove. Refusals go through Fail, which sets failing_ until a later Commit
 * succeeds and raises the player's notice, which TakeNotice hands out once. The device identifier
 * bypasses this path and is written directly.
 */
#include "platform/web/WebStore.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "platform/web/PageApi.h"

namespace bm::web {

namespace {

// Each prefix ends in a dot and everything after it is the key, so a key with dots of its own
// comes back whole.
constexpr std::string_view kText = "text.";
constexpr std::string_view kInt = "int.";
constexpr std::string_view kFloat = "float.";
constexpr const char* kDeviceId = "device-id";

// Takes ownership of a string the page allocated.
std::string Take(char* p) {
    // A null pointer becomes an empty string. Otherwise the text is copied before the page's
    // buffer is freed.
    if (!p) return {};
    std::string s(p);
    std::free(p);
    return s;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

WebStore::WebStore(Log* log) : log_(log) {
    const int count = bmw_store_count();
    // A negative count means no storage. available_ then stays false, so Commit fails without
    // trying to write.
    if (count < 0) {
        Fail("the page has no storage");
        return;
    }
    available_ = true;
    for (int i = 0; i < count; ++i) {
        const std::string name = Take(bmw_store_entry(i, 0));
        const std::string value = Take(bmw_store_entry(i, 1));
        if (name == kDeviceId) {
            storedDeviceId_ = value;
        } else if (StartsWith(name, kText)) {
            // Loading goes to values_ directly, not through this class's setters, so entries just
            // read are not marked dirty and written back.
            values_.SetString(name.substr(kText.size()), value);
        } else if (StartsWith(name, kInt)) {
            char* end = nullptr;
            // strtoll sets errno on overflow but never clears it, so an older ERANGE would make a
            // good number look bad.
            errno = 0;
            const long long v = std::strtoll(value.c_str(), &end, 10);
            // An empty text leaves end on the terminator just as a full parse does, so it needs
            // its own test. "12x" fails because end stops at the x.
            if (value.empty() || *end != '\0' || errno == ERANGE) {
                if (log_) log_->Write("Save store: unreadable number under " + name + "; ignored");
                continue;
            }
            // Numbers that fit long long but not int are clamped: 3000000000 loads as 2147483647.
            const long long lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
            values_.SetInt(name.substr(kInt.size()), int(v < lo ? lo : v > hi ? hi : v));
        } else if (StartsWith(name, kFloat)) {
            char* end = nullptr;
            const float v = std::strtof(value.c_str(), &end);
            if (value.empty() || *end != '\0') {
                if (log_) log_->Write("Save store: unreadable number under " + name + "; ignored");
                continue;
            }
            values_.SetFloat(name.substr(kFloat.size()), v);
        }
    }
}

void WebStore::Fail(const std::string& what) {
    // Only the first failure in a row is logged; Commit clears failing_ on success, so a later
    // failure is logged again.
    if (!failing_ && log_)
        log_->Write("Save store in the page's storage: " + what + "; progress is kept in memory and written at the next save");
    failing_ = true;
    if (!noticeGiven_) noticePending_ = true;
}

void WebStore::SetString(const std::string& key, const std::string& value) {
    values_.SetString(key, value);
    dirty_.insert(key);
}
void WebStore::SetInt(const std::string& key, int value) {
    values_.SetInt(key, value);
    dirty_.insert(key);
}
void WebStore::SetFloat(const std::string& key, float value) {
    values_.SetFloat(key, value);
    dirty_.insert(key);
}
// The key stays in dirty_ although values_ no longer has it; that absence tells WriteDirty to
// remove its entries.
void WebStore::DeleteKey(const std::string& key) {
    values_.DeleteKey(key);
    dirty_.insert(key);
}

bool WebStore::WriteDirty() {
    // A key leaves dirty_ only after all its page calls succeed. On a refusal that key and those
    // after it wait for the next commit, while those already written are not repeated.
    for (auto it = dirty_.begin(); it != dirty_.end();) {
        const std::string& key = *it;
        const std::string text = std::string(kText) + key, whole = std::string(kInt) + key,
                          real = std::string(kFloat) + key;
        const auto& values = values_.Values();
        const auto v = values.find(key);
        bool ok = true;
        // The entry of the value's type, and none of another type under the same key.
        if (v == values.end()) {
            ok = bmw_store_remove(text.c_str()) && bmw_store_remove(whole.c_str()) && bmw_store_remove(real.c_str());
        } else if (const auto* s = std::get_if<std::string>(&v->second)) {
            // The new entry is set before the other types are removed, so a refused write leaves
            // the earlier entry standing.
            ok = bmw_store_set(text.c_str(), s->c_str()) && bmw_store_remove(whole.c_str()) && bmw_store_remove(real.c_str());
        } else if (const auto* i = std::get_if<int>(&v->second)) {
            ok = bmw_store_set(whole.c_str(), std::to_string(*i).c_str()) && bmw_store_remove(text.c_str()) &&
                 bmw_store_remove(real.c_str());
        } else if (const auto* f = std::get_if<float>(&v->second)) {
            char buf[32];
            // Nine significant digits bring any finite float back exactly; 0.1f is written as
            // 0.100000001.
            std::snprintf(buf, sizeof buf, "%.9g", double(*f));
            ok = bmw_store_set(real.c_str(), buf) && bmw_store_remove(text.c_str()) && bmw_store_remove(whole.c_str());
        }
        if (!ok) {
            Fail("the browser refused to write (private browsing or full storage)");
            return false;
        }
        // key refers into the set element, so it must not be used after this erase.
        it = dirty_.erase(it);
    }
    return true;
}

bool WebStore::Commit() {
    if (!available_) {
        Fail("the page has no storage");
        return false;
    }
    if (!WriteDirty()) return false;
    if (failing_ && log_) log_->Write("Save store in the page's storage: saving works again");
    failing_ = false;
    return true;
}

std::optional<std::string> WebStore::TakeNotice() {
    if (!noticePending_) return std::nullopt;
    noticePending_ = false;
    // Once given, the notice is not raised again by Fail, even if saving recovers and fails anew.
    noticeGiven_ = true;
    return std::string(NOTICE);
}

std::string WebStore::DeviceId() {
    // An empty stored identifier counts as missing and is replaced.
    if (storedDeviceId_ && !storedDeviceId_->empty()) return *storedDeviceId_;
    const std::string id = Take(bmw_random_hex());
    if (available_ && bmw_store_set(kDeviceId, id.c_str())) {
        storedDeviceId_ = id;
    } else if (log_) {
        log_->Write("Device identifier: the page's storage refused it; a new one serves this visit");
    }
    return id;
}

}  // namespace bm::web
