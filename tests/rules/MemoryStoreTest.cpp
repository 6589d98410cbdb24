#include <gtest/gtest.h>

#include <string>

#include "platform/PreferenceStore.h"

namespace bm {
namespace {

std::string CommittedText(const MemoryStore& store, const std::string& key) {
    const auto it = store.Committed().find(key);
    if (it == store.Committed().end()) return "(none)";
    const auto* s = std::get_if<std::string>(&it->second);
    return s ? *s : "(not text)";
}

TEST(MemoryStoreTest, ACommitHoldsExactlyWhatWasSetAndDeletedBeforeIt) {
    MemoryStore store;
    store.SetString("a", "1");
    store.SetString("b", "2");
    EXPECT_TRUE(store.Save());
    store.SetString("a", "3");
    store.DeleteKey("b");
    store.SetInt("c", 4);
    // Not yet committed: a crash now leaves the first commit.
    EXPECT_EQ(CommittedText(store, "a"), "1");
    EXPECT_EQ(CommittedText(store, "b"), "2");
    EXPECT_EQ(store.Committed().count("c"), 0u);

    // A refused write keeps the changes for the next one.
    store.failSaves = true;
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(CommittedText(store, "a"), "1");
    store.failSaves = false;
    store.SetString("d", "5");
    store.DeleteKey("d");
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.Committed(), store.Values());
    EXPECT_EQ(CommittedText(store, "a"), "3");
    EXPECT_EQ(store.Committed().count("b"), 0u);
    EXPECT_EQ(store.Committed().count("d"), 0u);

    // A copy goes on from the same state; its commits are its own.
    MemoryStore copy(store);
    copy.SetString("a", "6");
    EXPECT_TRUE(copy.Save());
    EXPECT_EQ(copy.Committed(), copy.Values());
    EXPECT_EQ(CommittedText(store, "a"), "3");

    // A group writes once, at its end.
    store.BeginGroup();
    store.SetString("a", "7");
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(CommittedText(store, "a"), "3");
    EXPECT_TRUE(store.EndGroup());
    EXPECT_EQ(CommittedText(store, "a"), "7");
}

}  // namespace
}  // namespace bm
