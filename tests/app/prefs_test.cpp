/*
 * Runs the command line in-process on a temporary data folder and checks exit status, output and
 * what is left on disk. Each call of cargame() is a complete run, so a value set by one call and
 * read by the next has been through the stored file. For things that happen during a game,
 * Running::play feeds the session from ScriptedInput, whose callbacks run when the game asks for
 * more input; there a test can start other commands or lock the database. The statuses expected
 * are 0 for success, 1 for a command that was understood but failed, and 2 for a command line that
 * was refused.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <initializer_list>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/cli.h"

namespace cargame {
namespace {

namespace fs = std::filesystem;

// Runs `cargame --data-dir <tmp> ARGS...` in-process.
class Cli : public ::testing::Test {
 protected:
  fs::path dir;
  // Output of the latest cargame() call; the next call overwrites both, so check them before
  // running another command.
  std::string out, err;

  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "cargame-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs one command to its end and returns its exit status. The input is what `play -` reads as
  // its script; other commands get an empty stream unless a test passes one.
  int cargame(std::initializer_list<std::string> args, const std::string& input = "") {
    std::vector<std::string> words = {"cargame", "--data-dir", dir.string()};
    words.insert(words.end(), args);
    std::vector<const char*> argv;
    // Pointers are taken only once words is complete, since a later insert could move the strings
    // they point into.
    for (const auto& w : words) argv.push_back(w.c_str());
    std::istringstream in(input);
    std::ostringstream o, e;
    const int status = run_cli(static_cast<int>(argv.size()), argv.data(), in, o, e);
    out = o.str();
    err = e.str();
    return status;
  }
};

// The shown text is kept apart from the value because a number is printed in its own form: 1e3
// goes in and 1000 comes out.
struct RoundTrip {
  const char* name;
  std::string type;
  std::string value;
  std::string shown;  // as `prefs get` prints it
};

void PrintTo(const RoundTrip& r, std::ostream* os) { *os << r.name; }

// Cli already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class PrefsRoundTrip : public Cli, public ::testing::WithParamInterface<RoundTrip> {};

// Three separate runs, so the value has to survive on disk. The space in the key checks that it
// stays one key, and that list still sets its columns apart with two spaces.
TEST_P(PrefsRoundTrip, SetThenGetInALaterRun) {
  const auto& c = GetParam();
  ASSERT_EQ(cargame({"prefs", "set", "key one", c.type, c.value}), 0) << err;
  ASSERT_EQ(cargame({"prefs", "get", "key one"}), 0) << err;
  EXPECT_EQ(out, c.shown + "\n");
  ASSERT_EQ(cargame({"prefs", "list"}), 0) << err;
  EXPECT_EQ(out, "key one  " + c.type + "  " + c.shown + "\n");
}

// IntMax is the largest int that can be stored. The row with quotes and semicolons holds
// characters that mean something in SQL and must come back unchanged, as must the empty string,
// which is a value and not an absent key.
INSTANTIATE_TEST_SUITE_P(
    Types, PrefsRoundTrip,
    ::testing::Values(RoundTrip{"Int", "int", "-42", "-42"}, RoundTrip{"IntMax", "int", "2147483647", "2147483647"},
                      RoundTrip{"Float", "float", "0.05", "0.05"}, RoundTrip{"FloatExponent", "float", "1e3", "1000"},
                      RoundTrip{"String", "string", "RGBA with spaces", "RGBA with spaces"},
                      RoundTrip{"EmptyString", "string", "", ""},
                      RoundTrip{"QuotesAndSemicolons", "string", "a'b\"; DROP TABLE prefs; --", "a'b\"; DROP TABLE prefs; --"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cli, ASetReplacesTheTypeAndDeleteRemovesTheKey) {
  ASSERT_EQ(cargame({"prefs", "set", "harta", "int", "3"}), 0);
  ASSERT_EQ(cargame({"prefs", "set", "harta", "string", "three"}), 0);
  ASSERT_EQ(cargame({"prefs", "set", "ads", "int", "2"}), 0);
  ASSERT_EQ(cargame({"prefs", "list"}), 0);
  // harta appears once, with its second type, and ads is listed first although it was stored last.
  EXPECT_EQ(out, "ads  int  2\nharta  string  three\n");
  ASSERT_EQ(cargame({"prefs", "delete", "harta"}), 0);
  EXPECT_EQ(cargame({"prefs", "get", "harta"}), 1);
  EXPECT_EQ(err, "no preference \"harta\"\n");
  // Deleting a key that is no longer there is a failure, like reading it.
  EXPECT_EQ(cargame({"prefs", "delete", "harta"}), 1);
}

TEST_F(Cli, RefusesAValueThatIsNotOfItsType) {
  EXPECT_EQ(cargame({"prefs", "set", "fov", "float", "wide"}), 1);
  EXPECT_EQ(err, "expected a float, found \"wide\"\n");
  // 3000000000 is a whole number but lies above the int limit of 2147483647, so it is refused and
  // not wrapped. The empty list below shows that neither refused set left a key behind.
  EXPECT_EQ(cargame({"prefs", "set", "n", "int", "3000000000"}), 1);
  ASSERT_EQ(cargame({"prefs", "list"}), 0);
  EXPECT_EQ(out, "");
}

TEST_F(Cli, APlayScriptSeesAndLeavesTheStore) {
  ASSERT_EQ(cargame({"prefs", "set", "Trofee", "int", "7"}), 0);
  // The script has no quit line: the end of the input ends the game with status 0, and the name it
  // set is there for the next run.
  EXPECT_EQ(cargame({"play", "-"}, "expect pref Trofee == 7\npref name string \"Ana Maria\"\n"), 0) << err;
  ASSERT_EQ(cargame({"prefs", "get", "name"}), 0);
  EXPECT_EQ(out, "Ana Maria\n");
}

TEST_F(Cli, AFailedExpectEndsPlayWithStatusOne) {
  EXPECT_EQ(cargame({"play", "-"}, "pref Trofee int 3\nexpect pref Trofee > 3\nquit\n"), 1);
  EXPECT_EQ(err, "line 2: expect pref Trofee > 3: found 3\n");
}

TEST_F(Cli, EveryCommandHasHelp) {
  for (auto cmd : std::vector<std::vector<std::string>>{
           {"--help"}, {"play", "--help"}, {"prefs", "--help"}, {"prefs", "set", "--help"}, {"tree", "--help"}}) {
    // The words are put together here because cargame() would add --data-dir, and help has to work
    // without it.
    std::vector<std::string> words = {"cargame"};
    words.insert(words.end(), cmd.begin(), cmd.end());
    std::vector<const char*> argv;
    for (const auto& w : words) argv.push_back(w.c_str());
    std::istringstream in;
    std::ostringstream o, e;
    EXPECT_EQ(run_cli(static_cast<int>(argv.size()), argv.data(), in, o, e), 0) << cmd.front();
    EXPECT_NE(o.str().find("Usage"), std::string::npos) << o.str();
  }
}

struct Usage {
  const char* name;
  std::vector<std::string> args;
  std::string message;  // a part of what standard error shows
};

void PrintTo(const Usage& u, std::ostream* os) { *os << u.name; }

// Takes its parameter the same way as PrefsRoundTrip, on top of the Cli fixture.
class UsageErrors : public Cli, public ::testing::WithParamInterface<Usage> {};

TEST_P(UsageErrors, ExitWithTwoAndRunNothing) {
  const Usage& u = GetParam();
  std::vector<std::string> words = {"cargame", "--data-dir", dir.string()};
  words.insert(words.end(), u.args.begin(), u.args.end());
  std::vector<const char*> argv;
  for (const auto& w : words) argv.push_back(w.c_str());
  // If play did start, this line would store a preference. The check for prefs.db at the end
  // therefore shows that the command line was refused before a game ran.
  std::istringstream in("pref ran int 1\n");
  std::ostringstream o, e;
  EXPECT_EQ(run_cli(static_cast<int>(argv.size()), argv.data(), in, o, e), 2);
  EXPECT_NE(e.str().find(u.message), std::string::npos) << e.str();
  EXPECT_FALSE(fs::exists(dir / "prefs.db"));
}

// The numeric rows sit just outside the limits: 18446744073709551615 is 2^64 - 1, so the number
// ending in 616 is the first one too large, and 86401 is one second more than a day. A seed of -1
// must be refused and not wrap to the largest seed. 2023-02-30 has the right shape but names no
// real day.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageErrors,
    ::testing::Values(
        Usage{"UnknownOption", {"--speed", "3", "play", "-"}, "--speed"},
        Usage{"NoCommand", {}, "A subcommand is required"},
        Usage{"MissingKey", {"prefs", "get"}, "key is required"},
        Usage{"UnknownType", {"prefs", "set", "n", "bool", "1"}, "bool"},
        Usage{"BadDate", {"--date", "2023-02-30", "play", "-"}, "not a date YYYY-MM-DD: 2023-02-30"},
        Usage{"FpsOutOfRange", {"--fps", "0", "play", "-"}, "--fps"},
        Usage{"NegativeSeed", {"--seed", "-1", "play", "-"}, "expected a whole number from 0 to 18446744073709551615, found \"-1\""},
        Usage{"SeedPastItsType", {"--seed", "18446744073709551616", "play", "-"}, "found \"18446744073709551616\""},
        Usage{"SeedNaN", {"--seed", "nan", "play", "-"}, "found \"nan\""},
        Usage{"AfterNaN", {"tree", "--after", "nan"}, "expected a number of seconds up to 86400 (a day), found \"nan\""},
        Usage{"AfterInfinite", {"tree", "--after", "inf"}, "found \"inf\""},
        Usage{"AfterPastADay", {"tree", "--after", "86401"}, "found \"86401\""},
        Usage{"AfterNegative", {"tree", "--after", "-1"}, "found \"-1\""}),
    [](const auto& info) { return std::string(info.param.name); });

// The accepted side of the limits above: the largest 64-bit seed is taken, and --after accepts a
// fraction of a second.
TEST_F(Cli, TheLargestSeedAndADayOfTreeAreFine) {
  EXPECT_EQ(cargame({"--seed", "18446744073709551615", "tree", "--after", "0.5"}), 0) << err;
  EXPECT_NE(out.find("Canvas"), std::string::npos);
}

TEST_F(Cli, RefusesAMissingScript) {
  EXPECT_EQ(cargame({"play", (dir / "none.play").string()}), 1);
  EXPECT_EQ(err, "cannot read the script " + (dir / "none.play").string() + "\n");
  // A folder opens but cannot be read: refused, not played as an empty script.
  EXPECT_EQ(cargame({"play", dir.string()}), 1);
  EXPECT_EQ(err, "cannot read the script " + dir.string() + "\n");
}

// ---- One game per data folder; what quit could not save ---------------------------------------

// Standard input for `play -` that runs a step of the test between two lines, while the game
// is running.
class ScriptedInput : public std::streambuf {
 public:
  using Step = std::variant<std::string, std::function<void()>>;
  explicit ScriptedInput(std::vector<Step> steps) : steps_(std::move(steps)) {}

 protected:
  // The stream calls this when it has used up its current text. Callbacks that come next run here,
  // inside the game's own read, until a text step supplies more characters or the steps run out.
  int_type underflow() override {
    while (next_ < steps_.size()) {
      // The step is counted as used before it runs, so no step is played twice.
      Step& step = steps_[next_++];
      if (auto* f = std::get_if<std::function<void()>>(&step)) {
        (*f)();
        continue;
      }
      std::string& text = std::get<std::string>(step);
      // The buffer points straight into the stored string, so steps_ must not change while the
      // stream is in use. A text step must not be empty, because its first character is returned
      // as the next one to read.
      setg(text.data(), text.data(), text.data() + text.size());
      return traits_type::to_int_type(text[0]);
    }
    // No steps are left: the game sees the end of its input and finishes.
    return traits_type::eof();
  }

 private:
  std::vector<Step> steps_;
  std::size_t next_ = 0;
};

class Running : public Cli {
 protected:
  // `cargame play -` on `steps`; returns the status, with the output in out and err.
  int play(std::vector<ScriptedInput::Step> steps) {
    ScriptedInput input(std::move(steps));
    std::istream in(&input);
    const std::string d = dir.string();
    const char* argv[] = {"cargame", "--data-dir", d.c_str(), "--seed", "1", "play", "-"};
    std::ostringstream o, e;
    const int status = run_cli(7, argv, in, o, e);
    // Kept apart from err because a callback may call cargame() while the game runs, and that
    // overwrites out and err.
    game_err = e.str();
    return status;
  }
  std::string game_err;
};

TEST_F(Running, AGameHoldsItsDataFolderAgainstAnotherGameAndWritesButNotReaders) {
  const std::string busy =
      "the data folder " + dir.string() + " is in use by another cargame; try again when that game has quit\n";
  std::vector<std::pair<int, std::string>> meanwhile;  // status and standard error of each command
  // Runs a command from inside the game and records its status with what it printed: standard
  // error after a failure, standard output after a success.
  auto during = [&](std::initializer_list<std::string> args, const std::string& input = "") {
    // err is passed by reference and copied inside emplace_back, after cargame() has returned, so
    // the text belongs to this command.
    meanwhile.emplace_back(cargame(args, input), err);
    if (meanwhile.back().first == 0) meanwhile.back().second = out;
  };
  // The frame after the first pref line lets the game write 100 to disk, which is how the two
  // reading commands can see it. The last line checks that the refused writes did not reach the
  // running game.
  EXPECT_EQ(play({"pref misiuni int 100\nframes 1\n", [&] {
                    during({"prefs", "set", "misiuni", "int", "5"});
                    during({"prefs", "delete", "misiuni"});
                    during({"play", "-"}, "pref misiuni int 7\n");
                    during({"tree"});
                    during({"prefs", "get", "misiuni"});
                    during({"prefs", "list"});
                  },
                  "expect pref misiuni == 100\n"}),
            0)
      << game_err;
  ASSERT_EQ(meanwhile.size(), 6u);
  // The first four are refused: the set, the delete, the second game and also tree. The two
  // reading commands after them succeed.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(meanwhile[i], std::make_pair(1, busy)) << i;
  EXPECT_EQ(meanwhile[4], std::make_pair(0, std::string("100\n")));
  // Searches for the line instead of comparing the whole list, which may also hold keys the game
  // stores by itself.
  EXPECT_NE(meanwhile[5].second.find("misiuni  int  100\n"), std::string::npos);

  // Once the game has quit, the folder is free again.
  EXPECT_EQ(cargame({"prefs", "set", "misiuni", "int", "5"}), 0) << err;
  EXPECT_EQ(cargame({"prefs", "get", "misiuni"}), 0);
  EXPECT_EQ(out, "5\n");
}

// Another program holding the store's write lock, as a stand-in for a disk that refuses.
class WriteLock {
 public:
  explicit WriteLock(const fs::path& file) {
    sqlite3_open(file.c_str(), &db_);
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
    // write.
    held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~WriteLock() { release(); }
  // Can be called more than once: after the first call db_ is null, so the destructor finds
  // nothing left to do.
  void release() {
    if (db_ == nullptr) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }
  // Tells whether the lock was ever obtained. It stays true after release(), so a test can check
  // it once the game is over.
  bool held() const { return held_; }

 private:
  sqlite3* db_ = nullptr;
  bool held_ = false;
};

// The value is set and two frames end while the database is locked, then one frame ends with the
// lock gone. Status 0 shows that earlier failed writes do not count once a later one succeeds.
TEST_F(Running, AFlushThatFailsIsRetriedAtTheNextFrameEnd) {
  std::unique_ptr<WriteLock> lock;
  EXPECT_EQ(play({"frames 1\n", [&] { lock = std::make_unique<WriteLock>(dir / "prefs.db"); },
                  "pref Trofee int 3\nframes 2\n", [&] { lock->release(); }, "frames 1\n"}),
            0)
      << game_err;
  // Without this check the test would also pass if the lock had never been obtained and no flush
  // had failed.
  ASSERT_TRUE(lock->held());
  ASSERT_EQ(cargame({"prefs", "get", "Trofee"}), 0);
  EXPECT_EQ(out, "3\n");
}

// Here the lock outlives the game, so the last attempt at quit fails too. That has to show in the
// status as well as in the message.
TEST_F(Running, AFlushThatStillFailsAtQuitIsAFailure) {
  std::unique_ptr<WriteLock> lock;
  EXPECT_EQ(play({"frames 1\n", [&] { lock = std::make_unique<WriteLock>(dir / "prefs.db"); },
                  "pref Trofee int 3\n"}),
            1);
  ASSERT_TRUE(lock->held());
  EXPECT_NE(game_err.find("the preference store could not be saved; the last changes are lost\n"), std::string::npos)
      << game_err;
  // Gives up the lock before looking at the store; the key set during the game must not be there.
  lock.reset();
  EXPECT_EQ(cargame({"prefs", "get", "Trofee"}), 1);
}

TEST_F(Cli, ListAndGetChangeNoFile) {
  EXPECT_EQ(cargame({"prefs", "get", "x"}), 1);
  EXPECT_EQ(cargame({"prefs", "list"}), 0);
  EXPECT_TRUE(fs::is_empty(dir));  // not even the store is made

  // 200 bytes that are no SQLite database. A reading command reports the damage and treats the
  // store as empty, so list succeeds with no lines and get finds no key.
  const std::string garbage(200, 'g');
  {
    // The block closes the file, so the bytes are on disk before the next command opens it.
    std::ofstream f(dir / "prefs.db", std::ios::binary);
    f << garbage;
  }
  EXPECT_EQ(cargame({"prefs", "list"}), 0);
  EXPECT_EQ(out, "");
  EXPECT_NE(err.find("is damaged (not a SQLite database)"), std::string::npos) << err;
  EXPECT_EQ(cargame({"prefs", "get", "x"}), 1);
  std::ifstream f(dir / "prefs.db", std::ios::binary);
  // The damaged file must be the same byte for byte, and must not have been set aside under
  // another name.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), garbage);
  EXPECT_FALSE(fs::exists(dir / "prefs.db.damaged-1"));
}

}  // namespace
}  // namespace cargame
