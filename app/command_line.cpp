/*
 * Turns the argument words into a CommandLine in one pass from left to right, and holds the help
 * text. Each option sets its own field, taking the word after it where it needs one, and numbers
 * go through one strict parser with a range. The first bad word stops the pass with ok false and
 * an error. Rules between options are checked only after the pass, so they hold in whatever order
 * the options come, and a repeated option keeps its last value. Nothing here opens a file or looks
 * whether a path exists.
 */
#include "app/command_line.h"

#include <charconv>
#include <limits>

namespace {

// Accepts s only when one number fills it from end to end: from_chars skips no blanks and takes no
// leading plus, so "", " 5" and "+5" fail. A number too big for T comes back as an error in ec,
// and min and max are themselves allowed. On failure *out stays as it was, so a caller can preset
// a default.
template <class T>
bool ParseWhole(const std::string& s, T min, T max, T* out) {
  T v{};
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // p is where the digits stopped: for "5x" ec is clear and only the comparison with the end
  // refuses the word.
  if (ec != std::errc() || p != s.data() + s.size() || v < min || v > max) return false;
  *out = v;
  return true;
}

}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
  CommandLineResult r;
  CommandLine& cl = r.cl;
  // Returns r as it stands, so after a failure cl still holds what was read before the bad word;
  // look at ok first.
  auto fail = [&](std::string msg) {
    r.ok = false;
    r.error = std::move(msg);
    return r;
  };
  // cl.strategy has a default, so the field alone cannot tell whether --strategy was given.
  bool strategyGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The value after an option that needs one.
    auto value = [&](std::string* out) {
      // A word that starts with "--" counts as the next option, so "--store --headless" fails
      // instead of naming a file. A lone "-" passes, which --script needs. On failure neither i
      // nor *out changes, and the messages below then quote an empty value.
      if (i + 1 >= args.size() || (args[i + 1].size() > 1 && args[i + 1].rfind("--", 0) == 0))
        return false;
      *out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      cl.headless = true;
    } else if (a == "--verbose") {
      cl.verbose = true;
    } else if (a == "--seed") {
      uint64_t seed = 0;
      if (!value(&v) || !ParseWhole<uint64_t>(v, 0, std::numeric_limits<uint64_t>::max(), &seed))
        return fail("--seed needs a whole number (got '" + v + "')");
      cl.seed = seed;
    } else if (a == "--store") {
      if (!value(&v) || v.empty()) return fail("--store needs a file path");
      cl.store = v;
    } else if (a == "--assets") {
      if (!value(&v) || v.empty()) return fail("--assets needs a folder");
      cl.assets = v;
    } else if (a == "--script") {
      if (!value(&v) || v.empty()) return fail("--script needs a file, or - for standard input");
      cl.script = v;
    } else if (a == "--autoplay") {
      // Stays 1 when no number follows. "--autoplay 5" takes the 5; "--autoplay 0" and "--autoplay
      // abc" are refused here; "--autoplay --debug" leaves --debug to the next turn of the loop,
      // where a word like "-3" fails as an unknown argument.
      int runs = 1;
      // The number of runs is optional: take the next word only when it is one.
      if (i + 1 < args.size() && ParseWhole<int>(args[i + 1], 1, 1000000, &runs))
        ++i;
      else if (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-')
        return fail("--autoplay takes a number of runs from 1 to 1000000 (got '" + args[i + 1] +
                    "')");
      cl.autoplay = runs;
    } else if (a == "--strategy") {
      if (!value(&v) || (v != "careful" && v != "greedy" && v != "random"))
        return fail("--strategy takes careful, greedy or random (got '" + v + "')");
      cl.strategy = v;
      strategyGiven = true;
    } else if (a == "--record") {
      if (!value(&v) || v.empty()) return fail("--record needs a file path");
      cl.record = v;
    } else if (a == "--screenshot-dir") {
      if (!value(&v) || v.empty()) return fail("--screenshot-dir needs a folder");
      cl.screenshotDir = v;
    } else if (a == "--debug") {
      cl.debug = true;
    } else if (a == "--check-content") {
      cl.checkContent = true;
    } else if (a == "--version") {
      cl.version = true;
    } else if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a == "--size") {
      // Stays npos both when no value follows and when the value has no x, so one test ahead of
      // the substr calls covers both. "720x1280" splits at 3 into 720 and 1280; "720x1280x2" fails
      // because "1280x2" is not one whole number.
      size_t x = std::string::npos;
      if (value(&v)) x = v.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !ParseWhole<int>(v.substr(0, x), 16, 8192, &w) ||
          !ParseWhole<int>(v.substr(x + 1), 16, 8192, &h))
        return fail("--size needs WIDTHxHEIGHT in pixels, 16 to 8192 each (got '" + v + "')");
      cl.width = w;
      cl.height = h;
    } else if (a == "--frames") {
      int n = 0;
      // Zero is allowed: RunHeadless then steps no frame and only draws.
      if (!value(&v) || !ParseWhole<int>(v, 0, std::numeric_limits<int>::max(), &n))
        return fail("--frames needs a whole number of frames (got '" + v + "')");
      cl.frames = n;
    } else {
      return fail("unknown argument '" + a + "'");
    }
  }
  // The optionals are tested for being given, not for their value. Each of these rules needs the
  // whole line read, since "--strategy greedy --autoplay" is as good as the other order.
  if (cl.script && cl.autoplay) return fail("--script and --autoplay cannot be used together");
  if (strategyGiven && !cl.autoplay) return fail("--strategy needs --autoplay");
  if (cl.record && cl.script) return fail("--record and --script cannot be used together");
  if (cl.record && cl.headless && !cl.autoplay)
    return fail(
        "--record needs the window or --autoplay (a headless run without either has no taps)");
  r.ok = true;
  return r;
}

