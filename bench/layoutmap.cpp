// Builds the layout character map of one layout again and again and prints
// the median time of one build.  Usage: bench_layoutmap [layout [model [runs]]]
// (default: de pc105 200).  The last line reads "build_ms=<median>".
#include "Workload.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "keyboard/LayoutMap.h"
#include "platform/KeyboardLayouts.h"
#include "platform/KeyboardType.h"

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString layout = args.value(1, QStringLiteral("de"));
    const QString model = args.value(2, QStringLiteral("pc105"));
    const int runs = std::max(1, args.value(3, QString::number(Workload::size(200, 2))).toInt());
    uint32_t type = KeyboardType::fromModel(model);
    if (type == KeyboardType::undetermined)
        type = KeyboardType::iso;

    QElapsedTimer clock;
    clock.start();
    auto translator = KeyTranslator::fromNames({QStringLiteral("evdev"), model, layout, QString(), QString()});
    if (!translator) {
        std::fprintf(stderr, "layout %s does not compile\n", qPrintable(layout));
        return 1;
    }
    std::printf("compile_ms=%.3f\n", clock.nsecsElapsed() / 1e6);
    const KeyTranslate translate = translator->function();

    LayoutMap map;
    clock.restart();
    map.rebuild(translate, type);   // the first build loads the compose table
    std::printf("first_build_ms=%.3f\n", clock.nsecsElapsed() / 1e6);

    std::vector<double> times;
    times.reserve(size_t(runs));
    for (int run = 0; run < runs; ++run) {
        clock.restart();
        map.rebuild(translate, type);
        times.push_back(clock.nsecsElapsed() / 1e6);
    }

    // The periodic layout check: with the X server when DISPLAY names one,
    // else from the environment and the default keyboard file.
    KeyboardLayouts::Options options;
    options.askXServer = !qEnvironmentVariableIsEmpty("DISPLAY");
    KeyboardLayouts layouts(options);
    std::vector<double> checks;
    for (int run = 0, checkRuns = Workload::size(200, 2); run < checkRuns; ++run) {
        clock.restart();
        const QString identifier = layouts.layoutIdentifier();
        checks.push_back(clock.nsecsElapsed() / 1e6);
        Q_UNUSED(identifier);
    }
    std::printf("layout=%s type=%s runs=%d\n", qPrintable(layout),
                type == KeyboardType::jis ? "JIS" : type == KeyboardType::ansi ? "ANSI" : "ISO", runs);
    std::printf("identifier_check_ms=%.4f (%s)\n", median(checks), layouts.hasXServer() ? "X server" : "no X server");
    std::printf("build_ms=%.3f\n", median(times));
    return 0;
}
