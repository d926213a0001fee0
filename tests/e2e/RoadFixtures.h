#pragma once

#include <QString>

namespace fakeprovider {
class FakeProvider;
}

// The newest movie of the provider's catalogue: the first of the search screen's movie list, so the first
// card once its title is typed.
QString newestMovieTitle(fakeprovider::FakeProvider& provider);
