// The results as they come from elsewhere: an account check answer of the service merged into the
// results map, and the map's stored text read back. Whatever is merged reads back as stored.
#include "fuzz_entry.h"

#include "dani/rezultaty.h"

#include <cstdlib>
#include <string>

int fuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const std::optional<ResultsMap> stored = ResultsMap::fromJson(text)) {
        const std::optional<ResultsMap> again = ResultsMap::fromJson(stored->toJson());
        if (!again || again->keys() != stored->keys())
            std::abort();
    }
    const auto answer = nlohmann::ordered_json::parse(text, nullptr, false);
    if (answer.is_discarded() || !answer.is_object())
        return 0;
    ResultsMap map;
    vlyityRezultaty(map, answer);
    for (const QString& key : map.keys()) {
        const qsizetype tt = key.indexOf(QLatin1String("tt"));
        if (tt > 0)
            daiOcinkyZavdan(key.left(tt).toInt(), map);
    }
    const std::optional<ResultsMap> back = ResultsMap::fromJson(map.toJson());
    if (!back || back->keys() != map.keys())
        std::abort();  // the merged map survives its own save
    return 0;
}
