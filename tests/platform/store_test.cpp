// The key-value store on a real file: exact round trips, absent keys, batches,
// and files that are not a store.
#include "platform/store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

#include "platform/log.h"

namespace fs = std::filesystem;

namespace {

uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen() & 0xff);
  return s;
}

class StoreTest : public ::testing::Test {
 protected:
  fs::path dir, file;
  Log log;
  Store store;
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("burger-store-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = dir / "save.db";
    log.SetEcho(false);
  }
  void TearDown() override {
    store.Close();
    fs::remove_all(dir);
  }
  void Reopen() {
    store.Close();
    ASSERT_TRUE(store.Open(file, &log));
  }
};

TEST_F(StoreTest, ValuesComeBackExactlyAfterReopening) {
  ASSERT_TRUE(store.Open(file, &log));
  const int32_t ints[] = {0, 1, -1, 5000000, INT32_MIN, INT32_MAX};
  const float floats[] = {0.f,
                          -0.f,
                          0.1f,
                          99.99f,
                          1e-45f,
                          FLT_MIN,
                          -FLT_MAX,
                          std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
  const std::string strings[] = {"",
                                 "#FF2D3AFF",
                                 "つづきから",
                                 "カルマ 100",
                                 std::string("a\0b", 3),
                                 std::string(100000, 'x'),
                                 "'); DROP TABLE kv; --"};
  for (size_t k = 0; k < std::size(ints); ++k) store.SetInt("I" + std::to_string(k), ints[k]);
  for (size_t k = 0; k < std::size(floats); ++k) store.SetFloat("F" + std::to_string(k), floats[k]);
  for (size_t k = 0; k < std::size(strings); ++k)
    store.SetString("S" + std::to_string(k), strings[k]);
  // Keys are exact byte strings: a leading blank is part of the key.
  store.SetInt(" SaveLvKey", 7);
  store.SetInt("SaveLvKey", 8);
  store.SetString("図鑑 の キー", "値");
  store.SetString("key'; DELETE FROM kv; --", "quoted");
  EXPECT_TRUE(fs::exists(dir / "save.db-wal"));  // write-ahead journal
  Reopen();
  for (size_t k = 0; k < std::size(ints); ++k)
    EXPECT_EQ(store.GetInt("I" + std::to_string(k)), ints[k]);
  for (size_t k = 0; k < std::size(floats); ++k)
    EXPECT_EQ(Bits(store.GetFloat("F" + std::to_string(k))), Bits(floats[k])) << k;
  for (size_t k = 0; k < std::size(strings); ++k)
    EXPECT_EQ(store.GetString("S" + std::to_string(k)), strings[k]);
  EXPECT_EQ(store.GetInt(" SaveLvKey"), 7);
  EXPECT_EQ(store.GetInt("SaveLvKey"), 8);
  EXPECT_EQ(store.GetString("図鑑 の キー"), "値");
  EXPECT_EQ(store.GetString("key'; DELETE FROM kv; --"), "quoted");
  EXPECT_EQ(store.GetString("S6"), strings[6]);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StoreTest, AbsentKeysAndKeysOfAnotherKindReadAsNothing) {
  ASSERT_TRUE(store.Open(file, &log));
  EXPECT_EQ(store.GetInt("ExistSave"), 0);
  EXPECT_EQ(Bits(store.GetFloat("SaveSusKey")), Bits(0.f));
  EXPECT_EQ(store.GetString("CColor1Key"), "");
  EXPECT_FALSE(store.Has("ExistSave"));
  store.SetFloat("SaveSusKey", 42.5f);
  EXPECT_TRUE(store.Has("SaveSusKey"));
  EXPECT_EQ(store.GetInt("SaveSusKey"), 0);
  EXPECT_EQ(store.GetString("SaveSusKey"), "");
  EXPECT_EQ(store.GetFloat("SaveSusKey"), 42.5f);
  // Writing another kind replaces the value and its kind.
  store.SetString("SaveSusKey", "42.5");
  EXPECT_EQ(store.GetFloat("SaveSusKey"), 0.f);
  EXPECT_EQ(store.GetString("SaveSusKey"), "42.5");
  EXPECT_EQ(store.GetInt(" savelvkey"), 0);  // no case folding, no trimming
}

TEST_F(StoreTest, ABatchLandsWholeOrNotAtAll) {
  ASSERT_TRUE(store.Open(file, &log));
  store.SetInt("ExistSave", 0);
  {
    Store::Batch save(store);
    store.SetInt("ExistSave", 1);
    store.SetInt(" SaveLvKey", 3);
    {
      Store::Batch inner(store);  // joins the outer batch
      store.SetString("Item1NameKey", "ハンバーグ");
    }
    save.Rollback();
  }
  EXPECT_EQ(store.GetInt("ExistSave"), 0);
  EXPECT_FALSE(store.Has(" SaveLvKey"));
  EXPECT_FALSE(store.Has("Item1NameKey"));

  {  // an inner rollback drops the whole group
    Store::Batch save(store);
    store.SetInt("A", 1);
    {
      Store::Batch inner(store);
      store.SetInt("B", 2);
      inner.Rollback();
    }
    store.SetInt("C", 3);
  }
  EXPECT_FALSE(store.Has("A"));
  EXPECT_FALSE(store.Has("B"));
  EXPECT_FALSE(store.Has("C"));

  // An error leaving the batch's scope drops it too, and says so.
  try {
    Store::Batch save(store);
    store.SetInt("ExistSave", 1);
    throw std::runtime_error("serializer failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(store.GetInt("ExistSave"), 0);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("rolled back"), std::string::npos);

  {
    Store::Batch save(store);
    store.SetInt("ExistSave", 1);
    store.SetFloat("SaveSusKey", 12.5f);
  }  // the end of the scope commits
  Reopen();
  EXPECT_EQ(store.GetInt("ExistSave"), 1);
  EXPECT_EQ(store.GetFloat("SaveSusKey"), 12.5f);
}

TEST_F(StoreTest, AFileOfRandomBytesIsMovedAsideNeverOverwritten) {
  const std::string junk = RandomBytes(8192, 1);
  WriteAll(file, junk);
  ASSERT_TRUE(store.Open(file, &log));
  fs::path aside = dir / "save.db.unreadable-1";
  ASSERT_TRUE(fs::exists(aside));
  EXPECT_EQ(ReadAll(aside), junk);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find(file.string()), std::string::npos);
  EXPECT_NE(log.Lines()[0].find(aside.string()), std::string::npos);
  // The store starts empty and keeps what is written from now on.
  EXPECT_EQ(store.GetInt("ExistSave"), 0);
  store.SetInt("ExistSave", 1);
  Reopen();
  EXPECT_EQ(store.GetInt("ExistSave"), 1);

  // A second broken file goes beside the first, which stays as it was.
  store.Close();
  const std::string junk2 = RandomBytes(3000, 2);
  WriteAll(file, junk2);
  ASSERT_TRUE(store.Open(file, &log));
  EXPECT_EQ(ReadAll(aside), junk);
  EXPECT_EQ(ReadAll(dir / "save.db.unreadable-2"), junk2);
  EXPECT_EQ(store.GetInt("ExistSave"), 0);
}

TEST_F(StoreTest, ADamagedStoreIsMovedAsideWithItsJournal) {
  ASSERT_TRUE(store.Open(file, &log));
  {
    Store::Batch b(store);
    for (int i = 0; i < 2000; ++i)
      store.SetString("CustomerListKey" + std::to_string(i), std::string(200, 'z'));
  }
  store.Close();  // checkpoints the journal into the file
  std::string bytes = ReadAll(file);
  ASSERT_GT(bytes.size(), 100000u);
  // Keep the header, scribble over the pages behind it.
  for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(i * 31);
  WriteAll(file, bytes);
  ASSERT_TRUE(store.Open(file, &log));
  EXPECT_TRUE(ReadAll(dir / "save.db.unreadable-1") == bytes);
  EXPECT_FALSE(store.Has("CustomerListKey5"));
  ASSERT_EQ(log.Lines().size(), 1u);
}

// Files kept with the fuzzer's seeds: SQLite files that are not our store, and
// damage that a quick look would miss.
TEST_F(StoreTest, FilesOfAnotherSchemaOrDamagedInsideAreMovedAside) {
  const fs::path seeds = fs::path(BURGER_SOURCE_DIR) / "tests/fuzz/corpus/fuzz_store_reader";
  const char* cases[] = {
      "wrong_schema.db",         // SQLite, but a kv table of other columns, no schema version
      "future_version.db",       // our table with a schema version this build does not know
      "truncated.db",            // cut short
      "bad_index.db",            // tables fine, the key index damaged: every write would fail
      "unsupported_format.bin",  // a header SQLite refuses
  };
  for (const char* name : cases) {
    SCOPED_TRACE(name);
    store.Close();
    fs::remove_all(dir);
    fs::create_directories(dir);
    log.Clear();
    const std::string bytes = ReadAll(seeds / name);
    ASSERT_FALSE(bytes.empty());
    WriteAll(file, bytes);
    ASSERT_TRUE(store.Open(file, &log));
    EXPECT_TRUE(ReadAll(dir / "save.db.unreadable-1") == bytes);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(store.GetInt("ExistSave"), 0);
    store.SetInt("ExistSave", 1);
    Reopen();
    EXPECT_EQ(store.GetInt("ExistSave"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
  }
  // A store of ours from the seeds opens as it is.
  store.Close();
  WriteAll(file, ReadAll(seeds / "store_keys.db"));
  fs::remove(dir / "save.db-wal");
  fs::remove(dir / "save.db-shm");
  ASSERT_TRUE(store.Open(file, &log));
  EXPECT_EQ(store.GetInt(" SaveLvKey"), 7);
  EXPECT_EQ(store.GetString("Item1NameKey"), "ハンバーグ");
}

TEST_F(StoreTest, AFileThatCannotBeReachedIsLeftAloneAndPlayGoesOnInMemory) {
  fs::create_directories(file);  // a folder where the file should be
  ASSERT_TRUE(store.Open(file, &log));
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_FALSE(fs::exists(dir / "save.db.unreadable-1"));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("left as it is"), std::string::npos);
  store.SetInt("ExistSave", 1);
  EXPECT_EQ(store.GetInt("ExistSave"), 1);
}

TEST_F(StoreTest, AnEmptyFileAndAMemoryStoreAreFreshStores) {
  WriteAll(file, "");
  ASSERT_TRUE(store.Open(file, &log));
  store.SetInt("TotalCountPlay", 3);
  Reopen();
  EXPECT_EQ(store.GetInt("TotalCountPlay"), 3);
  EXPECT_FALSE(fs::exists(dir / "save.db.unreadable-1"));
  Store mem;
  ASSERT_TRUE(mem.Open(":memory:", &log));
  mem.SetString("k", "v");
  EXPECT_EQ(mem.GetString("k"), "v");
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace

// ---- Stores that cannot keep what is written ----

namespace {

class FailingStoreTest : public StoreTest {
 protected:
  // A store holding a saved mark, closed.
  void MakeSaved() {
    ASSERT_TRUE(store.Open(file, &log));
    EXPECT_TRUE(store.Writable());
    EXPECT_EQ(store.TakeNotice(), "");
    store.SetInt("ExistSave", 1);
    store.SetString("Item1NameKey", "ハンバーグ");
    store.Close();
  }
};

}  // namespace

// A file the game may only read: the old values are read, the failure to
// write is found at open and said once, every write after fails and is counted,
// and the file is left byte for byte.
TEST_F(FailingStoreTest, AReadOnlyFileIsReadAndSaysOnceThatNothingIsKept) {
  MakeSaved();
  const std::string before = ReadAll(file);
  store.SetLimits({.readOnly = true});
  ASSERT_TRUE(store.Open(file, &log));
  EXPECT_FALSE(store.Writable());
  EXPECT_EQ(store.GetInt("ExistSave"), 1);
  EXPECT_EQ(store.GetString("Item1NameKey"), "ハンバーグ");
  EXPECT_NE(store.TakeNotice().find("のこりません"), std::string::npos);
  EXPECT_EQ(store.TakeNotice(), "");  // once
  store.SetInt("ExistSave", 0);
  Store::Batch batch(store);
  store.SetInt("SaveDaysKey", 4);
  EXPECT_FALSE(batch.Commit());
  EXPECT_EQ(store.FailedWrites(), 2);
  EXPECT_EQ(store.TakeNotice(), "");  // said at open already
  EXPECT_EQ(store.GetInt("ExistSave"), 1);
  store.Close();
  EXPECT_EQ(ReadAll(file), before);
  EXPECT_FALSE(fs::exists(dir / "save.db.unreadable-1"));
}

// A full disk (the file may not grow): the batch is rolled back whole, the
// commit reports it, the player gets a notice, and what was there stays.
TEST_F(FailingStoreTest, AFullDiskFailsTheBatchWholeAndSaysSo) {
  MakeSaved();
  store.SetLimits({.maxPages = 1});
  ASSERT_TRUE(store.Open(file, &log));
  EXPECT_TRUE(store.Writable());  // nothing needed room yet
  {
    Store::Batch batch(store);
    store.SetInt("ExistSave", 0);
    for (int i = 0; i < 400; ++i) store.SetString("Key" + std::to_string(i), std::string(100, 'x'));
    EXPECT_FALSE(batch.Commit());
  }
  EXPECT_EQ(store.FailedWrites(), 1);
  EXPECT_NE(store.TakeNotice().find("しっぱい"), std::string::npos);
  EXPECT_EQ(store.GetInt("ExistSave"), 1);
  EXPECT_FALSE(store.Has("Key0"));
  // A small write that fits still lands.
  Store::Batch small(store);
  store.SetInt("ExistSave", 0);
  EXPECT_TRUE(small.Commit());
  EXPECT_EQ(store.FailedWrites(), 1);
  store.SetLimits({});
  Reopen();
  EXPECT_EQ(store.GetInt("ExistSave"), 0);
  EXPECT_FALSE(store.Has("Key399"));
}

// A header that forbids writing (a write-format byte from elsewhere) on a file
// the system lets us write: the file is set aside as it is, and a new store
// carries every value over and takes writes again.
TEST_F(FailingStoreTest, AHeaderForbiddingWritesIsSetAsideAndItsValuesCarriedOver) {
  MakeSaved();
  std::string bytes = ReadAll(file);
  ASSERT_GT(bytes.size(), 100u);
  bytes[18] = 3;  // write format version
  WriteAll(file, bytes);
  fs::remove(dir / "save.db-wal");
  fs::remove(dir / "save.db-shm");
  ASSERT_TRUE(store.Open(file, &log));
  EXPECT_TRUE(store.Writable());
  EXPECT_TRUE(ReadAll(dir / "save.db.unreadable-1") == bytes);
  EXPECT_EQ(store.GetInt("ExistSave"), 1);
  EXPECT_EQ(store.GetString("Item1NameKey"), "ハンバーグ");
  store.SetInt("ExistSave", 2);
  Reopen();
  EXPECT_EQ(store.GetInt("ExistSave"), 2);
  EXPECT_EQ(store.FailedWrites(), 0);
}
