#pragma once

#include "Road.h"

#include <functional>

// The address or provider code, user name and password a login step types.
using LoginLines = std::function<QStringList(RoadContext&)>;

// The three positional arguments of the road.
QStringList positionalLogin(RoadContext& road);

// Types into the login form as a user does: a click on the first field, each line confirmed with Enter
// (which moves to the next one), then a click on Login.
RoadStep typeLogin(const QString& what, const QString& playlistName, LoginLines lines = positionalLogin);

// The home page with its catalogue, reached through a download.
RoadStep homeAfterDownload(const QString& what);

bool homeHasCatalogue(RoadContext& road);
