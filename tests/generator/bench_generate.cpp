// Times one generate of the default page with a built-in six-frame layout,
// with the preview cache cleared before every run (cold) and kept (warm),
// and prints the medians.
//
//     bench_generate [runs]

#include "krapagegenerator.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmapCache>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

// Sorts a copy. An even count averages the two middle values, so 4, 1, 3, 2 gives (2 + 3) / 2 =
// 2.5.
double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    const int middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    // Set before the QGuiApplication is built, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // Defaults to 51 runs, an odd count whose median is a real sample. Any argument below 1 gives
    // one run.
    const int runs = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 51;

    QTemporaryDir folder;
    const QString fileName = folder.filePath(QStringLiteral("Page.kra"));
    const auto page = QSharedPointer<ComicPage>::create(QStringLiteral(":/layouts/6 frames 3 rows 1.json"),
                                                        ComicLayout::Portrait);
    const auto timeGenerate = [&] {
        // The generator is built before the timer starts, so only generate() is timed, reported in
        // milliseconds.
        KraPageGenerator generator;
        generator.setComicPage(page);
        QElapsedTimer timer;
        timer.start();
        if (!generator.generate(fileName))
            qFatal("generate failed: %s", qPrintable(generator.errorString()));
        return timer.nsecsElapsed() / 1e6;
    };

    QVector<double> cold;
    QVector<double> warm;
    for (int run = 0; run < runs; ++run) {
        // The cold run refills the cache that the warm run straight after it reuses.
        QPixmapCache::clear();
        cold.append(timeGenerate());
        warm.append(timeGenerate());
    }

    QTextStream out(stdout);
    out << "generate of the default page, 6 frames, " << runs << " runs each\n"
        << "cold preview cache: median " << QString::number(median(cold), 'f', 2) << " ms\n"
        << "warm preview cache: median " << QString::number(median(warm), 'f', 2) << " ms\n";
    return 0;
}
