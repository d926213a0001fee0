#pragma once

// The download's three groups, in the order of the screen's sections.
enum class LoadSectionType { movies, series, live };
