#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

// Writes what happens in a run of the game as JSON lines, one object per event, each
// with the frame number it happened in and the kind of event:
//   {"frame":0,"event":"run","seed":7}
//   {"frame":3,"event":"scene","change":"push","layer":"CollectToolScreen","depth":2,
//    "Level_Index":1,"Food_Index":1,"Draw_Index":1,"Scroll_Index_Level":1}
//   {"frame":3,"event":"host","method":"BannerShow_Header"}
//   {"frame":0,"event":"sound","action":"music-play","file":"PlayAreaBG.mp3","loop":true}
//   {"frame":0,"event":"setting","key":"LoadFrittime","value":1}
//   {"frame":372,"event":"hint","gesture":"tap","idle":true}
// Each line is flushed as it is written, so a run that dies keeps its trace.
class TraceWriter {
public:
    using FrameClock = std::function<uint64_t()>;
    TraceWriter(std::ostream& out, FrameClock frame) : out_(out), frame_(std::move(frame)) {}

    // The story's shared integers at a scene switch.
    struct Story {
        int32_t level = 0, food = 0, draw = 0, scroll = 0;
    };
    void run(uint32_t seed);
    void scene(std::string_view change, const std::string& layer, std::size_t depth,
               const Story& story);
    void hostCall(const std::string& method);
    // `details` adds fields such as "file", "loop" or "id" to the sound event.
    void sound(std::string_view action, const nlohmann::ordered_json& details);
    void setting(const std::string& key, int value);
    // The pointing hand started showing a gesture; `idle` when the idle hint shows it.
    void hint(std::string_view gesture, bool idle);

private:
    void write(std::string_view event, nlohmann::ordered_json fields);

    std::ostream& out_;
    FrameClock frame_;
};
