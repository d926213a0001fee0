#pragma once

#include <string_view>
#include <vector>

// The members of a JSON object text as slices of that text, found in one pass without building values, so
// a reader parses only the members it keeps. The text must already be known to be valid JSON.
struct JsonMemberSlice {
    std::string_view key;   // the quoted key as written
    std::string_view value; // the value as written
};

// The members in written order, or nothing when the top-level value is not an object.
std::vector<JsonMemberSlice> jsonObjectMembers(std::string_view validJson);
