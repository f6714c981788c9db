/*
 * Keeps saved games and leaderboards as JSON files in a folder and answers each request through a
 * callback given to answers_. The file work is done inside the call itself; the lambda handed over
 * carries only the outcome. A saved-game request passes Admit, takes the folder's lock, reads the
 * description and then acts on it. The description names its bytes file by revision number, so
 * replacing the description is the step that makes a commit count. Saves belong to one player,
 * while leaderboards are shared by everyone using the folder. Requests are refused until the
 * answer to Authenticate has run.
 */
#include "platform/services/FolderGameServices.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/clock/Clock.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/files/AppFolders.h"
#include "platform/files/AtomicFile.h"

namespace Engine {
namespace fs = std::filesystem;
namespace {

// Far beyond any description or leaderboard a game keeps; a bigger file is damaged.
constexpr std::uintmax_t kMaxIndexBytes = 4u << 20;

/// A name as part of a file name: lower-case letters, digits, '-' and '_' as they are,
/// every other byte as %XX. Case-blind folders (a synced folder on another system) then
/// still tell "Slot" from "slot", and no name can climb out of its folder.
std::string FileNameOf(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : name) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The high four bits, then the low four: 'S' is 0x53, so "Slot" becomes "%53lot". '%' and
      // '.' are escaped as well, so two names never share a file name, and a dot in a file name is
      // always one this code added. The byte is unsigned, which keeps both indexes within 0 to 15.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool GoodName(std::string_view name) { return FolderGameServices::NameFitsAFolder(name); }

/// How long an operation tries for the folder's lock before it gives up and fails: the
/// game's frame waits on it, so another program holding the folder must not freeze it.
constexpr auto kLockPatience = std::chrono::milliseconds(100);

/// Holds a lock on a folder's "lock" file while it lives: shared for reading, exclusive for
/// a change. Two programs on one machine then never interleave a compare and its write.
/// Tried for a short while only; held() says whether it was got.
class FolderLock {
 public:
  FolderLock(const fs::path& dir, bool exclusive) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The lock belongs to this one opening of the file, so a second FolderLock on the same folder
    // conflicts with it even inside this program: do not nest them. O_CLOEXEC keeps a program
    // started meanwhile from inheriting the descriptor and holding the lock on. If the folder
    // could not be made, the open fails and held() is false.
    fd_ = ::open((dir / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    const auto giveUp = std::chrono::steady_clock::now() + kLockPatience;
    // LOCK_NB makes flock return at once instead of blocking, so the wait is this loop's: a try
    // about every 2 ms until kLockPatience has passed. Any error other than a busy lock or an
    // interrupting signal ends it immediately.
    while (::flock(fd_, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
      if ((errno == EWOULDBLOCK || errno == EINTR) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        continue;
      }
      if (errno == EWOULDBLOCK)
        Log::Warning("The game services' folder " + dir.string() + " is busy: another program holds its lock");
      ::close(fd_);
      // Marks the lock as not got, and keeps the destructor from closing the descriptor a second
      // time.
      fd_ = -1;
      return;
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
  }
  // A copy would close the same descriptor twice.
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

std::optional<Json> ReadJson(const fs::path& path, std::string& problem) {
  auto text = AtomicFile::Read(path, kMaxIndexBytes);
  if (!text) {
    problem = "it is not a plain file of at most " + std::to_string(kMaxIndexBytes) + " bytes";
    return std::nullopt;
  }
  auto j = ParseJson<Json>(*text, problem);
  // A file holding just a list or a number parses well, but the callers look up keys, so only an
  // object is let through.
  if (j && !j->is_object()) {
    problem = "it holds " + DescribeJson(*j) + ", not an object";
    return std::nullopt;
  }
  return j;
}

// Reads one required value, either a string or a whole number. A missing key or another type gives
// false and leaves out untouched; a number with a fraction, such as 12.5, is refused rather than
// rounded.
template <class T>
bool Field(const Json& j, const char* key, T& out) {
  const auto it = j.find(key);
  if (it == j.end()) return false;
  if constexpr (std::is_same_v<T, std::string>) {
    if (!it->is_string()) return false;
  } else {
    if (!it->is_number_integer()) return false;
  }
  out = it->get<T>();
  return true;
}

// One player's best score on a board. The rank is not stored: LoadScores works it out each time.
struct StoredScore {
  std::string player;
  std::int64_t score = 0;
  std::int64_t atMs = 0;  // when the player first reached it: the earlier ranks first on a tie
};

/// Best first; on the same score, who got there first, then by name.
bool Better(const StoredScore& a, const StoredScore& b) {
  if (a.score != b.score) return a.score > b.score;
  if (a.atMs != b.atMs) return a.atMs < b.atMs;
  return a.player < b.player;
}

/// A leaderboard's scores from its file; none for a board nobody has scored on yet. False,
/// logged, when the file is there but damaged: it is left alone for whoever looks into it.
bool ReadScores(const fs::path& path, std::vector<StoredScore>& out) {
  out.clear();
  std::error_code ec;
  if (!fs::exists(path, ec)) return true;
  std::string problem;
  const auto j = ReadJson(path, problem);
  // Points into j, so it is valid only while j lives.
  const Json* scores = nullptr;
  if (j) {
    const auto it = j->find("scores");
    if (it == j->end()) problem = "it has no \"scores\"";
    else scores = &*it;
  }
  if (scores && !scores->is_array()) problem = "\"scores\" is not a list";
  if (scores && scores->is_array()) {
    for (const Json& s : *scores) {
      StoredScore score;
      if (!s.is_object() || !Field(s, "player", score.player) || !Field(s, "score", score.score) ||
          !Field(s, "atMs", score.atMs)) {
        // One bad entry fails the whole board. ReportScore writes the file anew from this list, so
        // skipping the entry would erase that player's score at the next report.
        problem = "a score is not {\"player\", \"score\", \"atMs\"}";
        break;
      }
      out.push_back(std::move(score));
    }
    if (problem.empty()) return true;
  }
  Log::Error("The leaderboard " + path.string() + " is unreadable (" + problem + ")");
  out.clear();
  return false;
}

}  // namespace

/// A saved game's description as it is kept on disk.
struct FolderGameServices::Stored {
  SavedGame game;
  std::int64_t revision = 0;  // 0: never committed, no bytes yet

  // "slot" at revision 3 is kept in "slot.3.bytes". Each revision has its own file, so a commit
  // never writes over the bytes that the current description points at.
  std::string BytesFile() const { return FileNameOf(game.name) + "." + std::to_string(revision) + ".bytes"; }
};

FolderGameServices::FolderGameServices(World& world, FolderServicesSettings settings)
    : world_(world),
      folder_(settings.folder.empty() ? world.Service<AppFolders>().DataDir() / "services" : settings.folder),
      userName_(settings.userName.empty() ? LoginName() : settings.userName),
      answers_(world) {}

std::string FolderGameServices::LoginName() {
  if (const char* user = std::getenv("USER"); user && *user) return user;
  // USER may be unset, so the account database is asked next; "player" is the last resort and
  // keeps the name from being empty.
  if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_name && *account->pw_name)
    return account->pw_name;
  return "player";
}

// For the player "Ann" this is players/%41nn/saves under the services' folder.
fs::path FolderGameServices::SavesDir() const { return folder_ / "players" / FileNameOf(userName_) / "saves"; }

fs::path FolderGameServices::LeaderboardsDir() const { return folder_ / "leaderboards"; }

std::int64_t FolderGameServices::NowMs() const { return Clock::ToUnixMs(world_.Service<WorldClock>().Now()); }

void FolderGameServices::Authenticate(std::function<void(bool)> done) {
  const auto op = ServiceOperation::Authenticate;
  bool ok = !answers_.ShouldFail(op);
  if (ok && !NameFitsAFolder(userName_)) {
    Log::Error("The player name \"" + userName_ + "\" is too long for the game services' folder");
    ok = false;
  }
  if (ok) {
    std::error_code ec;
    // Making the folder now lets an unusable one fail the sign-in instead of the first save.
    fs::create_directories(SavesDir(), ec);
    if (ec) {
      Log::Error("The game services' folder " + SavesDir().string() + " cannot be made: " + ec.message());
      ok = false;
    }
  }
  // signIns is a copy of the count at the time of the call. If it was 0 and SignOut raises
  // signIns_ to 1 before the answer runs, the two differ, the sign-in is reported as failed and
  // signedIn_ stays false.
  answers_.Send(op, [this, ok, signIns = signIns_, done = std::move(done)] {
    const bool success = ok && signIns == signIns_;  // a sign-out since then wins
    if (success) {
      signedIn_ = true;
      Log::Info("Game services: signed in as \"" + userName_ + "\"");
    } else {
      Log::Warning("Game services: signing in as \"" + userName_ + "\" failed");
    }
    if (done) done(success);
  });
}

void FolderGameServices::SignOut() {
  if (signedIn_) Log::Info("Game services: \"" + userName_ + "\" signed out");
  signedIn_ = false;
  // Counted even when nobody is signed in, because a sign-in may still be waiting for its answer.
  ++signIns_;
}

// Has three outcomes: a record with Success; no record with Success, when the game does not exist;
// no record with Failed, when its file is damaged. Callers tell the last two apart by status, and
// must hold the saves folder's lock.
std::optional<FolderGameServices::Stored> FolderGameServices::ReadStored(const std::string& name,
                                                                        ServiceStatus& status) const {
  status = ServiceStatus::Success;
  const fs::path path = SavesDir() / (FileNameOf(name) + ".json");
  std::error_code ec;
  if (!fs::exists(path, ec)) return std::nullopt;
  std::string problem;
  const auto j = ReadJson(path, problem);
  Stored stored;
  if (j) {
    if (!Field(*j, "name", stored.game.name) || !Field(*j, "totalPlayedMs", stored.game.totalPlayedMs) ||
        !Field(*j, "description", stored.game.description) ||
        !Field(*j, "lastModifiedMs", stored.game.lastModifiedMs) || !Field(*j, "revision", stored.revision) ||
        stored.revision < 0) {
      problem = "it lacks one of name, totalPlayedMs, description, lastModifiedMs, revision";
    } else if (stored.game.name != name) {
      // A description copied by hand to another game's file name is refused, since its revision
      // would point at the wrong bytes.
      problem = "it describes \"" + stored.game.name + "\"";
    } else {
      return stored;
    }
  }
  // Left as it is: a damaged save is the player's progress, not something to overwrite.
  Log::Error("The saved game " + path.string() + " is unreadable (" + problem + ")");
  status = ServiceStatus::Failed;
  return std::nullopt;
}

// For a revision above 0 the bytes file must already be written, because readers follow the new
// description to it as soon as it is in place.
bool FolderGameServices::WriteStored(const Stored& stored) const {
  Json j = Json::object();
  j["name"] = stored.game.name;
  j["totalPlayedMs"] = stored.game.totalPlayedMs;
  j["description"] = stored.game.description;
  j["lastModifiedMs"] = stored.game.lastModifiedMs;
  j["revision"] = stored.revision;
  const fs::path path = SavesDir() / (FileNameOf(stored.game.name) + ".json");
  if (AtomicFile::Write(path, DumpJson(j, 2) + "\n")) return true;
  Log::Error("The saved game " + path.string() + " could not be written");
  return false;
}

// The order of the checks decides the answer: a signed-out player with a bad name hears
// NotAuthenticated. badName is the caller's choice: opening and the leaderboards give Failed,
// while reading, committing and deleting give NotFound, as a name that cannot be stored has no
// save.
ServiceStatus FolderGameServices::Admit(ServiceOperation op, std::string_view name, ServiceStatus badName) {
  if (answers_.ShouldFail(op)) return ServiceStatus::Failed;
  if (!signedIn_) return ServiceStatus::NotAuthenticated;
  if (!GoodName(name)) return badName;
  return ServiceStatus::Success;
}

void FolderGameServices::OpenSavedGame(const std::string& name, std::function<void(ServiceStatus, SavedGame)> done) {
  SavedGame game;
  ServiceStatus status = Admit(ServiceOperation::OpenSavedGame, name, ServiceStatus::Failed);
  // A refusal takes the empty branch straight to the answer. The lock declared in the next
  // condition lives until the end of the whole if chain, so the later branches read, decide and
  // write under it, and it is released before the answer is sent. The other saved-game calls are
  // built the same way.
  if (status != ServiceStatus::Success) {
  } else if (const FolderLock lock(SavesDir(), true); !lock.held()) {
    status = ServiceStatus::Failed;
  } else if (auto stored = ReadStored(name, status)) {
    game = stored->game;
  } else if (status == ServiceStatus::Success) {
    // Opening an unknown name creates it, with a description only. The exclusive lock keeps two
    // programs from both finding it missing and creating it at once.
    Stored fresh;
    fresh.game.name = name;
    fresh.game.lastModifiedMs = NowMs();
    // The record is filled in only once it is on disk, so a failure does not hand out a game that
    // was never stored.
    if (WriteStored(fresh)) game = fresh.game;
    else status = ServiceStatus::Failed;
  }
  answers_.Send(ServiceOperation::OpenSavedGame, [status, game = std::move(game), done = std::move(done)] {
    if (done) done(status, game);
  });
}

void FolderGameServices::ReadSavedGame(const SavedGame& game, std::function<void(ServiceStatus, std::string)> done) {
  std::string bytes;
  ServiceStatus status = Admit(ServiceOperation::ReadSavedGame, game.name, ServiceStatus::NotFound);
  if (status != ServiceStatus::Success) {
  } else if (const FolderLock lock(SavesDir(), false); !lock.held()) {
    status = ServiceStatus::Failed;
  } else if (auto stored = ReadStored(game.name, status)) {
    // Revision 0 was opened but never committed: the answer is Success with empty bytes. The
    // revision comes from disk, not from the caller's record, which may be out of date. The shared
    // lock admits other readers but keeps a commit from removing this bytes file between the two
    // reads.
    if (stored->revision > 0) {
      const fs::path path = SavesDir() / stored->BytesFile();
      if (auto read = AtomicFile::Read(path, kMaxSavedGameBytes)) {
        bytes = std::move(*read);
      } else {
        Log::Error("The saved game's bytes " + path.string() + " cannot be read");
        status = ServiceStatus::Failed;
      }
    }
  } else if (status == ServiceStatus::Success) {
    status = ServiceStatus::NotFound;
  }
  // mutable lets the bytes be moved on to the callback instead of copied, so this lambda can
  // deliver them only once.
  answers_.Send(ServiceOperation::ReadSavedGame, [status, bytes = std::move(bytes), done = std::move(done)]() mutable {
    if (done) done(status, std::move(bytes));
  });
}

void FolderGameServices::RemoveOtherRevisions(const Stored& kept) const {
  // Revisions a commit cut short (killed between its description and the removal of the
  // one before) are gone at the next commit instead of lying about for good.
  const std::string prefix = FileNameOf(kept.game.name) + ".";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(SavesDir(), ec)) {
    const std::string file = entry.path().filename().string();
    if (file.rfind(prefix, 0) != 0 || file == kept.BytesFile() || file.size() <= prefix.size() + 6 ||
        file.compare(file.size() - 6, 6, ".bytes") != 0)
      continue;
    // For "slot.12.bytes" the prefix takes 5 characters and the ending 6 of the 13, which leaves
    // "12". Only pure digits count as a revision, so other files in the folder stay.
    const std::string number = file.substr(prefix.size(), file.size() - prefix.size() - 6);
    if (!number.empty() && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
      fs::remove(entry.path(), ec);
  }
}

void FolderGameServices::CommitSavedGame(const SavedGame& game, std::string bytes, std::int64_t totalPlayedMs,
                                         std::string description, std::function<void(ServiceStatus, SavedGame)> done) {
  // On Success this describes the save that now stands, which may not be the one passed in.
  SavedGame kept;
  ServiceStatus status = Admit(ServiceOperation::CommitSavedGame, game.name, ServiceStatus::NotFound);
  if (status != ServiceStatus::Success) {
  } else if (bytes.size() > kMaxSavedGameBytes) {
    // ReadSavedGame reads with the same limit, so bigger bytes could be written but never read
    // back.
    Log::Error("The saved game \"" + game.name + "\" was not committed: " + std::to_string(bytes.size()) +
               " bytes, more than the " + std::to_string(kMaxSavedGameBytes) + " a saved game keeps");
    status = ServiceStatus::Failed;
  } else if (const FolderLock lock(SavesDir(), true); !lock.held()) {
    status = ServiceStatus::Failed;
  } else if (auto onDisk = ReadStored(game.name, status)) {
    // With 5000 ms on disk, a commit of 4000 writes nothing and still answers Success, with the
    // record from disk; the caller sees from that record that its own bytes were not taken. An
    // equal 5000 is written, so saving again without further play works.
    if (onDisk->game.totalPlayedMs > totalPlayedMs) {
      // Another commit with more play in it got there first: that one is the player's.
      kept = onDisk->game;
    } else if (onDisk->revision == INT64_MAX) {
      // One more would overflow the signed number, which C++ leaves undefined.
      Log::Error("The saved game \"" + game.name + "\" was not committed: it has no revision number left");
      status = ServiceStatus::Failed;
    } else {
      Stored next;
      next.game = {game.name, totalPlayedMs, std::move(description), NowMs()};
      next.revision = onDisk->revision + 1;
      const fs::path bytesPath = SavesDir() / next.BytesFile();
      std::error_code ec;
      // The order is bytes, description, clean-up. Going from revision 3 to 4, a stop after this
      // write leaves the description on 3 with its bytes intact, and the unused file for 4 is
      // simply written again by the next commit.
      if (!AtomicFile::Write(bytesPath, bytes)) {
        Log::Error("The saved game's bytes " + bytesPath.string() + " could not be written");
        status = ServiceStatus::Failed;
      } else if (!WriteStored(next)) {
        // The description was not replaced, so nothing refers to these new bytes.
        fs::remove(bytesPath, ec);
        status = ServiceStatus::Failed;
      } else {
        // Only now may the earlier bytes go: until the new description was in place, they were the
        // player's save.
        RemoveOtherRevisions(next);
        kept = next.game;
      }
    }
  } else if (status == ServiceStatus::Success) {
    status = ServiceStatus::NotFound;  // deleted since it was opened
  }
  answers_.Send(ServiceOperation::CommitSavedGame, [status, kept = std::move(kept), done = std::move(done)] {
    if (done) done(status, kept);
  });
}

void FolderGameServices::DeleteSavedGame(const SavedGame& game, std::function<void(ServiceStatus)> done) {
  // A damaged description gives Failed in ReadStored, so such a save is not deleted here.
  ServiceStatus status = Admit(ServiceOperation::DeleteSavedGame, game.name, ServiceStatus::NotFound);
  if (status != ServiceStatus::Success) {
  } else if (const FolderLock lock(SavesDir(), true); !lock.held()) {
    status = ServiceStatus::Failed;
  } else if (auto stored = ReadStored(game.name, status)) {
    // The description goes first: once it is gone the game is, whatever happens next.
    std::error_code ec;
    const fs::path path = SavesDir() / (FileNameOf(game.name) + ".json");
    if (!fs::remove(path, ec) || ec) {
      Log::Error("The saved game " + path.string() + " could not be deleted: " + ec.message());
      status = ServiceStatus::Failed;
    } else if (stored->revision > 0) {
      // A failure here does not change the answer: without a description the bytes are never read.
      // If the name is used again, its first commit clears away numbered files left behind.
      fs::remove(SavesDir() / stored->BytesFile(), ec);
    }
  } else if (status == ServiceStatus::Success) {
    status = ServiceStatus::NotFound;
  }
  answers_.Send(ServiceOperation::DeleteSavedGame, [status, done = std::move(done)] {
    if (done) done(status);
  });
}

void FolderGameServices::ReportScore(const std::string& leaderboard, std::int64_t score,
                                     std::function<void(bool)> done) {
  const auto op = ServiceOperation::ReportScore;
  bool ok = Admit(op, leaderboard, ServiceStatus::Failed) == ServiceStatus::Success;
  if (ok) {
    // Held from the read to the write, since the whole board is rewritten: two players reporting
    // at once would otherwise each save a list without the other's score.
    const FolderLock lock(LeaderboardsDir(), true);
    const fs::path path = LeaderboardsDir() / (FileNameOf(leaderboard) + ".json");
    std::vector<StoredScore> scores;
    ok = lock.held() && ReadScores(path, scores);
    if (ok) {
      auto mine = std::find_if(scores.begin(), scores.end(), [&](const StoredScore& s) { return s.player == userName_; });
      // Only a higher score is written. Reporting 500 again when 500 is stored changes nothing, so
      // the earlier atMs keeps its place in a tie, and the answer is still true. A first score
      // always counts, even a negative one.
      const bool better = mine == scores.end() || score > mine->score;
      if (better) {
        // insert may move the whole list in memory, so mine has to be taken anew from its result.
        if (mine == scores.end()) mine = scores.insert(scores.end(), StoredScore{userName_, 0, 0});
        mine->score = score;
        mine->atMs = NowMs();
        Json j = Json::object();
        j["leaderboard"] = leaderboard;
        j["scores"] = Json::array();
        // Written in the order of first reports; sorting is left to LoadScores.
        for (const StoredScore& s : scores) j["scores"].push_back({{"player", s.player}, {"score", s.score}, {"atMs", s.atMs}});
        ok = AtomicFile::Write(path, DumpJson(j, 2) + "\n");
        if (!ok) Log::Error("The leaderboard " + path.string() + " could not be written");
      }
    }
  }
  answers_.Send(op, [ok, done = std::move(done)] {
    if (done) done(ok);
  });
}

void FolderGameServices::LoadScores(
    const std::string& leaderboard, int top,
    std::function<void(bool, std::vector<LeaderboardEntry>, std::optional<LeaderboardEntry>)> done) {
  const auto op = ServiceOperation::LoadScores;
  bool ok = Admit(op, leaderboard, ServiceStatus::Failed) == ServiceStatus::Success;
  std::vector<LeaderboardEntry> best;
  std::optional<LeaderboardEntry> own;
  if (ok) {
    const FolderLock lock(LeaderboardsDir(), false);
    std::vector<StoredScore> scores;
    ok = lock.held() && ReadScores(LeaderboardsDir() / (FileNameOf(leaderboard) + ".json"), scores);
    std::sort(scores.begin(), scores.end(), Better);
    int rank = 0;
    for (std::size_t i = 0; ok && i < scores.size(); ++i) {
      // Equal scores share a rank and the next one skips ahead: 90, 80, 80, 70 are ranked 1, 2, 2,
      // 4. This relies on the sort above having put equal scores side by side.
      if (i == 0 || scores[i].score != scores[i - 1].score) rank = static_cast<int>(i) + 1;
      const LeaderboardEntry entry{scores[i].player, scores[i].score, rank};
      if (static_cast<int>(i) < top) best.push_back(entry);
      // The loop runs over the whole board, not just the first top entries, so the player's own
      // entry is found however low it ranks. It stays empty for a player with no score.
      if (scores[i].player == userName_) own = entry;
    }
  }
  answers_.Send(op, [ok, best = std::move(best), own = std::move(own), done = std::move(done)]() mutable {
    if (done) done(ok, std::move(best), std::move(own));
  });
}

// Both lengths are checked because escaping can triple a name: 50 capital letters take 150 bytes.
// An empty name is refused, as it would add no folder or file name of its own to the path.
bool FolderGameServices::NameFitsAFolder(std::string_view name) {
  return !name.empty() && name.size() <= kMaxNameBytes && FileNameOf(name).size() <= kMaxFileNameBytes;
}

FolderGameServices& InstallFolderGameServices(World& world, FolderServicesSettings settings) {
  auto services = std::make_unique<FolderGameServices>(world, std::move(settings));
  FolderGameServices& installed = *services;
  // Installed under the interface's type, so the rest of the game finds it as GameServices. The
  // reference returned stays valid as the pointer is handed over, because the object itself does
  // not move.
  world.InstallService<GameServices>(std::move(services));
  return installed;
}

}  // namespace Engine
