#ifdef __EMSCRIPTEN__
#include "platform/web_storage.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "platform/log.h"

namespace {
Log* g_log = nullptr;
std::string g_file;
}  // namespace

// The store file's change stamp (modification time and size of the file and
// its journal) in the in-memory file system, as text; "" when it is absent.
EM_JS(char*, burger_store_stamp, (const char* file), {
  const path = UTF8ToString(file);
  let stamp = "";
  for (const p of[path, path + "-journal"]) {
    try {
      const st = FS.stat(p);
      stamp += p + ":" + st.mtime.getTime() + ":" + st.size + ";";
    } catch (e) {
    }
  }
  const n = lengthBytesUTF8(stamp) + 1;
  const out = _malloc(n);
  stringToUTF8(stamp, out, n);
  return out;
});

// One copy of the mounted folders to IndexedDB at a time; a request during a
// copy makes one more copy after it. The page's Module.onStoreSync hears how
// each copy went; a failure also reaches burger_web_store_sync_failed.
EM_JS(void, burger_store_sync, (), {
  const s = Module.burgerSync || (Module.burgerSync = {busy : false, again : false});
  if (s.busy) {
    s.again = true;
    return;
  }
  s.busy = true;
  const started = Date.now();
  FS.syncfs(
      false, function(err) {
        s.busy = false;
        const ok = !err;
        const why = err ? String(err.message || err.name || err.errno || err) : "";
        if (!ok) ccall("burger_web_store_sync_failed", null, ["string"], [why]);
        if (Module.onStoreSync) Module.onStoreSync(ok, why, Date.now() - started);
        if (s.again) {
          s.again = false;
          _burger_web_store_sync_again();
        }
      });
});

extern "C" {
EMSCRIPTEN_KEEPALIVE void burger_web_store_sync_failed(const char* why) {
  if (g_log)
    g_log->Write(std::string("store: saving to the browser's storage failed: ") +
                 (why && *why ? why : "no reason given") + "; the last change is not kept");
}
EMSCRIPTEN_KEEPALIVE void burger_web_store_sync_again() { burger_store_sync(); }
}

namespace {
std::string g_stamp;

std::string Stamp() {
  char* s = burger_store_stamp(g_file.c_str());
  std::string r(s);
  free(s);
  return r;
}
}  // namespace

void WebStorageWatch(const std::filesystem::path& storeFile, Log* log) {
  g_log = log;
  g_file = storeFile.string();
  // The store was opened (and perhaps created) before the first frame.
  g_stamp.clear();
}

void WebStorageAfterFrame() {
  if (g_file.empty()) return;
  std::string now = Stamp();
  if (now == g_stamp) return;
  g_stamp = now;
  burger_store_sync();
}

void WebStorageFlush() {
  if (g_file.empty()) return;
  g_stamp = Stamp();
  burger_store_sync();
}
#endif
