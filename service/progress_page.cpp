/*
 * Renders a computed Progress as one complete HTML page, in either of two languages, by joining
 * strings. progressPage builds the body from the collections table, the days section and the
 * topics section, and document wraps it with the head, style and navigation. Names, logins and
 * addresses are escaped where they enter the HTML, so the pieces passed between these functions
 * are finished markup and must not be escaped again. Links back to the page are built by
 * progressHref, which carries login, pass hash, language and collection along.
 */
#include "progress_page.h"

#include "url_form.h"
#include "web_pages.h"

#include "grafik_dniv.h"

namespace brinzola::service {

namespace {

// Both tables below fill this struct by position and each field is a plain string, so the compiler
// cannot notice two swapped texts. A new field needs its text at the same place in both. Many of
// the texts go into the HTML unescaped, so they must not contain markup characters.
struct Texts {
  const char* lang;
  const char* heading;
  const char* account;  // before the login
  const char* allDevices;
  const char* collections;
  const char* collection;
  const char* tasksDone;
  const char* stars;
  const char* homework;
  const char* of;
  const char* noCollections;
  const char* topicsOf;  // before the collection's name
  const char* topic;
  const char* task;
  const char* starsOfThree;  // after the number of stars
  const char* notDone;
  const char* homeworkMark;
  const char* topicsUnknown;
  const char* marksOutside;  // before a number
  const char* lastDays;
  const char* chartTitle;
  const char* chartTasks;
  const char* chartStars;
  const char* chartMinutes;
  const char* minutesNote;
  const char* date;
  const char* nothingLately;
  const char* otherLanguage;
  const char* otherLanguageName;
  const char* refused;
};

// Several texts name 30 days outright, here and in the English table; they have to change together
// with kProgressDays.
constexpr Texts kUkrainian{
    "uk",
    "Поступ дитини",
    "Обліковий запис",
    "Усі пристрої облікового запису разом.",
    "Збірники",
    "Збірник",
    "Завдань виконано",
    "Зірок",
    "Домашніх виконано",
    "з",
    "Збірників ще немає.",
    "Теми збірника",
    "Тема",
    "Завдання",
    "з 3 зірок",
    "ще не виконано",
    "домашнє",
    "Теми цього збірника невідомі: його пакет не вдалося прочитати.",
    "Оцінок за завдання, яких у цій версії збірника немає:",
    "Останні 30 днів",
    "Поступ за 30 днів",
    "Завдань",
    "Зірок",
    "Хвилин (лише в застосунку)",
    "Скільки хвилин дитина грала, знає лише застосунок на пристрої; сервіс показує завдання й зірки.",
    "День",
    "За останні 30 днів нових оцінок немає.",
    "en",
    "English",
    "Посилання неправильне або застаріло. Відкрийте цю сторінку з профілю в застосунку Бринзола.",
};

constexpr Texts kEnglish{
    "en",
    "Child's progress",
    "Account",
    "All the account's devices together.",
    "Collections",
    "Collection",
    "Tasks done",
    "Stars",
    "Homework done",
    "of",
    "No collections yet.",
    "Topics of",
    "Topic",
    "Task",
    "of 3 stars",
    "not done yet",
    "homework",
    "The topics of this collection are not known: its package could not be read.",
    "Marks of tasks that this version of the collection no longer has:",
    "The last 30 days",
    "Progress over 30 days",
    "Tasks",
    "Stars",
    "Minutes (in the app only)",
    "Only the application on the device knows how many minutes the child played; the service shows tasks and stars.",
    "Day",
    "No new marks in the last 30 days.",
    "uk",
    "Українська",
    "The link is wrong or out of date. Open this page from the profile in the Brinzola application.",
};

// Any value other than English gets the Ukrainian texts.
const Texts& textsOf(PageLanguage language) { return language == PageLanguage::English ? kEnglish : kUkrainian; }

// The selectors rely on the class names and the table layout written by the functions below, so a
// class renamed there must be renamed here. On narrow screens the table head is hidden and each
// cell shows its data-label instead, which figureCell supplies.
constexpr const char* kStyle =
    "body{font-family:sans-serif;max-width:48em;margin:1em auto;padding:0 1em;line-height:1.45;color:#222;"
    "background:#fffdf7;overflow-wrap:break-word}h1,h2{color:#5b2a86}h1{font-size:1.6em}h2{font-size:1.3em;"
    "margin-top:1.6em}h3{font-size:1.05em;margin:1.2em 0 .4em}nav a{margin-right:1em}"
    "table{border-collapse:collapse;width:100%}th,td{text-align:left;padding:.35em .4em;border-bottom:1px solid #ddd;"
    "vertical-align:top}td.chyslo{white-space:nowrap}thead th{font-size:.85em;color:#555}"
    "ol.zavdannya{list-style:none;padding:0;margin:0;display:flex;flex-wrap:wrap;gap:.4em}"
    "ol.zavdannya li{border:1px solid #ccc;border-radius:.4em;padding:.2em .5em;background:#fff}"
    ".zirky{color:#b36b00;letter-spacing:.1em}.dz{font-size:.8em;color:#2e5b8a;margin-left:.3em}"
    ".grafik svg{display:block;width:100%;height:auto;max-width:720px}.prymitka{font-size:.9em;color:#555}"
    ".nevydyme{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);white-space:nowrap}"
    // A phone shows each collection as a block of labelled figures instead of columns.
    "@media (max-width:36em){table.zbirnyky thead{display:none}table.zbirnyky tr{display:block;padding:.4em 0;"
    "border-bottom:1px solid #ddd}table.zbirnyky th,table.zbirnyky td{display:block;border:0;padding:.1em .4em}"
    "table.zbirnyky td::before{content:attr(data-label) \": \";color:#555}}"
    "@media print{nav{display:none}body{max-width:none;margin:0;padding:0;background:#fff;color:#000;font-size:11pt}"
    "a{color:inherit;text-decoration:none}h1,h2{color:#000}h2,h3{break-after:avoid}section,tr,li{break-inside:avoid}"
    "ol.zavdannya li{border-color:#888}.zirky,.dz{color:#000}}@page{margin:1.5cm}";

// A collection's name as the application shows it: the catalogue's escaped line break reads ". ".
std::string shownName(const std::string& name) {
  std::string out = name;
  static constexpr std::string_view kBreak = "&lt;/br&gt;";
  // The replacement comes before the escaping, which would change the ampersands and hide the
  // break from the search. Each search resumes two characters on, just past the ". " put in, so
  // two breaks in a row are both replaced.
  for (auto at = out.find(kBreak); at != std::string::npos; at = out.find(kBreak, at + 2)) out.replace(at, kBreak.size(), ". ");
  return htmlEscape(out);
}

// The result has three signs for any count: 2 gives two full stars and an empty one, while 0 or
// less gives three empty ones.
std::string stars(int count) {
  std::string out;
  for (int i = 0; i < 3; ++i) out += i < count ? "★" : "☆";
  return out;
}

// For example, 3 done of 40 reads "3 of 40" in English.
std::string ofAll(const Texts& t, std::int64_t done, std::int64_t all) {
  return std::to_string(done) + ' ' + t.of + ' ' + std::to_string(all);
}

// A figure with its column's name, which a phone shows beside it.
std::string figureCell(const char* kind, const char* label, const std::string& figure) {
  // Only the label is escaped, since it lands in an attribute; `kind` and `figure` are written as
  // they are, so callers must pass finished markup.
  return std::string("<td class=\"chyslo ") + kind + "\" data-label=\"" + htmlEscape(label) + "\">" + figure + "</td>";
}

std::string collectionsTable(const Progress& p, const Texts& t, const std::string& login, const std::string& passHash,
                             PageLanguage language) {
  // Without this an account with no collections would get a table of headings only.
  if (p.collections.empty()) return std::string("<p>") + t.noCollections + "</p>";
  std::string html = std::string("<table class=\"zbirnyky\"><thead><tr><th scope=\"col\">") + t.collection +
                     "</th><th scope=\"col\">" + t.tasksDone + "</th><th scope=\"col\">" + t.stars +
                     "</th><th scope=\"col\">" + t.homework + "</th></tr></thead><tbody>";
  for (const CollectionProgress& c : p.collections) {
    // The name links to this same page with the collection chosen, and the fragment is the id that
    // topicsSection gives its section. The address is escaped because its parameters are joined by
    // ampersands. A collection with no homework set shows a dash rather than "0 of 0".
    html += "<tr data-code=\"" + std::to_string(c.code) + "\"><th scope=\"row\"><a href=\"" +
            htmlEscape(progressHref(login, passHash, language, c.code)) + "#temy\">" + shownName(c.name) +
            "</a></th>" + figureCell("zavdannya", t.tasksDone, ofAll(t, c.tasksDone, c.tasksAll)) +
            figureCell("zirky-razom", t.stars, ofAll(t, c.starsEarned, c.starsAll)) +
            figureCell("domashni", t.homework, c.homeworkSet ? ofAll(t, c.homeworkDone, c.homeworkSet) : "—") + "</tr>";
  }
  return html + "</tbody></table>";
}

// `number` is the task's place within its topic, counted from 1 by the caller; the task's id
// appears only in the data attribute.
std::string taskItem(const TaskProgress& task, std::size_t number, const Texts& t) {
  // data-mark carries the stored mark itself, not the stars, and is empty for a task without a
  // mark.
  std::string html = "<li data-task=\"" + std::to_string(task.id) + "\" data-mark=\"" +
                     (task.mark ? std::to_string(*task.mark) : std::string()) + "\">" + t.task + ' ' +
                     std::to_string(number) + ' ';
  if (task.mark) {
    // A mark is one more than its stars: 4 shows three full stars, 2 shows one.
    const int count = *task.mark - 1;
    // The star signs are hidden from screen readers, which get the count in words from the
    // visually hidden span instead.
    html += "<span class=\"zirky\" aria-hidden=\"true\">" + stars(count) + "</span><span class=\"nevydyme\">" +
            std::to_string(count) + ' ' + t.starsOfThree + "</span>";
  } else {
    html += std::string("<span aria-hidden=\"true\">—</span><span class=\"nevydyme\">") + t.notDone + "</span>";
  }
  if (task.homework) html += std::string("<span class=\"dz\">") + t.homeworkMark + "</span>";
  return html + "</li>";
}

std::string topicsSection(const Progress& p, const Texts& t) {
  // No collection is chosen when none is listed; the table section already says so, and this one
  // is left out.
  if (!p.chosen) return {};
  std::string name;
  // The chosen code comes from the same list, so for a Progress made by progressOf the name is
  // found here.
  for (const CollectionProgress& c : p.collections)
    if (c.code == *p.chosen) name = shownName(c.name);
  std::string html = std::string("<section id=\"temy\" data-code=\"") + std::to_string(*p.chosen) + "\"><h2>" +
                     t.topicsOf + " «" + name + "»</h2>";
  // An unread package is told apart from one with no topics, which would give a section with only
  // its heading. The section tag is closed on both ways out.
  if (!p.topicsKnown) return html + "<p>" + t.topicsUnknown + "</p></section>";
  for (std::size_t i = 0; i < p.topics.size(); ++i) {
    const TopicProgress& topic = p.topics[i];
    // A missing or empty title leaves just the number, as in "Topic 2", without a trailing full
    // stop.
    html += std::string("<h3>") + t.topic + ' ' + std::to_string(i + 1) +
            (topic.title && !topic.title->empty() ? ". " + htmlEscape(*topic.title) : std::string()) +
            "</h3><ol class=\"zavdannya\">";
    // Numbering starts again at 1 in each topic.
    for (std::size_t n = 0; n < topic.tasks.size(); ++n) html += taskItem(topic.tasks[n], n + 1, t);
    html += "</ol>";
  }
  // These marks are missing from the lists above and from the collection's figures, so the note
  // accounts for them; at zero it is left out.
  if (p.marksOutsideTopics > 0)
    html += std::string("<p class=\"prymitka\">") + t.marksOutside + ' ' + std::to_string(p.marksOutsideTopics) + ".</p>";
  return html + "</section>";
}

std::string daysSection(const Progress& p, const Texts& t) {
  // Filled by position: the title first, then the names of the tasks, stars and minutes series.
  const grafik::Pidpysy pidpysy{t.chartTitle, t.chartTasks, t.chartStars, t.chartMinutes};
  const grafik::Kolory kolory{"#ffffff", "#222222", "#dddddd", "#1565c0", "#e39b00", "#2e7d32"};
  std::string html = std::string("<section id=\"dni\"><h2>") + t.lastDays + "</h2><div class=\"grafik\">" +
                     grafik::grafikDniv(p.days, pidpysy, kolory) + "</div><p class=\"prymitka\">" + t.minutesNote +
                     "</p>";
  // The rows are built before the table's head, because whether there are any decides between the
  // table and the sentence saying there is nothing new.
  std::string rows;
  // The chart receives all the days, but the table lists only those with a task or a star, so 30
  // days with marks on three of them give three rows.
  for (const grafik::Den& day : p.days)
    if (day.zavdan > 0 || day.zirok > 0)
      rows += "<tr data-date=\"" + htmlEscape(day.data) + "\"><th scope=\"row\">" + htmlEscape(day.data) +
              "</th><td class=\"chyslo zavdannya\">" + std::to_string(day.zavdan) + "</td><td class=\"chyslo zirky-razom\">" +
              std::to_string(day.zirok) + "</td></tr>";
  if (rows.empty()) return html + "<p>" + t.nothingLately + "</p></section>";
  return html + "<table class=\"dni\"><thead><tr><th scope=\"col\">" + t.date + "</th><th scope=\"col\">" +
         t.chartTasks + "</th><th scope=\"col\">" + t.chartStars + "</th></tr></thead><tbody>" + rows +
         "</tbody></table></section>";
}

// `body` is inserted as finished HTML, so everything in it must be escaped already, while the
// other language's address is escaped here. An empty address drops that link from the navigation.
// The page's own address holds the login and pass hash, so the referrer setting asks browsers not
// to pass it on when a link is followed.
std::string document(const Texts& t, const std::string& otherLanguageHref, const std::string& body) {
  return std::string("<!DOCTYPE html>\n<html lang=\"") + t.lang +
         "\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
         "<meta name=\"referrer\" content=\"no-referrer\"><meta name=\"robots\" content=\"noindex\"><title>" +
         t.heading + " — Бринзола</title><style>" + kStyle + "</style></head><body>\n<nav><a href=\"/\">Бринзола</a>" +
         (otherLanguageHref.empty() ? std::string()
                                    : "<a href=\"" + htmlEscape(otherLanguageHref) + "\" lang=\"" + t.otherLanguage +
                                          "\" hreflang=\"" + t.otherLanguage + "\">" + t.otherLanguageName + "</a>") +
         "</nav>\n<main><h1>" + t.heading + "</h1>" + body + "</main>\n</body></html>\n";
}

}  // namespace

// The address is returned URL-encoded but not HTML-escaped; callers that put it in an attribute
// escape it themselves. Encoding the login and hash keeps a character such as an ampersand in them
// from starting a new parameter.
std::string progressHref(const std::string& login, const std::string& passHash, PageLanguage language,
                         std::optional<std::int64_t> collection) {
  std::string href = "/personal/progress.php?login=" + urlEncode(login) + "&pass_hash=" + urlEncode(passHash);
  // Ukrainian adds no parameter, so an address without `lang` has to be read as Ukrainian.
  if (language == PageLanguage::English) href += "&lang=en";
  if (collection) href += "&collection=" + std::to_string(*collection);
  return href;
}

std::string progressPage(const Progress& progress, const std::string& login, const std::string& passHash,
                         PageLanguage language) {
  const Texts& t = textsOf(language);
  const PageLanguage other = language == PageLanguage::English ? PageLanguage::Ukrainian : PageLanguage::English;
  // Only the login needs escaping here; the three sections return finished markup. The chart of
  // days stands between the collections and the topics.
  const std::string body = std::string("<p>") + t.account + ": <b>" + htmlEscape(login) + "</b>. " + t.allDevices +
                           "</p><section id=\"zbirnyky\"><h2>" + t.collections + "</h2>" +
                           collectionsTable(progress, t, login, passHash, language) + "</section>" +
                           daysSection(progress, t) + topicsSection(progress, t);
  // Passes the collection actually shown, not the one asked for, so switching language keeps the
  // same topics even when the choice was made by default.
  return document(t, progressHref(login, passHash, other, progress.chosen), body);
}

// Takes no login or progress, so it has nothing of an account to show. The empty address leaves
// out the language link, which would have to carry the login and hash.
std::string progressRefusedPage(PageLanguage language) {
  const Texts& t = textsOf(language);
  return document(t, {}, std::string("<p>") + t.refused + "</p>");
}

}  // namespace brinzola::service
