// burger-stall: the game's executable. Reads the command line, finds the assets
// and the store, builds one Game and hands it to a front end: the window, a
// headless run, a script or the autoplay bot.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <system_error>

#include "app/command_line.h"
#include "app/front_end.h"
#include "app/game_check.h"
#include "app/input_recorder.h"
#include "app/script_driver.h"
#include "platform/game.h"
#include "platform/renderer.h"
#include "platform/window_input.h"
#ifdef __EMSCRIPTEN__
#include "app/web_front_end.h"
// In the browser main() hands the game to the page's frame loop and never
// returns: what the frames use must outlive its stack.
#define BURGER_OUTLIVES_MAIN static
#else
#define BURGER_OUTLIVES_MAIN
#endif

#include "data/content_check.h"
#include "run/autoplay.h"
#include "run/register.h"

#ifndef BURGER_VERSION
#define BURGER_VERSION "0.0.0"
#endif

namespace fs = std::filesystem;

namespace {

constexpr const char* kPrefOrg = "KarmaBurger";
constexpr const char* kPrefApp = "burger-stall";

fs::path ExecutableDir(const char* argv0) {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) exe = fs::absolute(argv0, ec);
  return exe.parent_path();
}

// The assets given, else the build's assets beside the program, else the
// installed ones (PREFIX/share/burger-stall/assets for PREFIX/bin), else ./assets.
std::optional<fs::path> FindAssets(const CommandLine& cl, const char* argv0, std::string* tried) {
  std::vector<fs::path> candidates;
  if (cl.assets) {
    candidates.push_back(*cl.assets);
  } else {
    const fs::path exe = ExecutableDir(argv0);
    candidates.push_back(exe / "assets");                                   // the build's
    candidates.push_back(exe.parent_path() / "share/burger-stall/assets");  // installed
    candidates.push_back("assets");
  }
  for (auto& c : candidates) {
    std::error_code ec;
    if (fs::is_directory(c, ec)) return fs::absolute(c, ec);
    if (!tried->empty()) *tried += ", ";
    *tried += c.string();
  }
  return std::nullopt;
}

void RegisterComponents(ComponentRegistry& registry) { RegisterGameComponents(registry); }

std::optional<uint64_t> RecordedSeedOf(const fs::path& script) {
  std::ifstream in(script);
  return in ? RecordedSeed(in) : std::nullopt;
}

// A recorded run replays only from the store it began with: a copy of it is
// kept beside the recording (none for a run begun on a new store).
std::string KeepStoreFor(const fs::path& record, const std::optional<fs::path>& store) {
  std::error_code ec;
  if (!store || !fs::exists(*store, ec)) return "store: a new one (replay on a new store)";
  fs::path copy = record;
  copy += ".store.sqlite";
  if (!fs::copy_file(*store, copy, fs::copy_options::overwrite_existing, ec))
    return "store: the run began on " + store->string() + " (no copy could be kept)";
  return "store: " + copy.filename().string() + " is the store as the run began (replay on a copy)";
}

}  // namespace

