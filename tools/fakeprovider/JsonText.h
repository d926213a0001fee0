#pragma once

#include <QByteArray>

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fakeprovider {

using Json = nlohmann::ordered_json;

QByteArray toBody(const Json& value);
// The lenient text form the app reads provider values with: null and absent give "", numbers their digits.
std::string textOf(const Json& value);
std::string textOf(const Json& object, std::string_view key);
std::string toBase64(std::string_view text);
// "2014-05-12 20:00:00" style local time of an epoch second.
std::string localDateTime(qint64 epochSeconds);
std::string isoDate(qint64 epochSeconds); // "2014-05-12"
// In every string of `value`, at any depth, each `from` replaced by its `to`, the pairs in the order given.
void replaceInStrings(Json& value, const std::vector<std::pair<std::string, std::string>>& replacements);

} // namespace fakeprovider

namespace fakeprovider {

// Writes one JSON object straight into a text, member by member, for lists of hundreds of thousands of
// items where building a document first would cost more than the answer is worth. Texts are written
// as UTF-8, as nlohmann's dump writes them.
class ObjectWriter {
public:
    explicit ObjectWriter(std::string& out);
    ~ObjectWriter();
    ObjectWriter(const ObjectWriter&) = delete;
    ObjectWriter& operator=(const ObjectWriter&) = delete;

    ObjectWriter& text(std::string_view key, std::string_view value);
    ObjectWriter& number(std::string_view key, std::int64_t value);
    ObjectWriter& real(std::string_view key, double value);
    ObjectWriter& null(std::string_view key);
    ObjectWriter& raw(std::string_view key, std::string_view json); // an already written JSON value

private:
    std::string& key(std::string_view name);

    std::string& m_out;
    bool m_first = true;
};

void appendQuoted(std::string& out, std::string_view text);

} // namespace fakeprovider
