#include "marks_text.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace brinzola::service {

namespace {

using Json = nlohmann::json;
using Id = std::optional<std::int64_t>;

constexpr const char* kNotJson = "\"text\" is not valid JSON";
constexpr const char* kNoBooks = "\"text\" must be an object with a \"books\" list";
constexpr const char* kBookNotObject = "every item of \"books\" must be an object";
constexpr const char* kBadBookId = "\"book_ID\" must be a decimal integer";
constexpr const char* kTaskNotObject = "every item of \"task\" must be an object";
constexpr const char* kBadTaskId = "\"task_ID\" must be a decimal integer";

// A text of at most 18 decimal digits, as a number.
Id idOfText(const std::string& text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

// Reads the text as it is parsed, without building a document: each value is taken by the role its
// place gives it, and values of other places are passed over.
class MarksReader : public nlohmann::json_sax<Json> {
 public:
  ParsedMarks outcome(bool parsed) {
    if (!parsed) return {{}, kNotJson};
    if (!rootIsObject || !booksAreList) return {{}, kNoBooks};
    if (!booksError.empty()) return {{}, booksError};
    return {std::move(marks), {}};
  }

  bool null() override { return scalar(std::nullopt); }
  bool boolean(bool) override { return scalar(std::nullopt); }
  bool number_integer(number_integer_t value) override { return scalar(value >= 0 ? Id(value) : std::nullopt); }
  bool number_unsigned(number_unsigned_t value) override {
    return scalar(value <= static_cast<number_unsigned_t>(INT64_MAX) ? Id(static_cast<std::int64_t>(value))
                                                                       : std::nullopt);
  }
  bool number_float(number_float_t, const string_t&) override { return scalar(std::nullopt); }
  bool string(string_t& value) override { return scalar(idOfText(value)); }
  bool binary(binary_t&) override { return scalar(std::nullopt); }

  bool start_object(std::size_t) override { return open(true); }
  bool start_array(std::size_t) override { return open(false); }
  bool end_object() override { return close(); }
  bool end_array() override { return close(); }

  bool key(string_t& name) override {
    Frame& frame = frames.back();
    frame.key = Key::Other;
    if (frame.role == Role::Root && name == "books") frame.key = Key::Books;
    else if (frame.role == Role::Book && name == "book_ID") frame.key = Key::BookId;
    else if (frame.role == Role::Book && name == "task") frame.key = Key::Tasks;
    else if (frame.role == Role::Task && name == "task_ID") frame.key = Key::TaskId;
    else if (frame.role == Role::Task && name == "mark") frame.key = Key::Mark;
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  // What a container is: the root object, the books list, a book, a book's task list, a task, or
  // something passed over.
  enum class Role { Root, Books, Book, Tasks, Task, Other };
  // The key of an object whose value comes next, as far as it matters.
  enum class Key { Books, BookId, Tasks, TaskId, Mark, Other };
  struct Frame {
    Role role;
    Key key = Key::Other;
  };
  // Where the coming value stands.
  enum class Place { Root, Books, BooksItem, BookId, Tasks, TasksItem, TaskId, Mark, Other };

  Place place() const {
    if (frames.empty()) return Place::Root;
    const Frame& frame = frames.back();
    switch (frame.role) {
      case Role::Books: return Place::BooksItem;
      case Role::Tasks: return Place::TasksItem;
      case Role::Other: return Place::Other;
      default: break;
    }
    switch (frame.key) {
      case Key::Books: return Place::Books;
      case Key::BookId: return Place::BookId;
      case Key::Tasks: return Place::Tasks;
      case Key::TaskId: return Place::TaskId;
      case Key::Mark: return Place::Mark;
      case Key::Other: return Place::Other;
    }
    return Place::Other;
  }

  // A value that is no container, or the start of one (then `id` is none).
  bool scalar(Id id) {
    switch (place()) {
      case Place::Root: rootIsObject = false; break;
      case Place::Books: startBooks(false); break;
      case Place::BooksItem: bookDone(kBookNotObject); break;
      case Place::BookId: bookId = id; break;
      case Place::Tasks: startTasks(false); break;
      case Place::TasksItem: taskDone(kTaskNotObject); break;
      case Place::TaskId: taskId = id; break;
      case Place::Mark: mark = id; break;
      case Place::Other: break;
    }
    return true;
  }

  bool open(bool object) {
    const Place where = place();
    Role role = Role::Other;
    if (where == Place::Root && object) role = Role::Root;
    else if (where == Place::Books && !object) role = Role::Books;
    else if (where == Place::BooksItem && object) role = Role::Book;
    else if (where == Place::Tasks && !object) role = Role::Tasks;
    else if (where == Place::TasksItem && object) role = Role::Task;
    else scalar(std::nullopt);

    if (role == Role::Books) {
      startBooks(true);
    } else if (role == Role::Book) {
      bookId.reset();
      startTasks(false);
    } else if (role == Role::Tasks) {
      startTasks(true);
    } else if (role == Role::Task) {
      taskId.reset();
      mark.reset();
    }
    frames.push_back({role});
    return true;
  }

  bool close() {
    const Role role = frames.back().role;
    frames.pop_back();
    if (role == Role::Task) taskDone(taskProblem());
    else if (role == Role::Book) bookDone(bookProblem());
    return true;
  }

  // A "books" value: the last one counts.
  void startBooks(bool list) {
    booksAreList = list;
    booksError.clear();
    marks.clear();
  }
  // A book's "task" value: the last one counts.
  void startTasks(bool list) {
    tasksAreList = list;
    tasksError.clear();
    bookMarks.clear();
  }

  std::string taskProblem() {
    if (!taskId) return kBadTaskId;
    if (!mark || *mark < 1 || *mark > 4) return "\"mark\" must be 2, 3 or 4 (task " + std::to_string(*taskId) + ")";
    if (*mark >= 2) bookMarks.push_back({0, *taskId, static_cast<int>(*mark)});
    return {};
  }
  void taskDone(const std::string& problem) {
    if (tasksError.empty()) tasksError = problem;
  }

  std::string bookProblem() {
    if (!bookId) return kBadBookId;
    if (!tasksAreList) return "\"task\" must be a list in book " + std::to_string(*bookId);
    if (!tasksError.empty()) return tasksError;
    for (Mark& m : bookMarks) m.collection = *bookId;
    marks.insert(marks.end(), bookMarks.begin(), bookMarks.end());
    return {};
  }
  void bookDone(const std::string& problem) {
    if (booksError.empty()) booksError = problem;
  }

  std::vector<Frame> frames;
  bool rootIsObject = true;
  bool booksAreList = false;
  std::string booksError;
  std::vector<Mark> marks;
  Id bookId;
  bool tasksAreList = false;
  std::string tasksError;
  std::vector<Mark> bookMarks;
  Id taskId;
  Id mark;
};

// Reads a text as the application writes it (ASCII strings without escapes, integers of at most
// 18 digits without sign or fraction, literals) in one pass, giving the reader the same calls as the
// full parser would. At the first thing outside that it gives up, and the text is read again by the
// full parser, which also tells what is wrong with a text that is no JSON.
class PlainTextReader {
 public:
  PlainTextReader(std::string_view text, MarksReader& reader) : text(text), reader(reader) {}

  bool read() {
    if (!value(0)) return false;
    skipSpace();
    return at == text.size();
  }

 private:
  static constexpr int kMaxDepth = 32;
  static constexpr std::size_t kMaxDigits = 18;
  static constexpr auto kUnknownSize = static_cast<std::size_t>(-1);

  void skipSpace() {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t')) ++at;
  }
  bool next(char c) {
    skipSpace();
    if (at == text.size() || text[at] != c) return false;
    ++at;
    return true;
  }
  bool literal(std::string_view word) {
    if (text.substr(at, word.size()) != word) return false;
    at += word.size();
    return true;
  }

  bool value(int depth) {
    skipSpace();
    if (at == text.size()) return false;
    const char c = text[at];
    if (c == '{' || c == '[') return depth < kMaxDepth && container(c == '{', depth);
    if (c == '"') return string(scratch) && reader.string(scratch);
    if (c >= '0' && c <= '9') return number();
    if (c == 't') return literal("true") && reader.boolean(true);
    if (c == 'f') return literal("false") && reader.boolean(false);
    if (c == 'n') return literal("null") && reader.null();
    return false;
  }

  bool container(bool object, int depth) {
    ++at;
    if (object) reader.start_object(kUnknownSize);
    else reader.start_array(kUnknownSize);
    const char end = object ? '}' : ']';
    if (next(end)) return object ? reader.end_object() : reader.end_array();
    for (;;) {
      if (object) {
        skipSpace();
        if (at == text.size() || text[at] != '"' || !string(scratch) || !reader.key(scratch) || !next(':'))
          return false;
      }
      if (!value(depth + 1)) return false;
      if (next(',')) continue;
      if (!next(end)) return false;
      return object ? reader.end_object() : reader.end_array();
    }
  }

  // A string of printable ASCII without escapes; `at` is at its opening quote.
  bool string(std::string& out) {
    const std::size_t start = ++at;
    while (at < text.size() && text[at] >= 0x20 && text[at] < 0x7F && text[at] != '"' && text[at] != '\\') ++at;
    if (at == text.size() || text[at] != '"') return false;
    out.assign(text.data() + start, at - start);
    ++at;
    return true;
  }

  bool number() {
    const std::size_t start = at;
    std::uint64_t v = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') v = v * 10 + static_cast<unsigned>(text[at++] - '0');
    const std::size_t digits = at - start;
    if (digits > kMaxDigits || (digits > 1 && text[start] == '0')) return false;
    if (at < text.size() && (text[at] == '.' || text[at] == 'e' || text[at] == 'E')) return false;
    return reader.number_unsigned(v);
  }

  std::string_view text;
  MarksReader& reader;
  std::size_t at = 0;
  std::string scratch;
};

}  // namespace

ParsedMarks parseMarks(std::string_view text) {
  {
    MarksReader reader;
    if (PlainTextReader(text, reader).read()) return reader.outcome(true);
  }
  MarksReader reader;
  const bool parsed = Json::sax_parse(text.begin(), text.end(), &reader);
  return reader.outcome(parsed);
}

}  // namespace brinzola::service
