/*
 * Gathers frame measurements per scene and prints them as a table of fixed-width columns. add
 * files each frame under its scene's name, keeping single values where a percentile or maximum is
 * wanted and running sums where an average is enough. write then sorts the scenes by first
 * appearance and prints one row for each, followed by totals for the run. The first-frame and exit
 * times must be set before write, or they print as 0.0.
 */
#include "host/FrameStats.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <numeric>

namespace {

// Takes its own copy, so sorting leaves the caller's values in frame order. The index is rounded
// down without interpolation: for 10 values and 0.95 it is 0.95 * 9 = 8.55, so 8, the ninth
// smallest. No values give zero.
template <class T>
T percentile(std::vector<T> values, double fraction) {
    if (values.empty()) return T{};
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[index];
}

double megabytes(std::size_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Text that fills or exceeds its column still gets one space, so neighbours do not run together;
// the rest of that row shifts right.
std::string column(const std::string& text, std::size_t width) {
    return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

}  // namespace

void FrameStats::add(const Frame& frame) {
    auto [it, fresh] = scenes_.try_emplace(frame.scene);
    Scene& scene = it->second;
    // The size already counts the new entry, so the first scene gets 1 and the second 2.
    if (fresh) scene.order = scenes_.size();
    scene.updateMs.push_back(frame.updateCpu * 1000);
    scene.drawMs.push_back(frame.drawCpu * 1000);
    scene.drawCalls.push_back(frame.drawCalls);
    scene.quads.push_back(frame.quads);
    if (frame.switched) scene.switchMs.push_back(frame.wall * 1000);
    scene.processCpuMs += frame.processCpu * 1000;
    // Memory figures are overwritten, not summed, so the last frame's values remain.
    scene.textureBytes = frame.textureBytes;
    scene.residentBytes = frame.residentBytes;
    if (!frame.drawn) ++scene.skippedFrames;
    scene.drawnScreens += frame.drawnScreens;
    scene.redrawnShare += frame.redrawnShare;
}

void FrameStats::write(std::ostream& out) const {
    // Pointers avoid copying the sample vectors, and they stay valid because the map is not
    // changed here.
    std::vector<std::pair<std::string, const Scene*>> ordered;
    for (const auto& [name, scene] : scenes_) ordered.emplace_back(name, &scene);
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.second->order < b.second->order; });

    // Widths, headings and cells are matched by position, so a new column needs an entry at the
    // same place in all three.
    const std::size_t widths[] = {22, 7, 20, 20, 7, 7, 9, 9, 14, 13, 14, 10, 10};
    const char* headings[] = {"scene",
                              "frames",
                              "update ms p50/p95/max",
                              "draw ms p50/p95/max",
                              "calls",
                              "quads",
                              "tex MB",
                              "rss MB",
                              "switch ms n/max",
                              "cpu ms/frame",
                              "screens/frame",
                              "skipped %",
                              "redrawn %"};
    std::string line;
    for (std::size_t i = 0; i < std::size(headings); ++i) line += column(headings[i], widths[i]);
    out << line << '\n';
    double heaviest = 0;
    for (const auto& [name, scene] : ordered) {
        // The maximum is dereferenced without an empty check: add creates a scene and stores its
        // first update and draw times in the same call. Switch times can be empty, hence the test
        // below.
        const auto triple = [](const std::vector<double>& ms) {
            return fixed(percentile(ms, 0.5), 2) + "/" + fixed(percentile(ms, 0.95), 2) + "/" +
                   fixed(*std::max_element(ms.begin(), ms.end()), 2);
        };
        const double slowestSwitch =
            scene->switchMs.empty()
                ? 0
                : *std::max_element(scene->switchMs.begin(), scene->switchMs.end());
        heaviest = std::max(heaviest, slowestSwitch);
        // Each frame adds exactly one update time, so this is the frame count and at least 1,
        // which keeps the divisions below away from zero.
        const std::size_t frames = scene->updateMs.size();
        const auto perFrame = [frames](double total) {
            return total / static_cast<double>(frames);
        };
        // Shares become percentages here: 30 skipped frames out of 120 give 0.25 * 100, printed as
        // 25.0.
        const std::string cells[] = {
            name.empty() ? std::string("(none)") : name,
            std::to_string(frames),
            triple(scene->updateMs),
            triple(scene->drawMs),
            std::to_string(percentile(scene->drawCalls, 0.5)),
            std::to_string(percentile(scene->quads, 0.5)),
            fixed(megabytes(scene->textureBytes), 1),
            fixed(megabytes(scene->residentBytes), 1),
            std::to_string(scene->switchMs.size()) + "/" + fixed(slowestSwitch, 1),
            fixed(perFrame(scene->processCpuMs), 2),
            fixed(perFrame(scene->drawnScreens), 2),
            fixed(perFrame(static_cast<double>(scene->skippedFrames)) * 100, 1),
            fixed(perFrame(scene->redrawnShare) * 100, 1)};
        line.clear();
        for (std::size_t i = 0; i < std::size(cells); ++i) line += column(cells[i], widths[i]);
        out << line << '\n';
    }
    out << "heaviest switch ms: " << fixed(heaviest, 1) << '\n'
        << "start-up to first frame ms: " << fixed(firstFrame_ * 1000, 1) << '\n'
        << "exit ms: " << fixed(exit_ * 1000, 1) << '\n';
}
