/*
 * Checks the settings store from two sides: through its getters on an in-memory store, and through
 * the batches it hands to a writer. RecordingWriter appends each submitted batch to a vector in
 * the fixture, so the flush tests compare exact change maps instead of a file. In a change map a
 * value means set and nullopt means delete, while a separate flag stands for a delete-all that
 * comes before them. The last test folds two such batches together without a store.
 */
#include "engine/store/SettingsStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace keldra::engine {

namespace {

using Changes = std::map<std::string, std::optional<SettingValue>, std::less<>>;

// Keeps every batch the store hands over, so a test can see exactly what would reach the disk.
class RecordingWriter final : public SettingsWriter {
public:
    explicit RecordingWriter(std::vector<SettingsBatch>& batches) : m_Batches(batches) {}
    void Submit(SettingsBatch batch) override { m_Batches.push_back(std::move(batch)); }
    // Submit has recorded the batch by the time it returns, so there is nothing to wait for.
    void WaitUntilWritten() override {}

private:
    // A reference, because the store owns the writer and a test could not reach a vector kept
    // inside it.
    std::vector<SettingsBatch>& m_Batches;
};

class RecordedStoreTest : public ::testing::Test {
protected:
    // Declared before m_Store, whose writer refers to it: members are destroyed in reverse order,
    // so the vector outlives the writer.
    std::vector<SettingsBatch> m_Batches;
    // Begins with one loaded value, so a test can tell a key that is already stored from a new
    // one.
    SettingsStore m_Store{SettingValueMap{{"stored", 1}}, std::make_unique<RecordingWriter>(m_Batches)};
};

}  // namespace

TEST(SettingsStoreTest, ReadsDefaultsUntilSetAndKeepsTheKindLastWritten) {
    auto store = SettingsStore::InMemory();
    EXPECT_FALSE(store->HasKey("coins"));
    EXPECT_EQ(store->GetInt("coins", 7), 7);
    EXPECT_EQ(store->GetString("coins", "none"), "none");

    // Both ends of the integer range must come back as written, so no number can double as a sign
    // for a missing key.
    store->SetInt("coins", INT32_MIN);
    EXPECT_TRUE(store->HasKey("coins"));
    EXPECT_EQ(store->GetInt("coins", 7), INT32_MIN);
    store->SetInt("coins", INT32_MAX);
    EXPECT_EQ(store->GetInt("coins"), INT32_MAX);

    // A key may change kind: the last setter wins.
    store->SetString("coins", std::string("a\0b", 3));
    // The explicit length of 3 keeps the zero byte; made from the literal alone, the string would
    // end after the a.
    EXPECT_EQ(store->GetString("coins"), std::string("a\0b", 3));
    store->SetString("", "empty keys are keys too");
    EXPECT_TRUE(store->HasKey(""));
}

TEST(SettingsStoreTest, DeleteKeyAndDeleteAllRemoveValues) {
    auto store = SettingsStore::InMemory();
    store->SetInt("level", 3);
    store->SetString("skin", "red");
    store->DeleteKey("level");
    store->DeleteKey("never-set");
    EXPECT_FALSE(store->HasKey("level"));
    EXPECT_EQ(store->GetInt("level", -1), -1);
    EXPECT_TRUE(store->HasKey("skin"));

    store->DeleteAll();
    EXPECT_TRUE(store->Entries().empty());
    store->SetInt("level", 1);
    EXPECT_EQ(store->GetInt("level"), 1);
}

TEST(SettingsStoreTest, ReadingTheOtherKindGivesTheDefaultWithOneLogLinePerKey) {
    auto store = SettingsStore::InMemory();
    store->SetString("coins", "12");
    store->SetInt("name", 5);
    // Starts after the setters, so only lines caused by the reads are counted.
    ScopedLogCapture log;
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(store->GetInt("coins", 4), 4);
        EXPECT_EQ(store->GetString("name", "player"), "player");
    }
    // Six mismatched reads give two lines, in the order in which the keys were first read.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_NE(log.Lines()[0].text.find("'coins'"), std::string::npos) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[1].text.find("'name'"), std::string::npos) << log.Lines()[1].text;
    // The stored value itself is untouched.
    EXPECT_EQ(store->GetString("coins"), "12");
}

TEST(SettingsStoreTest, EntriesAreSortedByKeyWithTheirKinds) {
    auto store = SettingsStore::InMemory();
    store->SetString("b", "two");
    store->SetInt("a", 1);
    store->SetInt("B", 0);
    const std::vector<SettingsStore::Entry> entries = store->Entries();
    ASSERT_EQ(entries.size(), 3u);
    // The order goes by character code, not by alphabet: "B" is 66, "a" is 97 and "b" is 98.
    EXPECT_EQ(entries[0].key, "B");
    EXPECT_EQ(entries[1].key, "a");
    EXPECT_EQ(entries[1].kind, SettingKind::INT);
    EXPECT_EQ(std::get<int32_t>(entries[1].value), 1);
    EXPECT_EQ(entries[2].key, "b");
    EXPECT_EQ(entries[2].kind, SettingKind::TEXT);
    EXPECT_EQ(std::get<std::string>(entries[2].value), "two");
}

