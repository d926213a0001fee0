#pragma once

#include <optional>
#include <string_view>
#include <vector>

// The members of a JSON object text as slices of that text, found in one pass without building values, so
// a reader parses only the members it keeps. The structure between members is checked here; the keys and
// values themselves are left for the reader to check.
struct JsonMemberSlice {
    std::string_view key;   // the quoted key as written
    std::string_view value; // the value as written
};

// The members in written order, or none when the text is not one object.
std::optional<std::vector<JsonMemberSlice>> jsonObjectMembers(std::string_view json);
