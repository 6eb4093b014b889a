#pragma once
// The SQLite store: a pool of connections to one WAL database file. Writers take a process-wide
// lock so that SQLite's own busy waiting never adds latency; readers run side by side on their
// snapshots.
#include "database.h"

#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

struct sqlite3;

namespace brinzola::service {

class SqliteDatabase : public Database {
 public:
  enum class Checkpoints {
    Automatic,   // SQLite's own, run by the committing connection (short-lived tools)
    Background,  // a thread of this object copies the log into the database every second, so no
                 // request waits for the copy and its fsync
  };
  SqliteDatabase(std::filesystem::path file, PassHashKey passHashKey, Checkpoints checkpoints = Checkpoints::Automatic);
  ~SqliteDatabase() override;
  // Rebuilds the file from the rows it holds and empties the log.
  void dropOverwrittenCopies() override;

 protected:
  std::unique_ptr<Connection> acquire() override;
  void release(std::unique_ptr<Connection> connection) override;

 private:
  friend class SqliteConnection;
  sqlite3* openHandle();
  void migrate();

  std::filesystem::path file;
  std::mutex poolMutex;
  std::vector<std::unique_ptr<Connection>> idle;
  std::mutex writeMutex;
  Checkpoints checkpoints;
  std::jthread checkpointer;
};

}  // namespace brinzola::service
