/*
 * Turns the command line into a ServerOptions in one pass, left to right, starting from the
 * defaults. The first bad argument ends the parse with an error text and no options, so a caller
 * never sees half-read settings. Rules that involve two options are checked after the loop, which
 * lets them come in either order. A repeated option replaces its earlier value, except that
 * --front adds to a list.
 */
#include "server_options.h"

#include "database.h"

#include <charconv>

namespace brinzola::service {

// Splits at the last colon, since an IPv6 host has colons of its own: "[::1]:8734" gives host
// "::1" and port 8734. host and port are written only once everything has passed, so a failure
// leaves them as they were.
bool parseListen(const std::string& text, std::string& host, int& port) {
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
  std::string h = text.substr(0, colon);
  if (h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
  const std::string p = text.substr(colon + 1);
  int value = 0;
  const auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), value);
  // from_chars reads a minus sign and stops at the first non-digit, hence the checks for negative
  // values and for leftover text such as "80x". Port 0 passes; "[]:80" fails on its empty host.
  if (ec != std::errc() || end != p.data() + p.size() || value < 0 || value > 65535 || h.empty()) return false;
  host = h;
  port = value;
  return true;
}

std::optional<ServerOptions> parseServerOptions(const std::vector<std::string>& args, std::string& error) {
  ServerOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument and moves i onto it, so the loop does not read the value as an
    // option. Whatever follows is taken, even text that starts with "--".
    const auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (arg == "--demo") {
      options.demo = true;
    } else if (arg == "--listen") {
      const std::string* v = value();
      if (!v) return std::nullopt;
      if (!parseListen(*v, options.host, options.port)) {
        error = "--listen takes HOST:PORT";
        return std::nullopt;
      }
    } else if (arg == "--data" || arg == "--public-url" || arg == "--tls-cert" || arg == "--tls-key" ||
               arg == "--demo-content" || arg == "--threads" || arg == "--turns" || arg == "--package-rate" ||
               arg == "--sign-in-limit" || arg == "--database" || arg == "--front") {
      const std::string* v = value();
      if (!v) return std::nullopt;
      if (arg == "--data") options.data = *v;
      else if (arg == "--database") {
        if (!isPostgresqlUrl(*v)) {
          error = "--database takes a PostgreSQL URL, postgresql://...";
          return std::nullopt;
        }
        options.databaseUrl = *v;
      }
      else if (arg == "--public-url") options.publicUrl = *v;
      else if (arg == "--front") options.fronts.push_back(*v);
      else if (arg == "--tls-cert") options.tlsCert = *v;
      else if (arg == "--tls-key") options.tlsKey = *v;
      else if (arg == "--demo-content") options.demoContent = *v;
      else if (arg == "--sign-in-limit") {
        int limit = 0;
        const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), limit);
        if (ec != std::errc() || end != v->data() + v->size() || limit < 1 || limit > 100000) {
          error = "--sign-in-limit takes a number from 1 to 100000";
          return std::nullopt;
        }
        // An address may hold several accounts (a school behind one router).
        options.signInLimits.perAccount = limit;
        // A limit of 20 allows an address 100 failures. The upper bound of 100000 keeps the
        // product at 500000, well inside an int.
        options.signInLimits.perAddress = 5 * limit;
      } else if (arg == "--package-rate") {
        // Parses straight into the options; a value refused below is dropped with them. 0 is
        // accepted and means no limit.
        const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), options.packageRate);
        if (ec != std::errc() || end != v->data() + v->size() || options.packageRate < 0) {
          error = "--package-rate takes a number of bytes a second";
          return std::nullopt;
        }
      } else {
        // The two options left here share one range check, with count standing for the chosen
        // field. As 0 is refused, the automatic number of turns is had by leaving --turns out.
        int& count = arg == "--threads" ? options.threads : options.turns;
        const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), count);
        if (ec != std::errc() || end != v->data() + v->size() || count < 1 || count > 1024) {
          error = arg + " takes a number from 1 to 1024";
          return std::nullopt;
        }
      }
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
  }
  // True when exactly one of the two is given; both or neither pass.
  if (options.tlsCert.empty() != options.tlsKey.empty()) {
    error = "--tls-cert and --tls-key go together";
    return std::nullopt;
  }
  while (!options.publicUrl.empty() && options.publicUrl.back() == '/') options.publicUrl.pop_back();
  return options;
}

std::string serverUsage() {
  return "usage: brinzola-service [--listen HOST:PORT] [--data DIR] [--database postgresql://...]\n"
         "                        [--public-url URL]\n"
         "                        [--tls-cert FILE --tls-key FILE] [--threads N] [--turns N]\n"
         "                        [--demo] [--demo-content DIR] [--package-rate BYTES_PER_SECOND]\n"
         "                        [--sign-in-limit FAILURES] [--front ADDRESS]...\n"
         "       brinzola-service admin --data DIR [--database URL] COMMAND ...   (brinzola-service admin --help)\n";
}

}  // namespace brinzola::service
