/*
 * Looks up interface texts in a constant table compiled into the program. currentLanguageCode
 * reduces a locale to a bare language code, which both the support check and the lookup compare
 * with the codes in languages(). A further language therefore needs a field in Row, a text in each
 * row, a code in languages() and a branch in text(). Call isSupported before asking for texts,
 * because text() itself only asserts that the language is known.
 */
#include "l10n/l10n.h"

#include <QHash>
#include <QMap>

namespace {
// Pointers to string literals let the table be constexpr, so nothing is built at start-up. Rows
// are filled by position, so the order of these fields must match them. A row that lacks its last
// text still compiles and leaves a null pointer, which would show as an empty text.
struct Row {
    // Matched exactly, case included. text() reads it as Latin-1, so keep keys to ASCII. If two
    // rows shared a key, text() would return the first while keys() would list both.
    const char* key;
    // Markers such as %1 are returned unfilled, and the code that asks for the text puts the
    // values in: "Stars: %1 of 3" with 2 becomes "Stars: 2 of 3". Both languages of a row need the
    // same markers, or a value would have nowhere to go.
    const char* en;
    // Decoded with fromUtf8, so the source must be saved and compiled as UTF-8 or the Cyrillic
    // letters come out wrong.
    const char* uk;
};

// The whole table; every key exists in both languages.
constexpr Row table[] = {
    {"title", "Brinzola", "Brinzola"},
    {"pleaseWait", "Downloading...", "Завантаження..."},
    {"catalogueLoading", "Loading the collections...", "Завантаження збірників..."},
    {"language", "Language", "Мова"},
    {"subject", "Subject", "Предмет"},
    {"class", "Grade", "Клас"},
    {"updateApp", "Update application ...", "Оновити застосунок ..."},
    {"profile", "User profile", "Обліковий запис"},
    {"signin", "Sign in", "Увійти"},
    {"forgot", "Forgot password?", "Забули пароль?"},
    {"cancel", "Cancel", "Відміна"},
    {"skip", "Skip", "Пропустити"},
    {"back", "Back", "Повернутись"},
    {"exit", "Exit", "Вийти"},
    {"register", "Register", "Зареєструватися"},
    {"close", "Close", "Закрити"},
    {"mainsite", "Website", "Вебсайт"},
    {"support", "Support", "Контакт-центр"},
    {"error", "Error", "Помилка"},
    {"invalid", "Invalid", "Неправильний"},
    {"number", "number", "номер"},
    {"login", "login", "логін"},
    {"password", "password", "пароль"},
    {"password_too_small", "password is too small", "пароль замалий"},
    {"privacyPolicy", "Privacy Policy", "Політика Конфіденційності"},
    {"termsOfUse", "Terms of Use", "Умови Користування"},
    {"settings", "Settings", "Налаштування"},
    {"theme", "Theme", "Оформлення"},
    {"subtitles", "Subtitles", "Субтитри"},
    {"system", "System", "Система"},
    {"enterTitle", "Enter subject,class,part,topic number,task number", "Введіть предмет,клас,номер частини,номер теми,номер завдання"},
    {"delete", "Delete", "Видалити"},
    {"deleteQuestion", "Delete “%1” from this device?", "Видалити «%1» з пристрою?"},
    {"explanation", "Explanation", "Пояснення"},
    {"task", "Task", "Завдання"},
    {"downloadFailed", "Download failed", "Не вдалося завантажити"},
    {"megabytes", "MB", "МБ"},
    {"taskNotShown", "This task cannot be shown: the collection's files for it are damaged. Downloading the collection again may help.",
     "Це завдання не вдається показати: файли збірника для нього пошкоджені. Може допомогти повторне завантаження збірника."},
    // What screen readers say for controls that show only a picture or a number.
    {"showFinder", "Show the finder", "Показати пошук"},
    {"search", "search", "пошук"},
    {"clear", "clear", "очистити"},
    {"showPassword", "Show password", "Показати пароль"},
    {"hidePassword", "Hide password", "Сховати пароль"},
    {"play", "Play", "Відтворити"},
    {"pause", "Pause", "Пауза"},
    {"topic", "Topic", "Тема"},
    {"listen", "Listen", "Слухати"},
    {"stars", "Stars: %1 of 3", "Зірок: %1 з 3"},
    {"progress", "Done: %1 of %2", "Виконано: %1 з %2"},
    {"installed", "Installed", "Встановлено"},
    {"notInstalled", "Not downloaded", "Не завантажено"},
    {"notDone", "Not done yet", "Ще не виконано"},
    {"homework", "Homework", "Домашнє завдання"},
    {"homeworkDone", "Homework done", "Домашнє завдання виконано"},
    {"noHomework", "No homework", "Домашнього завдання немає"},
    {"currentTask", "Current task", "Поточне завдання"},
    {"helperMenu", "Helper: menu", "Помічник: меню"},
    {"helperHint", "Helper: hint", "Помічник: підказка"},
    {"repeat", "Repeat", "Повторити"},
    {"next", "Next", "Далі"},
    {"prize", "Prize: play again", "Приз: зіграти ще раз"},
    {"copyPlace", "Copy the task's place", "Скопіювати місце завдання"},
    {"taskPicture", "Task picture", "Малюнок завдання"},
    {"downloadedOf", "%1 of %2 megabytes, %3 percent", "%1 з %2 мегабайт, %3 відсотків"},
    {"downloadedSoFar", "%1 megabytes", "%1 мегабайт"},
    {"tries", "Tries: %1", "Спроб: %1"},
    {"version", "Version %1", "Версія %1"},
    {"fullScreenHint", "Press F11 to switch full screen on or off. To move to another monitor, press Windows and an arrow key.",
     "Для перемикання повноекранного режиму натисніть F11. Для перемикання монітора натисніть Windows + Стрілка."},
    // Texts the screens first showed in Ukrainian only.
    {"topicNumber", "Topic %1", "Тема %1"},
    {"message", "Message", "Повідомлення"},
    {"signedIn", "Signed in: %1", "Успішний вхід: %1"},
    {"signOutPrompt", "To sign out, enter your password", "Для виходу з облікового запису введіть пароль"},
    {"passwordHint", "Password", "Пароль"},
    {"signedOut", "You have signed out", "Успіх"},
    {"wrongPassword", "Wrong password", "Невірний пароль"},
    {"updateQuestion", "Download the updated version %1?", "Завантажити оновлену версію %1?"},
    {"download", "Download", "Завантажити"},
    {"serviceUnreachable", "The server cannot be reached. Check the Internet connection and try again.",
     "Не вдалося з'єднатися із сервером. Перевірте підключення до Інтернету і спробуйте ще раз."},
    {"answerUnreadable", "The server's answer could not be read. Please try again later.",
     "Не вдалося розібрати відповідь сервера. Спробуйте ще раз пізніше."},
    {"pageMissing", "There is no such page here.", "Такої сторінки тут немає."},
    // The progress page.
    {"progressPage", "Progress", "Успіхи"},
    {"progressNone", "No collection is installed yet.", "Ще не встановлено жодного збірника."},
    {"tasksDoneOf", "Tasks done: %1 of %2", "Виконано завдань: %1 з %2"},
    {"starsOf", "Stars: %1 of %2", "Зірок: %1 з %2"},
    {"homeworkOf", "Homework: %1 of %2", "Домашніх завдань: %1 з %2"},
    {"whereToHelp", "Where to help", "Де допомогти"},
    {"whereToHelpNone", "No mistakes so far.", "Поки що без помилок."},
    {"mistakesHints", "mistakes: %1, hints: %2", "помилок: %1, підказок: %2"},
    {"mistakesInAll", "mistakes in all: %1", "усього помилок: %1"},
    {"notPlayedYet", "not played yet", "ще не грали"},
    {"lastDays", "The last 30 days", "Останні 30 днів"},
    {"tasksFinished", "Tasks finished", "Виконано завдань"},
    {"starsEarned", "Stars earned", "Зароблено зірок"},
    {"minutesPlayed", "Minutes played", "Хвилин гри"},
    {"day", "Day", "День"},
    {"chartTable", "The table below gives its figures.", "Таблиця нижче подає його числа."},
    {"noPlayInDays", "No task was played in these days.", "У ці дні завдань не грали."},
    // The preview of a collection folder (brinzola --package DIR).
    {"previewTitle", "Preview", "Попередній перегляд"},
    {"previewNoProblems", "No problems found", "Проблем не знайдено"},
    {"previewProblems", "Problems: %1", "Проблеми: %1"},
    {"previewShowProblems", "Show the list of problems", "Показати список проблем"},
    {"previewHideProblems", "Hide the list of problems", "Сховати список проблем"},
    {"previewNote", "Note:", "Примітка:"},
    {"inspectorBounds", "Show bounds", "Показати межі"},
    {"inspectorFields", "Fields and the groups they accept: %1", "Поля і групи, які вони приймають: %1"},
    {"inspector_tap", "Tappable object", "Об'єкт для дотику"},
    {"inspector_answer", "Correct answer", "Правильна відповідь"},
    {"inspector_drag", "Draggable object", "Об'єкт для перетягування"},
    {"inspector_field", "Field", "Поле"},
    {"inspector_check", "Check button", "Кнопка перевірки"},
    {"inspector_result", "Result, shown when its group is complete", "Результат, з'являється, коли групу завершено"},
    {"inspector_none", "Not used by the template", "Шаблон його не використовує"},
};
}  // namespace

