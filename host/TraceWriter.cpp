/*
 * Turns game events into JSON objects and writes one line for each. The public methods name the
 * event and gather its fields; write() adds the frame number and does the output.
 */
#include "host/TraceWriter.h"

#include <nlohmann/json.hpp>

using json = nlohmann::ordered_json;

void TraceWriter::write(std::string_view event, json fields) {
    json line = {{"frame", frame_()}, {"event", event}};
    // update() overwrites a key that already exists, so a field named "frame" or "event" would
    // replace the value set above.
    line.update(fields);
    out_ << line.dump() << '\n' << std::flush;
}

void TraceWriter::run(uint32_t seed) {
    write("run", {{"seed", seed}});
}

void TraceWriter::scene(std::string_view change, const std::string& layer, std::size_t depth,
                        const Story& story) {
    write("scene", {{"change", change},
                    {"layer", layer},
                    {"depth", depth},
                    {"Level_Index", story.level},
                    {"Food_Index", story.food},
                    {"Draw_Index", story.draw},
                    {"Scroll_Index_Level", story.scroll}});
}

void TraceWriter::hostCall(const std::string& method) {
    write("host", {{"method", method}});
}

void TraceWriter::sound(std::string_view action, const json& details) {
    json fields = {{"action", action}};
    // `details` has to be a JSON object, since update() throws on other types. An "action" key in
    // it would replace the action given.
    fields.update(details);
    write("sound", std::move(fields));
}

void TraceWriter::setting(const std::string& key, int value) {
    write("setting", {{"key", key}, {"value", value}});
}

void TraceWriter::hint(std::string_view gesture, bool idle) {
    write("hint", {{"gesture", gesture}, {"idle", idle}});
}
