#pragma once
// The JSON value type of every file the layer reads and writes. Objects keep insertion order, so
// what the program writes follows declaration order.

#include <nlohmann/json_fwd.hpp>

using FJson = nlohmann::ordered_json;
