// The progress page's work when it opens with 10,000 records in the history: reading the history
// file (every record unsealed) and working out the figures, the task lines and the 30 days' chart
// (drawn into an image by the SVG engine), for six installed collections. The peer opens the
// encrypted results store of the same device, as every start of the application does.
#include "dani/istoriya.h"
#include "dani/rezultaty.h"
#include "peer_ratio.h"
#include "platform/encrypted_store.h"
#include "ui/ekrany/postup/postup_stan.h"

#include <QTemporaryDir>

namespace {
constexpr int records = 10000;
constexpr int collections = 6, topics = 4, tasksPerTopic = 8;

// A device with a year of play: the history, and the results of every task in the store.
struct Device {
    QTemporaryDir folder;
    EncryptedStore sejf{folder.path() + "/sejf"};
    ResultsMap results;
    QList<ZbirnykPostupu> installed;

    Device() {
        Istoriya history(sejf, records);
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        for (int n = 0; n < records; ++n) {
            ZapysIstorii z;
            z.chas = QDateTime::fromSecsSinceEpoch(now - qint64(records - n) * 3000, Qt::UTC);
            z.kod = 100 + n % collections;
            z.tema = n % topics;
            z.zavdannya = n % (topics * tasksPerTopic) + 1;
            if (n % 7 != 0) z.ocinka = 2 + n % 3;
            z.pomylky = n % 4;
            z.pidkazky = n % 2;
            z.sekundy = 40 + n % 200;
            history.dodaty(z);
        }
        for (int c = 0; c < collections; ++c) {
            ZbirnykPostupu zbirnyk{100 + c, QStringLiteral("Collection %1").arg(c), {}};
            for (int t = 0; t < topics; ++t) {
                ZbirnykPostupu::Tema tema{QString::number(t + 1), QStringLiteral("Topic %1").arg(t + 1), {}};
                for (int k = 1; k <= tasksPerTopic; ++k) {
                    tema.zavdannya << t * tasksPerTopic + k;
                    results.insert(klyu4(100 + c, t * tasksPerTopic + k), QString::number(30 + k % 3 + 2));
                }
                zbirnyk.temy << tema;
            }
            installed << zbirnyk;
        }
        sejf.write("results", QString::fromStdString(results.toJson()));
        setStore(&results);
    }
    ~Device() { setStore(nullptr); }
};

Device& device() {
    static Device d;
    return d;
}

void BM_ProgressPageOpens(benchmark::State& state) {
    Device& d = device();
    for (auto _ : state) {
        Istoriya history(d.sejf, records);
        PostupStan page;
        page.pokazaty(d.installed, history.zapysy());
        benchmark::DoNotOptimize(page.grafik().image->toImage(QSize(720, 300)));
    }
}
BENCHMARK(BM_ProgressPageOpens)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ResultsStoreOpens(benchmark::State& state) {
    Device& d = device();
    for (auto _ : state) {
        EncryptedStore sejf(d.folder.path() + "/sejf");
        benchmark::DoNotOptimize(ResultsMap::fromJson(sejf.read("results").value_or(QString()).toStdString()));
    }
}
BENCHMARK(BM_ResultsStoreOpens)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

const PeerRatio pageRatio("BM_ProgressPageOpens", "BM_ResultsStoreOpens");
}  // namespace
