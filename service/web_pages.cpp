/*
 * Builds whole HTML pages as strings, with the Ukrainian and the English text in one document.
 * Each page function composes two fragments and hands them to page(), which adds the head, the
 * style and the menu around them. The fragments are inserted as markup, so text that comes from
 * outside has to go through htmlEscape while a fragment is being built. The functions share no
 * state: what a page shows comes from its arguments and from fixed text.
 */
#include "web_pages.h"

#include "progress_page.h"
#include "xml_tekst.h"

namespace brinzola::service {

namespace {

// Takes `title` as plain text and escapes it, but `uk` and `en` as finished markup. A caller that
// passes unescaped outside text in either fragment would let it become tags in the page.
std::string page(std::string_view title, const std::string& uk, const std::string& en) {
  // The document's language is uk, which also covers the title and the menu; the English section
  // overrides it with its own lang attribute.
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"uk\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>";
  html += htmlEscape(title);
  html +=
      "</title><style>body{font-family:sans-serif;max-width:44em;margin:2em auto;padding:0 1em;"
      "line-height:1.5;color:#222;background:#fffdf7}h1{color:#5b2a86}section.en{color:#555;"
      "border-top:1px solid #ddd;margin-top:2em}nav a{margin-right:1em}label{display:block;margin-top:.8em}"
      "input{font-size:1em;padding:.3em}p.problem{color:#a00020}</style></head><body>\n"
      "<nav><a href=\"/\">Бринзола</a><a href=\"/contact/\">Підтримка</a>"
      "<a href=\"/auth/pupil.php\">Реєстрація</a></nav>\n<section class=\"uk\" lang=\"uk\">";
  // Not escaped here: that would show the headings, links and forms of the fragments as literal
  // text.
  html += uk;
  html += "</section>\n<section class=\"en\" lang=\"en\">";
  html += en;
  html += "</section>\n</body></html>\n";
  return html;
}

// Gives an empty string without a visitor, so the pages can add the greeting without checking
// first. The login is escaped as element text, and the whole address from progressHref is escaped
// again because it stands inside an attribute.
std::string greetingUk(const std::optional<Visitor>& v) {
  if (!v) return {};
  return "<p>Ви увійшли як <b>" + htmlEscape(v->login) + "</b>. <a class=\"postup\" href=\"" +
         htmlEscape(progressHref(v->login, v->passHash, PageLanguage::Ukrainian)) + "\">Поступ дитини</a></p>";
}

// The English twin of greetingUk: the same markup and class, with the link asking for the English
// page. A change to the structure of one belongs in the other too.
std::string greetingEn(const std::optional<Visitor>& v) {
  if (!v) return {};
  return "<p>Signed in as <b>" + htmlEscape(v->login) + "</b>. <a class=\"postup\" href=\"" +
         htmlEscape(progressHref(v->login, v->passHash, PageLanguage::English)) + "\">Child's progress</a></p>";
}

}  // namespace

// The result is put both into element text and into double-quoted attributes, such as href and the
// login field's value, so xmlTekst has to cover the double quote as well as "<" and "&".
std::string htmlEscape(std::string_view text) { return grafik::xmlTekst(text); }

// Puts each section together in the same order: heading, greeting, the visitor's counts, then the
// introduction that everybody sees. For somebody not signed in, the heading is followed directly
// by the introduction.
std::string homePage(const std::optional<Visitor>& v) {
  std::string uk = "<h1>Бринзола</h1>" + greetingUk(v);
  std::string en = "<h1>Brinzola</h1>" + greetingEn(v);
  // The counts are read through `v`, so they must stay inside this check. With 3 collections and
  // 12 marks the English line reads "Collections available: 3. Tasks done: 12."
  if (v) {
    uk += "<p>Доступних збірників: " + std::to_string(v->collections) + ". Виконаних завдань: " +
          std::to_string(v->marks) + ".</p>";
    en += "<p>Collections available: " + std::to_string(v->collections) + ". Tasks done: " +
          std::to_string(v->marks) + ".</p>";
  }
  // Outside the check above, so the link for creating an account is shown to signed-in visitors as
  // well.
  uk += "<p>Навчальні ігри для молодших школярів: збірники завдань з математики, мови та інших предметів. "
        "Увійдіть у застосунку, щоб бачити свої збірники та зірочки на кожному пристрої.</p>"
        "<p><a href=\"/auth/pupil.php\">Створити обліковий запис</a></p>";
  en += "<p>Educational games for young school children: workbooks of games in mathematics, languages and "
        "other subjects. Sign in in the application to see your collections and stars on every device.</p>"
        "<p><a href=\"/auth/pupil.php\">Create an account</a></p>";
  return page("Бринзола / Brinzola", uk, en);
}

// The greeting is the one part that varies; the rest is fixed text. The link for a forgotten
// password carries its own query, forgot_password=yes, which has to match what the handler of that
// address expects.
std::string contactPage(const std::optional<Visitor>& v) {
  return page("Підтримка / Support",
              "<h1>Підтримка</h1>" + greetingUk(v) +
                  "<p>Цей сервіс працює у вашій школі. З питаннями про обліковий запис, збірники та домашні "
                  "завдання звертайтеся до адміністратора сервісу або до вчителя.</p>"
                  "<p>Забули пароль? <a href=\"/auth/forgot.php?forgot_password=yes\">Як його відновити</a>.</p>",
              "<h1>Support</h1>" + greetingEn(v) +
                  "<p>This service is run by your school. For questions about your account, collections and "
                  "homework, ask the service's administrator or your teacher.</p>"
                  "<p>Forgot your password? <a href=\"/auth/forgot.php?forgot_password=yes\">How to reset it</a>.</p>");
}

// The text makes statements about what the service stores and logs, so a change to the stored data
// or to logging needs a change here, in both languages.
std::string privacyPage(const std::optional<Visitor>& v) {
  return page("Політика конфіденційності / Privacy policy",
              "<h1>Політика конфіденційності</h1>" + greetingUk(v) +
                  "<p>Сервіс зберігає: логін облікового запису, пароль лише у вигляді стійкого геш-значення, "
                  "оцінки за завдання, домашні завдання, а також ключ пристрою, назву операційної системи і час "
                  "першого та останнього звернення. Дані не передаються третім особам і не використовуються для "
                  "реклами. Паролі та вміст запитів не записуються до журналів.</p>"
                  "<p>Щоб видалити обліковий запис і всі його дані, зверніться до адміністратора сервісу.</p>",
              "<h1>Privacy policy</h1>" + greetingEn(v) +
                  "<p>The service keeps: the account's login, the password only as a strong hash, task marks, "
                  "homework, and the device key, operating-system name and the time of first and last contact. "
                  "Nothing is shared with third parties or used for advertising. Passwords and request contents "
                  "are never written to logs.</p>"
                  "<p>To delete an account with all its data, ask the service's administrator.</p>");
}

// Both sections state the same terms; edit them together, since a reader sees the two on one page.
std::string termsPage(const std::optional<Visitor>& v) {
  return page("Угода користувача / Terms of use",
              "<h1>Угода користувача</h1>" + greetingUk(v) +
                  "<p>Збірники призначені для навчання дітей. Обліковий запис використовується однією дитиною або "
                  "її батьками; пароль не передається іншим. Адміністратор сервісу може надавати й відкликати "
                  "доступ до збірників.</p>",
              "<h1>Terms of use</h1>" + greetingEn(v) +
                  "<p>The collections are meant for children's learning. An account is used by one child or their "
                  "parents; the password is not shared. The service's administrator may grant and withdraw access "
                  "to collections.</p>");
}

// `problem` and `login` are plain text and are escaped here. An empty `problem` leaves the note
// out; otherwise it stands above the form. `login` fills its field again, so a refused attempt
// need not be retyped, while both password fields come back empty.
std::string registrationPage(std::string_view problem, std::string_view login) {
  const std::string note = problem.empty() ? std::string() : "<p class=\"problem\">" + htmlEscape(problem) + "</p>";
  // There is one form, in the Ukrainian section, which is why its labels carry both languages and
  // the English section only explains. The field names login, password and password2 are what the
  // post to /auth/pupil.php contains, so renaming one means changing its reader too. The required,
  // email and minlength attributes are checks made by the browser before it sends the form.
  return page("Реєстрація / Registration",
              "<h1>Реєстрація учня</h1>" + note +
                  "<form method=\"post\" action=\"/auth/pupil.php\">"
                  "<label>Логін (адреса електронної пошти) / Login (e-mail)<br>"
                  "<input name=\"login\" type=\"email\" required value=\"" + htmlEscape(login) + "\"></label>"
                  "<label>Пароль (щонайменше 6 знаків) / Password (at least 6 characters)<br>"
                  "<input name=\"password\" type=\"password\" required minlength=\"6\"></label>"
                  "<label>Пароль ще раз / Password again<br>"
                  "<input name=\"password2\" type=\"password\" required minlength=\"6\"></label>"
                  "<p><button type=\"submit\">Зареєструватися / Register</button></p></form>",
              "<h1>Pupil registration</h1><p>Choose an e-mail address as your login and a password; then sign in "
              "with them in the application.</p>");
}

// Takes the login alone and no visitor, so the page has no greeting and no progress link; it sends
// the reader to the application to sign in. The login is escaped separately for each section.
std::string registeredPage(std::string_view login) {
  return page("Обліковий запис створено / Account created",
              "<h1>Обліковий запис створено</h1><p>Логін: <b>" + htmlEscape(login) +
                  "</b>. Тепер увійдіть з ним у застосунку.</p>",
              "<h1>Account created</h1><p>Login: <b>" + htmlEscape(login) +
                  "</b>. Now sign in with it in the application.</p>");
}

// Purely informative: it has no form and takes no input, so opening it changes nothing in the
// account.
std::string forgotPage() {
  return page("Відновлення пароля / Password reset",
              "<h1>Забули пароль?</h1><p>Пароль можна змінити лише через адміністратора сервісу: зверніться до "
              "нього або до вчителя, назвіть свій логін, і адміністратор встановить новий пароль. Старий пароль "
              "ніде не зберігається у відкритому вигляді, тому його неможливо надіслати.</p>",
              "<h1>Forgot your password?</h1><p>Passwords are reset by the service's administrator: ask them or your "
              "teacher, give your login, and the administrator sets a new password. The old password is not kept "
              "in readable form anywhere, so it cannot be sent to you.</p>");
}

// Gives the page's body alone; the HTTP status has to be set by whoever sends it.
std::string notFoundPage() {
  return page("Не знайдено / Not found", "<h1>Сторінку не знайдено</h1>", "<h1>Page not found</h1>");
}

}  // namespace brinzola::service