// The names, ranges and defaults are repeated here by hand: a change to the parser, to
// CommandLine's defaults or to the 600 frames set in main() must be made here too. A closing
// parenthesis followed directly by a double quote would end the raw string early.
std::string Usage() {
  return R"(burger-stall: run a burger stall for 30 days.

Usage: burger-stall [options]

  --headless           no window and no sound: fixed frame steps, as fast as the CPU goes
  --verbose            the debug log on standard error too (it always goes to the log
                       file beside the store)
  --seed N             seed of the game's random numbers (a seed and the same taps replay a run)
  --store PATH         the save store file (default: store.sqlite in the user's data folder)
  --assets DIR         the game's assets (default: the assets folder beside the program, then ./assets)
  --script FILE|-      drive the game with a script (one command a line; - reads standard input)
  --autoplay [N]       let the bot play N runs (default 1)
  --strategy NAME      how the bot plays: careful (default; money while watching karma),
                       greedy (the strongest serving, karma ignored) or random (any tap)
  --record FILE        write the seed and every tap of the run (window or bot) as a script
                       that --script replays to the same state
  --screenshot-dir DIR where screenshots go (script "shot" files are relative to it)
  --debug              show the debug panel (money, karma, experience, day jumps, whole library)
  --check-content      check the tables, pictures, clips and story keys, then exit
  --size WxH           headless screen size in pixels (default 720x1280)
  --frames N           headless: run N frames, then exit (default 600, ten seconds)
  --version            print the version
  --help               this text

Script commands:
  tap NAME | tap #TAG          tap the object's centre (then one frame runs)
  tap X Y                      tap that canvas point (units, origin at the centre, y up)
  press X Y | release X Y      the pointer goes down or up there, with the next frame run
  drag NAME UNITS              drag over the object's centre, UNITS up (negative: down), then one frame
  wait SECONDS                 run the game for that long
  frames N                     run N frames
  until NAME visible|hidden|interactable [TIMEOUT]
                               run frames until it holds (default timeout 10 s of game time)
  shot FILE.png                save the canvas as a PNG
  state                        one JSON line: run state, player records, customer field
  query NAME                   one JSON line: exists, visible, interactable, tag, text, position
  log                          the debug log lines since the last call, as a JSON list
  quit                         stop
)";
}
