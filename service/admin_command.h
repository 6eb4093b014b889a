#pragma once
// `brinzola-service admin --data DIR COMMAND ...`: accounts, passwords (from standard input or a
// file, never the command line), collection import, grants, free flags, homework, and listings.
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace brinzola::service {

// The arguments after "admin"; returns the process exit code.
int runAdmin(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace brinzola::service