TEST(SettingsStoreTest, OverlongKeysAndTextsAreRefusedWithOneLogLine) {
    auto store = SettingsStore::InMemory();
    const std::string longestKey(SettingsStore::MAX_KEY_BYTES, 'k');
    const std::string longestText(SettingsStore::MAX_TEXT_BYTES, 't');
    // Both lengths sit exactly on their limits, which are inclusive; the calls below go one byte
    // over.
    store->SetString(longestKey, longestText);
    EXPECT_EQ(store->GetString(longestKey).size(), SettingsStore::MAX_TEXT_BYTES);

    ScopedLogCapture log;
    const std::string tooLongKey = longestKey + "k";
    for (int frame = 0; frame < 3; ++frame) {
        store->SetInt(tooLongKey, frame);
        // The key is valid here and only the text is too long, so the refusal has to leave the
        // earlier value in place.
        store->SetString(longestKey, longestText + "t");
    }
    EXPECT_FALSE(store->HasKey(tooLongKey));
    EXPECT_EQ(store->GetString(longestKey), longestText);
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(RecordedStoreTest, FlushHandsOverOnlyWhatChangedSinceTheLastFlush) {
    m_Store.SetInt("a", 1);
    m_Store.SetString("b", "x");
    m_Store.SetInt("stored", 1);  // same value as loaded: nothing to write
    m_Store.Flush();
    m_Store.Flush();  // nothing changed in between: no batch at all
    m_Store.SetInt("a", 2);
    m_Store.DeleteKey("stored");
    m_Store.SetInt("c", 3);
    m_Store.DeleteKey("c");  // never reached the disk, but deleting it there is harmless
    m_Store.Flush();

    ASSERT_EQ(m_Batches.size(), 2u);
    EXPECT_FALSE(m_Batches[0].deleteAllFirst);
    EXPECT_EQ(m_Batches[0].changes, (Changes{{"a", SettingValue(1)}, {"b", SettingValue("x")}}));
    // Only the last state of a key goes out: c appears as a delete, with no trace of the 3 it held
    // in between.
    EXPECT_EQ(m_Batches[1].changes,
              (Changes{{"a", SettingValue(2)}, {"c", std::nullopt}, {"stored", std::nullopt}}));
}

TEST_F(RecordedStoreTest, DeleteAllIsHandedOverAheadOfTheChangesAfterIt) {
    m_Store.SetInt("a", 1);
    m_Store.DeleteAll();
    m_Store.SetInt("b", 2);
    m_Store.Flush();
    m_Store.DeleteAll();
    m_Store.Flush();

    ASSERT_EQ(m_Batches.size(), 2u);
    // The 1 for a was set before the delete-all and is dropped with it, so the batch carries the
    // flag and b alone.
    EXPECT_TRUE(m_Batches[0].deleteAllFirst);
    EXPECT_EQ(m_Batches[0].changes, (Changes{{"b", SettingValue(2)}}));
    // With no changes left to list, the flag by itself is reason enough for a batch.
    EXPECT_TRUE(m_Batches[1].deleteAllFirst);
    EXPECT_TRUE(m_Batches[1].changes.empty());
}

// Folding batches is what lets the writer merge flushes and retry a failed one: the result must
// write the same as the two batches one after the other.
TEST(SettingsBatchTest, AppendEqualsWritingBothInOrder) {
    struct Row {
        const char* name;
        SettingsBatch earlier;
        SettingsBatch later;
        SettingsBatch expected;
    };
    // Each batch lists its delete-all flag first. In the third row the later flag makes a = 1
    // pointless, so only b = 2 is left. In the fourth the flag belongs to the earlier batch and
    // both values were set after it, so both stay.
    const std::vector<Row> rows = {
        {"later value wins",
         {false, {{"a", 1}, {"b", 1}}},
         {false, {{"a", 2}}},
         {false, {{"a", 2}, {"b", 1}}}},
        {"later delete wins",
         {false, {{"a", 1}}},
         {false, {{"a", std::nullopt}}},
         {false, {{"a", std::nullopt}}}},
        {"later delete-all drops earlier changes",
         {false, {{"a", 1}}},
         {true, {{"b", 2}}},
         {true, {{"b", 2}}}},
        {"earlier delete-all stays first",
         {true, {{"a", 1}}},
         {false, {{"b", 2}}},
         {true, {{"a", 1}, {"b", 2}}}},
        {"empty later changes nothing", {true, {{"a", 1}}}, {}, {true, {{"a", 1}}}},
    };
    // Copied on purpose: Append changes the earlier batch and is given the later one by move,
    // while the table is const.
    for (Row row : rows) {
        SCOPED_TRACE(row.name);
        row.earlier.Append(std::move(row.later));
        EXPECT_EQ(row.earlier.deleteAllFirst, row.expected.deleteAllFirst);
        EXPECT_EQ(row.earlier.changes, row.expected.changes);
    }
}

}  // namespace keldra::engine
