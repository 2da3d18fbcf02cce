// The factory preset table: category, name, text and settings text of each preset, in program order.

#pragma once

#include <vector>

namespace Swashels
{

struct PresetDef
{
    const char* category;
    const char* name;
    const char* text;     // UTF-8; trailing spaces are rests and count
    const char* settings; // "key=value" items separated by ";"
};

const std::vector<PresetDef>& factoryPresets();

} // namespace Swashels
