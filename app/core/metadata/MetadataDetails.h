#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

// A read-only view over one reduced details document; every getter reads the document when called.
// Documents are never changed once stored, so a view may share one with the cache.
class MetadataDetails {
public:
    using Json = nlohmann::ordered_json;

    // The view over a document whose "id" is a number; none for anything else.
    static std::optional<MetadataDetails> over(const Json& document);

    // The image URL of a service image path: the image origin, "/t/p/", the size token and the path,
    // for a text path that starts with "/" but not "//"; none for any other value or without an origin.
    static std::optional<QString> image(const Json& path, const QString& size);

    const Json& document() const { return *m_document; }

    qint64 id() const;
    QString title() const;
    QString originalTitle() const;
    QString overview() const;
    QString releaseDate() const;
    std::optional<double> rating() const;
    std::optional<int> runtime() const;
    QString genres() const;
    std::vector<Json> genreEntries() const;
    QString countries() const;
    QString status() const;
    QString director() const;
    std::vector<Json> cast() const;
    QStringList gallery() const;
    std::optional<int> seasonCount() const;
    std::optional<int> episodeCount() const;
    std::optional<QString> poster() const;
    std::optional<QString> backdrop() const;
    std::optional<QString> logo() const;

private:
    explicit MetadataDetails(std::shared_ptr<const Json> document);

    QString text(const char* key, const char* fallback = nullptr) const;
    const Json* member(const char* key) const;

    std::shared_ptr<const Json> m_document;
};
