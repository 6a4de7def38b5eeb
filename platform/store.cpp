#include "platform/store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <exception>
#include <system_error>
#include <vector>

#include "platform/log.h"

namespace {
constexpr int kSchemaVersion = 1;
// Value kinds kept apart: a key written as one kind reads as absent for the
// getters of the others.
constexpr int kKindInt = 1;
constexpr int kKindFloat = 2;
constexpr int kKindString = 3;

const char* const kCreateSql =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, i INTEGER, f REAL, s "
    "TEXT)";
const char* const kColumns[] = {"key", "kind", "i", "f", "s"};

// Why a file could not be used. Only a file that is not a store of ours is moved
// aside; a locked or unreachable file is left alone.
enum class OpenResult { Ok, NotAStore, Unavailable };

// Errors of the surroundings (locks, permissions, a full or failing disk) leave
// the file alone; any other error while reading it means its content is not a
// store of ours (not SQLite, damaged, an unsupported format).
bool IsNotAStore(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_NOMEM:
    case SQLITE_AUTH:
    case SQLITE_NOLFS:
    case SQLITE_INTERRUPT:
    case SQLITE_PROTOCOL:
      return false;
    default:
      return true;
  }
}

// Runs one statement without parameters; optionally hands back the first
// column of the first row.
int Exec(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  bool first = true;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (first && firstValue) {
      const unsigned char* t = sqlite3_column_text(st, 0);
      *firstValue = t ? reinterpret_cast<const char*>(t) : "";
    }
    first = false;
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// What the player reads on screen (the log says the details).
constexpr const char* kNoticeNotKept = "きろく を ほぞん できません。\nこの プレイ は のこりません";
constexpr const char* kNoticeMovedAside =
    "よめない きろく を べつの なまえ で のこし、\nあたらしく はじめます";
constexpr const char* kNoticeWriteFailed = "きろく の ほぞん に しっぱい しました";

std::string Quoted(const std::string& key) {
  std::string out = "\"";
  for (char c : key) out += (c == '\0') ? '?' : c;
  return out + "\"";
}
}  // namespace

Store::~Store() { Close(); }

bool Store::Open(const std::filesystem::path& file, Log* log) {
  Close();
  log_ = log;
  failedWrites_ = 0;
  notice_.clear();
  writable_ = false;
  if (file == ":memory:") return writable_ = OpenMemoryFallback();
  std::string reason;
  int result = OpenAt(file.string(), &reason);
  if (result == static_cast<int>(OpenResult::Ok)) {
    std::string why;
    if (TryWrite(&why)) return writable_ = true;
    // The header may forbid writing a file the system would let us write (a
    // format version from elsewhere): such a file is set aside and what it
    // holds carried over. Otherwise (a read-only file or folder, a full disk)
    // the file is left alone and read; writes are tried and fail.
    const bool fileWritable = !limits_.readOnly && ::access(file.c_str(), W_OK) == 0;
    if (fileWritable && why.find("readonly") != std::string::npos && Rescue(file, why)) return true;
    notice_ = kNoticeNotKept;
    if (!db_) return OpenMemoryFallback();
    Write("store file " + file.string() + " cannot be written (" + why +
          "); its contents are read, but nothing of this session is kept");
    return true;
  }
  Close();
  notice_ = kNoticeNotKept;
  if (result == static_cast<int>(OpenResult::NotAStore)) {
    std::optional<std::filesystem::path> moved = MoveAside(file);
    if (moved) {
      Write("store file " + file.string() + " cannot be read as a store (" + reason +
            "); moved to " + moved->string() + "; starting with an empty store");
      std::string again, why;
      if (OpenAt(file.string(), &again) == static_cast<int>(OpenResult::Ok) && TryWrite(&why)) {
        notice_ = kNoticeMovedAside;
        return writable_ = true;
      }
      if (again.empty()) again = why;
      Close();
      Write("store file " + file.string() + " cannot be created (" + again +
            "); playing with an empty store that is not kept");
      return OpenMemoryFallback();
    }
    Write("store file " + file.string() + " cannot be read as a store (" + reason +
          ") and cannot be moved aside; it is left as it is; playing with an empty store that is "
          "not kept");
    return OpenMemoryFallback();
  }
  Write("store file " + file.string() + " cannot be opened (" + reason +
        "); it is left as it is; playing with an empty store that is not kept");
  return OpenMemoryFallback();
}

