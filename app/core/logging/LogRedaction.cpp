#include "LogRedaction.h"

#include <QRegularExpression>
#include <QUrl>

#include <vector>

namespace {

const QString kMask = QStringLiteral("***");
// Keys whose value is a secret, as queries, forms and JSON members name them.
const QString kPasswordKeys = QStringLiteral("password|passwd|pass|pwd");
// JSON members whose value is a secret.
const QString kSecretMembers = QStringLiteral("password|passwd|pass|pwd|api_key|access_token|token");
// The metadata service's own paths (/3/movie/550) look like the short stream form but carry no secret.
const QString kMetadataPath =
    QStringLiteral("3/(?:movie|tv|person|collection|genre|discover|search|trending|configuration|find|"
                   "network|company|keyword|review|credit|list|certification|watch)/");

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
        // Query and form values. A decoded value may hold "&": it runs on to the next "&name=".
        rule(QStringLiteral(R"(\b(%1|username|api_key)=(?:[^&#%2]|&(?![a-z_][\w.-]*=))*)")
                 .arg(kPasswordKeys, stops.value),
             QStringLiteral("\\1=") + kMask),
        // The same keys written as "password: value" in a plain line.
        rule(QStringLiteral(R"((?<!["\\])\b(%1|username|api_key)(\s*:\s*)(?:"[^"]*"|[^\s,;&}"]+))")
                 .arg(kPasswordKeys),
             QStringLiteral("\\1\\2") + kMask),
        // An authorisation header's token.
        rule(QStringLiteral(R"(\b(Bearer)\s+[a-z0-9._~+/=-]+)"), QStringLiteral("\\1 ") + kMask),
        // JSON members that carry a secret: a text, or any other plain value.
        rule(QStringLiteral(R"re("(%1)"\s*:\s*(?:"(?:[^"\\]|\\.)*"|[^,}\]\s]+))re").arg(kSecretMembers),
             QStringLiteral("\"\\1\":\"") + kMask + QStringLiteral("\"")),
        // The same inside a quoted text (a JSON text printed with its quotes escaped).
        rule(QStringLiteral(R"re(\\"(%1)\\"\s*:\s*(?:\\".*?\\"(?=\s*[,}]|$)|[^,}\]\s\\]+))re")
                 .arg(kSecretMembers),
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
        // host/hlsr/<token>/<user>/<password>/...
        rule(QStringLiteral(R"(/hlsr/%1/%1/%1/)").arg(segment),
             QStringLiteral("/hlsr/") + kMask + masked),
        // The short live form host/<user>/<password>/<stream id>[.ext], nothing after it; the host with
        // its scheme, or without one when it has a port or a dotted name.
        rule(QStringLiteral(R"((://[^/?#%1]+|(?:^|(?<=[\s"'(=]))[a-z0-9-]+(?::\d+|(?:\.[a-z0-9-]+)+(?::\d+)?))/)"
                            R"((?!%3)%2/%2/(\d+(?:\.[a-z0-9]{1,5})?)(?=$|[?#\s"'),]))")
                 .arg(stops.segment, segment, kMetadataPath),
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

// A URL carried percent-encoded inside another one (a proxy's "?url=..."): its decoded form is redacted,
// then encoded again; a URL encoded twice is found again inside the decoded one.
QString redactEncodedUrls(const QString& line)
{
    static const QRegularExpression encoded(QStringLiteral(R"([a-z][a-z0-9+.-]*%(?:25)*3a%(?:25)*2f[^\s"'&#]*)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString result;
    qsizetype done = 0;
    for (auto it = encoded.globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString decoded = QUrl::fromPercentEncoding(match.captured().toUtf8());
        const QString redacted = applied(wholeUrlRules(), redactEncodedUrls(decoded));
        result += line.mid(done, match.capturedStart() - done);
        result += redacted == decoded ? match.captured()
                                      : QString::fromLatin1(QUrl::toPercentEncoding(redacted, "*"));
        done = match.capturedEnd();
    }
    return done == 0 ? line : result + line.mid(done);
}

} // namespace

QString redactSecrets(const QString& line)
{
    return applied(lineRules(), redactUrlDebugForms(redactEncodedUrls(line)));
}
