#pragma once
// The progress chart of the last days, written once as SVG text: the application draws it through
// its own SVG engine and the service's progress page inlines it. Plain C++, no Qt.
#include <string>
#include <vector>

namespace grafik {

// One day's figures; `data` is "YYYY-MM-DD".
struct Den {
  std::string data;
  int zavdan = 0;  // tasks finished
  int zirok = 0;   // stars earned
  int hvylyn = 0;  // minutes played
};

// The chart's title and series names, in the language of the page that shows it.
struct Pidpysy {
  std::string nazva, zavdan, zirok, hvylyn;
};

// Any SVG colour texts; each theme passes its own.
struct Kolory {
  std::string tlo, tekst, sitka, zavdannya, zirky, hvylyny;
};

// An SVG document 720 x 300 (with a view box, so it scales) of the days given, oldest first: per day
// a bar of tasks and a bar of stars on one scale, and below them a small panel of minutes; every 5th
// day counted back from the newest is labelled "DD.MM". A <title> and a <desc> listing every day
// serve screen readers. Each bar is a rect with id "zavdannya-", "zirky-" or "hvylyny-" followed by
// the day's date, the class of its series, and data-date and data-value attributes. Negative figures
// count as 0. Every outside text is escaped.
std::string grafikDniv(const std::vector<Den>& dni, const Pidpysy& pidpysy, const Kolory& kolory);

}  // namespace grafik