// The codes have the form currentLanguageCode returns, without a territory. A code added here
// alone would pass isSupported but show English, because text() picks the other column for "uk"
// only.
QStringList L10n::languages() { return {"en", "uk"}; }

// Builds a new list on each call. Each key in it has a row, so a loop that passes these keys to
// text() cannot reach its qFatal.
QStringList L10n::keys() {
    QStringList result;
    for (const Row& row : table) result << row.key;
    return result;
}

// The name joins language and territory with an underscore, and the part before it is kept:
// "uk_UA" gives "uk". A name without an underscore, such as "C", comes back whole and is then not
// found in languages().
QString L10n::currentLanguageCode(const QLocale& locale) {
    // QLocale already maps the deprecated IANA codes (iw, in, ji, no, ...) to their current
    // languages; the name then carries the current code.
    return locale.name().section('_', 0, 0);
}

// Scans the rows from the top on each call and decodes the text only for the row that matches.
// Fetching all the texts this way takes work that grows with the square of the table's length,
// which is fine for a short table but matters if it grows a lot.
QString L10n::text(const QString& key) const {
    const QString code = currentLanguageCode(locale_);
    // Q_ASSERT disappears from builds with QT_NO_DEBUG; there an unsupported locale carries on and
    // gets the English text.
    Q_ASSERT(languages().contains(code));
    for (const Row& row : table)
        if (key == QLatin1String(row.key)) return QString::fromUtf8(code == "uk" ? row.uk : row.en);
    // qFatal ends the process, so a misspelt key shows up at its first use instead of as an empty
    // label. It does not return, which is why no value follows it.
    qFatal("L10n: no text for key %s", qPrintable(key));
}

// Goes by language alone: "en_US" and "en_GB" both reduce to "en" and pass, while "de_DE" gives
// "de" and is refused. load() does not repeat this check.
bool AppLocalizationDelegate::isSupported(const QLocale& locale) const {
    return L10n::languages().contains(L10n::currentLanguageCode(locale));
}
