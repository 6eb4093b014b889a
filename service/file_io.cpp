/*
 * Reads whole files and gives written ones their final name only once their bytes are complete.
 * Both writers fill a temporary file in the target's own folder, since neither rename nor link can
 * cross file systems. Replacing ends in a rename, which overwrites; creating ends in a link, which
 * refuses a taken name.
 */
#include "file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace brinzola::service {

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("cannot read " + file.string());
  return bytes;
}

void writeFileReplacing(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::path temporary = file;
  temporary += ".part";
  {
    // Truncating clears a ".part" file that an earlier failed write left behind.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushed before the check, so that a full disk shows here and the rename is never reached.
    out.flush();
    if (!out) throw std::runtime_error("cannot write " + temporary.string());
  }
  std::filesystem::rename(temporary, file);
}

namespace {

// Throws errno's error (taken before anything else can change it), as "what name: reason".
[[noreturn]] void failSystem(const char* what, const std::string& name) {
  const int error = errno;
  throw std::system_error(error, std::generic_category(), std::string(what) + ' ' + name);
}

// Writes everything, or throws.
void writeAll(int fd, std::string_view bytes, const std::string& name) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) failSystem("cannot write", name);
    // A write may take fewer bytes than asked: of 10 with 4 taken, the next turn sends the other
    // 6.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Syncing a file does not cover its entry in the folder, so a new name needs this to outlast a
// crash.
void syncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) failSystem("cannot open", folder.native());
  if (::fsync(fd) != 0) {
    // Closing may change errno, which failSystem reads.
    const int error = errno;
    ::close(fd);
    errno = error;
    failSystem("cannot sync", folder.native());
  }
  ::close(fd);
}

}  // namespace

bool createPrivateFile(const std::filesystem::path& file, std::string_view bytes) {
  std::string temporary = file.string() + ".XXXXXX";
  // mkstemp makes the file with mode 600, whatever the umask.
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) failSystem("cannot create a file beside", file.native());
  try {
    writeAll(fd, bytes, temporary);
    if (::fsync(fd) != 0) failSystem("cannot sync", temporary);
  } catch (...) {
    ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  // A late write error can surface at close, so the name is not linked before it succeeds.
  if (::close(fd) != 0) {
    const int closeError = errno;
    ::unlink(temporary.c_str());
    throw std::system_error(closeError, std::generic_category(), "cannot write " + temporary);
  }
  const bool linked = ::link(temporary.c_str(), file.c_str()) == 0;
  const int linkError = errno;
  ::unlink(temporary.c_str());
  if (!linked && linkError != EEXIST)
    throw std::system_error(linkError, std::generic_category(), "cannot create " + file.string());
  // A bare file name has an empty parent path, meaning the current folder.
  if (linked) syncFolder(file.parent_path().empty() ? "." : file.parent_path());
  return linked;
}

}  // namespace brinzola::service