// One committed write that changes nothing (the schema version again): it
// goes through the journal and the sync like any save.
bool Store::TryWrite(std::string* why) {
  int rc = Exec(db_, "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK)
    rc = Exec(db_, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
  if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
  if (rc == SQLITE_OK) return true;
  *why = sqlite3_errmsg(db_);
  Exec(db_, "ROLLBACK");
  return false;
}

// Sets aside a store whose header forbids writing, and starts a new one in its
// place holding every value the old one had.
bool Store::Rescue(const std::filesystem::path& file, const std::string& reason) {
  struct Kept {
    std::string key;
    int kind;
    sqlite3_int64 i;
    bool hasI, hasF;
    double f;
    std::string s;
    bool hasS;
  };
  std::vector<Kept> rows;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, kind, i, f, s FROM kv", -1, &st, nullptr) != SQLITE_OK)
    return false;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    Kept k;
    auto text = [&](int c) {
      const unsigned char* t = sqlite3_column_text(st, c);
      return t ? std::string(reinterpret_cast<const char*>(t),
                             static_cast<size_t>(sqlite3_column_bytes(st, c)))
               : std::string();
    };
    k.key = text(0);
    k.kind = sqlite3_column_int(st, 1);
    k.hasI = sqlite3_column_type(st, 2) != SQLITE_NULL;
    k.i = sqlite3_column_int64(st, 2);
    k.hasF = sqlite3_column_type(st, 3) != SQLITE_NULL;
    k.f = sqlite3_column_double(st, 3);
    k.hasS = sqlite3_column_type(st, 4) != SQLITE_NULL;
    k.s = text(4);
    rows.push_back(std::move(k));
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return false;
  Close();
  std::optional<std::filesystem::path> moved = MoveAside(file);
  if (!moved) return false;
  std::string again, why;
  if (OpenAt(file.string(), &again) != static_cast<int>(OpenResult::Ok) || !TryWrite(&why)) {
    Close();
    Write("store file " + file.string() + " cannot be written (" + reason + "); moved to " +
          moved->string() + ", but a new store cannot be made (" + (again.empty() ? why : again) +
          "); playing with an empty store that is not kept");
    return false;
  }
  bool ok = Exec(db_, "BEGIN IMMEDIATE") == SQLITE_OK;
  for (const Kept& k : rows) {
    if (!ok) break;
    sqlite3_bind_text(put_, 1, k.key.data(), static_cast<int>(k.key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(put_, 2, k.kind);
    if (k.hasI)
      sqlite3_bind_int64(put_, 3, k.i);
    else
      sqlite3_bind_null(put_, 3);
    if (k.hasF)
      sqlite3_bind_double(put_, 4, k.f);
    else
      sqlite3_bind_null(put_, 4);
    if (k.hasS)
      sqlite3_bind_text(put_, 5, k.s.data(), static_cast<int>(k.s.size()), SQLITE_TRANSIENT);
    else
      sqlite3_bind_null(put_, 5);
    ok = sqlite3_step(put_) == SQLITE_DONE;
    sqlite3_reset(put_);
    sqlite3_clear_bindings(put_);
  }
  ok = ok && Exec(db_, "COMMIT") == SQLITE_OK;
  if (!ok) {
    Exec(db_, "ROLLBACK");
    Write("store file " + file.string() + " cannot be written (" + reason + "); moved to " +
          moved->string() + "; its values could not be carried over, starting with an empty store");
    notice_ = kNoticeMovedAside;
  } else {
    Write("store file " + file.string() + " cannot be written (" + reason + "); moved to " +
          moved->string() + " and its " + std::to_string(rows.size()) +
          " values carried over into a new store");
  }
  writable_ = true;
  return true;
}

std::string Store::TakeNotice() {
  std::string n;
  n.swap(notice_);
  return n;
}

void Store::Failed(const char* notice) {
  ++failedWrites_;
  // A store known unwritable said so once, at open.
  if (writable_ && notice_.empty()) notice_ = notice;
}

bool Store::OpenMemoryFallback() {
  Close();
  return OpenAt(":memory:", nullptr) == static_cast<int>(OpenResult::Ok);
}

int Store::OpenAt(const std::string& path, std::string* reason) {
  auto fail = [&](OpenResult r, const std::string& why) {
    if (reason) *reason = why;
    return static_cast<int>(r);
  };
  auto sqlError = [&](int rc, const char* what) {
    std::string why = std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    return fail(IsNotAStore(rc) ? OpenResult::NotAStore : OpenResult::Unavailable, why);
  };
  const bool memory = path == ":memory:";
  const int flags = limits_.readOnly && !memory ? SQLITE_OPEN_READONLY
                                                : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) return sqlError(rc, "open");
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 1000);

  // Look before changing anything: a file that is not ours is left byte for byte.
  std::string check;
  // The full check (indexes against their table too): the store is small, and a
  // damaged index would otherwise make every later write fail.
  rc = Exec(db_, "PRAGMA integrity_check", &check);
  if (rc != SQLITE_OK) return sqlError(rc, "check");
  if (check != "ok") return fail(OpenResult::NotAStore, "damaged: " + check);
  std::string version;
  rc = Exec(db_, "PRAGMA user_version", &version);
  if (rc != SQLITE_OK) return sqlError(rc, "schema version");
  std::string tables;
  rc = Exec(db_, "SELECT count(*) FROM sqlite_master", &tables);
  if (rc != SQLITE_OK) return sqlError(rc, "schema");
  bool fresh = version == "0" && tables == "0";
  if (!fresh) {
    if (version != std::to_string(kSchemaVersion))
      return fail(OpenResult::NotAStore,
                  "schema version " + version + ", expected " + std::to_string(kSchemaVersion));
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA table_info(kv)", -1, &st, nullptr);
    if (rc != SQLITE_OK) return sqlError(rc, "schema");
    size_t n = 0;
    bool same = true;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      const unsigned char* name = sqlite3_column_text(st, 1);
      if (n >= std::size(kColumns) || !name ||
          std::strcmp(reinterpret_cast<const char*>(name), kColumns[n]) != 0)
        same = false;
      ++n;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return sqlError(rc, "schema");
    if (!same || n != std::size(kColumns))
      return fail(OpenResult::NotAStore, "no key-value table of the expected form");
  }

  if (limits_.maxPages > 0 && !memory)
    Exec(db_, ("PRAGMA max_page_count=" + std::to_string(limits_.maxPages)).c_str());
  // A file that cannot be written is still read: the journal stays as it is.
  const bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
  if (!readOnly) {
    std::string mode;
    rc = Exec(db_, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK && !fresh)
      Write(std::string("store: the journal cannot be set: ") + sqlite3_errmsg(db_));
    else if (rc != SQLITE_OK)
      return sqlError(rc, "journal");
    else if (mode != "wal" && !memory)
      Write("store: write-ahead journal unavailable, using " + mode);
  }
  rc = Exec(db_, "PRAGMA synchronous=FULL");
  if (rc != SQLITE_OK) return sqlError(rc, "synchronous");
  if (fresh && readOnly)
    return fail(OpenResult::Unavailable, "the file is empty and cannot be written");
  if (fresh) {
    rc = Exec(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = Exec(db_, kCreateSql);
    if (rc == SQLITE_OK)
      rc = Exec(db_, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
    if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
    if (rc != SQLITE_OK) {
      std::string why = std::string("create: ") + sqlite3_errmsg(db_);
      Exec(db_, "ROLLBACK");
      return fail(OpenResult::Unavailable, why);
    }
  }

  struct {
    sqlite3_stmt** st;
    const char* sql;
  } statements[] = {
      {&get_, "SELECT kind, i, f, s FROM kv WHERE key = ?1"},
      {&put_,
       "INSERT INTO kv(key, kind, i, f, s) VALUES(?1, ?2, ?3, ?4, ?5) ON CONFLICT(key) DO UPDATE "
       "SET "
       "kind = excluded.kind, i = excluded.i, f = excluded.f, s = excluded.s"},
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
  };
  for (auto& s : statements) {
    rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.st, nullptr);
    if (rc != SQLITE_OK) return sqlError(rc, "prepare");
  }
  return static_cast<int>(OpenResult::Ok);
}

std::optional<std::filesystem::path> Store::MoveAside(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // SQLite's side files travel with the main file, so the pair can still be
  // opened for rescue and a stale journal never meets the new store.
  const char* sides[] = {"-wal", "-shm", "-journal"};
  for (int n = 1; n < 10000; ++n) {
    fs::path target = file;
    target += ".unreadable-" + std::to_string(n);
    bool taken = fs::exists(fs::symlink_status(target, ec));
    for (const char* side : sides) {
      fs::path t = target;
      t += side;
      taken = taken || fs::exists(fs::symlink_status(t, ec));
    }
    if (taken) continue;
    fs::rename(file, target, ec);
    if (ec) return std::nullopt;
    for (const char* side : sides) {
      fs::path from = file, to = target;
      from += side;
      to += side;
      if (fs::exists(fs::symlink_status(from, ec))) fs::rename(from, to, ec);
    }
    return target;
  }
  return std::nullopt;
}

void Store::Close() {
  if (!db_) return;
  if (depth_ > 0) {
    Write("store: closed inside a batch; its writes are dropped");
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    depth_ = 0;
    txn_ = false;
  }
  for (sqlite3_stmt** st : {&get_, &put_, &begin_, &commit_, &rollback_}) {
    sqlite3_finalize(*st);
    *st = nullptr;
  }
  sqlite3_close_v2(db_);
  db_ = nullptr;
  abort_ = false;
  failure_.clear();
}

void Store::Write(const std::string& line) {
  if (log_) log_->Write(line);
}

// ---------------------------------------------------------------------------
// Reads

namespace {
struct Row {
  int kind = 0;
  sqlite3_int64 i = 0;
  std::string s;
};

// One lookup by key; `kind` 0 accepts any kind.
bool Fetch(sqlite3* db, sqlite3_stmt* get, const std::string& key, int kind, Row* row) {
  if (!db || !get) return false;
  sqlite3_bind_text(get, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  bool found = false;
  if (sqlite3_step(get) == SQLITE_ROW) {
    row->kind = sqlite3_column_int(get, 0);
    found = kind == 0 || row->kind == kind;
    if (found) {
      row->i = sqlite3_column_int64(get, 1);
      if (row->kind == kKindString) {
        const unsigned char* t = sqlite3_column_text(get, 3);
        int n = sqlite3_column_bytes(get, 3);
        row->s.assign(t ? reinterpret_cast<const char*>(t) : "", t ? static_cast<size_t>(n) : 0);
      }
    }
  }
  sqlite3_reset(get);
  sqlite3_clear_bindings(get);
  return found;
}
}  // namespace

int32_t Store::GetInt(const std::string& key) {
  Row r;
  return Fetch(db_, get_, key, kKindInt, &r) ? static_cast<int32_t>(r.i) : 0;
}

float Store::GetFloat(const std::string& key) {
  Row r;
  if (!Fetch(db_, get_, key, kKindFloat, &r)) return 0.f;
  // The float's own bits are kept beside its value, so it reads back exactly
  // (negative zero and NaN included, which a REAL column would not keep).
  uint32_t bits = static_cast<uint32_t>(r.i);
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

std::string Store::GetString(const std::string& key) {
  Row r;
  return Fetch(db_, get_, key, kKindString, &r) ? r.s : std::string();
}

bool Store::Has(const std::string& key) {
  Row r;
  return Fetch(db_, get_, key, 0, &r);
}

// ---------------------------------------------------------------------------
// Writes

void Store::Put(const std::string& key, int kind, const int64_t* i, const double* f,
                const std::string* s) {
  if (!db_) return;
  if (depth_ > 0 && abort_) return;  // the batch is lost already: write nothing more of it
  sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(put_, 2, kind);
  if (i)
    sqlite3_bind_int64(put_, 3, *i);
  else
    sqlite3_bind_null(put_, 3);
  if (f)
    sqlite3_bind_double(put_, 4, *f);
  else
    sqlite3_bind_null(put_, 4);
  if (s)
    sqlite3_bind_text(put_, 5, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
  else
    sqlite3_bind_null(put_, 5);
  int rc = sqlite3_step(put_);
  std::string why = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
  sqlite3_reset(put_);
  sqlite3_clear_bindings(put_);
  if (rc == SQLITE_DONE) return;
  std::string line = "store: writing " + Quoted(key) + " failed: " + why;
  if (depth_ > 0) {
    abort_ = true;
    if (failure_.empty()) failure_ = line;
  } else {
    Write(line);
    Failed(kNoticeWriteFailed);
  }
}

void Store::SetInt(const std::string& key, int32_t v) {
  int64_t i = v;
  Put(key, kKindInt, &i, nullptr, nullptr);
}

void Store::SetFloat(const std::string& key, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  int64_t i = bits;
  double f = v;  // kept for people reading the file; the bits are what is read
  Put(key, kKindFloat, &i, &f, nullptr);
}

void Store::SetString(const std::string& key, const std::string& v) {
  Put(key, kKindString, nullptr, nullptr, &v);
}

// ---------------------------------------------------------------------------
// Transactions

void Store::Begin() {
  if (!db_) return;
  if (depth_++ > 0) return;  // a nested batch joins the outer one
  abort_ = false;
  failure_.clear();
  int rc = sqlite3_step(begin_);
  std::string why = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
  sqlite3_reset(begin_);
  txn_ = rc == SQLITE_DONE;
  if (!txn_) {
    // Without a transaction the writes would land one by one: write none.
    abort_ = true;
    failure_ = "store: a batch could not begin: " + why;
  }
}

void Store::Abort(const std::string& why) {
  if (!db_ || depth_ == 0) return;
  abort_ = true;
  if (failure_.empty() && !why.empty()) failure_ = why;
}

bool Store::End(bool commit) {
  if (!db_ || depth_ == 0) return false;
  if (!commit) abort_ = true;
  if (--depth_ > 0) return !abort_;
  if (!abort_) {
    int rc = sqlite3_step(commit_);
    std::string why = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
    sqlite3_reset(commit_);
    if (rc == SQLITE_DONE) {
      txn_ = false;
      return true;
    }
    abort_ = true;
    failure_ = "store: committing a batch failed: " + why;
  }
  if (txn_) {
    sqlite3_step(rollback_);
    sqlite3_reset(rollback_);
  }
  // A rollback asked for is no failure; one forced by an error is.
  if (!failure_.empty()) {
    Write(failure_ + "; the batch was rolled back, nothing of it is kept");
    Failed(kNoticeWriteFailed);
  }
  abort_ = false;
  txn_ = false;
  failure_.clear();
  return false;
}

Store::Batch::Batch(Store& s) : s_(s), exceptions_(std::uncaught_exceptions()) { s_.Begin(); }

Store::Batch::~Batch() {
  if (done_) return;
  // Left by an exception: what was written so far is only part of the group.
  if (std::uncaught_exceptions() > exceptions_)
    s_.Abort("store: a batch was interrupted by an error");
  done_ = true;
  s_.End(true);
}

bool Store::Batch::Commit() {
  if (done_) return committed_;
  done_ = true;
  return committed_ = s_.End(true);
}

void Store::Batch::Rollback() {
  if (done_) return;
  done_ = true;
  s_.End(false);
}
