#pragma once
// The key-value store on SQLite: 32-bit ints, floats and strings under string
// keys; an absent key reads 0, 0.0 or "". Writes are synchronous; a Batch groups
// writes into one transaction (a saved run is stored whole or not at all).
// A file that cannot be read as a store is moved aside, never overwritten, and
// the game starts with an empty store.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

class Log;
struct sqlite3;

class Store {
 public:
  Store() = default;
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Opens (or creates) the store file; ":memory:" for a throwaway store.
  bool Open(const std::filesystem::path& file, Log* log);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }

  int32_t GetInt(const std::string& key);
  float GetFloat(const std::string& key);
  std::string GetString(const std::string& key);
  bool Has(const std::string& key);

  void SetInt(const std::string& key, int32_t v);
  void SetFloat(const std::string& key, float v);
  void SetString(const std::string& key, const std::string& v);

  // RAII transaction: every write until Commit() (or the end of scope, which
  // also commits) lands together. Nested batches join the outer one.
  class Batch {
   public:
    explicit Batch(Store& s);
    ~Batch();
    void Commit();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Store& s_;
    bool done_ = false;
  };

 private:
  void Begin();
  void End(bool commit);
  sqlite3* db_ = nullptr;
  Log* log_ = nullptr;
  int depth_ = 0;
};
