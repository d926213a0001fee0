#include "LogRedaction.h"

#include <QRegularExpression>

#include <vector>

namespace {

const QString kMask = QStringLiteral("***");
// Keys whose value is a secret, as queries, forms and JSON members name them.
const QString kPasswordKeys = QStringLiteral("password|passwd|pass|pwd");

struct Rule {
    QRegularExpression pattern;
    QString replacement;
};

// What may not occur inside a value, a path segment or user information. In a plain line white space
// ends them; a URL printed whole (QUrl's debug form shows %20 as a space) ends them only at its own
// separators.
struct Stops {
    QString value;
    QString segment;
    QString userInfo;
};

Rule rule(const QString& pattern, const QString& replacement)
{
    return {QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption), replacement};
}

std::vector<Rule> makeRules(const Stops& stops)
{
    const QString segment = QStringLiteral("[^/?#%1]+").arg(stops.segment);
    const QString masked = QStringLiteral("/") + kMask + QStringLiteral("/") + kMask + QStringLiteral("/");
    return {
        // Query and form values.
        rule(QStringLiteral(R"(\b(%1|username|api_key)=[^&#%2]*)").arg(kPasswordKeys, stops.value),
             QStringLiteral("\\1=") + kMask),
        // JSON members that carry a password: a text, or any other plain value.
        rule(QStringLiteral(R"re("(%1)"\s*:\s*(?:"(?:[^"\\]|\\.)*"|[^,}\]\s]+))re").arg(kPasswordKeys),
             QStringLiteral("\"\\1\":\"") + kMask + QStringLiteral("\"")),
        // The same inside a quoted text (a JSON text printed with its quotes escaped).
        rule(QStringLiteral(R"re(\\"(%1)\\"\s*:\s*(?:\\".*?\\"(?=\s*[,}]|$)|[^,}\]\s\\]+))re")
                 .arg(kPasswordKeys),
             QStringLiteral("\\\"\\1\\\":\\\"") + kMask + QStringLiteral("\\\"")),
        // A map's debug form: ("password", QVariant(QString, "secret")) or ("password", "secret").
        rule(QStringLiteral(
                 R"re((\(\s*"(?:%1)"\s*,\s*(?:QVariant\([\w:<>]+,\s*)?)(?:"(?:[^"\\]|\\.)*"|[^()\s,]+))re")
                 .arg(kPasswordKeys),
             QStringLiteral("\\1\"") + kMask + QStringLiteral("\"")),
        // scheme://user:password@host
        rule(QStringLiteral(R"(([a-z][a-z0-9+.-]*://)[^/@%1]+@)").arg(stops.userInfo),
             QStringLiteral("\\1") + kMask + QStringLiteral("@")),
        // host/live/<user>/<password>/<file> and its movie, series and timeshift kin.
        rule(QStringLiteral(R"(/(live|movie|series|timeshift)/%1/%1/)").arg(segment),
             QStringLiteral("/\\1") + masked),
        // The short live form host/<user>/<password>/<stream id>[.ext], nothing after it.
        rule(QStringLiteral(R"((://[^/?#%1]+)/%2/%2/(\d+(?:\.[a-z0-9]{1,5})?)(?=$|[?#\s"'),]))")
                 .arg(stops.segment, segment),
             QStringLiteral("\\1") + masked + QStringLiteral("\\2")),
    };
}

const std::vector<Rule>& lineRules()
{
    static const std::vector<Rule> rules =
        makeRules({QStringLiteral(R"(\s"')"), QStringLiteral(R"(\s)"), QStringLiteral(R"(\s)")});
    return rules;
}

const std::vector<Rule>& wholeUrlRules()
{
    static const std::vector<Rule> rules = makeRules({QString(), QString(), QString()});
    return rules;
}

QString applied(const std::vector<Rule>& rules, QString text)
{
    for (const Rule& each : rules)
        text.replace(each.pattern, each.replacement);
    return text;
}

// QUrl("...") as qDebug quotes it, or QUrl(...) under noquote().
QString redactUrlDebugForms(const QString& line)
{
    static const QRegularExpression form(QStringLiteral(R"re(QUrl\((?:"((?:[^"\\]|\\.)*)"|([^()"]*))\))re"));
    QString result;
    qsizetype done = 0;
    for (auto it = form.globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const int group = match.capturedStart(1) >= 0 ? 1 : 2;
        result += line.mid(done, match.capturedStart(group) - done);
        result += applied(wholeUrlRules(), match.captured(group));
        done = match.capturedEnd(group);
    }
    return done == 0 ? line : result + line.mid(done);
}

} // namespace

QString redactSecrets(const QString& line)
{
    return applied(lineRules(), redactUrlDebugForms(line));
}