int main(int argc, char** argv) {
  CommandLineResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.ok) {
    std::cerr << "burger-stall: " << parsed.error << " (see --help)\n";
    return 2;
  }
  const CommandLine& cl = parsed.cl;
  if (cl.help) {
    std::cout << Usage();
    return 0;
  }
  if (cl.version) {
    std::cout << "burger-stall " << BURGER_VERSION << "\n";
    return 0;
  }

  std::string tried;
  std::optional<fs::path> assets = FindAssets(cl, argv[0], &tried);
  if (!assets) {
    std::cerr << "burger-stall: no assets folder (tried " << tried
              << "); build the game or pass --assets DIR\n";
    return 2;
  }

  if (cl.checkContent) {
    const int tables = RunContentCheck(*assets, std::cout);
    // Then what the game itself refuses: the scene through its own loader,
    // the font list, the sound clips.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const int game = CheckGameTakesAssets(*assets, std::cout, RegisterComponents);
    return tables != 0 || game != 0 ? 1 : 0;
  }

  if (cl.headless) {
    // No window and no sound device, whatever the environment says.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  RendererOptions ro;
  ro.headless = cl.headless;
  BURGER_OUTLIVES_MAIN Renderer renderer(ro);
  if (!renderer.Ok()) {
    std::cerr << "burger-stall: " << renderer.Error() << "\n";
    return 1;
  }

  GameOptions options;
  options.assets = *assets;
  options.headless = cl.headless;
  options.debug = cl.debug;
  options.registerComponents = RegisterComponents;
  if (cl.seed) {
    options.seed = *cl.seed;
  } else if (std::optional<uint64_t> recorded;
             cl.script && *cl.script != "-" && (recorded = RecordedSeedOf(*cl.script))) {
    options.seed = *recorded;  // a recorded run replays with its own seed
  } else if (!cl.headless) {
    options.seed = std::random_device{}();  // each game in the window plays differently
  }
  if (cl.store) {
    options.store = *cl.store;
  } else if (fs::path pref = PrefPath(kPrefOrg, kPrefApp); !pref.empty()) {
    options.store = pref / "store.sqlite";
  } else {
    std::cerr << "burger-stall: this system has no user data folder; nothing will be saved\n";
  }
  if (cl.headless) {
    options.screenWidth = cl.width;
    options.screenHeight = cl.height;
  } else {
    renderer.ScreenSize(&options.screenWidth, &options.screenHeight);
  }

  const std::string storeNote = cl.record ? KeepStoreFor(*cl.record, options.store) : "";
  BURGER_OUTLIVES_MAIN Game game(options);
  // The debug log goes to a file beside the store, and to the terminal only when asked.
  Log& log = game.Svc().log;
  log.SetEcho(cl.verbose);
  if (options.store && !log.OpenFile(LogFileFor(*options.store)))
    std::cerr << "burger-stall: cannot write the log file " << LogFileFor(*options.store).string()
              << "\n";
  std::string error;
  const size_t linesBefore = log.Lines().size();
  const bool loaded = game.Load(&error);
  // What happened to the player's store file (moved aside, not kept) is theirs
  // to know, log or not.
  if (!cl.verbose)
    for (size_t i = linesBefore; i < log.Lines().size(); ++i)
      if (log.Lines()[i].rfind("store file ", 0) == 0)
        std::cerr << "burger-stall: " << log.Lines()[i] << "\n";
  if (!loaded) {
    std::cerr << "burger-stall: " << error << "\n";
    return 1;
  }
  game.SetRenderer(&renderer);
  if (!cl.headless) {
    if (!renderer.SetWindowIcon(*assets / "icon.png"))
      game.Svc().log.Write("window: the icon " + (*assets / "icon.png").string() +
                           " cannot be read");
    game.Svc().app.SetUrlOpener(OpenUrlInSystemBrowser);
    if (!game.Svc().audio.OpenDevice())
      std::cerr << "burger-stall: no sound device, playing without sound ("
                << game.Svc().audio.DeviceError() << ")\n";
  }

  if (cl.script) {
    ScriptDriver driver(game, std::cout, std::cerr, cl.screenshotDir);
    if (*cl.script == "-") return driver.Run(std::cin);
    std::error_code ec;
    std::ifstream in(*cl.script);
    if (!in || fs::is_directory(*cl.script, ec)) {
      std::cerr << "burger-stall: cannot read the script " << *cl.script << "\n";
      return 2;
    }
    return driver.Run(in);
  }
  InputRecorder recorder;
  if (cl.record && !recorder.Open(*cl.record, game, storeNote, &error)) {
    std::cerr << "burger-stall: " << error << "\n";
    return 2;
  }
  if (cl.autoplay) {
    AutoplayOptions ao;
    ao.runs = *cl.autoplay;
    ao.strategy = AutoplayStrategyNamed(cl.strategy).value_or(AutoplayStrategy::Careful);
    ao.shotDir = cl.screenshotDir.value_or(fs::path{});
    if (recorder.IsOpen()) ao.onTap = [&recorder](Vec2 at) { recorder.NoteTap(at); };
    return RunAutoplay(game, ao, std::cout);
  }
  if (cl.headless)
    return RunHeadless(game, renderer, cl.frames.value_or(600), cl.screenshotDir, std::cout);
  BURGER_OUTLIVES_MAIN WindowInput windowInput(
      game, renderer);  // drags, wheel turns, the full-screen switch
#ifdef __EMSCRIPTEN__
  // The page's frame loop runs the game from here on and main() never
  // returns (what the frames use is BURGER_OUTLIVES_MAIN).
  RunInBrowser(game, renderer);
#else
  return RunWindowed(game, renderer, recorder.IsOpen() ? &recorder : nullptr);
#endif
}
