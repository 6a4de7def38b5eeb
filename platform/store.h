#pragma once
// The key-value store on SQLite: 32-bit ints, floats and strings under string
// keys; an absent key reads 0, 0.0 or "". Writes are synchronous; a Batch groups
// writes into one transaction (a saved run is stored whole or not at all).
// A file that cannot be read as a store is moved aside, never overwritten, and
// the game starts with an empty store. Whether the file takes writes is tried
// at open; every write that fails is counted, and what the player must know
// (nothing will be kept, a write was lost) waits in a notice for the screen.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

class Log;
struct sqlite3;
struct sqlite3_stmt;

class Store {
 public:
  Store() = default;
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Opens (or creates) the store file; ":memory:" for a throwaway store. A file
  // that is not a store of ours (not SQLite, damaged, another schema) is renamed
  // to "<file>.unreadable-<n>" and a new store starts in its place; a file that
  // cannot be reached (locked, no permission) is left alone and the game plays
  // on an in-memory store. Both are logged. False only when no store at all
  // could be made.
  bool Open(const std::filesystem::path& file, Log* log);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }

  // The file opened takes writes (tried at open with a committed write); false
  // for a read-only file or folder, a full disk, a header that forbids writing,
  // and for the in-memory stand-in when the file could not be used.
  bool Writable() const { return writable_; }
  // Writes (single or whole batches) that did not land since the store opened.
  int FailedWrites() const { return failedWrites_; }
  // One short line for the player, in Japanese, when something they would
  // expect kept is not; empty when there is nothing new. Each is handed out
  // once: an unwritable store says so at open, and not again for every write.
  std::string TakeNotice();

  // Conditions of a store a test cannot make for real as any user (root reads
  // and writes every file): the file opened read-only, or the file allowed at
  // most `maxPages` pages, as on a full disk. Set before Open.
  struct Limits {
    bool readOnly = false;
    int maxPages = 0;  // 0: no limit
  };
  void SetLimits(const Limits& limits) { limits_ = limits; }

  int32_t GetInt(const std::string& key);
  float GetFloat(const std::string& key);
  std::string GetString(const std::string& key);
  bool Has(const std::string& key);

  void SetInt(const std::string& key, int32_t v);
  void SetFloat(const std::string& key, float v);
  void SetString(const std::string& key, const std::string& v);

  // RAII transaction: every write until Commit() (or the end of scope, which
  // also commits) lands together. Nested batches join the outer one. A failed
  // write, a Rollback() (of any batch of the group) or an exception leaving the
  // scope drops the whole group; failures are logged.
  class Batch {
   public:
    explicit Batch(Store& s);
    ~Batch();
    // True when the writes landed (for a nested batch: nothing of the group
    // has failed so far).
    bool Commit();
    void Rollback();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Store& s_;
    int exceptions_;
    bool done_ = false;
    bool committed_ = false;
  };

 private:
  void Begin();
  bool End(bool commit);
  void Abort(const std::string& why);
  int OpenAt(const std::string& path, std::string* reason);
  bool TryWrite(std::string* why);
  bool Rescue(const std::filesystem::path& file, const std::string& reason);
  void Failed(const char* notice);
  bool OpenMemoryFallback();
  std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file);
  void Put(const std::string& key, int kind, const int64_t* i, const double* f,
           const std::string* s);
  void Write(const std::string& line);
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  Log* log_ = nullptr;
  int depth_ = 0;
  bool txn_ = false;    // the outermost batch's transaction is open
  bool abort_ = false;  // the running batch is to be rolled back
  std::string failure_;
  bool writable_ = false;
  int failedWrites_ = 0;
  std::string notice_;
  Limits limits_;
};
