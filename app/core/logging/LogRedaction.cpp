#include "LogRedaction.h"

#include <QRegularExpression>

namespace {

const QString kMask = QStringLiteral("***");

struct Rule {
    QRegularExpression pattern;
    QString replacement;
};

const std::vector<Rule>& rules()
{
    static const std::vector<Rule> all = {
        // Query and form values, plain or percent-encoded keys.
        {QRegularExpression(QStringLiteral(R"(\b(password|username|api_key)=[^&\s"'#]*)"),
                            QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("\\1=") + kMask},
        // JSON members that carry a password.
        {QRegularExpression(QStringLiteral(R"re("(password)"\s*:\s*"(?:[^"\\]|\\.)*")re"),
                            QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("\"\\1\":\"") + kMask + QStringLiteral("\"")},
        // scheme://user:password@host
        {QRegularExpression(QStringLiteral(R"(([a-z][a-z0-9+.-]*://)[^/\s@]+@)"),
                            QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("\\1") + kMask + QStringLiteral("@")},
        // host/live/<user>/<password>/<file> and its movie, series and timeshift kin.
        {QRegularExpression(QStringLiteral(R"(/(live|movie|series|timeshift)/[^/\s?#]+/[^/\s?#]+/)"),
                            QRegularExpression::CaseInsensitiveOption),
         QStringLiteral("/\\1/") + kMask + QStringLiteral("/") + kMask + QStringLiteral("/")},
    };
    return all;
}

} // namespace

QString redactSecrets(const QString& line)
{
    QString result = line;
    for (const Rule& rule : rules())
        result.replace(rule.pattern, rule.replacement);
    return result;
}
